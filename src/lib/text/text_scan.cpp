// Character-aware scanning of Shift-JIS texts.
#include "lib/text/text_scan.hpp"

#include <algorithm>

#include "base/sjis.hpp"

namespace sora {
namespace {

constexpr std::size_t kNone = std::string_view::npos;

bool MatchesAt(std::string_view text, std::size_t pos, std::string_view needle) {
  return text.size() - pos >= needle.size() && text.compare(pos, needle.size(), needle) == 0;
}

// True when the needle's last character is a lead byte without its trail.
// Such a needle must not match the first half of a double-byte character.
bool EndsInLoneLead(std::string_view needle) {
  std::size_t pos = 0;
  while (pos + 1 < needle.size()) pos += CharLengthAt(needle, pos);
  return pos + 1 == needle.size() && IsLeadByte(needle[pos]);
}

bool MatchesWholeAt(std::string_view text, std::size_t pos, std::string_view needle, bool open_end) {
  return MatchesAt(text, pos, needle) && (!open_end || pos + needle.size() == text.size());
}

// The first character start at or after pos (itself a character start) where
// needle matches, or kNone.  Text and needle step through the same bytes, so
// a match ends on a character boundary of the text unless the needle ends in
// a lone lead byte, which then has to end the text as well.  Only the first
// byte is compared before the whole needle, which keeps long scans cheap.
std::size_t FindAtCharStart(std::string_view text, std::string_view needle, std::size_t pos) {
  if (needle.empty()) return pos < text.size() ? pos : kNone;
  const char first = needle.front();
  const std::size_t size = text.size();
  const bool open_end = EndsInLoneLead(needle);
  while (pos < size) {
    const char byte = text[pos];
    if (byte == first && MatchesWholeAt(text, pos, needle, open_end)) return pos;
    pos += (IsLeadByte(byte) && pos + 1 < size) ? 2 : 1;
  }
  return kNone;
}

// The first character start at or after byte target, stepping from the
// character start pos.  Continuing after a match this way keeps the scan on
// the text's own character grid even when the needle ends in a lone lead byte.
std::size_t AdvanceTo(std::string_view text, std::size_t pos, std::size_t target) {
  while (pos < target && pos < text.size()) pos += CharLengthAt(text, pos);
  return pos;
}

bool IsBlankByte(unsigned char byte) { return byte <= 0x20; }

bool IsBlankChar(std::string_view text, std::size_t pos, std::size_t length) {
  if (length == 2) return text[pos] == '\x81' && text[pos + 1] == '\x40';  // full-width space
  return IsBlankByte(static_cast<unsigned char>(text[pos]));
}

}  // namespace

std::string_view CharText(std::string_view text) {
  const std::size_t nul = text.find('\0');
  return nul == kNone ? text : text.substr(0, nul);
}

std::size_t FindFrom(std::string_view needle, std::string_view text, std::int64_t start) {
  text = CharText(text);
  needle = CharText(needle);
  if (start > static_cast<std::int64_t>(text.size())) return 0;
  const std::size_t skip = start > 1 ? static_cast<std::size_t>(start - 1) : 0;
  const std::size_t found = FindAtCharStart(text, needle, AdvanceTo(text, 0, skip));
  return found == kNone ? 0 : found + 1;
}

std::size_t CharPos(std::string_view needle, std::string_view text) {
  text = CharText(text);
  needle = CharText(needle);
  const bool open_end = EndsInLoneLead(needle);
  std::size_t index = 1;
  for (std::size_t pos = 0; pos < text.size(); pos += CharLengthAt(text, pos), ++index)
    if (MatchesWholeAt(text, pos, needle, open_end)) return index;
  return 0;
}

std::string_view CharCopy(std::string_view text, std::int64_t from, std::int64_t count) {
  text = CharText(text);
  if (count <= 0) return {};
  // Saturate instead of overflowing for absurd arguments.
  const std::int64_t last = from > INT64_MAX - count ? INT64_MAX : from + count - 1;
  const std::int64_t first = std::max<std::int64_t>(from, 1);
  if (last < first) return {};
  std::size_t pos = 0;
  std::int64_t index = 1;
  for (; index < first && pos < text.size(); ++index) pos += CharLengthAt(text, pos);
  const std::size_t begin = pos;
  for (; index <= last && pos < text.size(); ++index) pos += CharLengthAt(text, pos);
  return text.substr(begin, pos - begin);
}

std::size_t CharCount(std::string_view text) { return CountChars(CharText(text)); }

std::string ReplaceText(std::string_view text, std::string_view old, std::string_view replacement, bool all) {
  text = CharText(text);
  old = CharText(old);
  if (old.empty()) return std::string(text);
  std::string result;
  std::size_t copied = 0;
  std::size_t pos = 0;
  while ((pos = FindAtCharStart(text, old, pos)) != kNone) {
    if (result.empty()) result.reserve(text.size());
    result.append(text, copied, pos - copied);
    result.append(replacement);
    copied = pos + old.size();
    pos = AdvanceTo(text, pos, copied);
    if (!all) break;
  }
  if (copied == 0 && result.empty()) return std::string(text);
  result.append(text, copied);
  return result;
}

std::string ReplaceNth(std::string_view text, std::string_view old, std::string_view replacement, std::int64_t n) {
  text = CharText(text);
  old = CharText(old);
  if (old.empty() || n < 1) return std::string(text);
  std::size_t pos = 0;
  for (std::int64_t seen = 1; (pos = FindAtCharStart(text, old, pos)) != kNone; ++seen) {
    if (seen == n) {
      std::string result(text.substr(0, pos));
      result.append(replacement);
      result.append(text, pos + old.size());
      return result;
    }
    pos = AdvanceTo(text, pos, pos + old.size());
  }
  return std::string(text);
}

std::size_t CountOccurrences(std::string_view text, std::string_view needle) {
  text = CharText(text);
  needle = CharText(needle);
  if (needle.empty()) return 0;
  std::size_t count = 0;
  for (std::size_t pos = 0; (pos = FindAtCharStart(text, needle, pos)) != kNone; ++count)
    pos = AdvanceTo(text, pos, pos + needle.size());
  return count;
}

std::vector<std::string_view> SplitAt(std::string_view text, std::string_view delimiter) {
  text = CharText(text);
  delimiter = CharText(delimiter);
  std::vector<std::string_view> pieces;
  if (text.empty()) return pieces;
  if (delimiter.empty()) return {text};
  std::size_t begin = 0;
  std::size_t pos = 0;
  while ((pos = FindAtCharStart(text, delimiter, pos)) != kNone) {
    pieces.push_back(text.substr(begin, pos - begin));
    begin = pos + delimiter.size();
    pos = AdvanceTo(text, pos, begin);
  }
  if (begin < text.size()) pieces.push_back(text.substr(begin));
  return pieces;
}

Cut CutAt(std::string_view delimiter, std::string_view text) {
  text = CharText(text);
  delimiter = CharText(delimiter);
  const std::size_t pos = FindAtCharStart(text, delimiter, 0);
  if (pos == kNone) return {text, {}};
  return {text.substr(0, pos), text.substr(pos + delimiter.size())};
}

Cut CutAtEscaped(std::string_view delimiter, std::string_view text, char escape) {
  text = CharText(text);
  delimiter = CharText(delimiter);
  const bool open_end = EndsInLoneLead(delimiter);
  std::size_t pos = 0;
  while (pos < text.size()) {
    if (MatchesWholeAt(text, pos, delimiter, open_end)) return {text.substr(0, pos), text.substr(pos + delimiter.size())};
    const std::size_t length = CharLengthAt(text, pos);
    if (length == 1 && text[pos] == escape && pos + 1 < text.size())
      pos += 1 + CharLengthAt(text, pos + 1);
    else
      pos += length;
  }
  return {text, {}};
}

std::string_view TrimBlanks(std::string_view text) {
  text = CharText(text);
  std::size_t pos = 0;
  while (pos < text.size()) {
    const std::size_t length = CharLengthAt(text, pos);
    if (!IsBlankChar(text, pos, length)) break;
    pos += length;
  }
  const std::size_t begin = pos;
  std::size_t end = begin;
  while (pos < text.size()) {
    const std::size_t length = CharLengthAt(text, pos);
    pos += length;
    if (!IsBlankChar(text, pos - length, length)) end = pos;
  }
  return text.substr(begin, end - begin);
}

std::string WrapLines(std::string_view text, std::int64_t width, std::int64_t tab_width, std::string_view forbidden) {
  if (width <= 0) return std::string(text);
  text = CharText(text);
  std::string out;
  out.reserve(text.size() + text.size() / 8 + 2);
  std::int64_t column = 0;
  std::size_t i = 0;
  // Ends the output line.  A forbidden character waiting at i joins the line
  // being ended instead of starting the next one; returns whether it did.
  auto break_line = [&]() {
    bool pulled = false;
    if (!forbidden.empty() && i < text.size()) {
      const std::string_view next = text.substr(i, CharLengthAt(text, i));
      if (FindFrom(next, forbidden, 0) != 0) {
        out.append(next);
        i += next.size();
        pulled = true;
      }
    }
    out.append("\r\n");
    column = 0;
    return pulled;
  };
  while (i < text.size()) {
    const char byte = text[i];
    if (CharLengthAt(text, i) == 2) {
      if (column + 2 > width && break_line()) continue;
      out.append(text, i, 2);
      column += 2;
      i += 2;
      continue;
    }
    if (byte == '\r' || byte == '\n') {
      // A line end of the text ends the line by itself, even when the line
      // is exactly full: breaking first would add an empty line.
      ++i;
      if (i < text.size() && (text[i] == '\r' || text[i] == '\n')) ++i;
      break_line();
      continue;
    }
    if (column >= width && break_line()) continue;
    out.push_back(byte);
    column += byte == '\t' ? tab_width : 1;
    ++i;
  }
  return out;
}

}  // namespace sora
