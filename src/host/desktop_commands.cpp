// Desktop commands: other programs' windows, the keyboard and the mouse, opening with the desktop, shutting down.
//
// The family sits in the host layer because it draws on both sides of it:
// the wildcard language (text library), the coordinate reader and the part
// model (parts), and the program launcher with its security question.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/eval/value_reader.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/security_policy.hpp"
#include "gui/graphics/coordinates.hpp"
#include "gui/parts/part_model.hpp"
#include "host/launch_guard.hpp"
#include "host/program_launch.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

namespace {

// Window texts longer than this are cut where they are compared or listed.
constexpr std::size_t kWindowTextLimit = 255;
// Bringing a window forward: how often and how long to look whether it came.
constexpr int kActivationTries = 512;
constexpr auto kActivationPause = std::chrono::milliseconds(10);

DesktopWindows& Windows(TfrmSora& f) { return f.GetPlatform().Windows(); }

// A handle is read as a number truncated toward zero; what cannot be one
// names no window.
WindowHandle PopHandle(TfrmSora& f) {
  const long double number = std::trunc(PopNumber(f));
  return number >= 1 && number < 1.8e19L ? static_cast<WindowHandle>(number) : 0;
}

ScreenPoint PopPoint(TfrmSora& f) {
  const Point point = ReadPoint(f, PopCoordinateText(f));
  return {point.x, point.y};
}

std::string HandleText(WindowHandle window) { return std::to_string(window); }

// The text cut to the limit without splitting a character.
std::string_view CutWindowText(std::string_view text) {
  std::size_t length = 0;
  while (length < text.size()) {
    const std::size_t next = length + CharLengthAt(text, length);
    if (next > kWindowTextLimit) break;
    length = next;
  }
  return text.substr(0, length);
}

// This program's own parts are not windows of the window system; a handle
// that a part gave as its ハンドル reaches the part's text instead.
PartWidget* OwnPart(TfrmSora& f, WindowHandle window) {
  if (window == 0) return nullptr;
  const PartsState& parts = PartsOf(f);
  for (int number = 0; number < parts.Objects.Count(); ++number)
    if (const TObjNode* node = parts.Objects.At(number); node && node->Control && node->Control->Handle() == window)
      return node->Control;
  return nullptr;
}

std::string WindowText(TfrmSora& f, WindowHandle window) {
  if (PartWidget* part = OwnPart(f, window)) return part->Text();
  return Windows(f).Title(window);
}

void SetWindowText(TfrmSora& f, WindowHandle window, std::string_view text) {
  if (PartWidget* part = OwnPart(f, window)) return part->SetText(text);
  Windows(f).SetTitle(window, text);
}

// Every window class has a name: an empty one names none.
bool HasClass(DesktopWindows& windows, WindowHandle window, std::string_view name) {
  if (name.empty()) return false;
  return windows.ClassName(window) == name || windows.InstanceName(window) == name;
}

// 窓ハンドル検索's rule among the given windows: a text without a line end
// is a title (exactly), else a class; "class CR LF title" asks for both,
// an empty part asking for nothing.
WindowHandle FindAmong(DesktopWindows& windows, const std::vector<WindowHandle>& candidates, std::string_view text) {
  const std::size_t line_end = text.find("\r\n");
  if (line_end == std::string_view::npos) {
    for (const WindowHandle window : candidates)
      if (windows.Title(window) == text) return window;
    for (const WindowHandle window : candidates)
      if (HasClass(windows, window, text)) return window;
    return 0;
  }
  const std::string_view class_name = TrimBlanks(text.substr(0, line_end));
  const std::string_view title = TrimBlanks(text.substr(line_end + 2));
  for (const WindowHandle window : candidates)
    if ((class_name.empty() || HasClass(windows, window, class_name)) &&
        (title.empty() || windows.Title(window) == title))
      return window;
  return 0;
}

// アクティブ's and キー送信's rule: the exact title, else the first window
// whose title begins with the text or matches it as a wildcard pattern.
// The text would also serve as a process id when it is empty, but then the
// id is 0, which no program has: an empty text matches nothing.
WindowHandle MatchWindow(DesktopWindows& windows, std::string_view title) {
  if (title.empty()) return 0;
  const std::vector<WindowHandle> candidates = windows.TopLevelWindows();
  for (const WindowHandle window : candidates)
    if (windows.Title(window) == title) return window;
  std::optional<WildcardPattern> pattern;
  try {
    pattern.emplace(title);
  } catch (const WildcardError&) {
    // A title that is no valid pattern is only compared by its beginning.
  }
  for (const WindowHandle window : candidates) {
    const std::string text = windows.Title(window);
    const std::string_view cut = CutWindowText(text);
    if (cut.starts_with(title) || (pattern && pattern->Match(cut).matched)) return window;
  }
  return 0;
}

// Asks for the window to come forward and waits, letting events run, until
// it has the keyboard; false when it never does.
bool BringForward(TfrmSora& f, WindowHandle window) {
  DesktopWindows& windows = Windows(f);
  windows.Activate(window);
  for (int i = 0; i < kActivationTries && windows.ActiveWindow() != window; ++i) {
    f.GetPlatform().Events().RunPending();
    std::this_thread::sleep_for(kActivationPause);
  }
  return windows.ActiveWindow() == window;
}

// The innermost child under a screen point: from the top-level window at
// the point down through the children at the point; 0 when that window
// has no child there.
WindowHandle InnermostChildAt(DesktopWindows& windows, ScreenPoint point) {
  WindowHandle current = windows.TopLevelAt(point);
  WindowHandle found = 0;
  while (current != 0) {
    const WindowHandle child = windows.ChildAt(current, point);
    if (child == 0 || child == current) break;
    found = child;
    current = child;
  }
  return found;
}

void cmd_activate(TfrmSora& f) {
  const std::string title = PopArg(f);
  if (const WindowHandle window = MatchWindow(Windows(f), title)) BringForward(f, window);
}

// Characters without a key travel through the clipboard; what the user had
// there is put back afterwards.
void cmd_send_keys(TfrmSora& f) {
  const bool omitted = f.Base().ArgOmitted;
  const std::string keys = PopArg(f);
  const std::string title = PopArg(f);
  DesktopWindows& windows = Windows(f);
  if (!windows.Available()) return;
  if (!omitted) {
    const WindowHandle window = MatchWindow(windows, title);
    if (window == 0 || !BringForward(f, window)) return;
  }
  EventLoop& events = f.GetPlatform().Events();
  events.RunPending();
  const std::vector<KeyStroke> strokes = ParseKeyString(keys);
  const bool pastes = std::any_of(strokes.begin(), strokes.end(),
                                  [](const KeyStroke& stroke) { return stroke.kind == KeyStroke::Kind::Text; });
  const std::string saved = pastes ? f.GetPlatform().Clipboard().Text() : std::string();
  windows.SendKeys(strokes, [&events] { events.RunPending(); });
  if (!saved.empty()) f.GetPlatform().Clipboard().SetText(saved);
}

void cmd_list_window_titles(TfrmSora& f) {
  DesktopWindows& windows = Windows(f);
  std::string list;
  for (const WindowHandle window : windows.TopLevelWindows()) {
    if (!windows.IsVisible(window)) continue;
    const std::string title = windows.Title(window);
    if (!title.empty()) list.append(CutWindowText(title)).append("\r\n");
  }
  SetTextResult(f, std::move(list));
}

void cmd_find_window(TfrmSora& f) {
  const std::string text = PopArg(f);
  DesktopWindows& windows = Windows(f);
  const WindowHandle window =
      text == "デスクトップ"_sj ? windows.Root() : FindAmong(windows, windows.TopLevelWindows(), text);
  SetNumberResult(f, static_cast<long double>(window));
}

void cmd_find_child_window(TfrmSora& f) {
  const std::string text = PopArg(f);
  const WindowHandle parent = PopHandle(f);
  DesktopWindows& windows = Windows(f);
  const WindowHandle window = parent == 0 ? 0 : FindAmong(windows, windows.Children(parent), text);
  SetNumberResult(f, static_cast<long double>(window));
}

void cmd_list_windows(TfrmSora& f) {
  DesktopWindows& windows = Windows(f);
  std::string list;
  for (const WindowHandle window : windows.TopLevelWindows())
    list += HandleText(window) + "," + windows.ClassName(window) + "," + windows.Title(window) + "," +
            std::string(windows.IsVisible(window) ? "可視"_sj : "不可視"_sj) + "\r\n";
  SetTextResult(f, std::move(list));
}

// X windows carry no control id; every child lists 0.
void cmd_list_child_windows(TfrmSora& f) {
  const WindowHandle parent = PopHandle(f);
  DesktopWindows& windows = Windows(f);
  std::string list;
  if (parent != 0)
    for (const WindowHandle window : windows.Descendants(parent))
      list += HandleText(window) + "," + windows.ClassName(window) + "," + windows.Title(window) + ",0\r\n";
  SetTextResult(f, std::move(list));
}

void cmd_window_parent(TfrmSora& f) {
  const WindowHandle window = PopHandle(f);
  SetNumberResult(f, window == 0 ? 0 : static_cast<long double>(Windows(f).Parent(window)));
}

void cmd_window_text(TfrmSora& f) {
  const WindowHandle window = PopHandle(f);
  SetTextResult(f, window == 0 ? std::string() : WindowText(f, window));
}

void cmd_set_window_text(TfrmSora& f) {
  const std::string text = PopArg(f);
  const WindowHandle window = PopHandle(f);
  if (window != 0) SetWindowText(f, window, text);
}

void cmd_click_window(TfrmSora& f) {
  const WindowHandle window = PopHandle(f);
  if (window != 0) Windows(f).ClickWindow(window, {0, 0});
}

void cmd_window_rectangle(TfrmSora& f) {
  const WindowHandle window = PopHandle(f);
  const ScreenRect rect = window == 0 ? ScreenRect{} : Windows(f).Rectangle(window).value_or(ScreenRect{});
  SetTextResult(f, Format("(%d,%d,%d,%d)", rect.left, rect.top, rect.right, rect.bottom));
}

// Only a point (right and bottom 0) moves the window; a rectangle also
// sizes it, its right and bottom edges included.
void cmd_set_window_rectangle(TfrmSora& f) {
  const std::string rectangle = PopCoordinateText(f);
  const WindowHandle window = PopHandle(f);
  const std::vector<int> edges = Coordinates(f, rectangle, 4);
  if (window == 0) return;
  const ScreenPoint position{edges[0], edges[1]};
  if (edges[2] == 0 && edges[3] == 0)
    Windows(f).Place(window, position, std::nullopt);
  else
    Windows(f).Place(window, position, ScreenPoint{edges[2] - edges[0] + 1, edges[3] - edges[1] + 1});
}

void cmd_window_at(TfrmSora& f) {
  const ScreenPoint point = PopPoint(f);
  SetNumberResult(f, static_cast<long double>(Windows(f).TopLevelAt(point)));
}

void cmd_child_window_at(TfrmSora& f) {
  const ScreenPoint point = PopPoint(f);
  SetNumberResult(f, static_cast<long double>(InnermostChildAt(Windows(f), point)));
}

// The click goes to the direct child under the point, or to the window
// itself where no child lies.
void cmd_click_window_at(TfrmSora& f) {
  const ScreenPoint point = PopPoint(f);
  DesktopWindows& windows = Windows(f);
  const WindowHandle top = windows.TopLevelAt(point);
  WindowHandle target = top == 0 ? 0 : windows.ChildAt(top, point);
  if (target == 0) target = top;
  if (target != 0) {
    const ScreenRect rect = windows.Rectangle(target).value_or(ScreenRect{});
    windows.ClickWindow(target, {point.x - rect.left, point.y - rect.top});
  }
  SetNumberResult(f, static_cast<long double>(target));
}

void cmd_set_window_text_at(TfrmSora& f) {
  const std::string text = PopArg(f);
  const ScreenPoint point = PopPoint(f);
  const WindowHandle window = InnermostChildAt(Windows(f), point);
  if (window != 0) SetWindowText(f, window, text);
  SetNumberResult(f, static_cast<long double>(window));
}

// FIXME: X has no list-box message that every program understands, so the
// selection of another program's list is not changed; the window under the
// point is still found and reported.
void cmd_set_list_index_at(TfrmSora& f) {
  PopNumber(f);
  const ScreenPoint point = PopPoint(f);
  SetNumberResult(f, static_cast<long double>(InnermostChildAt(Windows(f), point)));
}

void cmd_move_mouse(TfrmSora& f) { Windows(f).MoveMouse(PopPoint(f)); }

void cmd_click_mouse(TfrmSora& f) { Windows(f).ClickMouse(); }

void cmd_mouse_position(TfrmSora& f) {
  const ScreenPoint point = Windows(f).MousePosition().value_or(ScreenPoint{});
  SetTextResult(f, Format("%d,%d", point.x, point.y));
}

// Web addresses and mail go to the desktop's browser and mailer; anything
// else is a file or folder opened in the program the desktop has for it
// (a folder in the file manager).
void cmd_open_in_explorer(TfrmSora& f) {
  const std::string target = PopArg(f);
  if (LaunchRefused(f, target)) return;
  const bool address = target.starts_with("http://") || target.starts_with("https://") ||
                       target.find("mailto:") != std::string::npos;
  const std::string native = address ? SjisToUtf8(target) : ToNativePath(target);
  if (!OpenWithDesktop(native, LaunchEnvironment(f))) RaiseScriptError(f.Base(), msg::kLaunchFailed, target);
}

// This runtime never turns the machine off: after the security policy has
// had its say (nothing happens at the high level, a question at mid), the
// command fails as a refused shutdown would.
template <bool kRestart>
void cmd_shutdown(TfrmSora& f) {
  LoadSecurityPolicy(f.Base());
  const std::int32_t level = f.Base().SecurityLevel;
  if (level == kSecurityHigh) return;
  if (level != kSecurityLow) {
    const std::string_view question = kRestart ? msg::kConfirmRestart : msg::kConfirmShutdown;
    if (f.GetPlatform().Dialogs().AskYesNo(question, msg::kApplicationTitle, false) != YesNoAnswer::Yes) return;
  }
  throw std::runtime_error(std::string(kRestart ? msg::kRestartFailed : msg::kShutdownFailed));
}

const CommandDef kRows[] = {
    {"エクスプローラーで開く"_sj, "?を"_sj, CmdId::OpenInExplorer, cmd_open_in_explorer},
    {"アクティブ"_sj, "?を"_sj, CmdId::Activate, cmd_activate},
    {"キー送信"_sj, "?に,?を"_sj, CmdId::SendKeys, cmd_send_keys},
    {"ウインドウ列挙"_sj, ""_sj, CmdId::ListWindows, cmd_list_window_titles},
    {"ウィンドウ列挙"_sj, ""_sj, CmdId::ListWindows, cmd_list_window_titles},
    {"WINDOWS終了"_sj, ""_sj, CmdId::ShutdownWindows, cmd_shutdown<false>},
    {"WINDOWS再起動"_sj, ""_sj, CmdId::RestartWindows, cmd_shutdown<true>},
    {"窓ハンドル検索"_sj, "?を"_sj, CmdId::FindWindowHandle, cmd_find_window},
    {"窓ハンドル内検索"_sj, "?の,?を"_sj, CmdId::FindChildWindowHandle, cmd_find_child_window},
    {"窓ハンドル列挙"_sj, ""_sj, CmdId::ListWindowHandles, cmd_list_windows},
    {"窓ハンドル内列挙"_sj, "?の"_sj, CmdId::ListChildWindowHandles, cmd_list_child_windows},
    {"窓ハンドル親取得"_sj, "?の"_sj, CmdId::WindowHandleParent, cmd_window_parent},
    {"窓ハンドルテキスト取得"_sj, "?の"_sj, CmdId::WindowHandleGetText, cmd_window_text},
    {"窓ハンドルテキスト設定"_sj, "?へ,?を"_sj, CmdId::WindowHandleSetText, cmd_set_window_text},
    {"窓ハンドルクリック"_sj, "?を"_sj, CmdId::WindowHandleClick, cmd_click_window},
    {"窓ハンドルサイズ取得"_sj, "?の"_sj, CmdId::WindowHandleGetSize, cmd_window_rectangle},
    {"窓ハンドルサイズ設定"_sj, "?を,?に"_sj, CmdId::WindowHandleSetSize, cmd_set_window_rectangle},
    {"窓ハンドル座標検索"_sj, "?を"_sj, CmdId::WindowHandleFromPoint, cmd_window_at},
    {"窓ハンドル内座標検索"_sj, "?を"_sj, CmdId::ChildWindowHandleFromPoint, cmd_child_window_at},
    {"窓座標クリック"_sj, "?の"_sj, CmdId::ClickWindowAt, cmd_click_window_at},
    {"窓座標テキスト設定"_sj, "?へ,?を"_sj, CmdId::SetWindowTextAt, cmd_set_window_text_at},
    {"窓座標リストインデックス設定"_sj, "?へ,?を"_sj, CmdId::SetListIndexAt, cmd_set_list_index_at},
    {"マウス移動"_sj, "?へ"_sj, CmdId::MoveMouse, cmd_move_mouse},
    {"マウスクリック"_sj, ""_sj, CmdId::ClickMouse, cmd_click_mouse},
    {"マウス座標取得"_sj, ""_sj, CmdId::GetMousePosition, cmd_mouse_position},
};

}  // namespace

extern const CommandFamily kDesktopFamily;
const CommandFamily kDesktopFamily{"デスクトップ"_sj, kRows};

}  // namespace sora
