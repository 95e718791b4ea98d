// Terminal text conversion.
#include "platform/headless/terminal.hpp"

#include <iterator>

#include "base/encoding.hpp"
#include "base/stop_signal.hpp"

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

void WriteTerminalLine(std::ostream& stream, std::string_view sjis) {
  stream << ToTerminalText(sjis) << '\n';
  stream.flush();
}

// A stop signal ends a read as end of input does (the interrupted read()
// fails with EINTR, since the handlers are installed without SA_RESTART);
// one that came just before the read keeps it from blocking at all.
std::optional<std::string> ReadTerminalLine(std::istream& in) {
  if (StopSignal() != 0) return std::nullopt;
  std::string line;
  if (!std::getline(in, line)) return std::nullopt;
  if (line.ends_with('\r')) line.pop_back();
  return Utf8ToSjis(line);
}

std::optional<std::string> ReadTerminalText(std::istream& in) {
  if (StopSignal() != 0) return std::nullopt;
  const std::string utf8{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  if (utf8.empty()) return std::nullopt;
  std::string text;
  text.reserve(utf8.size() + utf8.size() / 16);
  for (std::size_t i = 0; i < utf8.size(); ++i) {
    if (utf8[i] == '\r' || utf8[i] == '\n') {
      if (utf8[i] == '\r' && i + 1 < utf8.size() && utf8[i + 1] == '\n') ++i;
      text += "\r\n";
    } else {
      text += utf8[i];
    }
  }
  if (text.ends_with("\r\n")) text.resize(text.size() - 2);
  return Utf8ToSjis(text);
}

}  // namespace sora
