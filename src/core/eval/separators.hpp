// Character classes shared by the readers of literals, values and expressions.
#pragma once

#include <string_view>

#include "base/sjis.hpp"

namespace sora {

// Spaces, tabs, commas and the half-width ideographic comma are skipped
// before a value.
constexpr bool IsSeparator(char c) { return c == ' ' || c == '\t' || c == ',' || c == '\xA4'; }

inline void SkipSeparators(const char*& cursor) {
  while (IsSeparator(*cursor)) ++cursor;
}

inline void SkipSpaces(const char*& cursor) {
  while (*cursor == ' ' || *cursor == '\t') ++cursor;
}

// The characters an operator is made of.
constexpr bool IsOperatorChar(char c) {
  switch (c) {
    case '!': case '%': case '&': case '*': case '+': case '-': case '/':
    case '<': case '=': case '>': case '^': case '|':
      return true;
    default:
      return false;
  }
}

// A word ends before any of these (NUL included); double-byte characters
// never end a word.
constexpr bool IsWordDelimiter(char c) {
  switch (c) {
    case '\0': case '\t': case '\r': case ' ': case '"': case '`': case '!': case '#': case '%': case '&':
    case '(': case ')': case '*': case '+': case ',': case '-': case '/': case ':': case ';': case '<':
    case '=': case '>': case '?': case '\\': case '^': case '\xA4':
      return true;
    default:
      return false;
  }
}

// The end of the word at cursor: whole characters up to a delimiter.
inline const char* WordEnd(const char* cursor) {
  while (!IsWordDelimiter(*cursor)) cursor += (IsLeadByte(*cursor) && cursor[1] != '\0') ? 2 : 1;
  return cursor;
}

constexpr bool IsDigitChar(char c) { return c >= '0' && c <= '9'; }

// The word text at the cursor: after spaces and tabs, whole characters up to
// a delimiter.  last_char receives the start of its last character.
inline std::string_view ReadWordText(const char*& cursor, const char** last_char = nullptr) {
  SkipSpaces(cursor);
  const char* start = cursor;
  const char* last = cursor;
  while (!IsWordDelimiter(*cursor)) {
    last = cursor;
    cursor += CharLengthAt(cursor);
  }
  if (last_char) *last_char = last;
  return std::string_view(start, static_cast<std::size_t>(cursor - start));
}

}  // namespace sora
