// Converting edit positions between Shift-JIS bytes and control characters.
#include "platform/wx/parts/wx_part_text.hpp"

namespace sora {
namespace {

// Bytes of the character that starts at `at`: 2 for a double-byte
// character or CR LF, else 1.
std::size_t UnitSize(std::string_view sjis, std::size_t at) {
  const auto lead = static_cast<unsigned char>(sjis[at]);
  const bool pair = (lead >= 0x81 && lead <= 0x9F) || (lead >= 0xE0 && lead <= 0xFC) ||
                    (lead == '\r' && at + 1 < sjis.size() && sjis[at + 1] == '\n');
  return pair && at + 1 < sjis.size() ? 2 : 1;
}

}  // namespace

long CharIndexOfByte(std::string_view sjis, int byte) {
  long index = 0;
  for (std::size_t at = 0; at < sjis.size() && static_cast<int>(at) < byte; at += UnitSize(sjis, at)) ++index;
  return index;
}

int ByteOfCharIndex(std::string_view sjis, long index) {
  std::size_t at = 0;
  for (long i = 0; i < index && at < sjis.size(); ++i) at += UnitSize(sjis, at);
  return static_cast<int>(at);
}

}  // namespace sora
