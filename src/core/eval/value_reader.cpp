// Reading one value at a cursor, evaluating argument texts, and the call form.
#include "core/eval/value_reader.hpp"

#include <array>
#include <cstdint>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <vector>

#include "base/sjis.hpp"
#include "core/eval/compiled_expression.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/expression.hpp"
#include "core/eval/index_access.hpp"
#include "core/eval/kept_value.hpp"
#include "core/eval/literal.hpp"
#include "core/eval/text_dictionary.hpp"
#include "core/eval/value_result.hpp"
#include "core/eval/separators.hpp"
#include "core/exec/messages.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

constexpr std::string_view kNo = "\x82\xCC";  // の

// それ is put back after a command or label is read as a value.  The saved
// value shares それ's text instead of copying it.  Every call form saves
// それ, so the words that hold the saved values are kept for the next calls.
class ResultGuard {
 public:
  explicit ResultGuard(EvalContext& context) : word_(context.Base().ResultWord) {
    if (!word_) return;
    saved_ = TakeHolder();
    saved_->ShareValue(*word_);
    saved_->TypeTag = word_->TypeTag;
  }
  ~ResultGuard() {
    if (!word_) return;
    word_->ShareValue(*saved_);
    word_->TypeTag = std::move(saved_->TypeTag);
    // The holder lets go of the text, so that それ alone holds it again.
    saved_->SetValue(std::string());
    GiveHolder(std::move(saved_));
  }
  ResultGuard(const ResultGuard&) = delete;
  ResultGuard& operator=(const ResultGuard&) = delete;

 private:
  static constexpr std::size_t kHoldersKept = 64;
  static std::vector<std::unique_ptr<THashNode>>& Holders() {
    static thread_local std::vector<std::unique_ptr<THashNode>> holders;
    return holders;
  }
  static std::unique_ptr<THashNode> TakeHolder() {
    std::vector<std::unique_ptr<THashNode>>& holders = Holders();
    if (holders.empty()) return std::make_unique<THashNode>(std::string(), std::string(), 0, false);
    std::unique_ptr<THashNode> holder = std::move(holders.back());
    holders.pop_back();
    return holder;
  }
  static void GiveHolder(std::unique_ptr<THashNode> holder) {
    std::vector<std::unique_ptr<THashNode>>& holders = Holders();
    if (holders.size() < kHoldersKept) holders.push_back(std::move(holder));
  }

  THashNode* word_;
  std::unique_ptr<THashNode> saved_;
};

std::string ResultValue(EvalContext& context) {
  THashNode* result = context.Base().ResultWord;
  if (!result) return {};
  SetTag(context.LastType, result->TypeTag);
  return result->GetValue();
}

// One index after "#": a group evaluated as an expression, or a value.
int ReadIndex(EvalContext& context, const char*& cursor) {
  std::string text;
  if (*cursor == '(') {
    text = EvaluateGroup(context, cursor);
  } else {
    text = ReadValue(context, cursor);
  }
  return IndexFromText(text);
}

std::string ReadIndexed(EvalContext& context, THashNode& word, const char*& cursor) {
  ++cursor;  // "#"
  const int first = ReadIndex(context, cursor);
  SkipSpaces(cursor);
  int second = -1;
  if (*cursor == '#') {
    ++cursor;
    second = ReadIndex(context, cursor);
  }
  std::string value = second < 0 ? ReadTableRow(word, first) : ReadTableCell(word, first, second);
  SetTag(context.LastType, TagOfText(value));
  return value;
}

// The key after "の": a literal (expanded), a group (its text), or a word
// text, evaluated when evaluate_word is set.
std::string ReadItemKey(EvalContext& context, const char*& cursor, bool evaluate_word) {
  SkipSeparators(cursor);
  if (*cursor == '"' || *cursor == '`' || (cursor[0] == '@' && cursor[1] == '@'))
    return ExpandLiteral(context, ReadLiteralStrict(context, cursor));
  if (*cursor == '(') return ReadGroup(cursor);
  const std::string_view word = ReadWordText(cursor);
  if (!evaluate_word) return std::string(word);
  // A variable's value, as evaluating its name gives it (a name ending in の
  // is left to the evaluation, which may read it as an item).
  if (!word.ends_with(kNo))
    if (const THashNode* variable = context.Base().Words.FindScoped(word); variable && variable->Kind == kVariableWord)
      return variable->GetValue();
  const std::string saved_type = context.LastType;
  std::string key = EvalText(context, word);
  SetTag(context.LastType, saved_type);
  return key;
}

