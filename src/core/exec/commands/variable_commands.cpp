// Variable commands: assignment and arithmetic statements, word copying and renaming, variable and dictionary listings.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/particles.hpp"
#include "core/words/half_width.hpp"

namespace sora {

namespace {

// A word named by a name argument, created empty at the current level when
// it is missing.
THashNode* NamedWord(TfrmSora& form, std::string name) {
  TSoraBase& base = form.Base();
  name = UnquoteName(std::move(name));
  if (THashNode* word = base.Words.FindScoped(name)) return word;
  auto created = std::make_unique<THashNode>(name, std::string(), static_cast<std::int32_t>(base.ControlStack.Depth()), false);
  THashNode* raw = created.get();
  base.Words.Add(std::move(created));
  return raw;
}

// 入れる / 代入: the source variable's value and tag into the destination.
void cmd_assign(TfrmSora& form) {
  THashNode* destination = NamedWord(form, PopRaw(form));
  THashNode* source = NamedWord(form, PopRaw(form));
  destination->ShareValue(*source);
  destination->TypeTag = source->TypeTag;
}

enum class Arithmetic { Add, Subtract, Multiply, Divide };

// 足す with a text amount: the word's value grows in place and それ shares
// it, so that a loop of appends takes linear time.
void AppendToWord(TfrmSora& form, THashNode& word, std::string_view amount, std::string_view tag) {
  THashNode* result = form.Base().ResultWord;
  // それ's share of the old text would force a copy of it.
  if (result && result != &word) result->SetValue(std::string());
  word.AppendValue(amount);
  SetTag(word.TypeTag, tag);
  if (result) {
    result->ShareValue(word);
    SetTag(result->TypeTag, tag);
  }
  SetTag(form.LastType, tag);
}

// 足す, 引く, 掛ける, 割る: the amount is evaluated; the name is the left
// operand (its value when it names a word) and receives the result too.
template <Arithmetic kOperation>
void cmd_arithmetic(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // A known value or a variable's text is shared, not copied.
  const std::shared_ptr<const std::string> shared_amount = PopSharedArg(form);
  const std::string& amount = *shared_amount;
  const std::string amount_tag = form.LastType;
  std::string name = PopRaw(form);
  UnquoteNameInPlace(name);
  THashNode* word = base.Words.FindScoped(name);
  if (kOperation == Arithmetic::Add && amount_tag != "e" && word) {
    AppendToWord(form, *word, amount, amount_tag);
    return;
  }
  const std::string left = word ? word->GetValue() : EvalText(form, name);
  std::string result;
  std::string tag = "e";
  switch (kOperation) {
    case Arithmetic::Add:
      if (amount_tag != "e") {
        result = left + amount;
        tag = amount_tag;
      } else {
        result = NumberToText(StrToValue(left) + StrToValue(amount));
      }
      break;
    case Arithmetic::Subtract: result = NumberToText(StrToValue(left) - StrToValue(amount)); break;
    case Arithmetic::Multiply: result = NumberToText(StrToValue(left) * StrToValue(amount)); break;
    case Arithmetic::Divide: {
      const long double divisor = StrToValue(amount);
      if (divisor == 0) throw std::runtime_error(std::string(msg::kDivisionByZero));
      result = NumberToText(StrToValue(left) / divisor);
      break;
    }
  }
  form.SetResult(result, tag);
  if (word) {
    word->SetValue(std::move(result));
    word->TypeTag = tag;
  }
}

// 単語コピー: the destination takes every attribute of the source.
void cmd_copy_word(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string destination_name = PopRaw(form);
  const std::string source_name = UnquoteName(PopRaw(form));
  THashNode* source = base.Words.FindScoped(source_name);
  if (!source) RaiseScriptError(base, msg::kWordNotCreated, source_name);
  NamedWord(form, destination_name)->CopyAttributes(*source);
}

// 名義変更: a command under a new name with new particles.
void cmd_rename_command(TfrmSora& form) {
  TSoraBase& base = form.Base();
  std::string renaming = PopRaw(form);
  if (renaming.size() >= 2 && renaming.front() == '`' && renaming.back() == '`') renaming = renaming.substr(1, renaming.size() - 2);
  else renaming.clear();
  if (renaming.ends_with(';')) renaming.pop_back();
  const std::string name = UnquoteName(PopRaw(form));
  THashNode* word = base.Words.FindScoped(name);
  if (!word) RaiseScriptError(base, msg::kPartNotFound, name);
  std::vector<std::string> items;
  std::string item;
  for (char c : TConvToHalf::ToHalfText(renaming)) {
    if (c == ' ' || c == ',') {
      if (!item.empty()) items.push_back(std::move(item));
      item.clear();
    } else {
      item += c;
    }
  }
  if (!item.empty()) items.push_back(std::move(item));
  const auto slots = static_cast<std::size_t>(std::count(word->Template.begin(), word->Template.end(), '?'));
  if (items.size() != slots + 1) RaiseScriptError(base, msg::kArgumentError, word->Name);
  std::string new_template;
  for (std::size_t i = 0; i + 1 < items.size(); ++i) new_template += (i ? "," : "") + items[i];
  auto copy = std::make_unique<THashNode>(items.back(), std::string(), 0, false);
  copy->CopyAttributes(*word);
  copy->Template = new_template;
  base.Words.Delete(word->Name);
  base.Words.Add(std::move(copy));
  CollectParticles(base);
}

// 変数名列挙: the script's variables from a level up, in table order.
void cmd_list_variables(TfrmSora& form) {
  TSoraBase& base = form.Base();
  long double level = std::trunc(PopNumber(form));
  if (base.ArgOmitted) level = 0;
  std::string names;
  for (const THashNode* word : base.Words.AllWords()) {
    if ((word->Kind != kVariableWord && word->Kind != kDictionaryWord) || word->Reserved) continue;
    if (word->Number < level) continue;
    names += word->Name + "\r\n";
  }
  SetTextResult(form, std::move(names));
}

// ハッシュキー列挙 / 辞書項目列挙: the keys of a dictionary or of key=value lines.
void cmd_list_keys(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name = UnquoteName(PopRaw(form));
  const THashNode* word = base.Words.FindScoped(name);
  if (!word) RaiseScriptError(base, msg::kWordNotCreated, name);
  std::string keys;
  if (word->Kind == kDictionaryWord) {
    if (word->Ref.dictionary)
      for (const THashNode* entry : word->Ref.dictionary->AllWords()) keys += entry->Name + "\r\n";
  } else {
    const std::string value = word->GetValue();
    std::string_view rest = value;
    while (!rest.empty()) {
      const std::size_t end = rest.find("\r\n");
      const std::string_view line = rest.substr(0, end);
      const std::size_t eq = line.find('=');
      keys.append(eq == std::string_view::npos ? std::string_view() : line.substr(0, eq)).append("\r\n");
      if (end == std::string_view::npos) break;
      rest.remove_prefix(end + 2);
    }
  }
  SetTextResult(form, std::move(keys));
}

const CommandDef kRows[] = {
    {"単語コピー"_sj, "?から,?へ"_sj, CmdId::CopyWord, cmd_copy_word},
    {"名義変更"_sj, "?を,?に"_sj, CmdId::RenameCommand, cmd_rename_command},
    {"変数名列挙"_sj, "?以上の"_sj, CmdId::ListVariableNames, cmd_list_variables},
    {"ハッシュキー列挙"_sj, "?の"_sj, CmdId::ListHashKeys, cmd_list_keys},
    {"辞書項目列挙"_sj, "?の"_sj, CmdId::ListDictionaryItems, cmd_list_keys},
    {"入れる"_sj, "?を,?に"_sj, CmdId::Assign, cmd_assign},
    {"代入"_sj, "?を,?に"_sj, CmdId::Assign, cmd_assign},
    {"足す"_sj, "?に,?を"_sj, CmdId::Add, cmd_arithmetic<Arithmetic::Add>},
    {"引く"_sj, "?から,?を"_sj, CmdId::Subtract, cmd_arithmetic<Arithmetic::Subtract>},
    {"掛ける"_sj, "?に,?を"_sj, CmdId::Multiply, cmd_arithmetic<Arithmetic::Multiply>},
    {"割る"_sj, "?を,?で"_sj, CmdId::Divide, cmd_arithmetic<Arithmetic::Divide>},
};

}  // namespace

extern const CommandFamily kVariableFamily;
const CommandFamily kVariableFamily{"変数"_sj, kRows};

}  // namespace sora
