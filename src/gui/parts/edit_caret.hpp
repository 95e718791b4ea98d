// Caret lines and columns of multi-line edit boxes, as byte offsets into their Shift-JIS text.
#pragma once

#include <string_view>

namespace sora {

// A caret place: line (from 0) and column (bytes from the line's start).
struct CaretPlace {
  int line = 0;
  int column = 0;
};

// The place of a byte offset; CR LF, a lone CR and a lone LF each end a
// line.  Offsets outside the text are clamped to it.
CaretPlace CaretPlaceAt(std::string_view text, int offset);

// The byte offset of a place: the line is clamped to the text's lines, the
// column to the line's length, and an offset inside a double-byte character
// moves back to the character's start.
int OffsetOfPlace(std::string_view text, CaretPlace place);

// The offset count bytes forward from offset (clamped to the text, never
// inside a double-byte character).
int StepForward(std::string_view text, int offset, int count);

}  // namespace sora
