// Source preparation and the label scan.
#include "core/words/preparation.hpp"

#include <algorithm>
#include <cstring>
#include <limits>

#include "base/sjis.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/script_error.hpp"
#include "core/words/sora_base.hpp"

namespace sora {
namespace {

// The walk over the source, one whole character at a time.
class Preparer {
 public:
  // The source ends at its first NUL byte. Bytes after it are never read or prepared.
  Preparer(TSoraBase& base, std::string_view source) : base_(base), source_(source) {
    if (const auto nul = source_.find('\0'); nul != std::string_view::npos) source_ = source_.substr(0, nul);
    // A first line "#!…" lets the system start the file as a command; it is
    // not program text.  Only the line's text is skipped: its line break is
    // read as usual, so the next line is still line 2.
    if (source_.starts_with("#!")) pos_ = std::min(source_.find('\r'), source_.size());
    // Every line break outside a string gains a "<line>:" mark, so the output can outgrow the
    // source. The extra eighth is only a capacity hint, and out_ still grows when it is not
    // enough.
    out_.reserve(source_.size() + source_.size() / 8 + 16);
  }

  // The output is returned only when no brace comment, string or here-string is left open;
  // otherwise ReportOpenState throws. An unclosed block comment is not reported and silently
  // swallows the rest of the text.
  std::string Run() {
    while (pos_ < source_.size()) Step();
    ReportOpenState();
    return std::move(out_);
  }

 private:
  bool InString() const { return double_quoted_ || back_quoted_ || here_; }
  bool InComment() const { return brace_ || line_comment_ || block_comment_; }

  std::string_view CharAt(std::size_t pos) const { return source_.substr(pos, CharLengthAt(source_, pos)); }
  // The folded form of the character at pos ("" past the end).
  std::string_view FoldedAt(std::size_t pos) const {
    return pos < source_.size() ? TConvToHalf::ToHalf(CharAt(pos)) : std::string_view();
  }

  // Text inside any comment is dropped. Inside a string the source bytes are kept as written, and
  // elsewhere the folded form is written.
  void AppendAsBelow(std::string_view raw, std::string_view conv) {
    if (InComment()) return;
    out_ += InString() ? raw : conv;
  }

  void RememberDelimiter(std::size_t pos, std::size_t length) {
    delimiter_after_ = pos + length;
    delimiter_line_ = line_;
  }

