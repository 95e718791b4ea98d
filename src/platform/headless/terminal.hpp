// Text between Shift-JIS values and the terminal: UTF-8 with LF line ends out, lines and whole input in.
#pragma once

#include <cstdio>
#include <istream>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace sora {

// Converts to UTF-8 and writes every CR LF, and every lone CR, as LF.
std::string ToTerminalText(std::string_view sjis);
void WriteTerminalLine(std::FILE* stream, std::string_view sjis);
void WriteTerminalLine(std::ostream& stream, std::string_view sjis);

// One line of UTF-8 input as Shift-JIS, without its line end; nothing at
// the end of input.
std::optional<std::string> ReadTerminalLine(std::istream& in);

// Everything up to the end of input as Shift-JIS with CR LF line ends and
// without the line end that closes the last line; nothing when the input
// was already at its end.
std::optional<std::string> ReadTerminalText(std::istream& in);

}  // namespace sora
