// Reading a script file as text: encoding detected, lines joined with CR LF.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Lines ended by CR LF, lone CR or lone LF, joined again with CR LF after
// every line (so a non-empty text always ends with CR LF).
std::string JoinLinesWithCrLf(std::string_view bytes);

// Reads a script file (native path): UTF-8 is converted to Shift-JIS, then
// its lines are joined with CR LF.  False when the file cannot be read.
bool ReadScriptFile(const std::string& native_path, std::string& sjis_text);

}  // namespace sora
