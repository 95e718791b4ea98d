// The statement interpreter: reading and classifying tokens, executing the pending statement.
#include "core/exec/statement.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/assignment.hpp"
#include "core/eval/expression.hpp"
#include "core/eval/literal.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/arg_template.hpp"
#include "core/exec/control_flow.hpp"
#include "core/exec/run_loop.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/label_calls.hpp"
#include "core/exec/debug_dialog.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/place_memo.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

constexpr std::string_view kNo = "の"_sj;
constexpr std::string_view kWa = "は"_sj;
constexpr std::string_view kKai = "回"_sj;
constexpr std::string_view kToki = "時"_sj;
constexpr std::string_view kNoToki = "の時"_sj;
constexpr std::string_view kTe = "て"_sj;
constexpr std::string_view kSore = "それ"_sj;
constexpr std::size_t kMaxArguments = 5000;

// A literal token whose literal is a template ("…{X}…", no "&" after it):
// what reading it came to but for the literal's expansion, which is made
// anew each time.
struct TemplateToken {
  std::shared_ptr<const LiteralTemplate> compiled;  // the literal's template
  std::size_t literal_length = 0;  // from the token's start to the literal's end
  std::string suffix;              // the particle after it
};

// What reading a token came to when it came to pushing the token as read: a
// word, a number without arithmetic or a group, each with its particle.
// Filled by ClassifyToken at the push, before anything can run, together
// with the text the reading looked at (the token's statement up to its end).
struct TokenRecord {
  static constexpr std::size_t kMaxKey = 64;
  const char* at = nullptr;  // where the token starts
  bool recorded = false;
  bool goes_on = false;  // the next token is read at once (after Xの)
  // A verb whose statement is run as soon as it is pushed (もし, 反復): it
  // reads the rest of its statement itself.
  bool runs_at_once = false;
  // An assignment: token is its target, value the text assigned.
  std::optional<std::string> value;
  // A literal or number token whose value is known from its text alone.
  std::shared_ptr<const KnownValue> known;
  // A template literal's token; nothing else is kept for it.
  std::shared_ptr<const TemplateToken> template_token;
  NameMeaning meaning;
  std::string token;
  std::size_t length = 0;    // text read, from at
  std::size_t key_size = 0;  // the statement text from at, its end included
  char key[kMaxKey];
};

// Armed right before a token reader hands its token to ClassifyToken, which
// takes it first thing, so no code run in between can fill it.
TokenRecord* pending_record = nullptr;

// The statement ends at NUL, ";" or a line end; none of them is the second
// byte of a double-byte character.
bool EndsStatement(char c) { return c == '\0' || c == ';' || c == '\r' || c == '\n'; }

// A statement every token of which has been seen to do nothing but push
// itself, up to the ";" or line end that runs it (Tに「…」を足す。): the step
// that reads its first token pushes the others and runs the statement,
// spending a step for each token and one for its end, as reading them one
// by one would.  Once its verb has been found to be a command, the
// arguments as binding left them are kept too, and the command runs on
// them without its name being looked up or its arguments bound again.
struct StatementRun {
  struct Token {
    std::string text;
    std::shared_ptr<const KnownValue> known;
    bool word = false;
  };
  std::vector<Token> rest;  // the tokens after the first
  std::size_t steps = 0;    // the steps after the first one's: tokens that begin one, and the end
  std::size_t length = 0;   // from the first token's start to its end, the end included
  bool line_end = false;    // ends at a line end (else at ";")

  // The command the verb names and the arguments bound to its template,
  // valid while binding would give the same: the same template, and the
  // same kind of call.
  THashNode* command = nullptr;
  std::string bound_template;
  bool in_function_call = false;
  bool omitted = false;
  std::vector<StackItem> bound;
};

// Pops the verb and runs it, as ExecutePending; a run given keeps the
// command and its bound arguments.
void ExecuteStatement(TfrmSora& form, StatementRun* run);
// Calls a command's handler on the arguments bound to it.
void RunCommand(TfrmSora& form, THashNode& command);
// After a statement's word has run, anything left on the stack is an error.
void CheckNothingLeft(TfrmSora& form, const THashNode& word);

// Where a token of the program text is read the same way as before: the
// same text at the same place (compared up to the end of its statement,
// past everything the reading looked at), under the same meaning of names
// (WordTablesGeneration and the local names in scope).  A loop body's
// tokens are read apart once; only the push is left.  The key of a
// statement's first token reaches the statement's end, so it holds all
// that reading the tokens of its run looked at.
class TokenMemo {
 public:
  struct Entry {
    const char* at = nullptr;
    const TSoraBase* base = nullptr;
    NameMeaning meaning;
    std::uint64_t version = 0;  // moves on with every Remember
    std::size_t length = 0;
    std::size_t key_size = 0;
    bool goes_on = false;
    bool runs_at_once = false;
    bool word = false;
    std::string token;
    std::shared_ptr<KeptAssignment> assignment;
    std::shared_ptr<const KnownValue> known;
    std::shared_ptr<const TemplateToken> template_token;
    std::shared_ptr<StatementRun> run;
    char key[TokenRecord::kMaxKey];
  };

  const Entry* Find(const TSoraBase& base, const char* at) const {
    const Entry* entry = entries_.Held(at);
    if (!entry || entry->base != &base || !(entry->meaning == NameMeaning::Now(base)) ||
        !TextStillReads(at, entry->key, entry->key_size))
      return nullptr;
    return entry;
  }
  Entry* Find(const TSoraBase& base, const char* at) {
    return const_cast<Entry*>(std::as_const(*this).Find(base, at));
  }

