// Property commands: 設定 and 得る, setting and reading part properties.
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

bool IsQuoted(std::string_view text) { return !text.empty() && (text[0] == '"' || text[0] == '`'); }

// The part word named by an argument (a quoted name is a string literal).
THashNode& PartArgument(TfrmSora& form, const std::string& raw, bool reading) {
  const std::string name = IsQuoted(raw) ? EvalText(form, raw) : raw;
  THashNode* word = form.Base().Words.FindScoped(name);
  if (word == nullptr) RaiseScriptError(form.Base(), reading ? msg::kWordUndefined : msg::kWordNotCreated, name);
  if (word->Kind != kPartWord) RaiseScriptError(form.Base(), msg::kNotAPart, name);
  return *word;
}

// A property name argument: as written, or the literal's text.
std::string PropertyArgument(TfrmSora& form, const std::string& raw) { return IsQuoted(raw) ? EvalText(form, raw) : raw; }

// 設定: part, property, value (evaluated by the property as it needs).
void cmd_set_property(TfrmSora& form) {
  const std::string value = PopRaw(form);
  const std::string property = PropertyArgument(form, PopRaw(form));
  THashNode& part = PartArgument(form, PopRaw(form), false);
  form.SetPartProperty(part, property, value);
}

// 得る: part, property, variable; the variable takes the value's type.
void cmd_get_property(TfrmSora& form) {
  THashNode* target = PopVariable(form, true);
  const std::string property = PropertyArgument(form, PopRaw(form));
  THashNode& part = PartArgument(form, PopRaw(form), true);
  if (target->Reserved) RaiseScriptError(form.Base(), msg::kReadOnly, target->Name);
  std::string value = form.PartProperty(part, property);
  target->SetValue(std::move(value));
  target->TypeTag = form.LastType;
}

const CommandDef kRows[] = {
    {"設定"_sj, "?の,?を,?に"_sj, CmdId::SetProperty, cmd_set_property},
    {"得る"_sj, "?の,?を,?に"_sj, CmdId::GetProperty, cmd_get_property},
};

}  // namespace

extern const CommandFamily kPropertyFamily;
const CommandFamily kPropertyFamily{"部品の設定項目"_sj, kRows};

}  // namespace sora
