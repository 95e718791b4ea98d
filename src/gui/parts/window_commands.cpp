// Window commands: the mothership's window state, style and icon, and showing and closing forms.
#include "gui/parts/window_commands.hpp"

#include <sys/stat.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/graphics/picture_files.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

PartWidget& Mothership(TfrmSora& form) { return *PartsOf(form).Objects.At(kMothershipNumber)->Control; }

// 母艦浮上: shows the main window that start-up left hidden because the
// program says this command; the terminal has no window to show.
void cmd_raise_main_window(TfrmSora& f) {
  Mothership(f).Raise();
  MainWindow* window = f.GetPlatform().Window();
  if (!window) return;
  window->SetCaption(MainWindowCaption(f));
  window->Show();
  f.GetPlatform().Events().RunPending();
}

void cmd_maximize_main_window(TfrmSora& f) { Mothership(f).SetState(WindowState::Maximized); }

// Minimising passes through the normal state with a sizeable frame, so the
// window comes back from the task bar as a normal window.
void cmd_minimize_main_window(TfrmSora& f) {
  PartWidget& window = Mothership(f);
  window.SetState(WindowState::Normal);
  window.SetFrame(FrameStyle::Sizeable);
  window.SetState(WindowState::Minimized);
}

// The normal size also undoes what full screen set (above the others, no
// frame) and shows a mouse cursor that カーソル表示 hid.
void cmd_restore_main_window(TfrmSora& f) {
  f.GetPlatform().Desktop().ShowMouseCursor(true);
  PartWidget& window = Mothership(f);
  window.SetState(WindowState::Normal);
  window.SetStayOnTop(false);
  window.SetFrame(FrameStyle::Sizeable);
}

// Full screen: above the other windows, no frame, at the screen's top left
// corner with its size.
void cmd_full_screen_main_window(TfrmSora& f) {
  PartWidget& window = Mothership(f);
  window.SetState(WindowState::FullScreen);
  window.SetStayOnTop(true);
  window.SetFrame(FrameStyle::None);
  DesktopInfo& desktop = f.GetPlatform().Desktop();
  window.SetBounds(WidgetRect{0, 0, desktop.ScreenWidth(), desktop.ScreenHeight()});
}

// 母艦スタイル設定: 枠なし 0, 枠固定 1, 枠可変 2, ダイアログスタイル 3; other
// numbers change nothing.
void cmd_set_main_window_style(TfrmSora& f) {
  const int style = IntOr(PopArg(f), -1);
  if (style < 0 || style > 3) return;
  Mothership(f).SetFrame(static_cast<FrameStyle>(style));
}

// タスクトレイへアイコン表示: non-zero adds the program's icon to the tray,
// zero removes it (where the desktop has no tray, nothing shows).
void cmd_show_tray_icon(TfrmSora& f) { Mothership(f).SetTrayIcon(IntOr(PopArg(f), 0) != 0); }