  void Remember(const TSoraBase& base, TokenRecord& record, bool word) {
    Entry& entry = entries_.Claim(record.at);
    entry.at = record.at;
    entry.base = &base;
    entry.meaning = record.meaning;
    entry.version = ++Versions();
    entry.length = record.length;
    entry.key_size = record.key_size;
    entry.goes_on = record.goes_on;
    entry.runs_at_once = record.runs_at_once;
    entry.word = word;
    entry.assignment = record.value ? std::make_shared<KeptAssignment>(record.token, std::move(*record.value)) : nullptr;
    entry.token = std::move(record.token);
    entry.known = std::move(record.known);
    entry.template_token = std::move(record.template_token);
    entry.run = nullptr;
    std::memcpy(entry.key, record.key, record.key_size);
  }

 private:
  // One count for every memo, so that an entry's version tells it apart
  // from any other entry ever made.
  static std::uint64_t& Versions() {
    static std::uint64_t versions = 0;
    return versions;
  }
  // Enough for the statements of a long loop body.
  PlaceSlots<Entry, 13> entries_;
};

// Chains the steps whose first token, remembered, pushed itself and nothing
// more: such steps one right after the other up to the end of their
// statement become the run of the first one's entry.  The tokens may be
// remembered by different memos (one for each kind of token).
class RunRecorder {
 public:
  // pushed: the stack's items now.  A run starts only on an empty stack,
  // the only one it runs on, and only where none is kept yet.
  // starts_step: the token began a step; the others were read in the step
  // of a token before them that reads on at once (Xの).
  void Pushed(TokenMemo::Entry& entry, std::size_t pushed, bool starts_step) {
    if (growing_.empty() || growing_.back().entry->base != entry.base || next_ != entry.at ||
        !(growing_.front().entry->meaning == entry.meaning) || pushed != growing_.size() + 1) {
      growing_.clear();
      if (pushed != 1 || entry.run || !starts_step) return;
    }
    growing_.push_back({&entry, entry.version, starts_step});
    const char* end = entry.at + entry.length;
    next_ = end;
    SkipSeparators(next_);
    // A line that ends in "," (、) goes on on the next one.
    const bool line_end = *next_ == '\r' || *next_ == '\n';
    if (!(*next_ == ';' || (line_end && !(next_ > end && next_[-1] == ',')))) {
      if (EndsStatement(*next_)) growing_.clear();
      return;
    }
    // Every entry must still be the one pushed: a token read in between
    // may have taken a slot over.
    if (std::all_of(growing_.begin(), growing_.end(), [](const Pushing& pushing) {
          return pushing.entry->version == pushing.version;
        })) {
      auto run = std::make_shared<StatementRun>();
      run->steps = 1;
      for (auto it = growing_.begin() + 1; it != growing_.end(); ++it) {
        run->rest.push_back({it->entry->token, it->entry->known, it->entry->word});
        if (it->starts_step) ++run->steps;
      }
      TokenMemo::Entry& first = *growing_.front().entry;
      run->line_end = line_end;
      run->length = static_cast<std::size_t>(next_ - first.at) + (line_end ? 0 : 1);
      first.run = std::move(run);
    }
    growing_.clear();
  }

 private:
  struct Pushing {
    TokenMemo::Entry* entry;
    std::uint64_t version;
    bool starts_step;
  };
  std::vector<Pushing> growing_;
  const char* next_ = nullptr;  // where the run's next token must stand
};

RunRecorder run_recorder;

// Where the run loop's step began: the token read there is the step's first.
const char* step_start = nullptr;
// The token read last in this step was a remembered one that reads on at
// once (Xの), and was told to the run recorder: so is the next one.
bool step_reads_on = false;

// What a token read through the memo is to the run loop's step: its first
// token, a token read on in the same step after a remembered one, or
// neither (a token read inside another token's reading).
enum class StepRole : std::uint8_t { First, ReadOn, Other };

// Fills record at a push of token, or at an assignment to token (value set),
// with pos after what was read.  Left unfilled when
// the reading looked past the end of the token's statement (a group over
// several lines) or the statement is too long to be a key.
void Record(TSoraBase& base, TokenRecord& record, const std::string& token, const char* pos, bool goes_on,
            const std::string* value = nullptr) {
  const char* at = record.at;
  std::size_t size = 0;
  while (size < TokenRecord::kMaxKey && !EndsStatement(at[size])) ++size;
  if (size == TokenRecord::kMaxKey) return;
  const char* statement_end = at + size;
  const char* look = pos;
  SkipSeparators(look);
  if (pos < at || look > statement_end) return;
  record.key_size = size + 1;
  std::memcpy(record.key, at, record.key_size);
  record.recorded = true;
  record.goes_on = goes_on;
  record.meaning = NameMeaning::Now(base);
  record.token = token;
  if (value) record.value = *value;
  record.length = static_cast<std::size_t>(pos - at);
}

// Whether a token names a loop that takes its body from the text after it
// (繰り返す, 反復, ループ, under any okurigana).  A stem keeps the token's
// first character, which settles most tokens without stripping them.
bool IsBodyLoopVerb(std::string_view token) {
  static constexpr std::string_view kLoops[] = {"繰返"_sj, "反復"_sj, "ループ"_sj};
  if (token.size() < 2) return false;
  const auto same_first = [token](std::string_view loop) { return loop[0] == token[0] && loop[1] == token[1]; };
  if (std::none_of(std::begin(kLoops), std::end(kLoops), same_first)) return false;
  const std::string* stem = DifferentStem(token);
  const std::string_view name = stem ? std::string_view(*stem) : token;
  return std::find(std::begin(kLoops), std::end(kLoops), name) != std::end(kLoops);
}

inline bool EndsWithChar(std::string_view text, std::string_view ch) {
  const std::size_t size = ch.size();
  if (text.size() < size) return false;
  const char* ending = text.data() + text.size() - size;
  for (std::size_t i = 0; i < size; ++i)
    if (ending[i] != ch[i]) return false;
  // The ending must be a whole character.
  return size == 0 || StartsCharAt(text, text.size() - size);
}

