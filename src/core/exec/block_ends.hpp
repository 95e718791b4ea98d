// Where blocks lie: the body copy a position is in, and the ここまで that closes a ここから.
#pragma once

#include <memory>

#include "core/words/control_stack.hpp"

namespace sora {

class TSoraBase;

// The body copy that holds pos, or null when pos is in program text or in
// a text of its own (nothing nested there can share it).
std::shared_ptr<TBodyText> BodyTextAt(TSoraBase& base, const char* pos);

// Pairs every "(" of a new copy with its ")", stepping as ReadGroup does,
// so that the blocks nested in the copy are read without scanning each
// again.
void IndexGroups(TBodyText& copy);
// The ")" that closes the "(" at open in copy, or null when the group must
// be read (not indexed, or a running body ends inside it).
const char* IndexedGroupEnd(const TBodyText& copy, const char* open);

// The position just after the ここまで that closes the ここから whose block
// begins at start (blanks skipped, literals and here-strings stepped over
// whole, nested ここから counted), or null when the text ends first.  The
// pairs met on the way are remembered with the text, so that entering a
// nested block, or the same block again, does not scan it again.
const char* LocalBlockEnd(TSoraBase& base, const char* start);

}  // namespace sora
