// Character-aware scanning of Shift-JIS texts: searching, copying, replacing, cutting, trimming, wrapping.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace sora {

// Every operation here steps over whole characters and compares only at
// character starts, so a needle never matches the trail byte of a
// double-byte character.  A NUL byte ends a text for all of them: the part
// after it is not seen.  Positions and counts are 1-based.

// The text as the character operations see it: everything before the first NUL.
std::string_view CharText(std::string_view text);

// 1-based byte position of the first match of needle at a character start at
// or after byte start (a start inside a double-byte character begins at the
// next character; 0 and 1 search from the beginning); 0 when there is none or
// the text is shorter than start.  An empty needle matches at the first
// character tested.
std::size_t FindFrom(std::string_view needle, std::string_view text, std::int64_t start);

// 1-based character position of the first match, or 0.
std::size_t CharPos(std::string_view needle, std::string_view text);

// The characters numbered from .. from + count - 1; positions before 1 and
// after the end are simply cut away.
std::string_view CharCopy(std::string_view text, std::int64_t from, std::int64_t count);

std::size_t CharCount(std::string_view text);

// Replaces the first match of old, or with all every match; the search goes
// on after the inserted text, which is never rescanned.  An empty old
// changes nothing.
std::string ReplaceText(std::string_view text, std::string_view old, std::string_view replacement, bool all);

// Replaces the n-th match of old (matches do not overlap); the text is
// returned unchanged when there are fewer than n matches.
std::string ReplaceNth(std::string_view text, std::string_view old, std::string_view replacement, std::int64_t n);

// Number of non-overlapping matches; 0 for an empty needle.
std::size_t CountOccurrences(std::string_view text, std::string_view needle);

// The pieces between the matches of delimiter, in order.  A delimiter at the
// very end adds no empty piece; an empty text has no pieces; an empty
// delimiter gives the whole text as one piece.
std::vector<std::string_view> SplitAt(std::string_view text, std::string_view delimiter);

struct Cut {
  std::string_view head;  // the text before the delimiter
  std::string_view rest;  // the text after it; empty when it was not found
};

// Cuts at the first match of delimiter; without a match head is the whole text.
Cut CutAt(std::string_view delimiter, std::string_view text);

// As CutAt, but a delimiter right after the escape byte is not recognised:
// the escape byte takes the following character with it (and both stay in head).
Cut CutAtEscaped(std::string_view delimiter, std::string_view text, char escape);

// Removes leading and trailing control bytes and blanks, the full-width
// space included; inner blanks stay.
std::string_view TrimBlanks(std::string_view text);

// Wraps a text to lines of at most width bytes (a double-byte character is
// two columns and is never split; a tab advances tab_width columns).  Line
// ends of the text (CR LF, LF CR, CR CR, LF LF, CR or LF) become CR LF.  A
// character of forbidden that would begin a new line is pulled up to the end
// of the line before.  A width of 0 or less returns the text unchanged.
std::string WrapLines(std::string_view text, std::int64_t width, std::int64_t tab_width, std::string_view forbidden);

}  // namespace sora
