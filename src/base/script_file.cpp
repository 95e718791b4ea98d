// Script files.
#include "base/script_file.hpp"

#include <fstream>
#include <iterator>

#include "base/encoding.hpp"

namespace sora {

std::string JoinLinesWithCrLf(std::string_view bytes) {
  std::string text;
  text.reserve(bytes.size() + bytes.size() / 16 + 2);
  std::size_t i = 0;
  while (i < bytes.size()) {
    const char c = bytes[i++];
    if (c == '\r' || c == '\n') {
      // A CR directly followed by LF is one line end: "a\rb\n\nc" becomes "a\r\nb\r\n\r\nc\r\n".
      if (c == '\r' && i < bytes.size() && bytes[i] == '\n') ++i;
      text += "\r\n";
    } else {
      text += c;
    }
  }
  if (!text.empty() && !text.ends_with("\r\n")) text += "\r\n";
  return text;
}

bool ReadScriptFile(const std::string& native_path, std::string& sjis_text) {
  std::ifstream file(native_path, std::ios::binary);
  if (!file) return false;
  const std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  // Only a read error fails here; an empty file gives empty text with no CR LF added.
  if (file.bad()) return false;
  sjis_text = JoinLinesWithCrLf(ScriptBytesToSjis(bytes));
  return true;
}

}  // namespace sora