// Reads the particle that follows a literal, number or group.
std::string ReadSuffix(TfrmSora& form, const char*& pos) {
  SkipSpaces(pos);
  const std::size_t length = LeadingParticleLength(form.Base(), pos);
  std::string suffix(pos, length);
  pos += length;
  return suffix;
}

// An operand inside a run of "&" or operators: a literal (as written), a
// group (with its parentheses), a number, or a word without its particle.
std::string ReadOperandText(TfrmSora& form, const char*& pos) {
  SkipSpaces(pos);
  if (*pos == '"' || *pos == '`' || (pos[0] == '@' && pos[1] == '@')) return ReadLiteralStrict(form, pos);
  if (*pos == '(') return "(" + ReadGroup(pos) + ")";
  if (IsDigitChar(*pos) || *pos == '$') return ReadNumber(pos);
  const std::size_t length = WordValueLength(form.Base(), pos);
  std::string word(pos, length);
  pos += length;
  return word;
}

void RaiseBadSyntax(TfrmSora& form, char c) {
  const std::string ch(1, c);
  if (c == '&') RaiseScriptError(form.Base(), std::string(Format(msg::kBadSyntax, ch)) + std::string(msg::kAmpersandUse));
  if (IsOperatorChar(c))
    RaiseScriptError(form.Base(), std::string(Format(msg::kBadSyntax, ch)) + Format(msg::kOperatorUse, ch));
  RaiseScriptError(form.Base(), msg::kBadSyntax, ch);
}

// The token readers return true when the next token belongs to the same
// reading and is read at once (after Xの); the caller loops instead of
// recursing, so a long possessive chain uses no stack.
// known is the value of a literal or number token's text without its
// particle, when that is known; it goes with the token onto the stack.
bool ClassifyToken(TfrmSora& form, std::string token, const char*& pos, bool from_word_reader,
                   std::shared_ptr<const KnownValue> known = nullptr);

// An assignment: the target, then the value text up to the end of the
// statement.  A target written Xの項目 (without a comma) is the item form when
// X names a word.
void AssignValue(TfrmSora& form, const std::string& target, const std::string& value_text) {
  TSoraBase& base = form.Base();
  if (base.ArgStack.Empty() && !target.empty() && !base.Words.FindScopedAt(target)) {
    if (const std::size_t owner_length = ItemFormOwnerLength(base.Words, target)) {
      base.ArgStack.Push(target.substr(0, owner_length + kNo.size()));
      return Assign(form, std::string_view(target).substr(owner_length + kNo.size()), value_text);
    }
  }
  Assign(form, target, value_text);
}

// The value text is read before anything runs, so record can take the
// assignment as read.
void AssignStatement(TfrmSora& form, std::string target, const char*& pos, TokenRecord* record) {
  const std::string value_text = ReadStatementRest(form, pos);
  if (record) Record(form.Base(), *record, target, pos, false, &value_text);
  AssignValue(form, target, value_text);
}

// A line end between tokens; comma_before tells that the line ended in
// "," (、), which continues the sentence on the next line.
// With the line stop set, the debug dialog opens once the line's statement
// has run, at the line that runs next.
void HandleLineEnd(TfrmSora& form, const char*& pos, bool comma_before) {
  ReadLineMark(form, pos);
  if (comma_before) return;
  ExecutePending(form);
  if (form.Base().LineStop && !form.Base().StopRequest) ShowDebugDialog(form);
}

// The value of a literal token's text without its particle (the expansion of
// a literal that evaluates nothing, quoted back), for the handler that
// evaluates it: reading that text gives the expansion again, as long as the
// quoted text is one literal up to its end.
std::shared_ptr<const KnownValue> KnownLiteral(const std::string& quoted, std::string expansion) {
  if (!QuotesAsOneLiteral(expansion)) return nullptr;
  auto known = std::make_shared<KnownValue>();
  known->value = std::move(expansion);
  known->text_size = quoted.size();
  return known;
}

// The value of a number token's text without its particle, as ReadNumber
// wrote it: digits with an optional "-" and fraction read back as
// themselves.  Other forms (an exponent, a "+") are left to the reader.
std::shared_ptr<const KnownValue> KnownNumber(std::string_view text) {
  std::size_t i = text.starts_with('-') ? 1 : 0;
  const std::size_t whole = i;
  while (i < text.size() && IsDigitChar(text[i])) ++i;
  if (i == whole) return nullptr;
  if (i < text.size() && text[i] == '.') {
    const std::size_t fraction = ++i;
    while (i < text.size() && IsDigitChar(text[i])) ++i;
    if (i == fraction) return nullptr;
  }
  if (i != text.size()) return nullptr;
  auto known = std::make_shared<KnownValue>();
  known->value = std::string(text);
  known->number = true;
  known->amount = StrToValue(text);
  known->text_size = text.size();
  return known;
}

