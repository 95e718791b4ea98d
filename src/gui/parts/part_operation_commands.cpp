// The part-operation commands: operations on parts, editing, browsers, tabs, grids, the clipboard and fonts.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "core/words/value.hpp"
#include "core/words/word_table.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/editor_settings.hpp"
#include "gui/parts/part_files.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_style.hpp"
#include "gui/parts/rich_text_file.hpp"
#include "gui/parts/window_messages.hpp"

namespace sora {

namespace {

// --- The clipboard, the installed fonts and the mouse cursor ---------------

ClipboardService& Clipboard(TfrmSora& f) { return f.GetPlatform().Clipboard(); }

// Pops the text and places it on the clipboard as it is.
void cmd_copy_to_clipboard(TfrmSora& f) { Clipboard(f).SetText(PopArg(f)); }

void cmd_get_clipboard(TfrmSora& f) { SetTextResult(f, Clipboard(f).Text()); }

void cmd_list_fonts(TfrmSora& f) {
  std::string lines;
  // Each font name is followed by CR LF, including the last, so no fonts gives an empty text.
  for (const std::string& name : f.GetPlatform().Desktop().InstalledFonts()) lines.append(name).append("\r\n");
  SetTextResult(f, std::move(lines));
}

// Any non-zero numeric value shows the cursor; "0" hides it.
void cmd_show_cursor(TfrmSora& f) { f.GetPlatform().Desktop().ShowMouseCursor(StrToValue(PopArg(f)) != 0); }

// --- Text helpers -----------------------------------------------------------------

// The fields of a message text, split at "," found at character starts.
std::vector<std::string> SplitFields(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  // Unlike the coordinate splitter, quotes and parentheses are not honoured, so "1,2,a,b" gives
  // four fields.
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] != ',') continue;
    fields.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  fields.emplace_back(text.substr(start));
  return fields;
}

// Where an ASCII tag name starts in html ("<body" in any case), from pos.
std::size_t FindTag(std::string_view html, std::string_view tag, std::size_t pos) {
  // Only the html side is folded to lower case, so tag must be given in lower case.
  for (std::size_t i = pos; i + tag.size() <= html.size(); ++i) {
    bool same = true;
    for (std::size_t k = 0; k < tag.size() && same; ++k) {
      char c = html[i + k];
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
      same = c == tag[k];
    }
    // "<bodyx" is another tag.
    const char next = i + tag.size() < html.size() ? html[i + tag.size()] : '>';
    // At the end of the text the next character counts as '>', so a text ending in "<body" still
    // matches.
    if (same && (next == '>' || next == ' ' || next == '\t' || next == '\r' || next == '\n' || next == '/')) return i;
  }
  return std::string_view::npos;
}

// The inner HTML of a document's body; a document without a body tag is
// all body, as a browser reads it.
std::string BodyInnerHtml(std::string_view html) {
  // Example: "<html><BODY class=x>hi</body>" gives "hi"; without a closing tag the rest of the
  // text is returned.
  const std::size_t open = FindTag(html, "<body", 0);
  if (open == std::string_view::npos) return std::string(html);
  const std::size_t inner = html.find('>', open);
  // An opening "<body" with no '>' after it gives an empty text.
  if (inner == std::string_view::npos) return std::string();
  const std::size_t close = FindTag(html, "</body", inner + 1);
  return std::string(html.substr(inner + 1, close == std::string_view::npos ? std::string_view::npos : close - inner - 1));
}

// --- Finding the part -------------------------------------------------------

bool IsQuoted(std::string_view text) { return !text.empty() && (text[0] == '"' || text[0] == '`'); }

// A part name as written; a quoted one is a string literal.
std::string NameArgument(TfrmSora& f, const std::string& raw) { return IsQuoted(raw) ? EvalText(f, raw) : UnquoteName(raw); }

// A part found by its name in the part list.
TObjNode& PartByName(TfrmSora& f) { return FindPartByName(f, NameArgument(f, PopRaw(f))); }

