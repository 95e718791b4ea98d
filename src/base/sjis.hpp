// Shift-JIS character stepping: lead bytes and whole-character scanning.
#pragma once

#include <cstddef>
#include <string_view>

namespace sora {

// A Shift-JIS lead byte (0x81-0x9F, 0xE0-0xFC) takes the next byte with it.
constexpr bool IsLeadByte(unsigned char byte) {
  return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFC);
}
constexpr bool IsLeadByte(char byte) { return IsLeadByte(static_cast<unsigned char>(byte)); }

// Length in bytes of the character starting at text[pos]: 2 for a lead byte
// followed by another byte, else 1.  A lead byte at the very end counts as one.
constexpr std::size_t CharLengthAt(std::string_view text, std::size_t pos) {
  return (IsLeadByte(text[pos]) && pos + 1 < text.size()) ? 2 : 1;
}

// The same at a cursor into NUL-terminated text: a lead byte right before
// the terminating NUL counts as one.
constexpr std::size_t CharLengthAt(const char* cursor) { return (IsLeadByte(*cursor) && cursor[1] != '\0') ? 2 : 1; }

// Whether a character starts at text[pos] (pos < text.size()) when the text
// is stepped through from its start.  Counted backwards, so that it costs
// nothing like a scan from the start: a byte that cannot lead a character
// always ends one, and the lead-range bytes after it pair up from there.
constexpr bool StartsCharAt(std::string_view text, std::size_t pos) {
  std::size_t run = 0;
  while (run < pos && IsLeadByte(text[pos - run - 1])) ++run;
  return run % 2 == 0;
}

// Number of characters in a text (a lone trailing lead byte counts as one).
std::size_t CountChars(std::string_view text);

}  // namespace sora
