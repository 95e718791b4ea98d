// Assignment.
#include "core/eval/assignment.hpp"

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/eval_context.hpp"
#include "core/eval/index_access.hpp"
#include "core/eval/separators.hpp"
#include "core/eval/text_dictionary.hpp"
#include "core/eval/value_result.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"

namespace sora {
namespace {

// Shift-JIS forms of the item-form owner suffix, the particle an index may end with, and the one
// command name that accepts assignment.
constexpr std::string_view kNo = "の"_sj;
constexpr std::string_view kWa = "は"_sj;
constexpr std::string_view kWorkFolder = "作業フォルダ"_sj;

// Words created here are stamped with the current control-stack depth as their level.
std::int32_t Level(EvalContext& context) { return static_cast<std::int32_t>(context.Base().ControlStack.Depth()); }

// The word table takes ownership, and the raw pointer returned stays valid while the table keeps
// the word.
THashNode* CreateVariable(EvalContext& context, std::string_view name, std::string value) {
  auto word = std::make_unique<THashNode>(std::string(name), std::move(value), Level(context), false);
  THashNode* raw = word.get();
  context.Base().Words.Add(std::move(word));
  return raw;
}

// For "表#2は" the index text "2は" is cut to "2" before evaluation.
int EvaluatedIndex(EvalContext& context, std::string_view text) {
  if (text.ends_with(kWa)) text.remove_suffix(kWa.size());
  // Evaluating the index changes LastType, so the value's tag is saved and put back afterwards.
  const std::string saved = context.LastType;
  const int index = IndexFromText(EvalText(context, text));
  SetTag(context.LastType, saved);
  return index;
}

// Called only when target holds '#'. For "表#2#3" the name is "表", first is 2 and second is 3, so a
// cell is written; for "表#2" second is -1 and the whole row is written.
void AssignIndexed(EvalContext& context, std::string_view target, const std::string& value) {
  const std::size_t hash = target.find('#');
  const std::string_view name = target.substr(0, hash);
  std::string_view rest = target.substr(hash + 1);
  const std::size_t second_hash = rest.find('#');
  const int first = EvaluatedIndex(context, rest.substr(0, second_hash));
  const int second = second_hash == std::string_view::npos ? -1 : EvaluatedIndex(context, rest.substr(second_hash + 1));
  THashNode* word = context.Base().Words.FindScoped(name);
  // A missing table word is created holding value itself before the row or cell is written into
  // it.
  if (!word) word = CreateVariable(context, name, value);
  // A negative first index leaves only the creation above.
  if (first < 0) return;
  if (second < 0) WriteTableRow(*word, first, value);
  else WriteTableCell(*word, first, second, value);
}

// The fast path keeps a whole number without ever writing its digits, but only for an existing,
// unreserved variable. The tag "hs" always takes the slow path, because it turns text into a
// dictionary.
void AssignWhole(EvalContext& context, std::string_view name, ValueResult& result, const std::string& tag) {
  TSoraBase& base = context.Base();
  THashNode* word = base.Words.FindScopedAt(name);
  if (word && word->Kind == kVariableWord && !word->Reserved && result.isWhole && tag != "hs") {
    word->SetWholeNumber(result.whole);
    word->TypeTag = tag;
    return;
  }
  std::string value = result.TakeText();
  if (!word) word = CreateVariable(context, name, value);
  switch (word->Kind) {
    case kVariableWord:
      if (word->Reserved) RaiseScriptError(base, msg::kReadOnly, word->Name);
      // The value text is loaded as pairs into a fresh dictionary, and the variable becomes a
      // dictionary word.
      if (tag == "hs") {
        auto dictionary = std::make_shared<THash>();
        dictionary->LoadPairs(value);
        word->Ref.dictionary = std::move(dictionary);
        word->Kind = kDictionaryWord;
        return;
      }
      word->SetValue(std::move(value));
      word->TypeTag = tag;
      return;
    case kDictionaryWord:
      // Assigning "hs" again replaces the whole dictionary rather than merging into it.
      if (tag == "hs") {
        auto dictionary = std::make_shared<THash>();
        dictionary->LoadPairs(value);
        word->Ref.dictionary = std::move(dictionary);
        return;
      }
      // Any other tag drops the dictionary and turns the word back into a plain variable holding
      // the text.
      word->Ref.dictionary.reset();
      word->Kind = kVariableWord;
      word->SetValue(std::move(value));
      return;
    case kPartWord:
      // The part gets the text through the context, then SoWord, when set and different, copies
      // this word's attributes.
      context.SetPartValue(*word, value);
      if (base.SoWord && base.SoWord != word) base.SoWord->CopyAttributes(*word);
      return;
    case kCommandWord:
    case kUnusedCallableWord:
      // Assigning to this command pushes the value as a quoted literal and calls the command, so
      // the assignment acts as a call with one argument.
      if (word->Name == kWorkFolder) {
        base.ArgStack.Push(QuoteLiteral(value));
        CallWithFunctionMark(context, *word);
        return;
      }
      RaiseScriptError(base, msg::kReservedAssign, word->Name, msg::kSystemCommand);
    default:
      RaiseScriptError(base, std::string(Format(msg::kBadSyntax, word->Name)) + std::string(msg::kCannotAssign));
  }
}

// A new entry named key of a dictionary word.
THashNode& AddEntry(EvalContext& context, THashNode& owner, const std::string& key) {
  // The dictionary is made on first use, so an owner without one still takes entries.
  if (!owner.Ref.dictionary) owner.Ref.dictionary = std::make_shared<THash>();
  auto added = std::make_unique<THashNode>(key, std::string(), Level(context), false);
  THashNode& entry = *added;
  owner.Ref.dictionary->Add(std::move(added));
  return entry;
}

// A dictionary's entry named key, added when it is missing.
THashNode& EntryOf(EvalContext& context, THashNode& owner, const std::string& key) {
  if (owner.Ref.dictionary)
    if (THashNode* entry = owner.Ref.dictionary->Find(key)) return *entry;
  return AddEntry(context, owner, key);
}

// An entry takes value, with the last type as its type tag.
void StoreValue(EvalContext& context, THashNode& entry, ValueResult& value) {
  // A whole number is stored as a number, keeping its digits unwritten.
  if (value.isWhole) entry.SetWholeNumber(value.whole);
  else entry.SetValue(std::move(value.text));
  entry.TypeTag = context.LastType;
}

// The owner of an item assignment: the word named B, or the word B's text
// evaluates to, or a new dictionary; a variable holding another word's name
// reaches that word.
THashNode* ItemOwner(EvalContext& context, std::string_view owner_name) {
  TSoraBase& base = context.Base();
  // The owner is looked up first by the name as written, then by what that name evaluates to.
  // Failing both, a new dictionary word is made under the evaluated name.
  THashNode* owner = base.Words.FindScoped(owner_name);
  if (!owner) {
    const std::string evaluated = EvalText(context, owner_name);
    owner = base.Words.FindScoped(evaluated);
    if (!owner) {
      WordRef ref;
      ref.dictionary = std::make_shared<THash>();
      auto word = std::make_unique<THashNode>(evaluated, std::string("ハッシュ"_sj), std::string(),
                                              std::string("ハッシュ"_sj), kDictionaryWord, Level(context),
                                              std::move(ref), false);
      owner = word.get();
      base.Words.Add(std::move(word));
    }
  }
  // If variable A holds "B", evaluating "A" gives "B", and the word B becomes the owner. The check
  // against owner keeps a variable that names itself as its own owner.
  if (owner->Kind == kVariableWord) {
    const std::string name = EvalText(context, owner->Name);
    if (THashNode* indirect = base.Words.FindScoped(name); indirect && indirect != owner) owner = indirect;
  }
  return owner;
}

void AssignItem(EvalContext& context, std::string_view item, const std::string& value_text) {
  TSoraBase& base = context.Base();
  // The owner text is popped here, before any check, so the stack is emptied even when an error is
  // raised.
  const std::string owner_text = base.ArgStack.Pop();
  if (!owner_text.ends_with(kNo)) RaiseScriptError(base, msg::kBadItemAssign, owner_text, item);
  THashNode* owner = ItemOwner(context, std::string_view(owner_text).substr(0, owner_text.size() - kNo.size()));
  switch (owner->Kind) {
    case kVariableWord: {
      // A variable owner keeps its items as text inside its value; key and value are both
      // evaluated to text.
      const std::string key = EvalText(context, item);
      const std::string value = EvalText(context, value_text);
      owner->SetValue(SetTextDictionaryItem(owner->GetValue(), key, value));
      return;
    }
    case kPartWord:
      // A part receives the item's value text unevaluated.
      context.SetPartProperty(*owner, item, value_text);
      return;
    case kDictionaryWord: {
      const std::string key = EvalText(context, item);
      ValueResult value;
      // For a dictionary entry EvalValue is used, so a whole-number result stays a number.
      EvalValue(context, value_text, value);
      StoreValue(context, EntryOf(context, *owner, key), value);
      return;
    }
    default:
      RaiseScriptError(base, msg::kCannotAssignTo, owner->Name);
  }
}

}  // namespace

KeptAssignment::KeptAssignment(std::string target, std::string value)
    : target_(std::move(target)), value_reader_(std::move(value)) {
  // A target that is one plain name is also an item's name to evaluate.
  const char* target_end = target_.c_str();
  // ReadWordText advances target_end, so a plain name is one word that uses up the whole target
  // and does not end in の.
  item_is_name_ = !ReadWordText(target_end).empty() && *target_end == '\0' && !target_.ends_with(kNo);
  // Targets Assign refuses or reads as indexes go the general way.
  runs_here_ = value_reader_.Holds() && !target_.empty() && target_[0] != '"' && target_[0] != '`' &&
               target_[0] != '@' && !IsDigitChar(target_[0]) && target_.find('#') == std::string::npos;
}

bool KeptAssignment::Run(EvalContext& context) {
  if (!runs_here_) return false;
  TSoraBase& base = context.Base();
  // A non-empty argument stack means an owner was pushed, which is the item form.
  if (!base.ArgStack.Empty()) return RunItem(context);
  const THashSo& words = base.Words;
  // A target that names no word may be an item form (Xの項目).
  if (!words.FindScoped(target_, target_word_)) return false;
  ValueResult result;
  if (!value_reader_.Read(context, result)) return false;
  // The target is found again: the expression may have called code that
  // changed it.
  THashNode* word = words.FindScoped(target_, target_word_);
  // This is the same fast path as AssignWhole, with the value's LastType standing for the tag.
  if (word && word->Kind == kVariableWord && !word->Reserved && context.LastType != "hs") {
    if (result.isWhole) word->SetWholeNumber(result.whole);
    else word->SetValue(result.TakeText());
    SetTag(word->TypeTag, context.LastType);
    return true;
  }
  const std::string tag = context.LastType;
  AssignWhole(context, target_, result, tag);
  return true;
}

bool KeptAssignment::RunItem(EvalContext& context) {
  TSoraBase& base = context.Base();
  const THashSo& words = base.Words;
  // The owner (Xの) on top of the stack, a dictionary, and the item's name,
  // a variable whose value is the key.
  std::vector<StackItem>& items = base.ArgStack.Items();
  // The owner is only read here, not popped, so every false return up to the move leaves the stack
  // unchanged.
  const std::string_view owner_text = items.back().text;
  if (!owner_text.ends_with(kNo)) return false;
  const std::string_view owner_name = owner_text.substr(0, owner_text.size() - kNo.size());
  // Remembered lookups and names_own_entry_ depend on the owner name, so they are reset when a
  // different owner arrives.
  if (owner_name != owner_name_) {
    owner_name_ = owner_name;
    owner_word_ = {};
    names_own_entry_ = ValueNamesOwnEntry();
  }
  THashNode* owner = words.FindScoped(owner_name_, owner_word_);
  const THashNode* key_word = words.FindScoped(target_, target_word_);
  // Only an existing dictionary owner with an existing variable key runs here; a missing owner or
  // key is left to AssignItem, which creates or evaluates them.
  if (!owner || owner->Kind != kDictionaryWord || !owner->Ref.dictionary || !key_word ||
      key_word->Kind != kVariableWord)
    return false;
  // The key is the variable's value: if 語 holds "x", the entry "x" is assigned. This matches
  // AssignItem, which evaluates the item name 語.
  const std::string key = key_word->GetValue();
  // owner_text goes with the item: the owner's name is owner_name_ now.
  StackItem taken = std::move(items.back());
  items.pop_back();
  // For 数の、語は、数の語+1 the value's first operand is the entry itself. It is read from the entry
  // directly, and the reader evaluates only the rest.
  if (ReadsOwnEntry(context)) {
    // The entry is found once for reading and for writing: nothing the
    // value runs can change the dictionary.
    THashNode* entry = owner->Ref.dictionary->Find(key);
    CheckStackDepth(base);
    ValueResult value;
    ReadEntry(context, entry, value);
    value_reader_.ReadRest(context, value);
    // A missing entry is read as missing and only then created to take the value.
    StoreValue(context, entry ? *entry : AddEntry(context, *owner, key), value);
    return true;
  }
  ValueResult value;
  if (!value_reader_.Read(context, value)) {
    // The owner item is pushed back so the general path sees the stack as it was.
    items.push_back(std::move(taken));
    return false;
  }
  StoreValue(context, EntryOf(context, *owner, key), value);
  return true;
}

bool KeptAssignment::ValueNamesOwnEntry() const {
  const std::string_view owner_name = owner_name_;
  // The value's first word is Xの項目 of the same owner and item (数の語 in
  // 数の、語は、数の語+1) and the owner's name holds no の (the value reader
  // takes the shortest owner).
  const std::string_view first = value_reader_.FirstWord();
  // For owner 数 and target 語, the first word 数の語 is 2+2+2 = 6 bytes in Shift-JIS, which matches
  // the size check. An owner containing の is refused because the value reader would split the
  // owner at its first の instead.
  return item_is_name_ && !value_reader_.RestCallsWords() && first.size() == owner_name.size() + kNo.size() + target_.size() &&
         first.starts_with(owner_name) && first.substr(owner_name.size(), kNo.size()) == kNo &&
         first.ends_with(target_) && owner_name.find(kNo) == std::string_view::npos;
}

bool KeptAssignment::ReadsOwnEntry(EvalContext& context) {
  // The first word must also name no word of its own (数の語 as a variable).
  return names_own_entry_ && !value_reader_.FindFirstWord(context.Base().Words);
}

void Assign(EvalContext& context, std::string_view target, const std::string& value_text) {
  TSoraBase& base = context.Base();
  // In the item form the value text goes unevaluated to AssignItem, which evaluates it according
  // to the owner's kind.
  if (!base.ArgStack.Empty()) return AssignItem(context, target, value_text);
  if (!target.empty() && (target[0] == '"' || target[0] == '`' || target[0] == '@'))
    RaiseScriptError(base, std::string(Format(msg::kBadSyntax, std::string(target) + std::string(msg::kAssignmentTo))) +
                               std::string(msg::kAssignFormat));
  if (!target.empty() && IsDigitChar(target[0]))
    RaiseScriptError(base, std::string(Format(msg::kBadSyntax, std::string(target) + std::string(msg::kAssignmentTo))) +
                               std::string(msg::kAssignFormat) + std::string(msg::kNoDigitNames));
  ValueResult result;
  EvalValue(context, value_text, result);
  // The tag is captured right after evaluation, before index evaluation or assignment can touch
  // LastType.
  const std::string tag = context.LastType;
  // Table rows and cells take the value's text form, whole numbers included.
  if (target.find('#') != std::string_view::npos) return AssignIndexed(context, target, result.Text());
  AssignWhole(context, target, result, tag);
}

}  // namespace sora