// A part found as a word: the word must exist and be a part's.
THashNode& PartWord(TfrmSora& f) {
  // A word of any other kind raises kNotAPart with its name.
  THashNode* word = PopVariable(f, false);
  if (word->Kind != kPartWord) RaiseScriptError(f.Base(), msg::kNotAPart, word->Name);
  return *word;
}

// The record of a part word with its control, or null when it has none.
TObjNode* ControlledRecord(TfrmSora& f, const THashNode& word) {
  TObjNode* node = RecordOf(f, word);
  // Null both for a word with no record and for a record whose control is gone.
  return node && node->Control ? node : nullptr;
}

TObjNode& PartAsWord(TfrmSora& f) {
  THashNode& word = PartWord(f);
  TObjNode* node = ControlledRecord(f, word);
  // A destroyed part raises the same kNotAPart error as a word that never was a part.
  if (node == nullptr) RaiseScriptError(f.Base(), msg::kNotAPart, word.Name);
  return *node;
}

// A part of one kind, found as a word; another kind names the command and
// the kind it wants.
PartWidget& PartOfKind(TfrmSora& f, TObjNode& node, WidgetKind kind, std::string_view wanted) {
  if (node.ControlKind() != kind)
    RaiseScriptError(f.Base(), Format(msg::kArgumentError, RunningCommandName(f)) + std::string(wanted));
  return *node.Control;
}

// --- Focus, stacking, centring and shape ----------------------------------------

void cmd_focus(TfrmSora& f) {
  const std::string raw = PopRaw(f);
  const std::string name = NameArgument(f, raw);
  PartsState& parts = PartsOf(f);
  TObjNode* node = parts.Objects.FindName(name);
  // A name held in a variable is looked for by its value.
  if (node == nullptr) node = parts.Objects.FindName(EvalText(f, raw));
  if (node == nullptr) RaiseScriptError(f.Base(), msg::kWordNotCreated, name);
  // A part without a control and a part whose control refuses focus both raise kCannotFocus.
  if (node->Control == nullptr || !node->Control->TakeFocus()) RaiseScriptError(f.Base(), msg::kCannotFocus, node->Name);
}

// The levels of the parts that share a parent with this one (forms: the
// other top-level windows).
std::vector<int> SiblingLevels(TfrmSora& f, const TObjNode& node) {
  std::vector<int> levels;
  PartsState& parts = PartsOf(f);
  const PartWidget* parent = node.Control->Parent();
  // The scan starts at 0, so the mothership also counts when its parent matches.
  for (int number = 0; number < parts.Objects.Count(); ++number) {
    const TObjNode* other = parts.Objects.At(number);
    if (other && other != &node && other->Control && other->Control->Parent() == parent)
      levels.push_back(other->Control->StackLevel());
  }
  return levels;
}

void cmd_bring_to_front(TfrmSora& f) {
  TObjNode& node = PartByName(f);
  if (node.Control == nullptr) return;
  // A form is made to stay on top instead of being restacked among its siblings.
  if (node.ControlKind() == WidgetKind::Form) return node.Control->SetStayOnTop(true);
  const std::vector<int> levels = SiblingLevels(f, node);
  const int top = levels.empty() ? 0 : *std::max_element(levels.begin(), levels.end());
  // Example: siblings at 2 and 5 with the part at 5 move it to 6; at 7 it is already above them
  // and stays.
  if (top >= node.Control->StackLevel()) node.Control->SetStackLevel(top + 1);
}

void cmd_send_to_back(TfrmSora& f) {
  TObjNode& node = PartByName(f);
  if (node.Control == nullptr) return;
  // For a form, staying on top is cleared and the form is then restacked like any other part.
  if (node.ControlKind() == WidgetKind::Form) node.Control->SetStayOnTop(false);
  const std::vector<int> levels = SiblingLevels(f, node);
  const int bottom = levels.empty() ? 0 : *std::min_element(levels.begin(), levels.end());
  // Example: siblings at 2 and 5 with the part at 2 move it to 1; with no siblings the bottom is
  // 0, so a part at 0 goes to -1.
  if (bottom <= node.Control->StackLevel()) node.Control->SetStackLevel(bottom - 1);
}

