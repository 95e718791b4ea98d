// もし, the condition mark, 条件分岐 cases and counted loops.
#include "core/exec/control_flow.hpp"

#include <cstring>
#include <memory>
#include <stdexcept>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/compiled_expression.hpp"
#include "core/eval/expression.hpp"
#include "core/eval/index_access.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/value_reader.hpp"
#include "core/eval/value_result.hpp"
#include "core/exec/block_ends.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/place_memo.hpp"
#include "core/exec/statement.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

constexpr std::string_view kThenWords[] = {"ならば"_sj, "なら"_sj, "違えば"_sj, "でなければ"_sj};
constexpr std::string_view kNaraba = "ならば"_sj;
constexpr std::string_view kNara = "なら"_sj;
constexpr std::string_view kChigaeba = "違えば"_sj;
constexpr std::string_view kDenakereba = "でなければ"_sj;
constexpr std::string_view kMoshi = "もし"_sj;
constexpr std::string_view kKatsu = "かつ"_sj;
constexpr std::string_view kMataha = "または"_sj;
constexpr std::string_view kGa = "が"_sj;
constexpr std::string_view kIjou = "以上"_sj;
constexpr std::string_view kIka = "以下"_sj;
constexpr std::string_view kToHitoshii = "と等しい"_sj;
constexpr std::string_view kSonota = "その他"_sj;
constexpr int kMaxConditions = 64;


// The then/else word at pos (longest first), or empty.
std::string_view ThenWordAt(const char* pos) {
  const std::string_view text(pos, strnlen(pos, 12));
  for (std::string_view word : kThenWords)
    if (text.starts_with(word)) return word;
  return {};
}

// Steps over the then/else word at pos.  Only the word itself is taken, so
// a block may follow without a separator (ならば抜ける).
void SkipThenWord(const char*& pos) { pos += ThenWordAt(pos).size(); }

std::size_t LiteralLengthAt(TfrmSora& form, const char* pos, std::string_view failure) {
  const std::size_t length = DelimitLiteralAt(pos);
  if (length == std::string_view::npos)
    RaiseScriptError(form.Base(), std::string(failure) + std::string(msg::kLiteralOpenDoubleQuote));
  return length;
}

// Reads the condition text up to ならば, なら, 違えば or でなければ.
std::string ReadCondition(TfrmSora& form, const char*& pos) {
  while (IsSeparator(*pos)) ++pos;
  std::string condition;
  for (;;) {
    if (!ThenWordAt(pos).empty()) return condition;
    const char c = *pos;
    if (c == '\0') RaiseScriptError(form.Base(), msg::kConditionEnd);
    if (c == '\r' || c == '\n') {
      ReadLineMark(form, pos);
      while (IsSeparator(*pos)) ++pos;
      if (ThenWordAt(pos).empty()) RaiseScriptError(form.Base(), msg::kConditionEnd);
      return condition;
    }
    if (c == '"' || c == '`' || (c == '@' && pos[1] == '@')) {
      const std::size_t length = LiteralLengthAt(form, pos, msg::kConditionString);
      condition.append(pos, length);
      pos += length;
      continue;
    }
    const std::size_t length = CharLengthAt(pos);
    condition.append(pos, length);
    pos += length;
  }
}

