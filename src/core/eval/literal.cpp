// Delimiting and expanding string literals; reading number literals.
#include "core/eval/literal.hpp"

#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

#include "base/sjis.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/kept_value.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/text_hash.hpp"
#include "core/eval/value_reader.hpp"
#include "core/eval/value_result.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

constexpr std::string_view kYen = "\x81\x8F";        // ￥
constexpr std::string_view kFullN = "\x82\x8E";      // ｎ
constexpr std::string_view kFullT = "\x82\x94";      // ｔ
constexpr std::string_view kFullOpen = "\x81\x6F";   // ｛
constexpr std::string_view kFullClose = "\x81\x70";  // ｝

std::size_t CharLen(std::string_view text, std::size_t pos) { return CharLengthAt(text, pos); }

// After a string piece: spaces, then one "&" if present.
void SkipToNextPiece(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if (pos < text.size() && text[pos] == '&') ++pos;
}

void SkipPieceSeparators(std::string_view text, std::size_t& pos) {
  while (pos < text.size() && IsSeparator(text[pos])) ++pos;
}

// The character escaped by a "\" or "￥" just read (pos after it): "n" is a
// line break, "t" a tab, anything else itself.  False at the end of the text.
bool AppendEscaped(std::string_view text, std::size_t& pos, std::string& out) {
  if (pos >= text.size()) return false;
  const std::size_t length = CharLen(text, pos);
  const std::string_view next = text.substr(pos, length);
  pos += length;
  if (next == "n" || next == kFullN) out += "\r\n";
  else if (next == "t" || next == kFullT) out += '\t';
  else out += next;
  return true;
}

// Expands a double-quoted string (pos at the opening quote) or a here-string
// (pos at "@@").  Returns false when the text ends inside it.
bool ExpandQuoted(EvalContext& context, std::string_view text, std::size_t& pos, std::string& result, bool& evaluated) {
  const bool here = text[pos] == '@';
  std::string_view terminator = "\"";
  if (here) {
    pos += 2;
    if (pos >= text.size()) return false;
    terminator = text.substr(pos, CharLen(text, pos));
  }
  pos += terminator.size();
  bool in_braces = false;
  std::string expression;
  while (pos < text.size()) {
    const std::size_t length = CharLen(text, pos);
    const std::string_view ch = text.substr(pos, length);
    pos += length;
    if (ch == terminator) {
      if (!here) SkipToNextPiece(text, pos);
      return true;
    }
    if (ch == "\\" || ch == kYen) {
      if (!AppendEscaped(text, pos, result)) break;
      continue;
    }
    if ((ch == "{" || ch == kFullOpen) && !(here && in_braces)) {
      in_braces = true;
      continue;
    }
    if ((ch == "}" || ch == kFullClose) && (!here || in_braces)) {
      in_braces = false;
      if (!expression.empty()) {
        evaluated = true;
        result += EvalText(context, TConvToHalf::ToHalfText(expression));
      }
      expression.clear();
      continue;
    }
    (in_braces ? expression : result) += ch;
  }
  return false;
}

}  // namespace

std::string ReadLiteral(const char*& cursor, long limit) {
  SkipSeparators(cursor);
  if (limit == 0 || *cursor == '\0') return {};
  // Without a limit the literal is delimited where it stands: the rest of
  // the program text is not measured first.
  const std::size_t length = limit > 0 ? DelimitLiteral(std::string_view(cursor, strnlen(cursor, static_cast<std::size_t>(limit))), 0)
                                       : DelimitLiteralAt(cursor);
  if (length == 0) return {};
  const std::size_t shown = limit > 0 && limit < 8 ? static_cast<std::size_t>(limit) : 8;  // enough to name the delimiter
  const std::string_view text(cursor, length == std::string_view::npos ? strnlen(cursor, shown) : length);
  if (length == std::string_view::npos) {
    if (text[0] == '"') throw std::runtime_error(std::string(msg::kLiteralOpenDoubleQuote));
    if (text[0] == '`') throw std::runtime_error(std::string(msg::kLiteralOpenBackQuote));
    const std::string_view terminator = text.size() > 2 ? text.substr(2, CharLen(text, 2)) : std::string_view();
    throw std::runtime_error(Format(msg::kLiteralOpenHereString, terminator));
  }
  cursor += length;
  return std::string(text.substr(0, length));
}