void cmd_move_to_center(TfrmSora& f) {
  TObjNode& node = PartByName(f);
  if (node.Control == nullptr) return;
  PartWidget& control = *node.Control;
  WidgetRect rect = control.Bounds();
  int width = 0;
  int height = 0;
  // A form is centred on the screen, a part on a panel within the panel's outer bounds, and a part
  // on a form within the form's client area.
  if (node.ControlKind() == WidgetKind::Form) {
    width = f.GetPlatform().Desktop().ScreenWidth();
    height = f.GetPlatform().Desktop().ScreenHeight();
  } else if (const PartWidget* parent = control.Parent(); parent && parent->Kind() == WidgetKind::Panel) {
    width = parent->Bounds().width;
    height = parent->Bounds().height;
  } else if (parent && parent->Kind() == WidgetKind::Form) {
    width = parent->ClientWidth();
    height = parent->ClientHeight();
  } else {
    return;  // inside a scroll box, a tab page or nothing: left where it is
  }
  // Integer division truncates: width 801 and a part 200 wide give left 300.
  rect.left = (width - rect.width) / 2;
  rect.top = (height - rect.height) / 2;
  control.SetBounds(rect);
}

void cmd_round_corners(TfrmSora& f) {
  // The part word is taken before the radius.
  TObjNode& node = PartAsWord(f);
  const int radius = TruncatedInt(PopArg(f));
  // When SetCornerRadius reports failure, kNoWindowToRound is raised with the part's name.
  if (!node.Control->SetCornerRadius(radius)) RaiseScriptError(f.Base(), msg::kNoWindowToRound, node.Name);
}

// --- Window messages ------------------------------------------------------------

// The variable a message's third value names, created empty at the current
// level when it does not exist.
THashNode& MessageVariable(TfrmSora& f, const std::string& name) {
  TSoraBase& base = f.Base();
  if (THashNode* word = base.Words.FindScoped(name)) return *word;
  // The new variable is placed at the current control-stack depth, so its scope follows the code
  // that is running.
  auto word = std::make_unique<THashNode>(name, std::string(), static_cast<std::int32_t>(base.ControlStack.Depth()), false);
  THashNode& made = *word;
  base.Words.Add(std::move(word));
  return made;
}

std::int64_t MessageInteger(std::string_view text) {
  const long double value = std::trunc(StrToValue(text));
  // Values outside about ±9.2e18 give 0 instead of overflowing int64_t; "3.9" gives 3.
  if (!(value > -9.2e18L && value < 9.2e18L)) return 0;
  return static_cast<std::int64_t>(value);
}

void cmd_send_message(TfrmSora& f) {
  // The message text is taken before the part name.
  const std::string text = PopArg(f);
  const std::string name = NameArgument(f, PopRaw(f));
  TObjNode* node = PartsOf(f).Objects.FindName(name);
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(f.Base(), msg::kPartNotFound, name);
  const std::vector<std::string> fields = SplitFields(text);
  // The message needs exactly three comma-separated fields: message number, w and l.
  if (fields.size() != 3) RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
  // A field that is not a plain integer becomes 0 through IntOr.
  const int message = IntOr(fields[0], 0);
  const int w = IntOr(fields[1], 0);
  const std::string l_text(TrimControl(fields[2]));
  MessageArgument l;
  THashNode* variable = nullptr;
  std::string value;
  // A third field starting with '$' or a digit is converted with StrToValue; any other non-empty
  // text names a variable whose value is passed by pointer.
  if (!l_text.empty() && (l_text[0] == '$' || (l_text[0] >= '0' && l_text[0] <= '9'))) {
    l.number = MessageInteger(l_text);
  } else {
    if (l_text.empty()) RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
    variable = &MessageVariable(f, l_text);
    value = variable->GetValue();
    l.text = &value;
  }
  const std::optional<std::int64_t> answer =
      SendWindowMessage(*node->Control, f.GetPlatform().Clipboard(), static_cast<std::uint32_t>(message), w, l);
  // A nullopt answer from SendWindowMessage raises the argument error for the running command.
  if (!answer) RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
  // The changed text is written back only when the variable is not Reserved and its value really
  // changed.
  if (variable && !variable->Reserved && value != variable->GetValue()) variable->SetValue(value);
  SetNumberResult(f, static_cast<long double>(*answer));
}