// A literal token, with its "&" chain and particle.
bool ReadLiteralToken(TfrmSora& form, const char*& pos, TokenRecord* record) {
  const char* at = pos;
  const std::string literal = ReadLiteralStrict(form, pos);
  const auto literal_length = static_cast<std::size_t>(pos - at);
  // A literal that evaluates nothing, with no "&" after it, reads as the
  // same token whenever its text is the same.
  const bool constant = IsConstantLiteral(literal);
  std::string expansion = ExpandLiteral(form, literal);
  std::string token = QuoteLiteral(expansion);
  if (pos == nullptr) return false;  // the run ended inside the literal's expansion
  SkipSpaces(pos);
  // The token's text reads as the expansion, whatever the literal evaluated.
  std::shared_ptr<const KnownValue> known = *pos == '&' ? nullptr : KnownLiteral(token, std::move(expansion));
  if (constant && *pos != '&') {
    token += ReadSuffix(form, pos);
    pending_record = record;
    return ClassifyToken(form, std::move(token), pos, false, std::move(known));
  }
  if (*pos != '&') {
    std::string suffix = ReadSuffix(form, pos);
    // A template is read the same way again but for its expansion: the
    // reading up to its particle is remembered, the rest is done anew.
    if (std::shared_ptr<const LiteralTemplate> compiled = record ? LiteralTemplateOf(literal) : nullptr) {
      Record(form.Base(), *record, token, pos, false);
      if (record->recorded)
        record->template_token = std::make_shared<TemplateToken>(TemplateToken{std::move(compiled), literal_length, suffix});
    }
    token += suffix;
    return ClassifyToken(form, std::move(token), pos, false, std::move(known));
  }
  while (*pos == '&') {
    ++pos;
    SkipSpaces(pos);
    if (*pos == '\r' || *pos == '\n') ReadLineMark(form, pos);
    SkipSpaces(pos);
    token += '&';
    if (*pos == '"' || *pos == '`' || (pos[0] == '@' && pos[1] == '@'))
      token += QuoteLiteral(ExpandLiteral(form, ReadLiteralStrict(form, pos)));
    else
      token += ReadOperandText(form, pos);
    if (pos == nullptr) return false;
    SkipSpaces(pos);
  }
  token += ReadSuffix(form, pos);
  return ClassifyToken(form, std::move(token), pos, false, std::move(known));
}

// A remembered template token: the literal expanded anew, its particle
// after it, and the token classified as ReadLiteralToken would.
bool ReadTemplateToken(TfrmSora& form, const char*& pos, const char* at, std::size_t length,
                       const TemplateToken& remembered) {
  pos = at + remembered.literal_length;
  std::string expansion = ExpandTemplate(form, *remembered.compiled);
  if (pos == nullptr) return false;  // the run ended inside the literal's expansion
  std::string token = QuoteLiteral(expansion);
  std::shared_ptr<const KnownValue> known = KnownLiteral(token, std::move(expansion));
  pos = at + length;
  token += remembered.suffix;
  return ClassifyToken(form, std::move(token), pos, false, std::move(known));
}

// The index form: the word on top of the stack followed by #key (#key).
bool ReadIndexToken(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  std::string name = base.ArgStack.Pop();
  auto read_key = [&]() -> std::string {
    if (*pos == '(') return EvaluateExpression(form, ReadGroup(pos));
    const std::size_t length = WordValueLength(base, pos);
    std::string word(pos, length);
    pos += length;
    return word;
  };
  ++pos;  // "#"
  // An index is evaluated at once, and code it runs (戻る, 続ける) may end
  // the run: pos is then null and nothing more is read.
  std::string token = name + "#" + read_key();
  if (pos == nullptr) return false;
  SkipSpaces(pos);
  if (*pos == '#') {
    ++pos;
    token += "#" + EvalText(form, read_key());
    if (pos == nullptr) return false;
  }
  if (!IsWordDelimiter(*pos)) token += ReadSuffix(form, pos);
  // An indexed word that is read comes into being empty; one that is
  // assigned to is created by the assignment with its first value.
  const char* look = pos;
  SkipSeparators(look);
  if (*look != '=' && !EndsWithChar(token, kWa) && !base.Words.FindScoped(name))
    base.Words.Add(std::make_unique<THashNode>(name, std::string(), static_cast<std::int32_t>(base.ControlStack.Depth()), false));
  return ClassifyToken(form, std::move(token), pos, false);
}

// A number, possibly starting a run of arithmetic.
bool ReadNumberToken(TfrmSora& form, const char*& pos, TokenRecord* record) {
  std::string text = ReadNumber(pos);
  bool computed = false;
  for (;;) {
    const char* look = pos;
    SkipSpaces(look);
    if (!IsOperatorChar(*look)) break;
    pos = look;
    while (IsOperatorChar(*pos)) text += *pos++;
    text += ReadOperandText(form, pos);
    computed = true;
  }
  // The token's text reads back as its value: a number as itself, a
  // computed text result quoted.
  std::shared_ptr<const KnownValue> known;
  if (computed) {
    std::string value = EvaluateExpression(form, text);
    if (pos == nullptr) return false;  // the run ended inside the expression
    if (form.LastType == "s") {
      text = QuoteLiteral(value);
      known = KnownLiteral(text, std::move(value));
    } else {
      text = std::move(value);
    }
  }
  if (!computed || form.LastType != "s") known = KnownNumber(text);
  const char* look = pos;
  SkipSpaces(look);
  if (*look != '\r' && *look != '\n' && *look != ',' && *look != ';' && *look != '\xA4') text += ReadSuffix(form, pos);
  if (!computed) pending_record = record;
  return ClassifyToken(form, std::move(text), pos, false, std::move(known));
}

// The parenthesised form: its text, evaluated later by the handler.
bool ReadGroupToken(TfrmSora& form, const char*& pos, TokenRecord* record) {
  std::string token;
  try {
    token = ReadGroup(pos);
  } catch (const ESora&) {
    throw;
  } catch (const std::exception& error) {
    RaiseScriptError(form.Base(), error.what());
  }
  token += ReadSuffix(form, pos);
  pending_record = record;
  return ClassifyToken(form, std::move(token), pos, false);
}

bool ReadWordToken(TfrmSora& form, const char*& pos, TokenRecord* record) {
  TSoraBase& base = form.Base();
  SkipSpaces(pos);
  if (IsWordDelimiter(*pos)) RaiseBadSyntax(form, *pos);
  const std::size_t length = WordTokenLength(base, pos);
  std::string word(pos, length);
  pos += length;
  if (base.ThenWord && word == base.ThenWord->Name) {
    ExecutePending(form);
    return false;
  }
  pending_record = record;
  return ClassifyToken(form, std::move(word), pos, true);
}

// Runs a word in the connective form (表示して、…) with what the stack holds.
bool RunConnective(TfrmSora& form, std::string_view token, const char*& pos) {
  THashNode* word = form.Base().Words.FindScoped(token, true);
  if (!word || !IsCallableKind(word->Kind)) return false;
  if (*pos == '(') {
    CallAsFunction(form, token, pos, false);
    return true;
  }
  RunWord(form, *word);
  return true;
}