// The item named key of a dictionary word or a part.
std::string ItemOf(EvalContext& context, THashNode& owner, const std::string& key) {
  TSoraBase& base = context.Base();
  if (owner.Kind == kPartWord) return context.PartProperty(owner, key);
  if (owner.Kind != kDictionaryWord) RaiseScriptError(base, msg::kNoDirectValue, owner.Name);
  if (!owner.Ref.dictionary) RaiseScriptError(base, msg::kUncreatedHash, owner.Name);
  const THashNode* entry = owner.Ref.dictionary->Find(key);
  if (!entry) {
    SetTag(context.LastType, "s");
    return {};
  }
  const std::string_view entry_tag = entry->TypeTag;
  SetTag(context.LastType, entry_tag.substr(entry_tag.empty() ? 0 : entry_tag.size() - 1));
  return entry->GetValue();
}

std::string ReadItem(EvalContext& context, THashNode* owner, const char*& cursor) {
  TSoraBase& base = context.Base();
  if (owner->Kind == kVariableWord) {
    const std::string key = ReadItemKey(context, cursor, true);
    const std::string saved_type = context.LastType;
    // A variable holding the name of a part or dictionary reaches it.
    const std::string target = EvalText(context, owner->Name);
    SetTag(context.LastType, saved_type);
    THashNode* indirect = base.Words.FindScoped(target);
    if (indirect && indirect->Kind != kVariableWord) {
      return ItemOf(context, *indirect, key);
    }
    return TextDictionaryItem(owner->GetValue(), key);
  }
  if (owner->Kind == kPartWord) return context.PartProperty(*owner, ReadItemKey(context, cursor, false));
  if (owner->Kind == kDictionaryWord) return ItemOf(context, *owner, ReadItemKey(context, cursor, true));
  RaiseScriptError(base, msg::kNoDirectValue, owner->Name);
}

// The owner of the item form Xの (an item key follows), when name is a known
// word X followed by の; last_char is where name's last character starts.
THashNode* ItemOwner(const THashSo& words, std::string_view name, const char* last_char) {
  if (name.size() <= kNo.size() || std::string_view(last_char, kNo.size()) != kNo) return nullptr;
  return words.FindScoped(name.substr(0, name.size() - kNo.size()));
}

}  // namespace

std::size_t ItemFormOwnerLength(const THashSo& words, std::string_view name) {
  const std::size_t longest = words.LongestName();
  for (std::size_t i = CharLengthAt(name, 0); i <= longest && i + kNo.size() < name.size(); i += CharLengthAt(name, i))
    if (name.substr(i, kNo.size()) == kNo && words.FindScoped(name.substr(0, i))) return i;
  return 0;
}

std::string ReadWordValue(EvalContext& context, std::string_view name, const char* last_char, const char*& cursor) {
  TSoraBase& base = context.Base();
  if (*cursor == '(')
    if (THashNode* called = base.Words.FindScoped(name, true)) return CallWordAsFunction(context, called, name, cursor, false);
  if (THashNode* owner = ItemOwner(base.Words, name, last_char)) return ReadItem(context, owner, cursor);
  THashNode* word = base.Words.FindScoped(name);
  if (!word) {
    // Xの項目 written without a separator: the item form when X is a word.
    if (const std::size_t owner_length = ItemFormOwnerLength(base.Words, name)) {
      THashNode* owner = base.Words.FindScoped(name.substr(0, owner_length));
      const std::string key_text(name.substr(owner_length + kNo.size()));
      const char* key_cursor = key_text.c_str();
      return ReadItem(context, owner, key_cursor);
    }
    SetTag(context.LastType, "s");
    return std::string(name);
  }
  switch (word->Kind) {
    case kVariableWord:
      SetTag(context.LastType, word->TypeTag);
      if (*cursor == '#') return ReadIndexed(context, *word, cursor);
      return word->GetValue();
    case kDictionaryWord:
      SetTag(context.LastType, "s");
      return word->Ref.dictionary ? word->Ref.dictionary->PairsText() : std::string();
    case kPartWord:
      return context.PartValue(*word);
    case kLabelWord: {
      ResultGuard guard(context);
      if (base.ResultWord) base.ResultWord->SetValue(std::string());
      context.RunLabelAsValue(*word);
      return ResultValue(context);
    }
    default: {  // commands and DLL functions
      ResultGuard guard(context);
      SkipSeparators(cursor);
      if (word->Kind == kDllWord) context.CallFunctionWord(*word);
      else context.RunCommandWord(*word);
      return ResultValue(context);
    }
  }
}