  // Reads one whole character (two bytes after a lead byte), folds it, and lets the folded first
  // byte pick the case. A full-width bracket or symbol that ToHalf maps to a delimiter therefore
  // acts exactly like its ASCII form.
  void Step() {
    const std::size_t start = pos_;
    std::string_view raw = CharAt(pos_);
    const std::string_view conv = TConvToHalf::ToHalf(raw);
    const std::size_t source_length = raw.size();
    pos_ += source_length;
    // Outside strings and braces the folded form is what gets compared and written. Inside a
    // here-string raw stays unfolded, so the terminator must match its exact bytes.
    if (!InString() && !brace_) raw = conv;
    if (here_ && raw == here_terminator_) {
      out_ += raw;
      here_ = false;
      return;
    }
    switch (conv[0]) {
      // Inside double quotes a backslash and the whole next character are copied unexamined. An
      // escaped '"' therefore does not close the string, and the switch never sees that next
      // character.
      case '\\':
        if (InComment()) return;
        if (!double_quoted_) return AppendAsBelow(raw, conv);
        out_ += '\\';
        if (pos_ < source_.size()) {
          const std::string_view next = CharAt(pos_);
          out_ += next;
          pos_ += next.size();
        }
        return;
      // Braces do not nest. "{" opens a brace comment and the next "}" closes it, however many "{"
      // came between. Neither brace is written.
      case '{':
      case '}':
        if (InString() || line_comment_) return AppendAsBelow(raw, conv);
        brace_ = conv[0] == '{';
        brace_after_ = start + source_length;
        brace_line_ = line_;
        return;
      // Outside strings and braces a single quote starts a comment that the next CR ends.
      case '\'':
        if (InString() || brace_) return AppendAsBelow(raw, conv);
        line_comment_ = true;
        return;
      case '/':
        if (InString() || brace_) return AppendAsBelow(raw, conv);
        if (FoldedAt(pos_) == "*") {
          block_comment_ = true;
          pos_ += CharAt(pos_).size();
        } else if (FoldedAt(pos_) == "/") {
          line_comment_ = true;
          pos_ += CharAt(pos_).size();
        } else {
          AppendAsBelow(raw, conv);
        }
        return;
      case '*':
        if (InString() || brace_) return AppendAsBelow(raw, conv);
        if (FoldedAt(pos_) == "/") {
          block_comment_ = false;
          pos_ += CharAt(pos_).size();
        } else {
          AppendAsBelow(raw, conv);
        }
        return;
      // The quote is always written as ASCII '"', whatever form it had in the source.
      // RememberDelimiter records each toggle, so an unclosed string is reported from its opening
      // quote.
      case '"':
        if (InComment() || here_ || back_quoted_) return AppendAsBelow(raw, conv);
        double_quoted_ = !double_quoted_;
        out_ += '"';
        RememberDelimiter(start, source_length);
        return;
      case '`':
        if (InComment() || double_quoted_ || here_) return AppendAsBelow(raw, conv);
        // Two back quotes are written as a pair without toggling. Outside a string they form an
        // empty string, and inside one they are an escaped back quote. For example, `a``b` stays
        // one string.
        if (FoldedAt(pos_) == "`") {
          // An empty back-quoted string, or a doubled back quote inside one.
          out_ += "``";
          pos_ += CharAt(pos_).size();
          RememberDelimiter(start, source_length);
        } else {
          // Remembered too, so that an unclosed back-quoted string is
          // reported at its own line rather than at an earlier delimiter.
          back_quoted_ = !back_quoted_;
          out_ += '`';
          RememberDelimiter(start, source_length);
        }
        return;
      // "@@" plus the next raw character opens a here-string, and that character is its
      // terminator. When "@@" ends the source the terminator is empty, nothing can match it, and
      // ReportOpenState reports the open here-string.
      case '@':
        if (FoldedAt(pos_) != "@" || InString() || InComment()) return AppendAsBelow(raw, conv);
        pos_ += CharAt(pos_).size();
        RememberDelimiter(start, source_length);
        here_ = true;
        here_terminator_ = pos_ < source_.size() ? CharAt(pos_) : std::string_view();
        pos_ += here_terminator_.size();
        out_ += "@@";
        out_ += here_terminator_;
        return;
      // A CR, or CR LF, becomes CR LF. The mark written after the break of line N reads "N:", so
      // text after it is on line N+1. Lines inside a string get no mark but are still counted, so
      // later marks stay right.
      case '\r':
        if (pos_ < source_.size() && source_[pos_] == '\n') ++pos_;
        line_comment_ = false;
        out_ += "\r\n";
        if (!InString()) {
          out_ += std::to_string(line_);
          out_ += ':';
        }
        ++line_;
        return;
      default:
        AppendAsBelow(raw, conv);
        return;
    }
  }

  // Brace comments are checked first, then double quotes, back quotes and here-strings. The
  // message quotes up to 20 source bytes after the opening delimiter.
  void ReportOpenState() {
    std::string message;
    int line = delimiter_line_;
    auto near = [this](std::size_t after) { return std::string(source_.substr(after, 20)); };
    if (brace_) {
      line = brace_line_;
      message = Format(msg::kUnclosedBrace, near(brace_after_));
    } else if (double_quoted_) {
      message = Format(msg::kUnclosedDoubleQuote, near(delimiter_after_));
    } else if (back_quoted_) {
      message = Format(msg::kUnclosedBackQuote, near(delimiter_after_));
    } else if (here_) {
      message = Format(msg::kUnclosedHereString, here_terminator_, here_terminator_, near(delimiter_after_));
    } else {
      return;
    }
    // With CurPos null, LineOf returns CurLine, so the error names the line set here.
    base_.CurPos = nullptr;
    base_.CurLine = line;
    RaiseScriptError(base_, message);
  }

