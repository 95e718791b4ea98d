// String commands: measuring, searching, cutting, replacing, padding, wrapping, character tests, tags and binary data.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/csv_table.hpp"
#include "core/words/okurigana.hpp"
#include "lib/text/html_text.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/number_format.hpp"
#include "lib/text/text_args.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/width_tables.hpp"

namespace sora {

namespace {

// Counts and offsets are kept well inside int64 so that sums of two never overflow.
constexpr std::int64_t kCountLimit = std::int64_t{1} << 62;
// The longest text these commands build (padding, repeating, growing a
// binary buffer): beyond it the argument is taken for a mistake.
constexpr std::size_t kTextLimit = std::size_t{1} << 30;

// Clamping to ±2^62 keeps sums such as n + 1 and total - n + 1 inside int64 for any argument.
std::int64_t PopCount(TfrmSora& f) { return std::clamp(PopInteger(f), -kCountLimit, kCountLimit); }

[[noreturn]] void RaiseArgumentError(TfrmSora& f) {
  RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
}

// True is stored as 1 and false as 0.
void SetFlagResult(TfrmSora& f, bool yes) { SetNumberResult(f, yes ? 1 : 0); }

// それ gets a new value but keeps the type tag it had.
void SetResultKeepingTag(TfrmSora& f, std::string value) {
  // When there is no それ nothing happens. Otherwise LastType is taken from それ's current tag instead
  // of being set to a text type.
  THashNode* result = f.Base().ResultWord;
  if (!result) return;
  result->SetValue(std::move(value));
  SetTag(f.LastType, result->TypeTag);
}

// --- Length and position -------------------------------------------------

void cmd_char_count(TfrmSora& f) { SetNumberResult(f, CharCount(PopArg(f))); }
// Counts raw bytes, so a double-byte character counts as 2.
void cmd_byte_count(TfrmSora& f) { SetNumberResult(f, PopArg(f).size()); }

// Lines end at CR LF, CR or LF; a line end at the very end adds no line.
std::size_t CountLines(std::string_view text) {
  std::size_t lines = 0;
  // Each terminator closes one line, and CR LF counts once. "a\r\nb" has 2 lines, "a\r\n" has 1,
  // "\r\r" has 2 and "" has 0.
  for (std::size_t i = 0; i < text.size(); ++lines) {
    const std::size_t end = text.find_first_of("\r\n", i);
    if (end == std::string_view::npos) return lines + 1;
    i = end + (text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n' ? 2 : 1);
  }
  return lines;
}

// A variable with a table view counts its rows (a cell may hold line breaks).
void cmd_line_count(TfrmSora& f) {
  // Taken raw so that the token can be tried as a variable name before it is evaluated.
  const std::string token = PopRaw(f);
  if (const THashNode* variable = VariableNamed(f, token); variable && variable->Table)
    return SetNumberResult(f, variable->Table->RowCount());
  SetNumberResult(f, CountLines(EvalText(f, token)));
}

void cmd_char_position(TfrmSora& f) {
  const std::string needle = PopArg(f);
  // The needle is the last argument, so it is popped before the text it is searched in.
  SetNumberResult(f, CharPos(needle, PopArg(f)));
}

void cmd_byte_position(TfrmSora& f) {
  const std::string needle = PopArg(f);
  // Searches from the start. FindFrom's result is a position counted from 1, with 0 meaning not
  // found.
  SetNumberResult(f, FindFrom(needle, PopArg(f), 0));
}

void cmd_count_occurrences(TfrmSora& f) {
  const std::string word = PopArg(f);
  SetNumberResult(f, CountOccurrences(PopArg(f), word));
}

// --- Extraction -----------------------------------------------------------

void cmd_mid(TfrmSora& f) {
  // Popped in reverse: count first, then the start, then the text.
  const std::int64_t count = PopCount(f);
  const std::int64_t from = PopCount(f);
  SetTextResult(f, std::string(CharCopy(PopArg(f), from, count)));
}

void cmd_mid_bytes(TfrmSora& f) {
  const std::int64_t count = PopCount(f);
  // Byte positions count from 1, and anything below 1 reads as 1. For example, "abcdef" from 2 for
  // 3 gives "bcd".
  const std::int64_t from = std::max<std::int64_t>(PopCount(f), 1);
  const std::string text = PopArg(f);
  // A start past the end gives empty text before substr is reached, because substr would throw
  // there. A count running past the end is cut off by substr.
  if (count <= 0 || from > static_cast<std::int64_t>(text.size())) return SetTextResult(f, {});
  SetTextResult(f, text.substr(from - 1, count));
}

void cmd_left(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  SetTextResult(f, std::string(CharCopy(PopArg(f), 1, n)));
}

void cmd_right(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  const std::string text = PopArg(f);
  const auto total = static_cast<std::int64_t>(CharCount(text));
  // The last n characters start at total - n + 1, so "abcde" with n = 2 copies 2 characters from
  // position 4, giving "de".
  SetTextResult(f, std::string(CharCopy(text, total - n + 1, n)));
}

void cmd_drop_right(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  const std::string text = PopArg(f);
  // Keeps the first total - n characters.
  SetTextResult(f, std::string(CharCopy(text, 1, static_cast<std::int64_t>(CharCount(text)) - n)));
}

void cmd_drop_left(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  // Copies from character n + 1 to the end. kCountLimit stands in for "all the rest".
  SetTextResult(f, std::string(CharCopy(PopArg(f), n + 1, kCountLimit)));
}

// Paragraph n: it ends at a blank line (a CR, an optional LF, then another
// CR) and takes the whole run of line-end bytes there with it.
std::string_view Paragraph(std::string_view text, std::int64_t n) {
  text = CharText(text);
  std::size_t begin = 0;
  // Paragraphs count from 1, so n below 1 gives empty text, and so does an n past the last
  // paragraph.
  for (std::int64_t index = 1; begin < text.size() && index <= n; ++index) {
    std::size_t content_end = text.size();
    std::size_t end = text.size();
    for (std::size_t pos = begin; pos < text.size(); pos += CharLengthAt(text, pos)) {
      // Only a CR can start a blank line, so text with LF-only line ends is one paragraph. For
      // "a\r\n\r\nb", paragraph 1 is "a\r\n\r\n" and paragraph 2 is "b".
      if (text[pos] != '\r') continue;
      std::size_t after = pos + 1;
      if (after < text.size() && text[after] == '\n') ++after;
      if (after < text.size() && text[after] == '\r') {
        content_end = pos;
        end = after;
        while (end < text.size() && (text[end] == '\r' || text[end] == '\n')) ++end;
        break;
      }
    }
    // A paragraph that starts at a blank line has no content and gives empty text. Otherwise the
    // paragraph includes the run of line ends that closed it.
    if (index == n) return content_end == begin ? std::string_view() : text.substr(begin, end - begin);
    begin = end;
  }
  return {};
}

void cmd_cut_paragraph(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  SetTextResult(f, std::string(Paragraph(PopArg(f), n)));
}

// --- Cutting from a variable ----------------------------------------------

// 切り取る and 判別して切り取る: the text up to the delimiter goes to それ, the
// variable keeps the rest.
template <bool Escaped>
void cmd_cut_until(TfrmSora& f) {
  // The escape character is the last argument, so it is popped first, and it must be exactly one
  // byte.
  char escape = 0;
  if constexpr (Escaped) {
    const std::string escape_text = PopArg(f);
    if (escape_text.size() != 1) RaiseScriptError(f.Base(), msg::kEscapeCharArgument, RunningCommandName(f));
    escape = escape_text[0];
  }
  const std::string delimiter = PopArg(f);
  const std::string token = PopRaw(f);
  // An empty delimiter gives empty text and leaves the variable as it was.
  if (delimiter.empty()) return SetTextResult(f, {});
  THashNode* variable = VariableNamed(f, token);
  const std::string text = variable ? variable->GetValue() : EvalText(f, token);
  // Text that is not a variable must be non-empty.
  if (!variable && text.empty()) RaiseArgumentError(f);
  const Cut cut = Escaped ? CutAtEscaped(delimiter, text, escape) : CutAt(delimiter, text);
  std::string head(cut.head);
  // それ is skipped, because the result written below replaces its value anyway.
  if (variable && variable != f.Base().ResultWord) variable->SetValue(std::string(cut.rest));
  SetTextResult(f, std::move(head));
}

void cmd_cut_range(TfrmSora& f) {
  const std::string end_marker = PopArg(f);
  const std::string start_marker = PopArg(f);
  THashNode* variable = VariableNamed(f, PopRaw(f));
  if (!variable) RaiseScriptError(f.Base(), msg::kFirstArgumentNotVariable, RunningCommandName(f));
  const std::string value = variable->GetValue();
  const std::string_view text = CharText(value);
  const std::size_t start = FindFrom(start_marker, text, 0);
  // A missing start marker gives empty text and leaves the variable unchanged.
  if (start == 0) return SetTextResult(f, {});
  const std::size_t end_found = FindFrom(end_marker, text, static_cast<std::int64_t>(start));
  const std::size_t begin = start - 1;
  // The cut takes in both markers. When the end marker is absent, it runs to the end of the text.
  // For "x[ab]y" with "[" and "]": start is 2 and the end marker is found at 5, so the cut is
  // "[ab]" and the variable keeps "xy".
  const std::size_t end = end_found ? end_found - 1 + CharText(end_marker).size() : text.size();
  std::string cut(text.substr(begin, end - begin));
  // The variable keeps the text on both sides of the cut. This is skipped when the variable is それ.
  if (variable != f.Base().ResultWord) variable->SetValue(std::string(text.substr(0, begin)) + std::string(text.substr(end)));
  SetTextResult(f, std::move(cut));
}

// 左端を切り取る and 右端を切り取る: n characters from one end go to それ; a
// word named by the argument keeps the others.
template <bool FromLeft>
void cmd_cut_end(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  const std::string token = PopRaw(f);
  const std::string value = EvalText(f, token);
  // An n of 0 or below, or an empty text, gives empty text and leaves the word untouched.
  if (n <= 0 || value.empty()) return SetTextResult(f, {});
  const auto total = static_cast<std::int64_t>(CharCount(value));
  // For "abcde" with n = 2, cutting from the right gives "de" and keeps "abc", while cutting from
  // the left gives "ab" and keeps "cde".
  std::string cut(FromLeft ? CharCopy(value, 1, n) : CharCopy(value, total - n + 1, n));
  std::string kept(FromLeft ? CharCopy(value, n + 1, kCountLimit) : CharCopy(value, 1, total - n));
  // A token that starts with a double quote or a backquote is a literal and is never looked up as
  // a word.
  const bool plain_name = token.front() != '"' && token.front() != '`';
  THashNode* word = plain_name ? f.Base().Words.FindScoped(token) : nullptr;
  if (word && word != f.Base().ResultWord) {
    // A variable is set directly and a part word goes through SetPartValue. Words of any other
    // kind keep their value.
    if (word->Kind == kVariableWord) word->SetValue(std::move(kept));
    else if (word->Kind == kPartWord) f.SetPartValue(*word, kept);
  }
  SetTextResult(f, std::move(cut));
}

// --- Replacement and building ---------------------------------------------

// The texts are shared, not copied: a variable's, or a literal's known value.
void cmd_replace(TfrmSora& f) {
  const std::shared_ptr<const std::string> replacement = PopSharedArg(f);
  const std::shared_ptr<const std::string> old = PopSharedArg(f);
  const std::shared_ptr<const std::string> text = PopSharedArg(f);
  // The arguments are popped in reverse: the replacement, then the old text, then the text to
  // search.
  SetTextResult(f, ReplaceText(*text, *old, *replacement, true));
}

void cmd_replace_nth(TfrmSora& f) {
  const std::string replacement = PopArg(f);
  const std::string old = PopArg(f);
  // The occurrence number comes between the old text and the text to search, in reverse argument
  // order.
  const std::int64_t n = PopCount(f);
  SetTextResult(f, ReplaceNth(PopArg(f), old, replacement, n));
}

void cmd_repeat_text(TfrmSora& f) {
  const std::int64_t n = PopCount(f);
  const std::string text = PopArg(f);
  std::string out;
  if (n > 0 && !text.empty()) {
    // Dividing, rather than multiplying, keeps the check from overflowing. A 10-byte text repeated
    // 200,000,000 times exceeds the 2^30 limit and raises an argument error.
    if (static_cast<std::uint64_t>(n) > kTextLimit / text.size()) RaiseArgumentError(f);
    out.reserve(text.size() * static_cast<std::size_t>(n));
    for (std::int64_t i = 0; i < n; ++i) out.append(text);
  }
  SetTextResult(f, std::move(out));
}

// The pieces become the rows of a one-column table, so a piece that needs
// quoting under the CSV rules is quoted.  The rows are written out one by
// one as the table would write them, without building the table.
void cmd_split(TfrmSora& f) {
  const std::string delimiter = PopArg(f);
  // A variable's text is shared, not copied.
  const std::shared_ptr<const std::string> text = PopSharedArg(f);
  std::string out;
  // The reservation is a guess: half the text again for quoting, plus room for a line end.
  out.reserve(text->size() + text->size() / 2 + 2);
  for (std::string_view piece : SplitAt(*text, delimiter)) {
    // Each piece becomes one CSV cell and is followed by CR LF, like a table row.
    AppendCsvCell(out, piece);
    out += "\r\n";
  }
  SetTextResult(f, std::move(out));
}

void cmd_allocate_buffer(TfrmSora& f) {
  // A negative size is treated as 0, which gives an empty value.
  const std::int64_t size = std::max<std::int64_t>(PopCount(f), 0);
  THashNode* variable = PopVariable(f, true);
  if (static_cast<std::uint64_t>(size) > kTextLimit) RaiseArgumentError(f);
  // The buffer is filled with zero bytes and tagged "s".
  variable->SetValue(std::string(static_cast<std::size_t>(size), '\0'));
  variable->TypeTag = "s";
}

// --- Trimming, case and formatting ---------------------------------------

void cmd_trim(TfrmSora& f) { SetTextResult(f, std::string(TrimBlanks(PopArg(f)))); }
void cmd_to_upper(TfrmSora& f) { SetTextResult(f, ToUpperText(PopArg(f))); }
void cmd_to_lower(TfrmSora& f) { SetTextResult(f, ToLowerText(PopArg(f))); }
void cmd_remove_okurigana(TfrmSora& f) { SetTextResult(f, StripOkurigana(PopArg(f))); }
void cmd_format_currency(TfrmSora& f) { SetResultKeepingTag(f, FormatCurrency(PopArg(f))); }

void cmd_format_with_pattern(TfrmSora& f) {
  const std::string pattern = PopArg(f);
  std::optional<std::string> text = FormatWithPattern(PopArg(f), pattern);
  // FormatWithPattern returns nothing when it cannot apply the pattern, and that becomes a syntax
  // error.
  if (!text) RaiseScriptError(f.Base(), msg::kBadSyntax, RunningCommandName(f));
  SetTextResult(f, std::move(*text));
}

// 右寄せ pads with spaces, ゼロで埋める with zeros (and keeps それ's type tag).
template <char Fill>
void cmd_pad_left(TfrmSora& f) {
  const std::int64_t width = PopCount(f);
  std::string text = PopArg(f);
  // The width is counted in bytes, and padding only happens when the text is shorter. For example,
  // "12" with width 5 and zero fill gives "00012".
  if (width > static_cast<std::int64_t>(text.size())) {
    // The limit is only checked when padding is actually needed.
    if (static_cast<std::uint64_t>(width) > kTextLimit) RaiseArgumentError(f);
    text.insert(0, static_cast<std::size_t>(width) - text.size(), Fill);
  }
  if constexpr (Fill == '0')
    SetResultKeepingTag(f, std::move(text));
  else
    SetTextResult(f, std::move(text));
}

void cmd_wrap_lines(TfrmSora& f) {
  const std::int64_t width = PopCount(f);
  const std::string text = PopArg(f);
  const THashNode* tab_word = f.Base().Words.Find("タブ文字の個数"_sj);
  const THashNode* forbidden_word = f.Base().Words.Find("禁則処理の行頭禁止文字"_sj);
  // The tab width is 8 when the word is absent, is clamped to the range 0 to kTextLimit, and
  // becomes 0 when the word's value is not a number.
  std::int64_t tab_width = 8;
  if (tab_word) {
    try {
      tab_width = std::clamp<std::int64_t>(TruncateToInt64(StrToValue(tab_word->GetValue())), 0, kTextLimit);
    } catch (const std::invalid_argument&) {
      tab_width = 0;
    }
  }
  // Without the word, no characters are barred from the start of a line.
  const std::string forbidden = forbidden_word ? forbidden_word->GetValue() : std::string();
  SetTextResult(f, WrapLines(text, width, tab_width, forbidden));
}

// --- Characters and tests -------------------------------------------------

void cmd_char_from_code(TfrmSora& f) {
  const std::string argument = PopArg(f);
  // The argument must be number text in the range 0 to 0xFFFF. A code above 0xFF is written as two
  // bytes, high byte first, so 0x82A0 gives bytes 0x82 0xA0.
  if (!IsNumberText(argument)) RaiseArgumentError(f);
  const std::int64_t code = TruncateToInt64(StrToValue(argument));
  if (code < 0 || code > 0xFFFF) RaiseArgumentError(f);
  std::string text;
  if (code > 0xFF) text.push_back(static_cast<char>(code >> 8));
  text.push_back(static_cast<char>(code & 0xFF));
  SetTextResult(f, std::move(text));
}

void cmd_char_code(TfrmSora& f) {
  const std::string text = PopArg(f);
  if (text.empty()) RaiseArgumentError(f);
  const auto first = static_cast<unsigned char>(text[0]);
  // Only the first character is read. A double-byte character gives lead * 256 + trail, and a
  // single byte gives its own value.
  if (CharLengthAt(text, 0) == 2)
    SetNumberResult(f, first * 256 + static_cast<unsigned char>(text[1]));
  else
    SetNumberResult(f, first);
}

// 大文字か and 数字か look at the half-width form of the first character.
template <char Low, char High>
void cmd_first_char_in(TfrmSora& f) {
  const std::string text = PopArg(f);
  if (text.empty()) return SetFlagResult(f, false);
  // Only the first byte of the half-width form is compared against the template range.
  const std::string half = ToHalfWidth(std::string_view(text).substr(0, CharLengthAt(text, 0)));
  SetFlagResult(f, half[0] >= Low && half[0] <= High);
}

void cmd_is_number(TfrmSora& f) {
  const std::string text = PopArg(f);
  // The first byte must be a digit. Later bytes may be digits, '+', '-', '.', 'E' or 'e', so
  // "1e+5" passes and "-1" does not.
  bool yes = !text.empty() && text[0] >= '0' && text[0] <= '9';
  for (std::size_t i = 1; yes && i < text.size(); ++i) {
    const char c = text[i];
    yes = (c >= '0' && c <= '9') || c == '+' || c == '-' || c == '.' || c == 'E' || c == 'e';
  }
  SetFlagResult(f, yes);
}

void cmd_is_full_width(TfrmSora& f) {
  const std::string text = PopArg(f);
  // Only the first byte is checked for being a Shift-JIS lead byte.
  SetFlagResult(f, !text.empty() && IsLeadByte(text[0]));
}

// ひらがなか and カタカナか: the first two bytes as a big-endian code.
template <unsigned Low, unsigned High>
void cmd_first_code_in(TfrmSora& f) {
  const std::string text = PopArg(f);
  // Texts shorter than two bytes are false. The code ranges come from the template arguments in
  // the command table.
  if (text.size() < 2) return SetFlagResult(f, false);
  const unsigned code = static_cast<unsigned char>(text[0]) * 256u + static_cast<unsigned char>(text[1]);
  SetFlagResult(f, code >= Low && code <= High);
}

void cmd_compare_text(TfrmSora& f) {
  const std::string second = PopArg(f);
  // The second argument is popped first, and the two texts are compared byte for byte.
  SetFlagResult(f, PopArg(f) == second);
}

// --- HTML -----------------------------------------------------------------

void cmd_remove_tags(TfrmSora& f) { SetTextResult(f, RemoveTags(PopArg(f))); }

void cmd_extract_tag(TfrmSora& f) {
  const std::string tag = PopArg(f);
  SetTextResult(f, ExtractTagElements(PopArg(f), tag));
}

void cmd_wrap_in_table_tags(TfrmSora& f) {
  const std::string options = PopArg(f);
  TCsvDb table;
  // The text is parsed as CSV, and the table is then written as an HTML table with the given
  // options.
  table.ParseCsv(PopArg(f));
  SetTextResult(f, table.ToHtmlTable(options));
}

void cmd_expand_url(TfrmSora& f) {
  // The base is the last argument, so it is popped first.
  const std::string base = PopArg(f);
  SetTextResult(f, ExpandUrl(PopArg(f), base));
}

// --- Binary buffers -------------------------------------------------------

// The byte offset an access starts at: offsets from 1, anything below reads
// from the first byte.
std::size_t BinaryOffset(TfrmSora& f) {
  const std::int64_t offset = PopCount(f);
  // Offsets count from 1, so 3 reads from index 2. An offset of 0 or below reads from the first
  // byte.
  return offset <= 1 ? 0 : static_cast<std::size_t>(offset - 1);
}

void cmd_get_binary(TfrmSora& f) {
  // Type names are matched without regard to case, because the argument is upper-cased first.
  const std::string type = ToUpperText(PopArg(f));
  const std::size_t at = BinaryOffset(f);
  const std::string data = PopVariable(f, false)->GetValue();
  // Bytes past the end of the value read as 0.
  auto little_endian = [&](std::size_t size) {
    std::uint32_t value = 0;
    // Builds the number from the highest byte down, so bytes 0x34 0x12 read as the WORD 0x1234.
    for (std::size_t i = size; i-- > 0;)
      value = value << 8 | (at + i < data.size() ? static_cast<unsigned char>(data[at + i]) : 0u);
    return value;
  };
  if (type == "CHAR") {
    // CHAR gives one byte. At or past the end, CHAR and CHAR* give empty text.
    SetTextResult(f, at < data.size() ? data.substr(at, 1) : std::string());
  } else if (type == "CHAR*") {
    SetTextResult(f, at < data.size() ? std::string(CharText(std::string_view(data).substr(at))) : std::string());
  } else if (type == "BYTE") {
    SetNumberResult(f, little_endian(1));
  } else if (type == "WORD") {
    SetNumberResult(f, little_endian(2));
  } else if (type == "DWORD") {
    SetNumberResult(f, little_endian(4));
  } else if (type == "INT") {
    // INT reads the same four bytes as a signed number, so FF FF FF FF gives -1 where DWORD gives
    // 4294967295. An unknown type sets no result.
    SetNumberResult(f, static_cast<std::int32_t>(little_endian(4)));
  }
}

void cmd_set_binary(TfrmSora& f) {
  const std::string type = ToUpperText(PopArg(f));
  const std::size_t at = BinaryOffset(f);
  THashNode* variable = PopVariable(f, false);
  const std::string value = PopArg(f);
  std::string bytes;
  auto number_bytes = [&](std::size_t size) {
    std::uint64_t number = 0;
    try {
      // Non-numeric text writes 0. A negative number wraps through the cast, so -1 written as a
      // WORD gives FF FF.
      number = static_cast<std::uint64_t>(TruncateToInt64(StrToValue(value)));
    } catch (const std::invalid_argument&) {
    }
    // Bytes are written lowest first (little-endian), size bytes in all.
    for (std::size_t i = 0; i < size; ++i, number >>= 8) bytes.push_back(static_cast<char>(number & 0xFF));
  };
  // CHAR writes the first byte, or a NUL when the value is empty. CHAR* writes the text followed
  // by a NUL. An unknown type returns with the variable unchanged.
  if (type == "CHAR") bytes.push_back(value.empty() ? '\0' : value[0]);
  else if (type == "CHAR*") bytes.append(value).push_back('\0');
  else if (type == "BYTE") number_bytes(1);
  else if (type == "WORD") number_bytes(2);
  else if (type == "DWORD" || type == "INT") number_bytes(4);
  else return;
  // A write past the end grows the value with zero bytes.
  if (at > kTextLimit || bytes.size() > kTextLimit - at) RaiseArgumentError(f);
  std::string data = variable->GetValue();
  if (data.size() < at + bytes.size()) data.resize(at + bytes.size(), '\0');
  // Exactly bytes.size() bytes are overwritten at the offset. The bytes after them are kept.
  data.replace(at, bytes.size(), bytes);
  variable->SetValue(std::move(data));
}

// Each row gives a command name, its argument particles, its id and its handler. The short English
// names are second names that share an id and handler with a Japanese command.
const CommandDef kRows[] = {
    {"文字数"_sj, "?の"_sj, CmdId::CharCount, cmd_char_count},
    {"LEN"_sj, "?"_sj, CmdId::CharCount, cmd_char_count},
    {"バイト数"_sj, "?の"_sj, CmdId::ByteCount, cmd_byte_count},
    {"LENB"_sj, "?"_sj, CmdId::ByteCount, cmd_byte_count},
    {"行数"_sj, "?の"_sj, CmdId::LineCount, cmd_line_count},
    {"置換"_sj, "?の,?を,?に"_sj, CmdId::Replace, cmd_replace},
    {"単置換"_sj, "?で,?個目の,?を,?に"_sj, CmdId::ReplaceNth, cmd_replace_nth},
    {"何文字目"_sj, "?の中で,?が"_sj, CmdId::CharPosition, cmd_char_position},
    {"何バイト目"_sj, "?の中で,?が"_sj, CmdId::BytePosition, cmd_byte_position},
    {"POS"_sj, "?,?"_sj, CmdId::BytePosition, cmd_byte_position},
    {"リフレイン"_sj, "?を,?度"_sj, CmdId::RepeatText, cmd_repeat_text},
    {"確保"_sj, "?に,?バイトを"_sj, CmdId::AllocateBuffer, cmd_allocate_buffer},
    {"RIGHT"_sj, "?,?"_sj, CmdId::Right, cmd_right},
    {"LEFT"_sj, "?,?"_sj, CmdId::Left, cmd_left},
    {"MID"_sj, "?の中で,?から,?つ"_sj, CmdId::Mid, cmd_mid},
    {"切り出す"_sj, "?の中で,?から,?つ"_sj, CmdId::Mid, cmd_mid},
    {"MIDB"_sj, "?,?,?"_sj, CmdId::MidBytes, cmd_mid_bytes},
    {"文比較"_sj, "?と,?で"_sj, CmdId::CompareText, cmd_compare_text},
    {"出現回数"_sj, "?で,?の"_sj, CmdId::CountOccurrences, cmd_count_occurrences},
    {"区切る"_sj, "?を,?で"_sj, CmdId::Split, cmd_split},
    {"段落を切り出す"_sj, "?から,?番目の"_sj, CmdId::CutParagraph, cmd_cut_paragraph},
    {"行揃え"_sj, "?を,?バイトで"_sj, CmdId::WrapLines, cmd_wrap_lines},
    {"左端を切り取る"_sj, "?から,?文字"_sj, CmdId::CutLeftEnd, cmd_cut_end<true>},
    {"右端を切り取る"_sj, "?から,?文字"_sj, CmdId::CutRightEnd, cmd_cut_end<false>},
    {"切り取る"_sj, "?の,?までを"_sj, CmdId::CutUntil, cmd_cut_until<false>},
    {"範囲を切り取る"_sj, "?の,?から,?までの"_sj, CmdId::CutRange, cmd_cut_range},
    {"判別して切り取る"_sj, "?の,?までを,?で"_sj, CmdId::CutUntilEscaped, cmd_cut_until<true>},
    {"前後の空白削除"_sj, "?の"_sj, CmdId::Trim, cmd_trim},
    {"トリム"_sj, "?を"_sj, CmdId::Trim, cmd_trim},
    {"右端削除"_sj, "?から,?文字"_sj, CmdId::DropRight, cmd_drop_right},
    {"左端削除"_sj, "?から,?文字"_sj, CmdId::DropLeft, cmd_drop_left},
    {"送り仮名削除"_sj, "?から"_sj, CmdId::RemoveOkurigana, cmd_remove_okurigana},
    {"通貨形式に変換"_sj, "?を"_sj, CmdId::FormatCurrency, cmd_format_currency},
    {"指定形式に変換"_sj, "?を,?の"_sj, CmdId::FormatWithPattern, cmd_format_with_pattern},
    {"右寄せ"_sj, "?を,?桁で"_sj, CmdId::AlignRight, cmd_pad_left<' '>},
    {"ゼロで埋める"_sj, "?を,?桁の"_sj, CmdId::ZeroPad, cmd_pad_left<'0'>},
    {"大文字変換"_sj, "?を"_sj, CmdId::ToUpper, cmd_to_upper},
    {"小文字変換"_sj, "?を"_sj, CmdId::ToLower, cmd_to_lower},
    {"大文字か"_sj, "?が"_sj, CmdId::IsUpper, cmd_first_char_in<'A', 'Z'>},
    {"数字か"_sj, "?が"_sj, CmdId::IsDigit, cmd_first_char_in<'0', '9'>},
    {"数列か"_sj, "?が"_sj, CmdId::IsNumber, cmd_is_number},
    {"全角か"_sj, "?が"_sj, CmdId::IsFullWidth, cmd_is_full_width},
    {"ひらがなか"_sj, "?が"_sj, CmdId::IsHiragana, cmd_first_code_in<0x82A0, 0x833E>},
    {"カタカナか"_sj, "?が"_sj, CmdId::IsKatakana, cmd_first_code_in<0x8340, 0x839D>},
    {"文字"_sj, "?の"_sj, CmdId::CharFromCode, cmd_char_from_code},
    {"CHR"_sj, "?"_sj, CmdId::CharFromCode, cmd_char_from_code},
    {"キーコード"_sj, "?の"_sj, CmdId::CharCode, cmd_char_code},
    {"ASC"_sj, "?"_sj, CmdId::CharCode, cmd_char_code},
    {"タグ削除"_sj, "?から"_sj, CmdId::RemoveTags, cmd_remove_tags},
    {"タグ切り出し"_sj, "?から,?の"_sj, CmdId::ExtractTag, cmd_extract_tag},
    {"テーブルタグで囲む"_sj, "?を,?で"_sj, CmdId::WrapInTableTags, cmd_wrap_in_table_tags},
    {"URL展開"_sj, "?を,?で"_sj, CmdId::ExpandUrl, cmd_expand_url},
    {"バイナリ取得"_sj, "?の,?を,?形式で"_sj, CmdId::GetBinary, cmd_get_binary},
    {"バイナリ設定"_sj, "?を,?の,?に,?形式で"_sj, CmdId::SetBinary, cmd_set_binary},
};

}  // namespace

// A const object at namespace scope would otherwise have internal linkage, and the extern
// declaration gives kStringFamily external linkage.
extern const CommandFamily kStringFamily;
const CommandFamily kStringFamily{"文字列"_sj, kRows};

}  // namespace sora