namespace {

// Splits a call's argument list at the commas that stand outside literals
// and parentheses.
std::vector<std::string_view> SplitArguments(std::string_view list) {
  std::vector<std::string_view> arguments;
  std::size_t start = 0;
  int depth = 0;
  for (std::size_t pos = 0; pos < list.size();) {
    const char c = list[pos];
    if (c == '"' || c == '`' || list.substr(pos, 2) == "@@") {
      const std::size_t length = DelimitLiteral(list, pos);
      pos += length == 0 ? 1 : length;
      continue;
    }
    if (c == '(') ++depth;
    if (c == ')') --depth;
    if (c == ',' && depth == 0) {
      arguments.push_back(list.substr(start, pos - start));
      start = pos + 1;
    }
    pos += CharLengthAt(list, pos);
  }
  arguments.push_back(list.substr(start));
  return arguments;
}

// One argument of the call form, its blanks trimmed.  A lone word, literal
// or number is pushed as written (the callee evaluates it); anything else is
// evaluated now, a text result quoted so that the callee reads it back
// unchanged.  Which of the two depends on the text alone.
struct CallArgument {
  std::string text;
  bool as_written = false;
  // The text as a kept value (N-1), when it is of that form: read with
  // what its names found remembered.  Shared, as the list is.
  std::shared_ptr<KeptValue> kept;
};

CallArgument ClassifyCallArgument(EvalContext& context, std::string_view argument) {
  while (!argument.empty() && IsSeparator(argument.front())) argument.remove_prefix(1);
  while (!argument.empty() && (argument.back() == ' ' || argument.back() == '\t')) argument.remove_suffix(1);
  CallArgument result;
  result.text = argument;
  const char* cursor = result.text.c_str();
  if (*cursor == '"' || *cursor == '`' || (cursor[0] == '@' && cursor[1] == '@')) {
    ReadLiteralStrict(context, cursor);
  } else if (IsDigitChar(*cursor) || *cursor == '$') {
    ReadNumber(cursor);
  } else {
    ReadWordText(cursor);
  }
  SkipSpaces(cursor);
  result.as_written = *cursor == '\0';
  if (!result.as_written) {
    auto kept = std::make_shared<KeptValue>(result.text);
    if (kept->Holds()) result.kept = std::move(kept);
  }
  return result;
}

// What one argument of the call form pushes.
std::string CallArgumentToken(EvalContext& context, const CallArgument& argument) {
  if (argument.as_written) return argument.text;
  ValueResult read;
  std::string value = argument.kept && argument.kept->Read(context, read) ? read.TakeText() : EvalText(context, argument.text);
  return context.LastType == "s" ? QuoteLiteral(value) : value;
}

// A call site's argument list, read apart and classified, remembered by the
// place of its "(" together with the text up to its ")": what it reads as
// depends on that text alone.  Only lists that close are remembered.
class CallSiteMemo {
 public:
  static constexpr std::size_t kMaxList = 256;
  struct Entry {
    const char* at = nullptr;
    std::string list;  // from "(" to ")", both included
    // Shared, as the calls its arguments make may take the slot over.
    std::shared_ptr<const std::vector<CallArgument>> arguments;
  };

