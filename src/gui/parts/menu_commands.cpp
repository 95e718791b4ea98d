// Menu commands: items of the main menu bar and of pop-up menus, made one by one or from paths.
#include <string>
#include <vector>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

constexpr std::string_view kMenuWord = "メニュー"_sj;

bool IsQuoted(std::string_view text) { return !text.empty() && (text[0] == '"' || text[0] == '`'); }

// A name as written; a quoted one is evaluated.
std::string NameArgument(TfrmSora& form, const std::string& raw) { return IsQuoted(raw) ? EvalText(form, raw) : raw; }

std::string WithoutMenuWord(std::string_view name) {
  return std::string(name.ends_with(kMenuWord) ? name.substr(0, name.size() - kMenuWord.size()) : name);
}

// The caption of an item: its name without "メニュー" at the end (the word
// itself when nothing else is left), less the parent's own prefix and "_"
// (「ファイル_開くメニュー」 under 「ファイルメニュー」 shows 「開く」).
std::string MenuCaption(const std::string& name, const TObjNode* parent) {
  std::string caption = WithoutMenuWord(name);
  if (caption.empty()) caption = kMenuWord;
  if (parent != nullptr && parent->Name.ends_with(kMenuWord)) {
    const std::string prefix = WithoutMenuWord(parent->Name) + "_";
    if (caption.starts_with(prefix)) caption.erase(0, prefix.size());
  }
  return caption;
}

// The menu item or pop-up menu a parent name refers to.
TObjNode& ParentArgument(TfrmSora& form, const std::string& name) {
  const THashNode* word = form.Base().Words.FindScoped(name);
  TObjNode* node = word ? RecordOf(form, *word) : nullptr;
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(form.Base(), msg::kWordNotCreated, name);
  const WidgetKind kind = node->ControlKind();
  if (kind != WidgetKind::Menu && kind != WidgetKind::Popup)
    RaiseScriptError(form.Base(), msg::kPartNotOfKind, name, kMenuWord);
  return *node;
}

// Makes one menu item under parent (null: the main menu bar) and points
// そ at it.
void CreateMenuItem(TfrmSora& form, std::string name, const TObjNode* parent) {
  TSoraBase& base = form.Base();
  PartsState& parts = PartsOf(form);
  const int number = parts.Objects.Count();
  const std::string caption = MenuCaption(name, parent);
  if (caption == "-") name = "split" + std::to_string(number) + std::string(kMenuWord);
  if (const THashNode* existing = base.Words.FindScoped(name)) {
    if (existing->Reserved) RaiseScriptError(base, msg::kReadOnly, name);
    if (existing->Kind != kVariableWord) RaiseScriptError(base, msg::kPartExists, name);
    base.Words.Delete(name);
  }
  PartWidget* owner = parent ? parent->Control : parts.Objects.At(kMothershipNumber)->Control;
  std::unique_ptr<PartWidget> control = parts.Toolkit->Create(WidgetKind::Menu, owner);
  control->SetText(caption);
  control->SetVisible(true);
  auto node = std::make_unique<TObjNode>();
  node->Name = name;
  node->Kind = static_cast<int>(WidgetKind::Menu);
  node->Control = control.get();
  node->OwnedControl = std::move(control);
  parts.Objects.Append(std::move(node));
  if (parent == nullptr) parts.LastMainMenu = number;
  auto word = std::make_unique<THashNode>(name, std::string(), std::string(), std::string(kMenuWord), kPartWord, number,
                                          WordRef{}, false);
  const THashNode& added = *word;
  base.Words.Add(std::move(word));
  PointSoAt(form, added);
}

// メニュー作成: an item on the main menu bar.
void cmd_create_menu(TfrmSora& form) {
  const std::string name = NameArgument(form, PopRaw(form));
  CreateMenuItem(form, name, nullptr);
}

// メニュー追加: parent, name; without a parent the item goes under the last
// item made on the main menu bar.
void cmd_add_menu(TfrmSora& form) {
  const std::string name = NameArgument(form, PopRaw(form));
  const std::string parent_raw = PopRaw(form);
  const bool omitted = form.Base().ArgOmitted;
  if (!omitted) return CreateMenuItem(form, name, &ParentArgument(form, NameArgument(form, parent_raw)));
  const TObjNode* last = PartsOf(form).Objects.At(PartsOf(form).LastMainMenu);
  if (PartsOf(form).LastMainMenu < 0 || last == nullptr) RaiseScriptError(form.Base(), msg::kWordNotCreated, "");
  CreateMenuItem(form, name, last);
}

// メニューパス作成: each line is a path like ファイル\開く; the k-th component
// names the item 「components so far joined with _」+「メニュー」, made
// under the previous component's item when it is not a word yet.
void cmd_create_menu_path(TfrmSora& form) {
  for (const std::string& line : SplitLines(PopArg(form), true)) {
    std::string joined;
    std::string previous;
    for (const std::string& component : SplitBackslashPath(line)) {
      joined = joined.empty() && previous.empty() ? component : joined + "_" + component;
      const std::string name = joined + std::string(kMenuWord);
      if (form.Base().Words.FindScoped(name) == nullptr)
        CreateMenuItem(form, name, previous.empty() ? nullptr : &ParentArgument(form, previous));
      previous = name;
    }
  }
}

const CommandDef kRows[] = {
    {"メニュー作成"_sj, "?を"_sj, CmdId::CreateMenu, cmd_create_menu},
    {"メニュー追加"_sj, "?に,?を"_sj, CmdId::AddMenu, cmd_add_menu},
    {"メニューパス作成"_sj, "?を"_sj, CmdId::CreateMenuPath, cmd_create_menu_path},
};

}  // namespace

extern const CommandFamily kMenuFamily;
const CommandFamily kMenuFamily{"メニュー"_sj, kRows};

}  // namespace sora