// --- Edit operations ------------------------------------------------------------

template <EditAction action>
void cmd_edit(TfrmSora& f) {
  TObjNode* node = ControlledRecord(f, PartWord(f));
  if (node == nullptr) RaiseScriptError(f.Base(), msg::kEditNeedsPart);
  // Only the four text-editing kinds accept edit actions; any other kind raises an error naming
  // its kind word.
  switch (node->ControlKind()) {
    case WidgetKind::Editor: case WidgetKind::Memo: case WidgetKind::RichEditor: case WidgetKind::TEditor:
      return node->Control->PerformEdit(action, f.GetPlatform().Clipboard());
    default: RaiseScriptError(f.Base(), msg::kEditNotForKind, KindWord(node->Kind));
  }
}

// --- Browsers ---------------------------------------------------------------------

PartWidget& BrowserArgument(TfrmSora& f) { return PartOfKind(f, PartAsWord(f), WidgetKind::Browser, msg::kChooseBrowserPart); }

void cmd_browser_forward(TfrmSora& f) { BrowserArgument(f).GoForward(); }
void cmd_browser_back(TfrmSora& f) { BrowserArgument(f).GoBack(); }

void cmd_browser_get_html(TfrmSora& f) {
  // When no HTML is available, no result is set.
  const std::optional<std::string> html = BrowserArgument(f).DocumentHtml();
  if (html) SetTextResult(f, BodyInnerHtml(*html));
}

void cmd_browser_write_html(TfrmSora& f) {
  // The HTML is taken before the browser part.
  const std::string html = PopArg(f);
  BrowserArgument(f).WriteDocument(html);
}

// --- Tab pages --------------------------------------------------------------------

PartWidget& TabArgument(TfrmSora& f) { return PartOfKind(f, PartAsWord(f), WidgetKind::TabPage, msg::kChooseTabPart); }

void cmd_add_tab(TfrmSora& f) {
  const std::string caption = PopArg(f);
  PartWidget& tabs = TabArgument(f);
  // A tab is added by copying the item list, appending the caption and setting the whole list
  // back.
  std::vector<std::string> items = tabs.Items();
  items.push_back(caption);
  tabs.SetItems(std::move(items));
}

// An index past the last page, or before the first, removes nothing.
void cmd_delete_tab(TfrmSora& f) {
  // The index is truncated, so "1.9" removes tab 1.
  const int index = TruncatedInt(PopArg(f));
  PartWidget& tabs = TabArgument(f);
  if (index >= 0 && index < static_cast<int>(tabs.Items().size())) tabs.RemoveTab(index);
}

void cmd_set_tab_enabled(TfrmSora& f) {
  const std::string value = PopArg(f);
  // Only a value equal to 1 enables; "2" disables.
  TabArgument(f).SetEnabled(StrToValue(value) == 1);
}

void cmd_set_tab_position(TfrmSora& f) {
  const std::string side = PopArg(f);
  PartWidget& tabs = TabArgument(f);
  // Only these three words change the side; any other text leaves it as it is.
  if (side == "上"_sj) tabs.SetTabSide(TabPlacement::Top);
  else if (side == "下"_sj) tabs.SetTabSide(TabPlacement::Bottom);
  else if (side == "右"_sj) tabs.SetTabSide(TabPlacement::Right);
}