  // strncmp stops at the text's NUL, which the list never holds.
  const Entry* Find(const char* at) const {
    const Entry& entry = entries_[Slot(at)];
    if (entry.at != at || !entry.arguments || std::strncmp(at, entry.list.data(), entry.list.size()) != 0)
      return nullptr;
    return &entry;
  }
  void Remember(const char* at, const char* end, std::shared_ptr<const std::vector<CallArgument>> arguments) {
    Entry& entry = entries_[Slot(at)];
    entry.at = at;
    entry.list.assign(at, end);
    entry.arguments = std::move(arguments);
  }

 private:
  // One entry per place, places spread by a multiplicative hash; a later
  // list at a place of the same slot takes the slot over.
  static constexpr unsigned kSlotBits = 10;
  static std::size_t Slot(const char* at) {
    return static_cast<std::size_t>((reinterpret_cast<std::uintptr_t>(at) * 0x9E3779B97F4A7C15ull) >> (64 - kSlotBits));
  }
  std::array<Entry, std::size_t{1} << kSlotBits> entries_{};
};

// Reads the argument list at the cursor ("(" … ")") and pushes what each
// argument pushes, in order; the cursor moves past the ")".
void PushCallArguments(EvalContext& context, const char*& cursor) {
  static CallSiteMemo memo;
  TSoraBase& base = context.Base();
  const char* at = cursor;
  if (const CallSiteMemo::Entry* entry = memo.Find(at)) {
    cursor = at + entry->list.size();
    const std::shared_ptr<const std::vector<CallArgument>> arguments = entry->arguments;
    for (const CallArgument& argument : *arguments) base.ArgStack.Push(CallArgumentToken(context, argument));
    return;
  }
  const std::string list = ReadGroup(cursor);
  // ReadGroup also returns when a literal at the list's start is left open;
  // only a list closed by its ")" is remembered.
  const bool closed = cursor == at + list.size() + 2 && cursor[-1] == ')';
  auto arguments = std::make_shared<std::vector<CallArgument>>();
  if (!list.empty()) {
    for (std::string_view argument : SplitArguments(list)) {
      arguments->push_back(ClassifyCallArgument(context, argument));
      base.ArgStack.Push(CallArgumentToken(context, arguments->back()));
    }
  }
  if (closed && list.size() + 2 <= CallSiteMemo::kMaxList) memo.Remember(at, cursor, std::move(arguments));
}

}  // namespace

std::string ReadGroup(const char*& cursor) {
  ++cursor;  // "("
  const char* start = cursor;
  int depth = 1;
  while (*cursor != '\0') {
    if (*cursor == '(') ++depth;
    if (*cursor == ')' && --depth == 0) {
      std::string inside(start, cursor);
      ++cursor;
      return inside;
    }
    if (!StepOverPiece(cursor)) break;
  }
  if (cursor != start) throw std::runtime_error(std::string(msg::kParenNotClosed));
  return {};
}

std::string EvaluateGroup(EvalContext& context, const char*& cursor) {
  constexpr std::size_t kMaxHeldBytes = 64 << 20;
  static thread_local std::size_t held = 0;
  const std::string inside = ReadGroup(cursor);
  if (inside.size() > kMaxHeldBytes - held) RaiseStackExhausted(context.Base());
  struct Hold {
    std::size_t size;
    explicit Hold(std::size_t bytes) : size(bytes) { held += size; }
    ~Hold() { held -= size; }
  } hold(inside.size());
  return EvaluateExpression(context, inside);
}

std::string ReadValue(EvalContext& context, const char*& cursor, long limit) {
  CheckStackDepth(context.Base());
  SkipSeparators(cursor);
  const char c = *cursor;
  if (c == '@' && cursor[1] == '@') {
    std::string value = ExpandLiteral(context, ReadLiteralStrict(context, cursor));
    SetTag(context.LastType, "s");
    return value;
  }
  if (c == '"' || c == '`') {
    std::string value = ExpandLiteral(context, ReadLiteral(cursor, limit));
    SetTag(context.LastType, "s");
    return value;
  }
  if (c == '$' || IsDigitChar(c)) {
    SetTag(context.LastType, "e");
    return ReadNumber(cursor);
  }
  if (c == '(') return EvaluateGroup(context, cursor);
  if (c == '-') {
    ++cursor;
    return "-" + ReadValue(context, cursor, limit > 0 ? limit - 1 : limit);
  }
  const char* last_char = cursor;
  const std::string_view name = ReadWordText(cursor, &last_char);
  return ReadWordValue(context, name, last_char, cursor);
}