std::string ReadLiteralStrict(EvalContext& context, const char*& cursor) {
  try {
    return ReadLiteral(cursor);
  } catch (const ESora&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(context.Base(), error.what());
  }
}

// A double-quoted literal whose braces evaluate something, read apart once
// into its fixed texts and the expressions between them, so that expanding
// it again only evaluates the expressions.  Reading one follows
// ExpandQuoted step by step, recording instead of evaluating.
class LiteralTemplate {
 public:
  // The template of a literal that is one closed double-quoted text with at
  // least one expression in braces and nothing after it but blanks, one "&"
  // and separators; null for any other literal.
  static std::shared_ptr<const LiteralTemplate> Read(std::string_view literal);
  // The literal's expansion: the fixed texts with the value of each
  // expression, evaluated in order, between them.
  std::string Expand(EvalContext& context) const;

 private:
  struct Piece {
    std::string fixed;  // the text before the expression
    // The expression, folded to half-width, as it is evaluated.
    std::unique_ptr<KeptValue> expression;
  };
  std::vector<Piece> pieces_;
  std::string tail_;  // the text after the last expression
};

std::shared_ptr<const LiteralTemplate> LiteralTemplate::Read(std::string_view text) {
  if (text.empty() || text[0] != '"') return nullptr;
  auto read = std::make_shared<LiteralTemplate>();
  std::string fixed;
  std::string expression;
  bool in_braces = false;
  std::size_t pos = 1;
  for (;;) {
    if (pos >= text.size()) return nullptr;  // not closed
    const std::size_t length = CharLen(text, pos);
    const std::string_view ch = text.substr(pos, length);
    pos += length;
    if (ch == "\"") break;
    if (ch == "\\" || ch == kYen) {
      if (!AppendEscaped(text, pos, fixed)) return nullptr;
      continue;
    }
    if (ch == "{" || ch == kFullOpen) {
      in_braces = true;
      continue;
    }
    if (ch == "}" || ch == kFullClose) {
      in_braces = false;
      if (!expression.empty())
        read->pieces_.push_back({std::move(fixed), std::make_unique<KeptValue>(TConvToHalf::ToHalfText(expression))});
      fixed.clear();
      expression.clear();
      continue;
    }
    (in_braces ? expression : fixed) += ch;
  }
  // After the closing quote: blanks and one "&", then separators, then the end.
  while (pos < text.size() && (text[pos] == ' ' || text[pos] == '\t')) ++pos;
  if (pos < text.size() && text[pos] == '&') ++pos;
  while (pos < text.size() && IsSeparator(text[pos])) ++pos;
  if (pos != text.size() || read->pieces_.empty()) return nullptr;
  read->tail_ = std::move(fixed);
  return read;
}

std::string LiteralTemplate::Expand(EvalContext& context) const {
  std::string result;
  for (const Piece& piece : pieces_) {
    result += piece.fixed;
    if (ValueResult value; piece.expression->Read(context, value)) result += value.Text();
    else result += EvalText(context, piece.expression->Text());
  }
  result += tail_;
  return result;
}

namespace {

// What is known of a literal by its text alone, learned when the text comes
// up a second time (values written back as literals are new texts each time
// and would only fill the memory): the expansion of one that evaluates
// nothing ({…} or a value joined with "&"), or the template of one whose
// braces evaluate something.
class KnownLiterals {
 public:
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kMaxLength = 1024;

  struct Known {
    bool constant = false;
    std::string expansion;                            // constant
    std::shared_ptr<const LiteralTemplate> compiled;  // a template; else null
  };

  const Known* Find(std::string_view literal) const {
    const auto found = known_.find(literal);
    return found == known_.end() ? nullptr : &found->second;
  }
  // After a literal not known yet was expanded.
  void Learn(std::string_view literal, const std::string& expansion, bool evaluated) {
    if (literal.size() > kMaxLength || (!evaluated && expansion.size() > kMaxLength)) return;
    const std::size_t hash = TextHash()(literal);
    std::size_t& seen = seen_[hash % kSeenSlots];
    if (seen != hash) {
      seen = hash;
      return;
    }
    Known known;
    known.constant = !evaluated;
    if (known.constant) known.expansion = expansion;
    else known.compiled = LiteralTemplate::Read(literal);
    if (known_.size() >= kMaxEntries) known_.clear();  // templates expanding keep themselves alive
    known_.emplace(std::string(literal), std::move(known));
  }