bool FileExists(const std::string& name) {
  struct stat info {};
  return stat(ToNativePath(name).c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

IconFileLocator g_icon_locator = nullptr;

// A file name as given, then beside the program, then beside the runtime
// (the host's locator instead when it installed one).
std::string FoundFile(TfrmSora& form, const std::string& name) {
  if (name.empty()) return {};
  if (g_icon_locator != nullptr) {
    std::string found = g_icon_locator(form, name);
    return !found.empty() && FileExists(found) ? found : std::string();
  }
  if (FileExists(name)) return name;
  if (!name.starts_with('/')) {
    for (const std::string* folder : {&form.Base().ProgramFolder, &form.Base().RuntimeFolder})
      if (!folder->empty() && FileExists(*folder + name)) return *folder + name;
  }
  return {};
}

// The icon file an argument names: a file, or an image part whose picture
// is written to "so.ico" in the temporary folder.
std::string IconFile(TfrmSora& form, const std::string& argument) {
  if (std::string file = FoundFile(form, argument); !file.empty()) return file;
  const std::string name = TConvToHalf::ToHalfText(argument);
  const THashNode* word = form.Base().Words.Find(name);
  const TObjNode* node = word ? RecordOf(form, *word) : nullptr;
  if (node == nullptr || node->ControlKind() != WidgetKind::Image) return argument;
  std::string folder = form.GetPlatform().Desktop().FolderPath(SpecialFolder::Temp);
  if (!folder.empty() && !folder.ends_with('/')) folder.push_back('/');
  const std::string saved = folder + "so.ico";
  if (!SavePicture(form, saved, LoadPicture(form, node->Name))) return argument;
  return saved;
}

// 母艦アイコン: the icon of the application window.
void cmd_set_main_window_icon(TfrmSora& f) {
  const std::string argument = PopArg(f);
  std::string file = argument;
  try {
    file = IconFile(f, argument);
    const Bitmap icon = LoadPicture(f, file);
    if (icon.Empty()) throw std::runtime_error("empty icon");
    // Loaded icons are already laid over white: every pixel is opaque.
    const Bitmap& deep = icon;
    std::vector<std::uint32_t> pixels;
    pixels.reserve(static_cast<std::size_t>(deep.Width()) * static_cast<std::size_t>(deep.Height()));
    for (int y = 0; y < deep.Height(); ++y)
      for (int x = 0; x < deep.Width(); ++x) pixels.push_back(deep.ColourAt(x, y) | 0xFF000000u);
    if (MainWindow* window = f.GetPlatform().Window()) window->SetIcon(deep.Width(), deep.Height(), pixels.data());
    // A tray icon shows the new icon: it is taken away and added again.
    if (PartWidget& mothership = Mothership(f); mothership.TrayIcon()) {
      mothership.SetTrayIcon(false);
      mothership.SetTrayIcon(true);
    }
  } catch (const std::exception&) {
    RaiseScriptError(f.Base(), msg::kFileAccessFailed, file);
  }
}

// A フォーム part found as a word; another kind is refused with its name.
PartWidget& FormArgument(TfrmSora& f) {
  const std::string name = UnquoteName(PopRaw(f));
  const THashNode* word = f.Base().Words.FindScoped(name);
  if (word == nullptr) RaiseScriptError(f.Base(), msg::kWordNotCreated, name);
  TObjNode* node = RecordOf(f, *word);
  if (node == nullptr || node->Control == nullptr) RaiseScriptError(f.Base(), msg::kNotAPart, name);
  if (node->ControlKind() != WidgetKind::Form) RaiseScriptError(f.Base(), msg::kPartNotOfKind, name, "フォーム"_sj);
  return *node->Control;
}

template <WindowState state>
void cmd_set_form_state(TfrmSora& f) {
  FormArgument(f).SetState(state);
}

// The argument of ダイアログ表示, フォーム閉じる and フォーム表示: any word that
// is not a フォーム part is refused.
PartWidget& ShownFormArgument(TfrmSora& f) {
  const std::string raw = PopRaw(f);
  const THashNode* word = f.Base().Words.FindScoped(UnquoteName(raw));
  TObjNode* node = word ? RecordOf(f, *word) : nullptr;
  if (node == nullptr || node->Control == nullptr || node->ControlKind() != WidgetKind::Form)
    RaiseScriptError(f.Base(), msg::kFormArgumentNeeded);
  return *node->Control;
}

void cmd_show_dialog(TfrmSora& f) { ShownFormArgument(f).ShowModal(); }
void cmd_close_form(TfrmSora& f) { ShownFormArgument(f).Close(); }
void cmd_show_form(TfrmSora& f) { ShownFormArgument(f).Raise(); }

const CommandDef kRows[] = {
    {"最大化"_sj, "?を"_sj, CmdId::Maximize, cmd_set_form_state<WindowState::Maximized>},
    {"最小化"_sj, "?を"_sj, CmdId::Minimize, cmd_set_form_state<WindowState::Minimized>},
    {"フォーム元のサイズ"_sj, "?を"_sj, CmdId::RestoreForm, cmd_set_form_state<WindowState::Normal>},
    {"母艦浮上"_sj, ""_sj, CmdId::RaiseMainWindow, cmd_raise_main_window},
    {"母艦最大化"_sj, ""_sj, CmdId::MaximizeMainWindow, cmd_maximize_main_window},
    {"母艦最小化"_sj, ""_sj, CmdId::MinimizeMainWindow, cmd_minimize_main_window},
    {"母艦元のサイズ"_sj, ""_sj, CmdId::RestoreMainWindow, cmd_restore_main_window},
    {"母艦アイコン"_sj, "?を"_sj, CmdId::SetMainWindowIcon, cmd_set_main_window_icon},
    {"母艦全画面化"_sj, ""_sj, CmdId::FullScreenMainWindow, cmd_full_screen_main_window},
    {"母艦スタイル設定"_sj, "?に"_sj, CmdId::SetMainWindowStyle, cmd_set_main_window_style},
    {"タスクトレイへアイコン表示"_sj, "?"_sj, CmdId::ShowTrayIcon, cmd_show_tray_icon},
    {"フォーム閉じる"_sj, "?の"_sj, CmdId::CloseForm, cmd_close_form},
    {"ダイアログ表示"_sj, "?を"_sj, CmdId::ShowDialog, cmd_show_dialog},
    {"フォーム表示"_sj, "?の"_sj, CmdId::ShowForm, cmd_show_form},
};

}  // namespace

void SetIconFileLocator(IconFileLocator locator) { g_icon_locator = locator; }

extern const CommandFamily kFormFamily;
const CommandFamily kFormFamily{"母艦とフォーム"_sj, kRows};

}  // namespace sora
