// Caret lines and columns of multi-line edit boxes.
#include "gui/parts/edit_caret.hpp"

#include <algorithm>

#include "base/sjis.hpp"

namespace sora {

namespace {

// The length of the line break at pos (0: none).
std::size_t BreakAt(std::string_view text, std::size_t pos) {
  if (pos >= text.size()) return 0;
  if (text[pos] == '\r') return pos + 1 < text.size() && text[pos + 1] == '\n' ? 2 : 1;
  return text[pos] == '\n' ? 1 : 0;
}

// The start of the character holding byte offset (offset itself when it
// starts one).
std::size_t CharStart(std::string_view text, std::size_t offset) {
  std::size_t pos = 0;
  while (pos < offset && pos < text.size()) {
    const std::size_t next = pos + CharLengthAt(text, pos);
    if (next > offset) return pos;
    pos = next;
  }
  return std::min(offset, text.size());
}

}  // namespace

CaretPlace CaretPlaceAt(std::string_view text, int offset) {
  const auto end = static_cast<std::size_t>(std::clamp(offset, 0, static_cast<int>(text.size())));
  CaretPlace place;
  std::size_t line_start = 0;
  for (std::size_t pos = 0; pos < end;) {
    if (const std::size_t length = BreakAt(text, pos); length > 0) {
      // An offset between CR and LF belongs to the line the pair ends.
      if (pos + length > end) break;
      pos += length;
      line_start = pos;
      ++place.line;
    } else {
      pos += CharLengthAt(text, pos);
    }
  }
  place.column = static_cast<int>(end - line_start);
  return place;
}

int OffsetOfPlace(std::string_view text, CaretPlace place) {
  std::size_t pos = 0;
  for (int line = 0; line < place.line; ++line) {
    std::size_t scan = pos;
    while (scan < text.size() && BreakAt(text, scan) == 0) scan += CharLengthAt(text, scan);
    if (scan >= text.size()) break;  // the last line: stay on it
    pos = scan + BreakAt(text, scan);
  }
  std::size_t line_end = pos;
  while (line_end < text.size() && BreakAt(text, line_end) == 0) line_end += CharLengthAt(text, line_end);
  const std::size_t target = pos + static_cast<std::size_t>(std::max(place.column, 0));
  return static_cast<int>(CharStart(text, std::min(target, line_end)));
}

int StepForward(std::string_view text, int offset, int count) {
  const long target = std::clamp(static_cast<long>(offset) + std::max(count, 0), 0L, static_cast<long>(text.size()));
  return static_cast<int>(CharStart(text, static_cast<std::size_t>(target)));
}

}  // namespace sora