// --- Grids and rich editors --------------------------------------------------------

void cmd_grid_row_select(TfrmSora& f) {
  const std::string value = PopArg(f);
  // Only the exact text "1" turns row selection on; "1.0" turns it off.
  PartOfKind(f, PartAsWord(f), WidgetKind::Grid, msg::kChooseGridPart).SetRowSelect(value == "1");
}

PartWidget& RichArgument(TfrmSora& f) {
  return PartOfKind(f, PartAsWord(f), WidgetKind::RichEditor, msg::kChooseRichEditPart);
}

void cmd_rich_selection_style(TfrmSora& f) { RichArgument(f).SetSelectionStyle(CanvasFont(f)); }

void cmd_rich_save(TfrmSora& f) {
  const std::string file = PopArg(f);
  PartWidget& rich = RichArgument(f);
  // A true result from SecurityCheck means the save was refused, and the command then ends
  // silently.
  if (SecurityCheck(f, file, Format(msg::kConfirmSaveRichEdit, file))) return;  // refused
  // The rich text is built from the control's text, font and style runs, then written in one
  // piece; a failed write raises kFileAccessFailed.
  if (!ReplacePartFile(file, ToRichText(rich.Text(), rich.Font(), rich.StyleRuns())))
    RaiseScriptError(f.Base(), msg::kFileAccessFailed, file);
}

// --- The syntax-colouring editor's settings -------------------------------------------

TObjNode& TEditorArgument(TfrmSora& f) {
  TObjNode& node = PartAsWord(f);
  // PartOfKind is called only for its kind check; its return value is ignored.
  PartOfKind(f, node, WidgetKind::TEditor, msg::kChooseTEditorPart);
  return node;
}

void cmd_configure_editor(TfrmSora& f) {
  PartWidget& editor = *TEditorArgument(f).Control;
  ItemForm form = EditorSettingsForm(editor);
  // The settings are applied only when the dialog reports success, so a cancelled dialog leaves
  // the editor unchanged.
  if (f.GetPlatform().Dialogs().EditItems(MakeDialogFrame(f), form)) ApplyEditorSettingsForm(editor, form);
}

// Settings are filed in INI form under the part's name, key "sora".
constexpr std::string_view kSettingsKey = "sora";

void cmd_save_editor_settings(TfrmSora& f) {
  const std::string file = PopArg(f);
  TObjNode& node = TEditorArgument(f);
  if (SecurityCheck(f, file, Format(msg::kConfirmSaveEditorSettings, file))) return;  // refused
  // A missing or unreadable file counts as empty, so the settings start a new INI text; other
  // parts' sections in an existing file are kept.
  const std::string old = ReadPartFile(file).value_or(std::string());
  // The section is the part's name, so each editor part has its own entry in a shared file.
  const std::string ini = WithIniValue(old, node.Name, kSettingsKey, EditorSettingsText(*node.Control));
  if (!ReplacePartFile(file, ini)) RaiseScriptError(f.Base(), msg::kFileAccessFailed, file);
}

void cmd_load_editor_settings(TfrmSora& f) {
  // The file name is resolved through the file search order before the part word is taken.
  const std::string file = SearchPartFile(f, PopArg(f));
  TObjNode& node = TEditorArgument(f);
  const std::optional<std::string> ini = ReadPartFile(file);
  // An unreadable file, or a file with no entry for this part, leaves the editor unchanged without
  // an error.
  if (!ini) return;
  if (const std::optional<std::string> text = IniValue(*ini, node.Name, kSettingsKey))
    ApplyEditorSettingsText(*node.Control, *text);
}

