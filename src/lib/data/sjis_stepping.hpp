// Stepping over Shift-JIS characters in stored data, where a lead byte may stand alone; key paths.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "base/sjis.hpp"

namespace sora {

// A byte that can follow a lead byte in a double-byte character.
constexpr bool IsTrailByte(unsigned char byte) { return (byte >= 0x40 && byte <= 0x7E) || (byte >= 0x80 && byte <= 0xFC); }

// Length of the character at text[pos]: 2 only for a lead byte followed by a
// real trail byte.  Files written by hand or by other programs may hold a
// lead byte alone; taking the next byte with it regardless would swallow the
// "]" or "=" or quote that follows and misread the rest of the line.
constexpr std::size_t WholeCharLength(std::string_view text, std::size_t pos) {
  return IsLeadByte(text[pos]) && pos + 1 < text.size() && IsTrailByte(static_cast<unsigned char>(text[pos + 1])) ? 2
                                                                                                                  : 1;
}

// The parts of a key path separated by backslashes (never the trail byte of
// a double-byte character such as 表), empty parts dropped: the path
// "\A\\B\" has the parts A and B.
inline std::vector<std::string> SplitKeyPath(std::string_view path) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0;; i += WholeCharLength(path, i)) {
    if (i < path.size() && path[i] != '\\') continue;
    if (i > start) parts.emplace_back(path.substr(start, i - start));
    if (i >= path.size()) return parts;
    start = i + 1;
  }
}

}  // namespace sora