  TSoraBase& base_;
  std::string_view source_;
  std::string out_;
  std::size_t pos_ = 0;
  int line_ = 1;
  bool double_quoted_ = false;
  bool back_quoted_ = false;
  bool here_ = false;
  std::string_view here_terminator_;
  bool brace_ = false;
  bool line_comment_ = false;
  bool block_comment_ = false;
  // The end and line of the last string delimiter seen, used when a literal is left open.
  std::size_t delimiter_after_ = 0;
  int delimiter_line_ = 1;
  std::size_t brace_after_ = 0;
  int brace_line_ = 1;
};

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// A "*" at pos starts a label definition when it is the first character of
// the text, or when only blanks, then an optional ":", then optional digits,
// then a line break precede it.
bool StartsLabelLine(std::string_view text, std::size_t pos) {
  // Walks back over blanks, an optional ":" and digits, then needs a line break. For example,
  // "\r\n12:*main" at the "*" gives true.
  if (pos == 0) return true;
  std::size_t i = pos;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  if (i > 0 && text[i - 1] == ':') --i;
  while (i > 0 && IsDigit(text[i - 1])) --i;
  return i > 0 && (text[i - 1] == '\r' || text[i - 1] == '\n');
}

// The line number of a label line: one more than the mark that precedes it.
int LineOfLabelAt(std::string_view text, std::size_t pos) {
  std::size_t i = pos;
  while (i > 0 && (text[i - 1] == ' ' || text[i - 1] == '\t')) --i;
  if (i == 0 || text[i - 1] != ':') return 1;
  --i;
  int line = 0;
  int scale = 1;
  while (i > 0 && IsDigit(text[i - 1])) {
    line += (text[i - 1] - '0') * scale;
    scale *= 10;
    --i;
  }
  return line + 1;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string Prepare(TSoraBase& base, std::string_view source) { return Preparer(base, source).Run(); }

namespace {

// The literal rules over a text given as Has(pos) (pos is inside the text)
// and At(pos) (the byte there): a string_view, or a NUL-terminated text
// scanned only as far as the literal goes.
template <typename Has, typename At>
std::size_t DelimitLiteralIn(Has has, At at, std::size_t pos) {
  const auto char_length = [&](std::size_t i) { return IsLeadByte(at(i)) && has(i + 1) ? 2 : 1; };
  const std::size_t start = pos;
  // char_length counts a lead byte and its partner as one character, so a trail byte equal to '"'
  // or '`' never ends a literal. A backslash skips the whole character after it.
  if (at(pos) == '"') {
    for (++pos; has(pos);) {
      if (at(pos) == '\\') {
        pos += 1;
        if (has(pos)) pos += char_length(pos);
      } else if (at(pos) == '"') {
        return pos + 1 - start;
      } else {
        pos += char_length(pos);
      }
    }
    return std::string_view::npos;
  }
  if (at(pos) == '`') {
    for (++pos; has(pos);) {
      if (at(pos) == '`') {
        if (has(pos + 1) && at(pos + 1) == '`') {
          pos += 2;
          continue;
        }
        return pos + 1 - start;
      }
      pos += char_length(pos);
    }
    return std::string_view::npos;
  }
  // The whole character after "@@" is the terminator. The here-string ends at the next character
  // with the same length and bytes, and a backslash or ￥ makes the following character be skipped
  // instead.
  if (at(pos) == '@' && has(pos + 1) && at(pos + 1) == '@') {
    pos += 2;
    if (!has(pos)) return std::string_view::npos;
    const std::size_t terminator = pos;
    const std::size_t terminator_length = char_length(pos);
    const auto is_terminator = [&](std::size_t i, std::size_t length) {
      return length == terminator_length && at(i) == at(terminator) && (length == 1 || at(i + 1) == at(terminator + 1));
    };
    for (pos += terminator_length; has(pos);) {
      const std::size_t length = char_length(pos);
      if (is_terminator(pos, length)) return pos + length - start;
      const bool escapes = (length == 1 && at(pos) == '\\') ||
                           (length == 2 && at(pos) == '\x81' && at(pos + 1) == '\x8F');  // a backslash or ￥
      pos += length;
      if (escapes && has(pos)) pos += char_length(pos);
    }
    return std::string_view::npos;
  }
  // 0 means no literal starts at pos. npos, from the branches above, means one starts but never
  // closes.
  return 0;
}

}  // namespace

std::size_t DelimitLiteral(std::string_view text, std::size_t pos) {
  return DelimitLiteralIn([text](std::size_t i) { return i < text.size(); }, [text](std::size_t i) { return text[i]; },
                          pos);
}

std::size_t DelimitLiteralAt(const char* text) {
  // A NUL ends the text; a byte read at i means every byte before i was not NUL.
  return DelimitLiteralIn([text](std::size_t i) { return text[i] != '\0'; }, [text](std::size_t i) { return text[i]; },
                          0);
}

// Literals are stepped over whole, so a "*" inside a string is never taken for a label. An
// unclosed literal ends the scan, because it runs to the end of the text.
void ScanLabels(TSoraBase& base, const std::string& prepared, std::string_view file_path) {
  const std::string_view text = prepared;
  std::size_t pos = 0;
  while (pos < text.size()) {
    const char c = text[pos];
    if (c == '"' || c == '`' || text.substr(pos, 2) == "@@") {
      const std::size_t length = DelimitLiteral(text, pos);
      if (length == std::string_view::npos) return;  // an open literal runs to the end
      pos += length;
      continue;
    }
    if (c != '*' || !StartsLabelLine(text, pos)) {
      pos += CharLengthAt(text, pos);
      continue;
    }
    // The label line runs to the next break. Its entry point skips that break and the next line's
    // "<line>:" mark, so a jump lands on the first program text after the label.
    std::size_t end = pos + 1;
    while (end < text.size() && text[end] != '\r' && text[end] != '\n') end += CharLengthAt(text, end);
    const std::string_view label_text = Trim(text.substr(pos + 1, end - pos - 1));
    std::size_t entry = end;
    while (entry < text.size() && (text[entry] == '\r' || text[entry] == '\n')) ++entry;
    while (entry < text.size() && IsDigit(text[entry])) ++entry;
    if (entry < text.size() && text[entry] == ':') ++entry;

    std::string_view name = label_text;
    std::string_view parameters;
    // "*start(a, b)" gives the name "start" and the parameters "a, b", which are taken up to the
    // first ")".
    if (const auto paren = label_text.find('('); paren != std::string_view::npos) {
      name = Trim(label_text.substr(0, paren));
      std::string_view rest = label_text.substr(paren + 1);
      parameters = Trim(rest.substr(0, rest.find(')')));
    }
    // The entry is a pointer into prepared, which is why prepared must outlive the words.
    const char* entry_position = prepared.c_str() + entry;
    if (name.empty()) {  // a lone "*" names nothing
      pos = end;
      continue;
    }
    // A name already present as a word is an error, reported on the label's own line.
    if (base.Words.FindScoped(name) != nullptr) {
      // The error names the label's own line, read from the mark before it.
      base.CurPos = nullptr;
      base.CurLine = LineOfLabelAt(text, pos);
      RaiseScriptError(base, msg::kLabelDefinitionFailed, name);
    }
    WordRef ref;
    ref.position = entry_position;
    base.Words.Add(std::make_unique<THashNode>(std::string(name), std::string(), std::string(parameters),
                                               std::string(file_path), kLabelWord, 0, std::move(ref), true));
    pos = end;
  }
}

int ReadLineNumber(const char*& p) {
  constexpr int kLargest = std::numeric_limits<int>::max();
  // Nine digits cannot pass the largest int; only longer numbers are checked.
  int line = 0;
  // Each further digit saturates at the largest int. Once it is reached, (max - digit) / 10 stays
  // below line, so the value remains max.
  for (int digits = 0; digits < 9 && IsDigit(*p); ++digits) line = line * 10 + (*p++ - '0');
  while (IsDigit(*p)) {
    const int digit = *p++ - '0';
    line = line > (kLargest - digit) / 10 ? kLargest : line * 10 + digit;
  }
  return line;
}

// Scans to the next line break, skips all CR and LF bytes, and needs digits followed by ":". A
// break inside a string has no mark, so the previous CurLine is kept.
int LineOf(TSoraBase& base, const char* position) {
  if (position == nullptr) return base.CurLine;
  const char* p = position;
  while (*p != '\0' && *p != '\r' && *p != '\n') ++p;
  if (*p == '\0') return base.CurLine;
  while (*p == '\r' || *p == '\n') ++p;
  const char* digits = p;
  const int line = ReadLineNumber(p);
  if (p == digits || *p != ':') return base.CurLine;
  base.CurLine = line;
  return line;
}

bool StepOverPiece(const char*& pos) {
  const char c = *pos;
  if (c == '"' || c == '`' || (c == '@' && pos[1] == '@')) {
    const std::size_t length = DelimitLiteralAt(pos);
    if (length == std::string_view::npos) return false;
    // A literal is stepped over whole. The length-0 guard still moves pos by one byte, so callers
    // always advance.
    pos += length == 0 ? 1 : length;
    return true;
  }
  // A lead byte takes its partner along unless the text ends with it.
  pos += (IsLeadByte(c) && pos[1] != '\0') ? 2 : 1;
  return true;
}

}  // namespace sora