// Each row gives the command word, its argument pattern, its id and its handler; the edit rows use
// one cmd_edit instance per EditAction.
const CommandDef kRows[] = {
    {"コピー"_sj, "?を"_sj, CmdId::CopyToClipboard, cmd_copy_to_clipboard},
    {"クリップボード取得"_sj, ""_sj, CmdId::GetClipboard, cmd_get_clipboard},
    {"フォント一覧を取得"_sj, ""_sj, CmdId::ListFonts, cmd_list_fonts},
    {"オブジェクト丸く"_sj, "?で,?の"_sj, CmdId::RoundPartCorners, cmd_round_corners},
    {"中央へ移動"_sj, "?を"_sj, CmdId::MoveToCenter, cmd_move_to_center},
    {"注目"_sj, "?に"_sj, CmdId::Focus, cmd_focus},
    {"最前面"_sj, "?を"_sj, CmdId::BringToFront, cmd_bring_to_front},
    {"最背面"_sj, "?を"_sj, CmdId::SendToBack, cmd_send_to_back},
    {"メッセージ送信"_sj, "?に,?と"_sj, CmdId::SendMessage, cmd_send_message},
    {"カーソル表示"_sj, "?"_sj, CmdId::ShowCursor, cmd_show_cursor},
    {"元に戻す実行"_sj, "?の"_sj, CmdId::Undo, cmd_edit<EditAction::Undo>},
    {"全て選択を実行"_sj, "?の"_sj, CmdId::SelectAll, cmd_edit<EditAction::SelectAll>},
    {"選択文字列切り取り"_sj, "?の"_sj, CmdId::CutSelection, cmd_edit<EditAction::Cut>},
    {"選択文字列コピー"_sj, "?の"_sj, CmdId::CopySelection, cmd_edit<EditAction::Copy>},
    {"選択文字列貼り付け"_sj, "?の"_sj, CmdId::PasteSelection, cmd_edit<EditAction::Paste>},
    {"Tエディタ設定"_sj, "?の"_sj, CmdId::ConfigureTEditor, cmd_configure_editor},
    {"Tエディタ設定を保存"_sj, "?を,?へ"_sj, CmdId::SaveTEditorSettings, cmd_save_editor_settings},
    {"Tエディタ設定を読込"_sj, "?を,?から"_sj, CmdId::LoadTEditorSettings, cmd_load_editor_settings},
    {"ブラウザ進む"_sj, "?の"_sj, CmdId::BrowserForward, cmd_browser_forward},
    {"ブラウザ戻る"_sj, "?の"_sj, CmdId::BrowserBack, cmd_browser_back},
    {"ブラウザHTML取得"_sj, "?の"_sj, CmdId::BrowserGetHtml, cmd_browser_get_html},
    {"ブラウザHTML書く"_sj, "?へ,?を"_sj, CmdId::BrowserWriteHtml, cmd_browser_write_html},
    {"タブ追加"_sj, "?に,?の"_sj, CmdId::AddTab, cmd_add_tab},
    {"タブ削除"_sj, "?の,?を"_sj, CmdId::DeleteTab, cmd_delete_tab},
    {"タブ有効変更"_sj, "?を,?に"_sj, CmdId::SetTabEnabled, cmd_set_tab_enabled},
    {"タブ位置変更"_sj, "?で,?に"_sj, CmdId::SetTabPosition, cmd_set_tab_position},
    {"グリッド一行選択変更"_sj, "?で,?に"_sj, CmdId::GridSelectRow, cmd_grid_row_select},
    {"リッチエディタ選択属性変更"_sj, "?の"_sj, CmdId::RichEditSetSelectionStyle, cmd_rich_selection_style},
    {"リッチエディタ保存"_sj, "?を,?へ"_sj, CmdId::RichEditSave, cmd_rich_save},
};

}  // namespace

// A const object at namespace scope has internal linkage by default; declaring it extern first
// gives the definition external linkage.
extern const CommandFamily kPartOperationFamily;
const CommandFamily kPartOperationFamily{"部品の操作"_sj, kRows};

}  // namespace sora