namespace {

// The first value of a value text.  A variable holding a whole number
// gives the number, and so does a dictionary's entry read as Xの項目;
// everything else is read by ReadValue.
void ReadFirstValue(EvalContext& context, const char*& cursor, ValueResult& result) {
  if (StartsWithWord(*cursor)) {
    CheckStackDepth(context.Base());
    const char* after = cursor;
    const std::string_view name = ReadPlainName(after);
    if (!name.empty() && ReadNamedValue(context, name, context.Base().Words.FindScopedAt(name), result)) {
      cursor = after;
      return;
    }
  }
  result.SetText(ReadValue(context, cursor));
}

}  // namespace

void EvalAfterFirstValue(EvalContext& context, const char* cursor, ValueResult& result) {
  for (;;) {
    SkipSeparators(cursor);
    const char c = *cursor;
    if (c == '&' && cursor[1] != '&') {
      ++cursor;
      SkipSeparators(cursor);
      if (*cursor == '\r') {
        context.PassLineBreak(cursor);
        SkipSeparators(cursor);
      }
      std::string& text = result.Text();
      text += ReadValue(context, cursor);
      SetTag(context.LastType, "s");
      continue;
    }
    if (IsOperatorChar(c)) {
      if (EvaluateAfterValue(context, result, cursor)) return;
      const std::string& value = result.Text();
      std::string expression = "(";
      if (context.LastType == "s") expression += QuoteLiteral(value);
      else if (value.empty()) expression += "``";
      else expression += value;
      expression += cursor;
      expression += ')';
      result.SetText(EvaluateExpression(context, expression));
      return;
    }
    return;
  }
}

namespace {

// Evaluates a NUL-terminated value text into result.
void EvalTerminated(EvalContext& context, const char* cursor, ValueResult& result) {
  SkipSeparators(cursor);
  ReadFirstValue(context, cursor, result);
  EvalAfterFirstValue(context, cursor, result);
}

}  // namespace

bool StartsWithWord(char c) {
  return c != '\0' && c != '@' && c != '"' && c != '`' && c != '$' && c != '(' && c != '-' && !IsDigitChar(c);
}

std::string_view ReadPlainName(const char*& cursor) {
  if (!StartsWithWord(*cursor)) return {};
  const char* after = cursor;
  const char* last_char = cursor;
  const std::string_view name = ReadWordText(after, &last_char);
  if (name.empty() || *after == '(' || *after == '#' || std::string_view(last_char, kNo.size()) == kNo) return {};
  cursor = after;
  return name;
}

void ReadEntry(EvalContext& context, const THashNode* entry, ValueResult& result) {
  if (!entry) {
    SetTag(context.LastType, "s");
    result.SetText(std::string());
    return;
  }
  const std::string& tag = entry->TypeTag;
  if (tag.empty()) context.LastType.clear();
  else context.LastType.assign(tag, tag.size() - 1);
  result.SetValueOf(*entry);
}

bool ReadNamedValue(EvalContext& context, std::string_view name, const THashNode* word, ValueResult& result) {
  if (word && word->Kind == kVariableWord) {
    SetTag(context.LastType, word->TypeTag);
    result.SetValueOf(*word);
    return true;
  }
  // Xの項目 written as one word, X a dictionary: its entry.
  const THashSo& words = context.Base().Words;
  if (const std::size_t owner_length = word ? 0 : ItemFormOwnerLength(words, name)) {
    const THashNode* owner = words.FindScoped(name.substr(0, owner_length));
    if (owner->Kind == kDictionaryWord && owner->Ref.dictionary) {
      const std::string key_text(name.substr(owner_length + kNo.size()));
      const char* key_cursor = key_text.c_str();
      const std::string key = ReadItemKey(context, key_cursor, true);
      ReadEntry(context, owner->Ref.dictionary->Find(key), result);
      return true;
    }
  }
  return false;
}