bool ClassifyToken(TfrmSora& form, std::string token, const char*& pos, bool from_word_reader,
                   std::shared_ptr<const KnownValue> known) {
  TokenRecord* record = std::exchange(pending_record, nullptr);
  TSoraBase& base = form.Base();
  const char* look = pos;
  SkipSeparators(look);
  if (*look == '=' ) {
    pos = look + 1;
    AssignStatement(form, std::move(token), pos, record);
    return false;
  }
  if (EndsWithChar(token, kNo)) {
    // Xの「key」 on a dictionary or a part: the literal is the item's key,
    // not an argument of its own.
    const THashNode* owner = base.Words.FindScoped(std::string_view(token).substr(0, token.size() - kNo.size()));
    if (owner && (owner->Kind == kDictionaryWord || owner->Kind == kPartWord) && (*look == '"' || *look == '`')) {
      pos = look;
      token += ReadLiteralStrict(form, pos);
      token += ReadSuffix(form, pos);
      return ClassifyToken(form, std::move(token), pos, false);
    }
    // A literal after Xの is its key once X is a dictionary or a part, which
    // a variable may become without any name changing meaning.
    if (record && *look != '"' && *look != '`') {
      record->known = known;
      Record(base, *record, token, pos, true);
    }
    base.ArgStack.Push(std::move(token), std::move(known));
    return true;
  }
  if (EndsWithChar(token, kWa)) {
    token.resize(token.size() - kWa.size());
    AssignStatement(form, std::move(token), pos, record);
    return false;
  }
  if (EndsWithChar(token, kKai)) {
    token.resize(token.size() - kKai.size());
    const std::string count = EvalText(form, token);
    CountedLoop(form, IndexCount(count), pos);
    return false;
  }
  if (EndsWithChar(token, kToki) && EndsWithChar(token, kNoToki)) {
    token.resize(token.size() - kNoToki.size());
    CaseBranch(form, token, pos);
    return false;
  }
  if (EndsWithChar(token, kTe) && RunConnective(form, token, pos)) return false;

  if ((token == "もし"_sj && base.Words.FindScoped(token)) || IsBodyLoopVerb(token)) {
    if (record) {
      Record(base, *record, token, pos, false);
      record->runs_at_once = true;
    }
    base.ArgStack.Push(std::move(token));
    ExecutePending(form);
    return false;
  }
  if (from_word_reader && *pos == '(') {
    THashNode* word = base.Words.FindScoped(token, true);
    if (word && IsCallableKind(word->Kind)) {
      std::string result = CallAsFunction(form, token, pos, false);
      const char* after = pos;
      SkipSpaces(after);
      if (*after == '\0' || *after == '\r' || *after == ';') {
        form.SetResult(std::move(result), form.LastType);
        return false;
      }
      token = form.LastType == "s" ? QuoteLiteral(result) : result;
      token += ReadSuffix(form, pos);
      known = nullptr;
    }
  }
  const char* amp = pos;
  SkipSeparators(amp);
  if (*amp == '&' && amp[1] != '&') {
    pos = amp + 1;
    InterpretToken(form, pos);
    while (pos != nullptr && *pos == '#') InterpretToken(form, pos);  // an indexed word: A&B#1
    if (pos == nullptr) return false;  // the run ended inside the chained token
    std::string next = base.ArgStack.Pop();
    THashNode* verb = base.Words.FindScoped(next, true);
    known = nullptr;  // the token's text goes on past its value
    if (!verb || (verb->Kind != kCommandWord && verb->Kind != kUnusedCallableWord)) {
      token += "&" + next;
    } else {
      token += "&" + base.ArgStack.Pop();
      base.ArgStack.Push(std::move(token));
      base.ArgStack.Push(std::move(next));
      return false;
    }
  } else if (record && *pos != '(') {
    record->known = known;
    Record(base, *record, token, pos, false);
  }
  base.ArgStack.Push(std::move(token), std::move(known));
  if (*pos == '\0') ExecutePending(form);
  return false;
}

// The undefined-verb message lists the stack bottom first, then the verb.
std::string UndefinedText(TSoraBase& base, const std::string& verb) {
  std::string text;
  for (const StackItem& item : base.ArgStack.Items()) text += item.text + ",";
  text += verb;
  return std::string(TrimControl(text));
}

// One slot of a template: its particle, and the particles it accepts as
// well (と and の take を; を takes と and の; に and へ take each other).
struct Slot {
  std::string_view particle;
  std::array<std::string_view, 2> also;
};

constexpr std::size_t kNotBound = static_cast<std::size_t>(-1);

// The length of the ending that binds item to slot (cut off when it is
// bound): the slot's own particle, else one it accepts as well; kNotBound
// when the item does not end in any of them.  The empty particle takes any
// item, cutting nothing.
std::size_t BoundEndingLength(std::string_view item, const Slot& slot) {
  if (slot.particle.empty()) return 0;
  if (EndsWithChar(item, slot.particle)) return slot.particle.size();
  for (std::string_view other : slot.also)
    if (!other.empty() && EndsWithChar(item, other)) return other.size();
  return kNotBound;
}

bool SlotTakes(std::string_view item, const Slot& slot) { return BoundEndingLength(item, slot) != kNotBound; }

Slot SlotOf(std::string_view particle) {
  Slot slot{particle, {}};
  if (particle == "と"_sj || particle == "の"_sj) slot.also = {"を"_sj, {}};
  else if (particle == "を"_sj) slot.also = {"と"_sj, "の"_sj};
  else if (particle == "に"_sj) slot.also = {"へ"_sj, {}};
  else if (particle == "へ"_sj) slot.also = {"に"_sj, {}};
  return slot;
}

