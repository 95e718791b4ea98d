// The dialog commands: message boxes, questions, choices, the notepad, the key/value form and the choosers.
#include <cmath>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/dialog_text.hpp"

namespace sora {

namespace {

DialogService& Dialogs(TfrmSora& f) { return f.GetPlatform().Dialogs(); }

long TabWidth(TfrmSora& f) {
  // The global tab count is truncated and held to ±1000000 before the cast, so 3.9 gives 3 and 5e9
  // gives 1000000.
  const long double width = std::trunc(StrToValue(GlobalValue(f, "タブ文字の個数"_sj)));
  return width > 1e6L ? 1000000L : width < -1e6L ? -1000000L : static_cast<long>(width);
}

// The first argument, or the default prompt when it came from an empty それ.
std::string PopPrompt(TfrmSora& f, std::string_view default_prompt) {
  const bool omitted = f.Base().ArgOmitted;
  std::string prompt = PopArg(f);
  // The default replaces only an empty text whose argument was omitted; an empty string that was
  // given stays empty.
  if (omitted && prompt.empty()) prompt = default_prompt;
  return prompt;
}

void ShowPreparedMessage(TfrmSora& f, std::string_view text) {
  // The text is prepared with the current tab width and shown in a dialog framed by
  // MakeDialogFrame.
  Dialogs(f).ShowMessage(MakeDialogFrame(f), PrepareMessage(text, TabWidth(f)));
}

void cmd_say(TfrmSora& f) { ShowPreparedMessage(f, PopArg(f)); }

// 尋ねる and パスワード入力.
template <bool kPassword>
void cmd_ask_text(TfrmSora& f) {
  const std::string prompt = PopPrompt(f, kPassword ? msg::kAskPasswordDefaultPrompt : msg::kAskTextDefaultPrompt);
  const std::optional<std::string> answer =
      Dialogs(f).AskText(MakeDialogFrame(f, kPassword), prompt, GlobalValue(f, "ダイアログ初期値"_sj), kPassword);
  if (!answer) return SetCancelResult(f, CancelResult::WithItsTag);
  const THashNode* result = f.Base().ResultWord;
  // The result word's current type tag, empty when there is no result word, goes to AnswerTag so
  // the new answer's tag can depend on it.
  const std::string previous = result ? result->TypeTag : std::string();
  f.SetResult(*answer, AnswerTag(*answer, previous));
}

// 二択 and 三択: the system question box, captioned with the application's title.
template <bool kWithCancel>
void cmd_ask_yes_no(TfrmSora& f) {
  const std::string question = PopArg(f);
  // Yes gives 1 and No gives 0. Cancel gives 2 only for 三択; for 二択 a cancel counts as No.
  switch (Dialogs(f).AskYesNo(question, MainWindowCaption(f), kWithCancel)) {
    case YesNoAnswer::Yes:
      return SetNumberResult(f, 1);
    case YesNoAnswer::No:
      return SetNumberResult(f, 0);
    case YesNoAnswer::Cancel:
      return SetNumberResult(f, kWithCancel ? 2 : 0);
  }
}

// どれか尋ねる (the result field can be edited) and リストから選択 (it cannot).
template <bool kEditable>
void cmd_ask_choice(TfrmSora& f) {
  // The choices are popped before the prompt.
  const std::vector<std::string> items = SplitChoices(PopArg(f));
  const std::string prompt = PopArg(f);
  THashNode* result = f.Base().ResultWord;
  // The result word is emptied before the dialog opens; a cancel then sets only its value.
  if (result) result->SetValue({});
  const std::optional<std::string> answer =
      Dialogs(f).AskChoice(MakeDialogFrame(f), prompt, items, GlobalValue(f, "ダイアログ初期値"_sj), kEditable);
  if (!answer) return SetCancelResult(f, CancelResult::ValueOnly);
  SetTextResult(f, *answer);
}

void cmd_select_by_button(TfrmSora& f) {
  const std::string choices = PopArg(f);
  const std::string prompt = PopArg(f);
  const std::vector<std::string> captions = SplitButtonCaptions(choices);
  // With no button captions, the prompt is shown as a plain message and the result is empty text.
  if (captions.empty()) {
    ShowPreparedMessage(f, prompt);
    return SetTextResult(f, {});
  }
  const std::optional<std::string> answer = Dialogs(f).ChooseButton(MakeDialogFrame(f), prompt, captions);
  if (!answer) return SetCancelResult(f, CancelResult::AsString);
  SetTextResult(f, *answer);
}

void cmd_enter_memo(TfrmSora& f) {
  const std::string text = PopArg(f);
  const std::optional<std::string> answer = Dialogs(f).EditMemo(MakeDialogFrame(f), text);
  if (!answer) return SetCancelResult(f, CancelResult::AsString);
  SetTextResult(f, *answer);
}

void cmd_enter_items(TfrmSora& f) {
  // The dialog edits the parsed form in place, and only a confirmed edit is formatted back into
  // text.
  ItemForm form = ParseItemForm(PopArg(f));
  if (!Dialogs(f).EditItems(MakeDialogFrame(f), form)) return SetCancelResult(f, CancelResult::AsString);
  SetTextResult(f, FormatItemForm(form));
}

void cmd_choose_color(TfrmSora& f) {
  const std::optional<std::uint32_t> color = Dialogs(f).ChooseColor();
  if (!color) return SetCancelResult(f, CancelResult::WithItsTag);
  // The chosen colour becomes a number result.
  SetNumberResult(f, *color);
}

void cmd_choose_font(TfrmSora& f) {
  const std::optional<FontChoice> font = Dialogs(f).ChooseFont();
  if (!font) return SetCancelResult(f, CancelResult::WithItsTag);
  SetTextResult(f, FormatFontChoice(*font));
}

// 読込ファイル選択 (several files allowed) and 書込ファイル選択 (asks before
// replacing a file; a name without extension gets the first filter's).
template <bool kForWriting>
void cmd_choose_file(TfrmSora& f) {
  FileRequest request;
  request.filters = FileFiltersOf(PopArg(f));
  request.startFolder = AbsoluteNativePath("");
  request.initialName = GlobalValue(f, "ダイアログ初期値"_sj);
  request.forWriting = kForWriting;
  request.multiple = !kForWriting;
  // Only the save dialog gets a default extension, taken from the filters parsed from the
  // argument.
  if (kForWriting) request.defaultExtension = DefaultExtensionOf(request.filters);
  const std::optional<std::vector<std::string>> paths = Dialogs(f).ChooseFiles(request);
  // A cancel and an empty list of paths are both treated as a cancel.
  if (!paths || paths->empty()) return SetCancelResult(f, CancelResult::WithItsTag);
  if (paths->size() == 1) return SetTextResult(f, FromNativePath(paths->front()));
  std::string lines;
  // Several paths are each followed by CR LF, so two files give "a\r\nb\r\n", with a line end
  // after the last one as well.
  for (const std::string& path : *paths) lines.append(FromNativePath(path)).append("\r\n");
  SetTextResult(f, lines);
}

void ChooseFolderFrom(TfrmSora& f, FolderRequest request) {
  const std::optional<std::string> folder = Dialogs(f).ChooseFolder(request);
  if (!folder) return SetCancelResult(f, CancelResult::WithItsTag);
  std::string path = FromNativePath(*folder);
  // A folder result always ends in a slash: "C:/x" becomes "C:/x/".
  if (!path.ends_with('/')) path += '/';
  SetTextResult(f, path);
}

// The request starts at the absolute native form of the empty path and has no root and no prompt.
void cmd_choose_folder(TfrmSora& f) { ChooseFolderFrom(f, {AbsoluteNativePath(""), {}, {}}); }

// フォルダ拡張選択: only folders inside the argument folder (the desktop when
// it is empty), with the application's title as the prompt.
void cmd_choose_folder_inside(TfrmSora& f) {
  const std::string argument = PopArg(f);
  // The root, which is the desktop folder or the argument made native and absolute, serves as both
  // the start folder and the limit the chooser cannot leave.
  std::string root = argument.empty() ? f.GetPlatform().Desktop().FolderPath(SpecialFolder::Desktop)
                                      : AbsoluteNativePath(ToNativePath(argument));
  ChooseFolderFrom(f, {root, root, MainWindowCaption(f)});
}

void cmd_set_dialog_size(TfrmSora& f) {
  const std::string text = PopArg(f);
  // An empty text resets the rectangle to a default DialogRect.
  Dialogs(f).Rectangle = text.empty() ? DialogRect{} : ParseDialogRect(f, text);
}

// Each row gives the command name, its argument pattern, its id and its handler; a template
// handler serves two rows through its flag.
const CommandDef kRows[] = {
    {"言う"_sj, "?と"_sj, CmdId::Say, cmd_say},
    {"尋ねる"_sj, "?と"_sj, CmdId::Ask, cmd_ask_text<false>},
    {"二択"_sj, "?と"_sj, CmdId::AskYesNo, cmd_ask_yes_no<false>},
    {"三択"_sj, "?と"_sj, CmdId::AskYesNoCancel, cmd_ask_yes_no<true>},
    {"どれか尋ねる"_sj, "?が,?の"_sj, CmdId::AskChoice, cmd_ask_choice<true>},
    {"リストから選択"_sj, "?を,?の"_sj, CmdId::SelectFromList, cmd_ask_choice<false>},
    {"ボタンで選択"_sj, "?を,?の"_sj, CmdId::SelectByButton, cmd_select_by_button},
    {"メモ記入"_sj, "?の"_sj, CmdId::EnterMemo, cmd_enter_memo},
    {"項目記入"_sj, "?を"_sj, CmdId::EnterItems, cmd_enter_items},
    {"色選択"_sj, ""_sj, CmdId::ChooseColor, cmd_choose_color},
    {"フォント選択"_sj, ""_sj, CmdId::ChooseFont, cmd_choose_font},
    {"パスワード入力"_sj, "?の"_sj, CmdId::EnterPassword, cmd_ask_text<true>},
    {"読込ファイル選択"_sj, "?の"_sj, CmdId::ChooseFileToRead, cmd_choose_file<false>},
    {"書込ファイル選択"_sj, "?の"_sj, CmdId::ChooseFileToWrite, cmd_choose_file<true>},
    {"フォルダ選択"_sj, ""_sj, CmdId::ChooseFolder, cmd_choose_folder},
    {"フォルダ拡張選択"_sj, "?の"_sj, CmdId::ChooseFolderEx, cmd_choose_folder_inside},
    {"ダイアログサイズ設定"_sj, "?に"_sj, CmdId::SetDialogSize, cmd_set_dialog_size},
};

}  // namespace

// A const object at namespace scope has internal linkage by default, so this extern declaration
// before the definition lets other files refer to the family.
extern const CommandFamily kDialogFamily;
const CommandFamily kDialogFamily{"ダイアログ"_sj, kRows};

}  // namespace sora
