// Writing Shift-JIS text to the terminal as UTF-8 with LF line ends.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace sora {

// Converts to UTF-8 and writes every CR LF, and every lone CR, as LF.
std::string ToTerminalText(std::string_view sjis);
void WriteTerminalLine(std::FILE* stream, std::string_view sjis);

}  // namespace sora