// The slots of a template, kept by the template's text: the few templates a
// loop binds take turns.  Binding runs no script code, so no template comes
// in between while a list is in use.
const std::vector<Slot>& TemplateSlots(std::string_view argTemplate) {
  struct Entry {
    bool filled = false;
    std::string text;
    std::vector<std::string_view> particles;  // views into text
    std::vector<Slot> slots;
  };
  static constexpr std::size_t kSlots = 64;
  static std::array<Entry, kSlots> entries;
  // A statement run over and over binds the template it bound last.
  static const Entry* last = nullptr;
  if (last && last->text == argTemplate) return last->slots;
  Entry& entry = entries[NameHash()(argTemplate) % kSlots];
  last = &entry;
  if (!entry.filled || entry.text != argTemplate) {
    entry.text.assign(argTemplate);
    SlotParticlesInto(entry.text, entry.particles);
    entry.slots.clear();
    for (std::string_view particle : entry.particles) entry.slots.push_back(SlotOf(particle));
    entry.filled = true;
  }
  return entry.slots;
}

}  // namespace

namespace {
std::uint64_t line_marks_read = 0;
}  // namespace

std::uint64_t LineMarksRead() { return line_marks_read; }

void ReadLineMark(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  ++line_marks_read;
  while (*pos == '\t' || *pos == '\r' || *pos == '\n' || *pos == ' ') ++pos;
  if (IsDigitChar(*pos)) {
    const int line = ReadLineNumber(pos);
    if (*pos == ':') ++pos;
    base.CurLine = line;
  } else {
    base.CurLine = -1;
  }
}

namespace {

bool IsThenWord(const TSoraBase& base, std::string_view token);

// Runs the statement a run of tokens makes, starting with the remembered
// token first at `at`, and moves pos past its end.  False, having done
// nothing, when the step budget would run out inside it, something is
// pending already, or one of its words came to be そして.
bool RunStatement(TfrmSora& form, const char*& pos, const char* at, const std::string& first,
                  const std::shared_ptr<const KnownValue>& known, std::shared_ptr<StatementRun> run) {
  TSoraBase& base = form.Base();
  // The step spent is the first token's; the other steps are spent here.
  const std::size_t more = run->steps;
  if ((base.StepBudget != 0 && base.StepBudget <= more) || !base.ArgStack.Empty() ||
      std::any_of(run->rest.begin(), run->rest.end(),
                  [&](const StatementRun::Token& token) { return token.word && IsThenWord(base, token.text); }))
    return false;
  if (base.StepBudget != 0) base.StepBudget -= more;
  pos = at + run->length;
  if (run->line_end) ReadLineMark(form, pos);
  if (run->command && run->in_function_call == base.InFunctionCall && run->command->Template == run->bound_template) {
    for (const StackItem& item : run->bound) {
      if (item.TextInKnown()) base.ArgStack.PushKnown(item.known);
      else base.ArgStack.PushCopy(item.text, item.known);
    }
    base.ArgOmitted = run->omitted;
    RunCommand(form, *run->command);
    CheckNothingLeft(form, *run->command);
  } else {
    base.ArgStack.PushCopy(first, known);
    for (const StatementRun::Token& token : run->rest) base.ArgStack.PushCopy(token.text, token.known);
    ExecuteStatement(form, run.get());
  }
  if (run->line_end && base.LineStop && !base.StopRequest) ShowDebugDialog(form);
  return true;
}

// The connective そして runs the pending statement instead; it is never
// remembered, and is checked again in case a remembered word came to be it.
bool IsThenWord(const TSoraBase& base, std::string_view token) {
  return base.ThenWord && token == base.ThenWord->Name;
}

// The ";" or line end right after a remembered assignment is read in the
// assignment's step, spending a step of its own as the next step would
// have; not when the budget would end there, or the assignment ended the
// run or asked it to stop.
void ReadSentenceEndInStep(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  if (pos == nullptr || !(*pos == ';' || *pos == '\r' || *pos == '\n') || base.StopRequest || base.StepBudget == 1)
    return;
  if (base.StepBudget != 0) --base.StepBudget;
  if (*pos == ';') {
    ++pos;
    ExecutePending(form);
  } else {
    HandleLineEnd(form, pos, false);
  }
}

// A token read through the memo: a word (word set), a number or a group.
// role: what the token is to the run loop's step; the first token of a step
// may push the whole run of its statement.
template <typename Reader>
bool ReadRemembered(TfrmSora& form, const char*& pos, bool word, StepRole role, Reader reader) {
  static TokenMemo memo;
  TSoraBase& base = form.Base();
  const char* at = pos;
  if (TokenMemo::Entry* entry = memo.Find(base, at); entry && !(word && IsThenWord(base, entry->token))) {
    if (entry->template_token) {
      // The entry may be replaced by code the expansion runs.
      const std::shared_ptr<const TemplateToken> remembered = entry->template_token;
      return ReadTemplateToken(form, pos, at, entry->length, *remembered);
    }
    pos = at + entry->length;
    if (entry->runs_at_once) {
      base.ArgStack.PushCopy(entry->token, entry->known);
      ExecutePending(form);
      return false;
    }
    if (entry->assignment) {
      // The entry may be replaced by code the assignment runs.
      const std::shared_ptr<KeptAssignment> assignment = entry->assignment;
      if (!assignment->Run(form)) AssignValue(form, assignment->Target(), assignment->Value());
      if (role == StepRole::First) ReadSentenceEndInStep(form, pos);
      return false;
    }
    if (role == StepRole::First && entry->run && RunStatement(form, pos, at, entry->token, entry->known, entry->run))
      return false;
    const bool goes_on = entry->goes_on;
    base.ArgStack.PushCopy(entry->token, entry->known);
    if (role != StepRole::Other) run_recorder.Pushed(*entry, base.ArgStack.Count(), role == StepRole::First);
    if (goes_on) {
      step_reads_on = role != StepRole::Other;
      return true;
    }
    if (*pos == '\0') ExecutePending(form);
    return false;
  }
  TokenRecord record;
  record.at = at;
  const NameMeaning before = NameMeaning::Now(base);
  const bool goes_on = reader(&record);
  if (record.recorded && record.meaning == before) memo.Remember(base, record, word);
  return goes_on;
}

// Reads one token; true when the next one is to be read at once.
bool ReadToken(TfrmSora& form, const char*& pos) {
  TSoraBase& base = form.Base();
  // The blanks skipped here are the only text looked back at: a body copy
  // has nothing before its first character.
  const char* before_blanks = pos;
  const bool reads_on = std::exchange(step_reads_on, false);
  const StepRole role = pos == std::exchange(step_start, nullptr) ? StepRole::First
                        : reads_on                                 ? StepRole::ReadOn
                                                                   : StepRole::Other;
  SkipSeparators(pos);
  const char c = *pos;
  switch (c) {
    case '\0':
      ExecutePending(form);
      return false;
    case '\r':
    case '\n':
      HandleLineEnd(form, pos, pos > before_blanks && pos[-1] == ',');
      return false;
    case '"':
    case '`':
      ReadRemembered(form, pos, false, role, [&](TokenRecord* record) { return ReadLiteralToken(form, pos, record); });
      return false;
    case '#':
      ReadIndexToken(form, pos);
      return false;
    case '(':
      ReadRemembered(form, pos, false, role, [&](TokenRecord* record) { return ReadGroupToken(form, pos, record); });
      return false;
    case '*':
      while (*pos != '\0' && *pos != '\r' && *pos != '\n') ++pos;
      return false;
    case ';':
      ++pos;
      ExecutePending(form);
      return false;
    case '?':
      ++pos;
      SkipSeparators(pos);
      if (*pos == '"' || *pos == '`' || (pos[0] == '@' && pos[1] == '@')) {
        const std::string text = ExpandLiteral(form, ReadLiteralStrict(form, pos));
        form.GetPlatform().Dialogs().MessageBox(text, msg::kApplicationTitle, MessageIcon::None);
      } else {
        ConditionMark(form, pos);
      }
      return false;
    case '\\': {
      ++pos;
      base.ArgStack.Push("\\" + ReadNumber(pos));
      return false;
    }
    default:
      break;
  }
  if (c == '@' && pos[1] == '@')
    return ReadRemembered(form, pos, false, role, [&](TokenRecord* record) { return ReadLiteralToken(form, pos, record); });
  if (c == '$' || c == '+' || c == '-' || IsDigitChar(c)) {
    if (c == '$' || IsDigitChar(c) || IsDigitChar(pos[1]) || pos[1] == '$')
      return ReadRemembered(form, pos, false, role, [&](TokenRecord* record) { return ReadNumberToken(form, pos, record); });
  }
  return ReadRemembered(form, pos, true, role, [&](TokenRecord* record) { return ReadWordToken(form, pos, record); });
}

}  // namespace

