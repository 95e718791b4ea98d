// Literal templates.  Reading one follows the expansion of a double-quoted
// literal (literal.cpp) step by step, recording instead of evaluating.
#include "core/eval/literal_template.hpp"

#include <array>
#include <unordered_map>

#include "base/sjis.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/text_hash.hpp"
#include "core/eval/value_reader.hpp"
#include "core/words/half_width.hpp"

namespace sora {
namespace {

// Each form is a whole two-byte character as CharLengthAt delimits it, so a single byte that
// merely matches one of these bytes never counts as one.
constexpr std::string_view kYen = "\x81\x8F";        // ￥
constexpr std::string_view kFullN = "\x82\x8E";      // ｎ
constexpr std::string_view kFullT = "\x82\x94";      // ｔ
constexpr std::string_view kFullOpen = "\x81\x6F";   // ｛
constexpr std::string_view kFullClose = "\x81\x70";  // ｝

// Templates by literal text, each read when its text is seen the second
// time (most literals seen once are values written back as literals).
class Templates {
 public:
  static constexpr std::size_t kMaxEntries = 4096;
  static constexpr std::size_t kMaxLength = 1024;

  // A text is read only at its second sighting. The first records its hash in one slot and returns
  // null, and two texts sharing a slot overwrite each other there. A text over kMaxLength is never
  // remembered. A null result is cached too, so a literal that is no template is not read again.
  std::shared_ptr<const LiteralTemplate> Find(std::string_view literal) {
    if (const auto found = templates_.find(literal); found != templates_.end()) return found->second;
    if (literal.size() > kMaxLength) return nullptr;
    const std::size_t hash = TextHash()(literal);
    std::size_t& seen = seen_[hash % kSeenSlots];
    if (seen != hash) {
      seen = hash;
      return nullptr;
    }
    // seen_ is not cleared, so a dropped text whose slot still holds its hash is read again at its
    // next sighting.
    if (templates_.size() >= kMaxEntries) templates_.clear();  // templates expanding keep themselves alive
    std::shared_ptr<const LiteralTemplate> read = LiteralTemplate::Read(literal);
    templates_.emplace(std::string(literal), read);
    return read;
  }

 private:
  std::unordered_map<std::string, std::shared_ptr<const LiteralTemplate>, TextHash, std::equal_to<>> templates_;
  static constexpr std::size_t kSeenSlots = 1024;
  std::array<std::size_t, kSeenSlots> seen_{};
};

}  // namespace

// For "a{x}b{y}c" this gives the pieces ("a", x) and ("b", y) and the tail "c". A "{" inside
// braces only sets in_braces again: braces do not nest.
std::shared_ptr<const LiteralTemplate> LiteralTemplate::Read(std::string_view text) {
  if (text.empty() || text[0] != '"') return nullptr;
  auto read = std::make_shared<LiteralTemplate>();
  std::string fixed;
  std::string expression;
  bool in_braces = false;
  std::size_t pos = 1;
  for (;;) {
    if (pos >= text.size()) return nullptr;  // not closed
    const std::size_t length = CharLengthAt(text, pos);
    const std::string_view ch = text.substr(pos, length);
    pos += length;
    if (ch == "\"") break;
    if (ch == "\\" || ch == kYen) {
      // A backslash or yen sign as the last byte leaves the literal unclosed, so there is no
      // template.
      if (pos >= text.size()) return nullptr;
      const std::size_t next_length = CharLengthAt(text, pos);
      const std::string_view next = text.substr(pos, next_length);
      pos += next_length;
      if (next == "n" || next == kFullN) fixed += "\r\n";
      else if (next == "t" || next == kFullT) fixed += '\t';
      else fixed += next;
      continue;
    }
    if (ch == "{" || ch == kFullOpen) {
      in_braces = true;
      continue;
    }
    if (ch == "}" || ch == kFullClose) {
      in_braces = false;
      // Empty braces add no piece.
      if (!expression.empty()) read->pieces_.push_back({std::move(fixed), TConvToHalf::ToHalfText(expression)});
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
  // A closed literal with no expression is no template, so its callers fall back to expanding it
  // directly.
  if (pos != text.size() || read->pieces_.empty()) return nullptr;
  read->tail_ = std::move(fixed);
  return read;
}

// EvalText runs once per piece, in order, so any effects of the expressions happen in the order
// they are written.
std::string LiteralTemplate::Expand(EvalContext& context) const {
  std::string result;
  for (const Piece& piece : pieces_) {
    result += piece.fixed;
    result += EvalText(context, piece.expression);
  }
  result += tail_;
  return result;
}

// The function-local static is built on first use, and one table serves every caller.
std::shared_ptr<const LiteralTemplate> FindTemplate(std::string_view literal) {
  static Templates templates;
  return templates.Find(literal);
}

}  // namespace sora
