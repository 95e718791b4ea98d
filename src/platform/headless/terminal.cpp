// Terminal output.
#include "platform/headless/terminal.hpp"

#include "base/encoding.hpp"

namespace sora {

std::string ToTerminalText(std::string_view sjis) {
  std::string utf8 = SjisToUtf8(sjis);
  std::string out;
  out.reserve(utf8.size());
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] != '\r') {
      out += utf8[i];
      continue;
    }
    out += '\n';
    if (i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
  }
  return out;
}

void WriteTerminalLine(std::FILE* stream, std::string_view sjis) {
  std::string text = ToTerminalText(sjis);
  text += '\n';
  std::fwrite(text.data(), 1, text.size(), stream);
  std::fflush(stream);
}

}  // namespace sora