// Splits a condition at blanks, commas and "､" outside literals and groups.
std::vector<std::string> ConditionPieces(TfrmSora& form, std::string_view text) {
  std::vector<std::string> pieces;
  std::string piece;
  int depth = 0;
  for (std::size_t pos = 0; pos < text.size();) {
    const char c = text[pos];
    if (c == '"' || c == '`' || text.substr(pos, 2) == "@@") {
      const std::size_t length = DelimitLiteral(text, pos);
      if (length == std::string_view::npos) RaiseScriptError(form.Base(), msg::kConditionString);
      piece.append(text, pos, length);
      pos += length;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (depth == 0 && IsSeparator(c)) {
      if (!piece.empty()) pieces.push_back(std::move(piece));
      piece.clear();
      ++pos;
      continue;
    }
    const std::size_t length = CharLengthAt(text, pos);
    piece.append(text, pos, length);
    pos += length;
  }
  if (depth != 0) RaiseScriptError(form.Base(), std::string(msg::kConditionParen) + std::string(msg::kParenNotClosed));
  if (!piece.empty()) pieces.push_back(std::move(piece));
  return pieces;
}

bool CutSuffix(std::string& text, std::string_view suffix) {
  if (!text.ends_with(suffix)) return false;
  text.resize(text.size() - suffix.size());
  return true;
}

// が … 以上/以下/と等しい, かつ and または become operators.
std::string TranslateCondition(TfrmSora& form, std::string_view condition) {
  const std::vector<std::string> pieces = ConditionPieces(form, condition);
  std::string expression;
  for (std::size_t i = 0; i < pieces.size(); ++i) {
    std::string piece = pieces[i];
    if (piece.starts_with(kKatsu)) {
      expression += " && " + piece.substr(kKatsu.size());
    } else if (piece.starts_with(kMataha)) {
      expression += " || " + piece.substr(kMataha.size());
    } else if (piece.ends_with(kGa) && piece.size() > kGa.size()) {
      piece.resize(piece.size() - kGa.size());
      std::string right = i + 1 < pieces.size() ? pieces[++i] : std::string();
      if (CutSuffix(right, kIjou)) expression += piece + ">=" + right;
      else if (CutSuffix(right, kIka)) expression += piece + "<=" + right;
      else {
        CutSuffix(right, kToHitoshii);
        expression += piece + "=" + right;
      }
    } else {
      expression += piece;
    }
  }
  return expression;
}


// After a block: blanks, one ";" and any line ends with their marks.
void SkipAfterBlock(TfrmSora& form, const char*& pos) {
  while (*pos == ' ' || *pos == '\t') ++pos;
  if (*pos == ';') ++pos;
  while (*pos == ' ' || *pos == '\t' || *pos == '\r' || *pos == '\n') {
    if (*pos == '\r' || *pos == '\n') ReadLineMark(form, pos);
    else ++pos;
  }
}

struct Branch {
  std::string condition;
  CompiledExpression compiled;  // the condition's compiled form, kept with it
  bool on_true = true;
  TRunControl block;
};

bool ConditionHolds(TfrmSora& form, const Branch& branch) {
  ValueResult result;
  if (!branch.compiled.Evaluate(form, result)) result.SetText(EvaluateExpression(form, branch.condition));
  if (result.isWhole) return result.whole != 0;
  if (form.LastType == "s") return !result.text.empty();
  return !TruncatesToZero(StrToValue(result.text));
}

// What もし reads before it evaluates anything: its conditions (translated)
// and blocks, and where the statement ends.
struct ParsedIf {
  std::vector<Branch> branches;
  TRunControl else_block;
  bool has_else = false;
  std::size_t length = 0;  // from the start to the end of the statement
  bool line_read = false;  // reading it read a line mark, which set CurLine
  int line = 0;
  std::string key;  // the text read and looked at, from the start
};

}  // namespace

TRunControl ReadBlock(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  // The run ended while the structure's arguments were evaluated (戻る or
  // 続ける outside any structure): there is no block to read.
  if (pos == nullptr) return {};
  while (IsSeparator(*pos)) ++pos;
  if (*pos == '\r' || *pos == '\n') {
    ReadLineMark(form, pos);
    while (IsSeparator(*pos)) ++pos;
  }
  TRunControl record;
  record.File = base.ScriptPath;
  // A block read from a body copy runs from that copy; one read from the
  // program text gets a copy of its own, which the blocks nested in it
  // share in turn.
  std::shared_ptr<TBodyText> copy = BodyTextAt(base, pos);
  const char* begin = pos;
  const char* end = nullptr;
  if (*pos == '(') {
    begin = pos + 1;
    if (const char* close = copy ? IndexedGroupEnd(*copy, pos) : nullptr) {
      end = close;
      pos = close + 1;
    } else {
      std::string body;
      try {
        body = ReadGroup(pos);
      } catch (const ESora&) {
        throw;
      } catch (const std::exception& error) {
        RaiseScriptError(base, error.what());
      }
      end = pos == begin ? pos : pos - 1;  // pos - 1: the ")"
      if (!copy) {
        record.CopyBody(std::move(body));
        IndexGroups(*record.Body);
      }
    }
  } else {
    for (;;) {
      const char c = *pos;
      if (c == '\0' || c == ';') break;
      if (c == '\r' || c == '\n') {
        std::string_view so_far(begin, pos - begin);
        while (!so_far.empty() && (so_far.back() == ' ' || so_far.back() == '\t')) so_far.remove_suffix(1);
        if (!so_far.ends_with('&')) break;
        // The line end stays in the body; its mark is read when the body runs.
        while (*pos == '\r' || *pos == '\n') ++pos;
        while (IsDigitChar(*pos)) ++pos;
        if (*pos == ':') ++pos;
        continue;
      }
      if (c == '"' || c == '`' || (c == '@' && pos[1] == '@')) {
        const std::size_t length = DelimitLiteralAt(pos);
        if (length == std::string_view::npos) RaiseScriptError(base, msg::kLiteralOpenDoubleQuote);
        pos += length;
        continue;
      }
      if (c == '(') {
        if (const char* close = copy ? IndexedGroupEnd(*copy, pos) : nullptr) {
          pos = close + 1;
          continue;
        }
        try {
          ReadGroup(pos);
        } catch (const std::exception& error) {
          RaiseScriptError(base, error.what());
        }
        continue;
      }
      pos += CharLengthAt(pos);
    }
    end = pos;
    if (!copy) {
      record.CopyBody(std::string(begin, end));
      IndexGroups(*record.Body);
    }
  }
  if (copy) record.ShareBody(std::move(copy), begin, end);
  record.After = pos;
  return record;
}

