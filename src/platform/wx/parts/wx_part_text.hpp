// Positions in edit boxes: Shift-JIS byte offsets of the script's text against the control's character indexes.
#pragma once

#include <string_view>

namespace sora {

// The script counts bytes of the Shift-JIS text with CR LF line breaks; the
// controls count characters of a text with LF breaks.  A double-byte
// character and a CR LF pair are one character each.  Offsets past the end
// stop at the end; an offset inside a pair counts the whole pair.
long CharIndexOfByte(std::string_view sjis, int byte);
int ByteOfCharIndex(std::string_view sjis, long index);

}  // namespace sora
