// Value-kind commands: changing the kind of a variable (number, string, dictionary).
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// The word named by the argument; a missing one is created with
// initial_value at the current level, a reserved one refused.
THashNode* TypedWord(TfrmSora& form, std::string_view initial_value) {
  TSoraBase& base = form.Base();
  const std::string name = UnquoteName(PopRaw(form));
  THashNode* word = base.Words.FindScoped(name);
  if (!word) {
    auto created = std::make_unique<THashNode>(name, std::string(initial_value),
                                               static_cast<std::int32_t>(base.ControlStack.Depth()), false);
    word = created.get();
    base.Words.Add(std::move(created));
  }
  if (word->Reserved) RaiseScriptError(base, msg::kPartExists, name);
  return word;
}

// A word of another kind reads differently in a sentence (a command that
// becomes a variable is no verb any more): what was read is read again.
void SetKind(THashNode& word, std::uint8_t kind) {
  if (word.Kind != kind) WordTablesChanged();
  word.Kind = kind;
}

void cmd_treat_as_number(TfrmSora& form) {
  THashNode* word = TypedWord(form, "0");
  word->TypeTag = "e";
  SetKind(*word, kVariableWord);
  if (word->GetValue().empty()) word->SetValue("0");
}

void cmd_treat_as_string(TfrmSora& form) {
  THashNode* word = TypedWord(form, "");
  if (word->Kind == kDictionaryWord) {
    word->SetValue(word->Ref.dictionary ? word->Ref.dictionary->PairsText() : std::string());
    word->Ref.dictionary.reset();
  }
  word->TypeTag = "s";
  SetKind(*word, kVariableWord);
}

void cmd_treat_as_dictionary(TfrmSora& form) {
  THashNode* word = TypedWord(form, "");
  if (word->Kind == kVariableWord) {
    auto dictionary = std::make_shared<THash>();
    dictionary->LoadPairs(word->GetValue());
    word->Ref.dictionary = std::move(dictionary);
  } else if (word->Kind == kDictionaryWord) {
    word->SetValue(std::string());
  } else {
    RaiseScriptError(form.Base(), std::string(Format(msg::kBadSyntax, word->Name)) + std::string(msg::kCannotChange));
  }
  word->TypeTag = "hs";
  SetKind(*word, kDictionaryWord);
}

const CommandDef kRows[] = {
    {"数値として扱う"_sj, "?を"_sj, CmdId::TreatAsNumber, cmd_treat_as_number},
    {"文字列として扱う"_sj, "?を"_sj, CmdId::TreatAsString, cmd_treat_as_string},
    {"辞書として扱う"_sj, "?を"_sj, CmdId::TreatAsDictionary, cmd_treat_as_dictionary},
};

}  // namespace

extern const CommandFamily kValueKindFamily;
const CommandFamily kValueKindFamily{"値の種類"_sj, kRows};

}  // namespace sora