void InterpretStep(TfrmSora& form) {
  step_start = form.Base().CurPos;
  try {
    InterpretToken(form, form.Base().CurPos);
  } catch (...) {
    // A step that failed before its first token leaves nothing for the next
    // token read, wherever that is.
    step_start = nullptr;
    step_reads_on = false;
    throw;
  }
}

void InterpretToken(TfrmSora& form, const char*& pos) {
  // Chained tokens (A&B) read their next token through here again: the
  // depth is bounded like the value reader's.
  CheckStackDepth(form.Base());
  while (pos != nullptr && ReadToken(form, pos)) {
  }
}

void ExecutePending(TfrmSora& form) {
  // Most sentence ends after an assignment find nothing pending.
  if (!form.Base().ArgStack.Empty()) ExecuteStatement(form, nullptr);
}

namespace {

// Bound arguments kept with their run: one whose text is its known value's
// (a literal or number with its particle cut off) keeps the text in a copy
// of the known value, and is pushed without copying it.
void KeepKnownTexts(std::vector<StackItem>& bound) {
  for (StackItem& item : bound) {
    if (!item.Known()) continue;
    auto known = std::make_shared<KnownValue>(*item.known);
    known->text = std::move(item.text);
    known->text_size = 0;
    item.text.clear();
    item.known = std::move(known);
  }
}

void CheckNothingLeft(TfrmSora& form, const THashNode& word) {
  TSoraBase& base = form.Base();
  if (base.ArgStack.Empty()) return;
  std::string items;
  for (const StackItem& item : base.ArgStack.Items()) {
    if (!items.empty()) items += "\r\n";
    items += item.text;
  }
  RaiseScriptError(base, std::string(Format(msg::kTooManyArguments, word.Name)) + items + "\"");
}

void ExecuteStatement(TfrmSora& form, StatementRun* run) {
  TSoraBase& base = form.Base();
  if (base.ArgStack.Empty()) return;
  const std::string verb = base.ArgStack.Pop();
  if (verb.starts_with('\\')) {
    // The direct form names a command id; it is bound and discarded.
    return;
  }
  THashNode* word = base.Words.FindScoped(verb, true);
  if (!word) {
    // FIXME: a bare event or property name after a part (ボタン1のクリックした時)
    // unbinds it once parts exist; until then it is an undefined verb.
    const std::string text = UndefinedText(base, verb);
    base.ArgStack.Clear();
    RaiseScriptError(base, msg::kUndefinedVerb, text);
  }
  switch (word->Kind) {
    case kCommandWord:
      // Only a command of the global table is kept: a word of a scope is
      // another one in every call.
      if (run && base.Words.FindExact(word->Name) == word) {
        BindArguments(form, *word, word->Template);
        run->command = word;
        run->bound_template = word->Template;
        run->in_function_call = base.InFunctionCall;
        run->omitted = base.ArgOmitted;
        run->bound = base.ArgStack.Items();
        KeepKnownTexts(run->bound);
        RunCommand(form, *word);
        break;
      }
      [[fallthrough]];
    case kLabelWord:
    case kDllWord:
      RunWord(form, *word);
      break;
    case kVariableWord:
    case kPartWord:
      RaiseScriptError(base, std::string(Format(msg::kBadSyntax, verb)) + std::string(msg::kCannotRunVariable));
    default:
      return;
  }
  CheckNothingLeft(form, *word);
}

}  // namespace