void StartBody(TfrmSora& form, TRunControl& record) {
  TSoraBase& base = form.Base();
  // A run that ended while the structure was being read is not resumed.
  if (base.CurPos == nullptr) return;
  // A body copy has no line mark after its last line; errors there name the
  // line where the structure ends in the program text.
  LineOf(base, record.After);
  record.MarkBodyEnd();
  base.ControlStack.Push(record);
  base.CurPos = base.ControlStack.Top()->BodyStart();
}

int IndexCount(std::string_view text) { return IndexFromText(text); }

void SetLoopCount(TfrmSora& form, std::int32_t count) {
  if (THashNode* word = form.Base().CountWord) {
    word->SetWholeNumber(count);
    SetTag(word->TypeTag, "e");
  }
}

namespace {

// Reads a もし statement up to its end without evaluating anything.
std::shared_ptr<ParsedIf> ParseIf(TfrmSora& form, const char*& pos) {
  auto parsed = std::make_shared<ParsedIf>();
  std::vector<Branch>& branches = parsed->branches;
  TRunControl& else_block = parsed->else_block;
  bool& has_else = parsed->has_else;
  for (;;) {
    if (static_cast<int>(branches.size()) >= kMaxConditions) throw std::runtime_error(std::string(msg::kConditionTooLong));
    Branch branch;
    branch.condition = TranslateCondition(form, ReadCondition(form, pos));
    branch.compiled = CompiledExpression::Of(branch.condition);
    const std::string_view word = ThenWordAt(pos);
    branch.on_true = word == kNaraba || word == kNara;
    if (word != kChigaeba) {
      SkipThenWord(pos);
      branch.block = ReadBlock(form, pos);
      SkipAfterBlock(form, pos);
    }
    branches.push_back(std::move(branch));
    const std::string_view next = ThenWordAt(pos);
    if (next != kChigaeba && next != kDenakereba) break;
    SkipThenWord(pos);
    while (IsSeparator(*pos) || *pos == '\r' || *pos == '\n') {
      if (*pos == '\r' || *pos == '\n') ReadLineMark(form, pos);
      else ++pos;
    }
    if (std::strncmp(pos, kMoshi.data(), kMoshi.size()) == 0) {
      pos += kMoshi.size();
      continue;
    }
    else_block = ReadBlock(form, pos);
    has_else = true;
    break;
  }
  return parsed;
}

// The もし statements read, by place: the same text at the same place reads
// the same, as reading it looks at nothing but the text (the statement, and
// after it as far as a then word reaches).  Blocks read from the program
// text get their body copies once and share them from then on, as nested
// structures share theirs; blocks read from a body copy keep that copy
// alive, so no other text comes to stand at their place.
class IfMemo {
 public:
  std::shared_ptr<const ParsedIf> Find(const TSoraBase& base, const char* at) const {
    const Entry* entry = entries_.Held(at);
    if (!entry || entry->base != &base || !entry->parsed) return nullptr;
    const std::string& key = entry->parsed->key;
    if (!TextStillReads(at, key.data(), key.size())) return nullptr;
    return entry->parsed;
  }
  void Remember(const TSoraBase& base, const char* at, std::shared_ptr<const ParsedIf> parsed) {
    Entry& entry = entries_.Claim(at);
    entry.at = at;
    entry.base = &base;
    entry.parsed = std::move(parsed);
  }

 private:
  struct Entry {
    const char* at = nullptr;
    const TSoraBase* base = nullptr;
    std::shared_ptr<const ParsedIf> parsed;
  };
  PlaceSlots<Entry, 10> entries_;
};

constexpr std::size_t kMaxIfKey = 4096;

}  // namespace