 private:
  std::unordered_map<std::string, Known, TextHash, std::equal_to<>> known_;
  // The hashes of texts seen once, one slot each.
  static constexpr std::size_t kSeenSlots = 1024;
  std::array<std::size_t, kSeenSlots> seen_{};
};

KnownLiterals& Literals() {
  static KnownLiterals literals;
  return literals;
}

}  // namespace

bool IsConstantLiteral(std::string_view literal) {
  const KnownLiterals::Known* known = Literals().Find(literal);
  return known && known->constant;
}

std::shared_ptr<const LiteralTemplate> LiteralTemplateOf(std::string_view literal) {
  const KnownLiterals::Known* known = Literals().Find(literal);
  return known ? known->compiled : nullptr;
}

std::string ExpandTemplate(EvalContext& context, const LiteralTemplate& compiled) {
  std::string result = compiled.Expand(context);
  SetTag(context.LastType, "s");
  return result;
}

std::string ExpandLiteral(EvalContext& context, std::string_view literal) {
  const KnownLiterals::Known* known = Literals().Find(literal);
  if (known && known->constant) {
    SetTag(context.LastType, "s");
    return known->expansion;
  }
  if (known && known->compiled) {
    // Held here: expanding may make the memory forget it.
    const std::shared_ptr<const LiteralTemplate> compiled = known->compiled;
    return ExpandTemplate(context, *compiled);
  }
  const bool learned = known != nullptr;
  std::string result;
  bool evaluated = false;
  std::size_t pos = 0;
  const std::string owned(literal);  // values read inside need a NUL-terminated text
  const std::string_view text = owned;
  while (pos < text.size()) {
    const char c = text[pos];
    if (text.substr(pos, 2) == "@@" || c == '"') {
      if (!ExpandQuoted(context, text, pos, result, evaluated)) RaiseScriptError(context.Base(), msg::kStringNotClosed, result);
      SkipPieceSeparators(text, pos);
    } else if (c == '&') {
      ++pos;
    } else if (c == '`') {
      ++pos;
      while (pos < text.size()) {
        if (text[pos] == '`') {
          if (pos + 1 < text.size() && text[pos + 1] == '`') {
            result += '`';
            pos += 2;
            continue;
          }
          ++pos;
          break;
        }
        const std::size_t length = CharLen(text, pos);
        result.append(text, pos, length);
        pos += length;
      }
      SkipToNextPiece(text, pos);
      SkipPieceSeparators(text, pos);
    } else {
      evaluated = true;
      const char* cursor = owned.c_str() + pos;
      const std::string value = ReadValue(context, cursor);
      const std::size_t consumed = static_cast<std::size_t>(cursor - (owned.c_str() + pos));
      result += value;
      pos += consumed;
      if (consumed == 0 && pos < text.size()) pos += CharLen(text, pos);
    }
  }
  if (!learned) Literals().Learn(literal, result, evaluated);
  SetTag(context.LastType, "s");
  return result;
}

std::string ReadNumber(const char*& cursor) {
  SkipSeparators(cursor);
  std::string result;
  if (*cursor == '+' || *cursor == '-') result += *cursor++;
  if (*cursor == '$') {
    ++cursor;
    std::uint32_t value = 0;
    int digits = 0;
    for (;; ++cursor, ++digits) {
      const char c = *cursor;
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else break;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    const std::int32_t number = (digits == 0 || digits > 8) ? 0 : static_cast<std::int32_t>(value);
    if (result == "-") return std::to_string(-static_cast<std::int64_t>(number));
    return std::to_string(number);
  }
  if (!IsDigitChar(*cursor) && *cursor != '.') return result;
  while (IsDigitChar(*cursor)) result += *cursor++;
  bool fraction = false;
  if (cursor[0] == '.' && IsDigitChar(cursor[1])) {
    fraction = true;
    result += *cursor++;
    while (IsDigitChar(*cursor)) result += *cursor++;
  }
  // The exponent's text ends at the first byte that cannot belong to it.
  std::size_t available = 0;
  while (available < 64 && cursor[available] != '\0' &&
         (IsDigitChar(cursor[available]) || std::strchr("Ee+-", cursor[available]) != nullptr))
    ++available;
  const std::size_t exponent = ExponentLength(std::string_view(cursor, available), fraction);
  result.append(cursor, exponent);
  cursor += exponent;
  return result;
}

}  // namespace sora
