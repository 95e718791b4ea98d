// Upper and lower case of Shift-JIS text: ASCII, full-width Latin, Greek, Cyrillic and Roman numerals.
#pragma once

#include <string>
#include <string_view>

namespace sora {

std::string ToUpperText(std::string_view text);
std::string ToLowerText(std::string_view text);

}  // namespace sora