void EvalValue(EvalContext& context, const std::string& text, ValueResult& result) {
  if (text.empty()) {
    SetTag(context.LastType, "s");
    result.SetText(std::string());
    return;
  }
  EvalTerminated(context, text.c_str(), result);
}

std::string EvalText(EvalContext& context, std::string_view text) { return EvalText(context, std::string(text)); }

std::string EvalText(EvalContext& context, const std::string& text) {
  ValueResult result;
  EvalValue(context, text, result);
  return result.TakeText();
}

namespace {

// Takes the known value of an argument instead of reading its text, with the
// type tag and the depth check that reading it would have given.
void UseKnown(EvalContext& context, const KnownValue& known) {
  CheckStackDepth(context.Base());
  SetTag(context.LastType, known.number ? "e" : "s");
}

const KnownValue* TakeKnown(EvalContext& context, const StackItem& item) {
  const KnownValue* known = item.Known();
  if (known) UseKnown(context, *known);
  return known;
}

}  // namespace

std::string PopArg(EvalContext& context) {
  const StackItem item = context.Base().ArgStack.PopItem();
  if (const KnownValue* known = TakeKnown(context, item)) return known->value;
  return EvalText(context, item.text);
}

namespace {

// The variable an argument names when the argument is that name alone, read
// exactly as ReadValue would read it: not a literal, number, group, sign,
// call, item or index, and with nothing after it.  A word holding a table
// view is left to the general path, which writes the table out.
THashNode* PlainVariable(EvalContext& context, const std::string& argument) {
  const char* cursor = argument.c_str();
  SkipSeparators(cursor);
  const char c = *cursor;
  if (c == '\0' || c == '@' || c == '"' || c == '`' || c == '$' || IsDigitChar(c) || c == '(' || c == '-') return nullptr;
  const char* last_char = cursor;
  const std::string_view name = ReadWordText(cursor, &last_char);
  SkipSeparators(cursor);
  if (*cursor != '\0' || name.empty()) return nullptr;
  const THashSo& words = context.Base().Words;
  if (ItemOwner(words, name, last_char)) return nullptr;
  THashNode* word = words.FindScoped(name);
  return word && word->Kind == kVariableWord && !word->Table ? word : nullptr;
}

}  // namespace

std::shared_ptr<const std::string> PopSharedArg(EvalContext& context) {
  TStack& stack = context.Base().ArgStack;
  if (StackItem* top = stack.Top(); top && top->Known()) {
    // The known value's hold moves to the text it shares: its count is
    // neither raised nor lowered.
    std::shared_ptr<const KnownValue> known = std::move(top->known);
    stack.DropTop();
    UseKnown(context, *known);
    const std::string* value = &known->value;
    return std::shared_ptr<const std::string>(std::move(known), value);
  }
  const StackItem item = stack.PopItem();
  if (THashNode* word = PlainVariable(context, item.text)) {
    SetTag(context.LastType, word->TypeTag);
    return word->SharedValue();
  }
  return std::make_shared<const std::string>(EvalText(context, item.text));
}

long double PopNumber(EvalContext& context) {
  const StackItem item = context.Base().ArgStack.PopItem();
  if (const KnownValue* known = TakeKnown(context, item)) return known->number ? known->amount : StrToValue(known->value);
  return StrToValue(EvalText(context, item.text));
}

std::string CallAsFunction(EvalContext& context, std::string_view name, const char*& cursor, bool push) {
  return CallWordAsFunction(context, context.Base().Words.FindScoped(name, true), name, cursor, push);
}

std::string CallWordAsFunction(EvalContext& context, THashNode* word, std::string_view name, const char*& cursor,
                               bool push) {
  TSoraBase& base = context.Base();
  if (!word || !IsCallableKind(word->Kind)) {
    base.ArgStack.Push(std::string(name));
    return {};
  }
  if (*cursor != '(') RaiseScriptError(base, msg::kCallNeedsParens, name);
  PushCallArguments(context, cursor);
  std::string value;
  {
    ResultGuard guard(context);
    CallWithFunctionMark(context, *word);
    value = ResultValue(context);
  }
  if (push) base.ArgStack.Push(value);
  return value;
}

}  // namespace sora
