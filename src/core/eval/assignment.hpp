// Assignment statements: whole values, rows and cells, dictionary and part items.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class EvalContext;

// The assignment of value_text (not yet evaluated) to target.  With an
// owner ending in "の" on the argument stack it is the item form (owner's
// item named target).  The target may carry "#" indexes and, on an index,
// a trailing "は".
void Assign(EvalContext& context, std::string_view target, const std::string& value_text);

}  // namespace sora