void RunIf(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const char*& pos = base.CurPos;
  static IfMemo memo;
  const char* start = pos;
  std::shared_ptr<const ParsedIf> parsed = start ? memo.Find(base, start) : nullptr;
  if (parsed) {
    pos = start + parsed->length;
    if (parsed->line_read) base.CurLine = parsed->line;
  } else {
    const std::uint64_t marks = LineMarksRead();
    std::shared_ptr<ParsedIf> read = ParseIf(form, pos);
    read->line_read = LineMarksRead() != marks;
    read->line = base.CurLine;
    // The key runs to the end of what ThenWordAt looked at after the
    // statement, and one byte on (a NUL when the text ends there).
    if (start != nullptr && pos != nullptr && pos >= start) {
      const std::size_t end = static_cast<std::size_t>(pos - start) + strnlen(pos, 12);
      if (end < kMaxIfKey) {
        read->length = static_cast<std::size_t>(pos - start);
        read->key.assign(start, end + 1);
        memo.Remember(base, start, read);
      }
    }
    parsed = std::move(read);
  }
  const std::vector<Branch>& branches = parsed->branches;
  const TRunControl* chosen = nullptr;
  for (const Branch& branch : branches) {
    const bool holds = ConditionHolds(form, branch);
    base.LastCondition = holds ? 1 : 0;
    if (holds == branch.on_true && branch.block.Body) {
      chosen = &branch.block;
      break;
    }
  }
  if (!chosen && parsed->has_else) chosen = &parsed->else_block;
  base.LastCondition = -1;
  if (!chosen) return;
  TRunControl record = *chosen;
  record.File = base.ScriptPath;
  record.Kind = kIfTrueBranch;
  record.After = pos;
  StartBody(form, record);
}

void ConditionMark(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  if (base.ArgStack.Empty()) RaiseScriptError(base, msg::kBadSyntax, "?");
  const std::string value = EvalText(form, base.ArgStack.Pop());
  if (pos == nullptr) return;  // the condition ended the run
  const bool holds = !TruncatesToZero(StrToValue(value));
  while (IsSeparator(*pos)) ++pos;
  if (*pos == '\r' || *pos == '\n') ReadLineMark(form, pos);
  TRunControl then_block, else_block;
  std::string_view word = ThenWordAt(pos);
  if (word == kNaraba || word == kNara || word.empty()) {
    if (!word.empty()) SkipThenWord(pos);
    then_block = ReadBlock(form, pos);
    SkipAfterBlock(form, pos);
    word = ThenWordAt(pos);
  }
  if (word == kChigaeba || word == kDenakereba) {
    SkipThenWord(pos);
    while (IsSeparator(*pos)) ++pos;
    if (std::strncmp(pos, kMoshi.data(), kMoshi.size()) == 0) RaiseScriptError(base, msg::kNestedIfMark);
    else_block = ReadBlock(form, pos);
  }
  TRunControl record = holds ? then_block : else_block;
  base.LastCondition = -1;
  if (!record.Body) return;
  record.Kind = holds ? kIfTrueBranch : kIfFalseBranch;
  record.After = pos;
  StartBody(form, record);
}

void CaseBranch(TfrmSora& form, std::string_view case_text, const char*& pos) {
  TSoraBase& base = form.Base();
  TRunControl record = ReadBlock(form, pos);
  record.Kind = kCaseBranch;
  record.After = pos;
  if (base.CaseSelector == kNoCaseSelector) return;
  std::string text(case_text);
  bool applies;
  if (text == kSonota) {
    applies = true;
  } else if (CutSuffix(text, kIjou)) {
    applies = StrToValue(base.CaseSelector) >= StrToValue(EvalText(form, text));
  } else if (CutSuffix(text, kIka)) {
    applies = StrToValue(base.CaseSelector) <= StrToValue(EvalText(form, text));
  } else {
    applies = EvalText(form, text) == base.CaseSelector;
  }
  if (!applies) return;
  base.CaseSelector = kNoCaseSelector;
  StartBody(form, record);
}

void CountedLoop(TfrmSora& form, int count, const char*& pos) {
  TRunControl record = ReadBlock(form, pos);
  record.Kind = kCountedLoop;
  record.After = pos;
  if (count <= 0) return;
  record.Count = 1;
  record.Limit = count;
  SetLoopCount(form, 1);
  StartBody(form, record);
}

}  // namespace sora
