// Base64 of byte strings: the standard alphabet with "=" padding and no line breaks.
#pragma once

#include <string>
#include <string_view>

namespace sora {

std::string Base64Encode(std::string_view bytes);

// CR and LF are skipped and decoding stops at the first "="; any other
// character outside the alphabet makes the whole result empty.  A last
// group of two or three characters gives one or two bytes; a single
// leftover character carries no whole byte and is dropped.
std::string Base64Decode(std::string_view text);

}  // namespace sora