void BindArguments(TfrmSora& form, const THashNode& word, std::string_view argTemplate) {
  TSoraBase& base = form.Base();
  TStack& stack = base.ArgStack;
  const std::vector<Slot>& slots = TemplateSlots(argTemplate);
  const std::size_t count = slots.size();
  auto& items = stack.Items();
  if (count == items.size() + 1) {
    std::string filler(kSore);
    if (!base.InFunctionCall) filler += slots.front().particle;
    items.insert(items.begin(), StackItem{std::move(filler), nullptr});
    base.ArgOmitted = true;
  } else {
    base.ArgOmitted = false;
  }
  if (count > items.size())
    RaiseScriptError(base, std::string(Format(msg::kArgumentError, word.Name)) + "\"" + std::string(argTemplate) +
                               std::string(msg::kTooFewArguments));
  // Each slot takes the topmost argument its particle accepts.  When the
  // arguments stand in the template's order, as they usually do, that is
  // the argument in the slot's own place, and nothing needs to move.
  // (A function call's arguments bind by position, cut where they match.)
  // The lengths to cut are found first, so that nothing is cut unless all
  // of them bind; a long template is matched by the general path.
  constexpr std::size_t kMaxCuts = 16;
  std::array<std::size_t, kMaxCuts> cuts;
  const std::size_t first = items.size() - count;
  bool in_order = count <= kMaxCuts || base.InFunctionCall;
  for (std::size_t s = 0; s < count && s < kMaxCuts && in_order; ++s) {
    cuts[s] = BoundEndingLength(items[first + s].text, slots[s]);
    in_order = base.InFunctionCall || cuts[s] != kNotBound;
  }
  if (in_order) {
    for (std::size_t s = 0; s < count; ++s) {
      std::string& item = items[first + s].text;
      const std::size_t cut = s < kMaxCuts ? cuts[s] : BoundEndingLength(item, slots[s]);
      if (cut != kNotBound) item.resize(item.size() - cut);
    }
    if (items.size() > kMaxArguments) RaiseScriptError(base, msg::kStackFull);
    return;
  }
  std::vector<StackItem> bound(count);
  for (std::size_t s = count; s-- > 0;) {
    const Slot& slot = slots[s];
    std::size_t found = items.size();
    for (std::size_t i = items.size(); i-- > 0;) {
      if (base.InFunctionCall || SlotTakes(items[i].text, slot)) {
        found = i;
        break;
      }
    }
    if (found == items.size())
      RaiseScriptError(base, std::string(Format(msg::kArgumentError, word.Name)) + "\"" + std::string(argTemplate) +
                                 Format(msg::kParticleMissing, slot.particle));
    StackItem item = std::move(items[found]);
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(found));
    std::string& text = item.text;
    if (const std::size_t cut = BoundEndingLength(text, slot); cut != kNotBound) text.resize(text.size() - cut);
    bound[s] = std::move(item);
  }
  for (StackItem& item : bound) items.push_back(std::move(item));
  if (items.size() > kMaxArguments) RaiseScriptError(base, msg::kStackFull);
}

void Dispatch(TfrmSora& form, THashNode& command) {
  BindArguments(form, command, command.Template);
  RunCommand(form, command);
}

namespace {

void RunCommand(TfrmSora& form, THashNode& command) {
  const THashNode* previous = form.RunningCommand;
  form.RunningCommand = &command;
  const auto id = static_cast<std::size_t>(command.Number);
  try {
    if (id >= form.Handlers.size()) throw std::out_of_range("Range check error");
    form.Handlers[id](form);
  } catch (const EStackExhausted&) {
    form.RunningCommand = previous;
    throw;
  } catch (const std::exception& error) {
    form.RunningCommand = previous;
    const std::string message = error.what();
    if (message.find("[エラー]"_sj) != std::string::npos)
      RaiseScriptError(form.Base(), msg::kCommandFailed, command.Name);
    RaiseScriptError(form.Base(), std::string(Format(msg::kCommandFailed, command.Name)) + std::string(msg::kReasonIs) + message);
  }
  form.RunningCommand = previous;
}

}  // namespace

std::string ReadStatementRest(TfrmSora& form, const char*& pos) {
  // The text is copied in runs: literals and groups are stepped over where
  // they stand, and only a line continuation breaks a run.
  std::string text;
  const char* run = pos;
  for (;;) {
    const char c = *pos;
    if (c == '\0' || c == ';') break;
    if (c == '\r' || c == '\n') {
      text.append(run, pos);
      // "&" right before the line end continues the text on the next line.
      std::string_view so_far = text;
      while (!so_far.empty() && (so_far.back() == ' ' || so_far.back() == '\t')) so_far.remove_suffix(1);
      if (!so_far.ends_with('&')) {
        run = pos;
        break;
      }
      ReadLineMark(form, pos);
      run = pos;
      continue;
    }
    if (c == '"' || c == '`' || (c == '@' && pos[1] == '@')) {
      ReadLiteralStrict(form, pos);
      continue;
    }
    if (c == '(') {
      try {
        ReadGroup(pos);
      } catch (const ESora&) {
        throw;
      } catch (const std::exception& error) {
        RaiseScriptError(form.Base(), error.what());
      }
      // A group left open at the end of the text reads as if closed.
      if (pos[-1] != ')') {
        text.append(run, pos);
        text += ')';
        run = pos;
      }
      continue;
    }
    pos += CharLengthAt(pos);
  }
  text.append(run, pos);
  return std::string(TrimControl(text));
}

}  // namespace sora
