// The desktop commands over a window system stand-in: finding, listing, matching, placing, points, keys, shutdown.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/security_policy.hpp"
#include "core/exec/messages.hpp"
#include "files_test_support.hpp"
#include "platform/desktop_windows.hpp"

using namespace sora;
using namespace sora::files_test;

namespace {

struct FakeWindow {
  WindowHandle id;
  WindowHandle parent;  // 0: top-level
  std::string title;
  std::string class_name;
  bool visible;
  // Left, top, right, bottom in screen coordinates; ChildAt treats right and bottom as exclusive.
  ScreenRect rect;
};

// A window system in memory: windows in enumeration order, an active
// window, and a record of what was typed and clicked.
class FakeWindows final : public DesktopWindows {
 public:
  explicit FakeWindows(std::vector<FakeWindow> windows) : windows_(std::move(windows)) {}

  bool Available() const override { return true; }
  WindowHandle Root() override { return kRoot; }
  std::vector<WindowHandle> TopLevelWindows() override { return Children(0); }
  // Children and TopLevelWindows keep the order of windows_, which is the order the listing
  // commands print.
  std::vector<WindowHandle> Children(WindowHandle window) override {
    std::vector<WindowHandle> found;
    for (const FakeWindow& w : windows_)
      if (w.parent == window) found.push_back(w.id);
    return found;
  }
  // Unknown handles answer 0, an empty text, false or nullopt rather than failing.
  WindowHandle Parent(WindowHandle window) override { return Find(window) ? Find(window)->parent : 0; }
  std::string Title(WindowHandle window) override { return Find(window) ? Find(window)->title : ""; }
  bool SetTitle(WindowHandle window, std::string_view title) override {
    if (!Find(window)) return false;
    Find(window)->title = title;
    return true;
  }
  std::string ClassName(WindowHandle window) override { return Find(window) ? Find(window)->class_name : ""; }
  bool IsVisible(WindowHandle window) override { return Find(window) && Find(window)->visible; }
  std::optional<ScreenRect> Rectangle(WindowHandle window) override {
    if (!Find(window)) return std::nullopt;
    return Find(window)->rect;
  }
  void Place(WindowHandle window, ScreenPoint position, std::optional<ScreenPoint> size) override {
    FakeWindow* w = Find(window);
    if (!w) return;
    // Without a size the window keeps its width and height and only moves. Window 200 placed at
    // 10,20 stays 200 by 100 and becomes (10,20,210,120).
    const ScreenPoint extent = size.value_or(ScreenPoint{w->rect.right - w->rect.left, w->rect.bottom - w->rect.top});
    w->rect = {position.x, position.y, position.x + extent.x, position.y + extent.y};
  }
  WindowHandle TopLevelAt(ScreenPoint point) override { return ChildAt(0, point); }
  WindowHandle ChildAt(WindowHandle window, ScreenPoint point) override {
    // Takes the first visible direct child, in list order, whose rectangle holds the point. Deeper
    // descendants are not searched, and 0 means none.
    for (const FakeWindow& w : windows_)
      if (w.parent == window && w.visible && point.x >= w.rect.left && point.x < w.rect.right &&
          point.y >= w.rect.top && point.y < w.rect.bottom)
        return w.id;
    return 0;
  }
  WindowHandle ActiveWindow() override { return active; }
  void Activate(WindowHandle window) override {
    // Every request is recorded, but a handle equal to stubborn never becomes active. That lets a
    // test see keys held back from a window that will not come forward.
    activated.push_back(window);
    if (window != stubborn) active = window;
  }
  void ClickWindow(WindowHandle window, ScreenPoint point) override { clicks.push_back({window, point}); }
  void SendKeys(std::span<const KeyStroke> strokes, const std::function<void()>&) override {
    // Strokes are recorded against whichever window is active at that moment. The callback
    // argument is ignored.
    typed.push_back({active, std::vector<KeyStroke>(strokes.begin(), strokes.end())});
  }
  void MoveMouse(ScreenPoint point) override { mouse = point; }
  std::optional<ScreenPoint> MousePosition() override { return mouse; }

  // Handle answered for the desktop, which is why a search for デスクトップ gives 1.
  static constexpr WindowHandle kRoot = 1;
  WindowHandle active = 0;
  WindowHandle stubborn = 0;  // a window that never comes forward
  std::vector<WindowHandle> activated;
  struct Click {
    WindowHandle window;
    ScreenPoint point;
  };
  std::vector<Click> clicks;
  struct Typed {
    WindowHandle into;
    std::vector<KeyStroke> strokes;
  };
  std::vector<Typed> typed;
  ScreenPoint mouse{0, 0};

 private:
  FakeWindow* Find(WindowHandle window) {
    auto it = std::find_if(windows_.begin(), windows_.end(), [&](const FakeWindow& w) { return w.id == window; });
    return it == windows_.end() ? nullptr : &*it;
  }
  std::vector<FakeWindow> windows_;
};

// Three programs: an editor with a text field inside a panel, a message
// window, and a hidden helper; the message window's title begins like
// the editor's class name, so a title search must not take the class.
std::vector<FakeWindow> SampleDesktop() {
  // Window 300 is hidden and titled with window 100's class name. Window 400's 300-character title
  // checks the 255-byte cut in ウインドウ列挙.
  return {
      {100, 0, Sj("無題 - メモ帳"_sj), "Gedit", true, {10, 10, 410, 310}},
      {101, 100, "", "Panel", true, {10, 40, 410, 310}},
      {102, 101, Sj("本文"_sj), "Entry", true, {20, 50, 400, 100}},
      {103, 101, "", "Button", true, {20, 200, 100, 230}},
      {200, 0, Sj("確認"_sj), "Xmessage", true, {500, 500, 700, 600}},
      {300, 0, "Gedit", "Helper", false, {0, 0, 1, 1}},
      {400, 0, std::string(300, 'T'), "Long", true, {900, 0, 1000, 10}},
  };
}

class DesktopCommands : public ::testing::Test {
 protected:
  void SetUp() override {
    auto windows = std::make_unique<FakeWindows>(SampleDesktop());
    fake_ = windows.get();
    runner_.Form().GetPlatform().AttachWindows(std::move(windows));
  }
  std::string Run(std::string_view command, const std::vector<std::string>& tokens) {
    runner_.Run(command, tokens);
    return runner_.Result();
  }
  // キー送信 with its first argument left out (filled from それ).
  void SendKeysToForeground(std::string_view keys) {
    runner_.Base().ArgStack.Push(Text(""));
    runner_.Base().ArgStack.Push(Text(keys));
    runner_.Base().ArgOmitted = true;
    THashNode* word = runner_.Base().Words.Find("キー送信"_sj, true);
    runner_.Form().RunningCommand = word;
    // Calls the handler found through the word's Number directly, with RunningCommand set, rather
    // than going through Run with the tokens.
    runner_.Form().HandlerOf(static_cast<CmdId>(word->Number))(runner_.Form());
  }

  CommandRunner runner_;
  FakeWindows* fake_ = nullptr;
};

TEST_F(DesktopCommands, FindsTopLevelWindowsByTitleThenClass) {
  struct Case {
    const char* name;
    std::string_view text;
    const char* handle;
  };
  // A text is matched against titles before classes, so the one equal to both window 300's title
  // and window 100's class finds 300. A CRLF splits it into class then title, each trimmed, and
  // both must match. A title must match whole. Child windows are never considered.
  const Case cases[] = {
      {"title", "確認"_sj, "200"},
      {"class", "Xmessage", "200"},
      {"title before class", "Gedit", "300"},
      {"class and title", "Xmessage\r\n確認"_sj, "200"},
      {"class and title trimmed", " Xmessage \r\n 確認 "_sj, "200"},
      {"class alone", "Xmessage\r\n", "200"},
      {"class and wrong title", "Xmessage\r\n無題"_sj, "0"},
      {"children are not top-level", "本文"_sj, "0"},
      {"a title's beginning is not enough", "無題"_sj, "0"},
      {"desktop", "デスクトップ"_sj, "1"},
      {"nothing", "", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run("窓ハンドル検索"_sj, {Text(c.text)}), c.handle);
    EXPECT_EQ(runner_.ResultTag(), "e");
  }
}

TEST_F(DesktopCommands, FindsChildrenAmongTheDirectChildren) {
  // Only direct children are searched, with the same title, class and CRLF rules. A grandchild, or
  // parent handle 0, gives 0.
  EXPECT_EQ(Run("窓ハンドル内検索"_sj, {"100", Text("Panel")}), "101");
  EXPECT_EQ(Run("窓ハンドル内検索"_sj, {"101", Text("本文"_sj)}), "102");
  EXPECT_EQ(Run("窓ハンドル内検索"_sj, {"101", Text("Button\r\n")}), "103");
  EXPECT_EQ(Run("窓ハンドル内検索"_sj, {"100", Text("Entry")}), "0");  // a grandchild
  EXPECT_EQ(Run("窓ハンドル内検索"_sj, {"0", Text("Panel")}), "0");
}

TEST_F(DesktopCommands, ListsWindowsAndTheirDescendants) {
  // Each top-level window is one CRLF line: handle, class, title, then 可視 or 不可視. The result tag
  // is s.
  EXPECT_EQ(Run("窓ハンドル列挙"_sj, {}),
            Sj("100,Gedit,無題 - メモ帳,可視\r\n200,Xmessage,確認,可視\r\n300,Helper,Gedit,不可視\r\n"_sj) +
                "400,Long," + std::string(300, 'T') + Sj(",可視\r\n"_sj));
  EXPECT_EQ(runner_.ResultTag(), "s");
  // The inner listing walks all descendants, each child followed by its own children. Each line
  // ends in ,0, and an unknown handle lists nothing.
  EXPECT_EQ(Run("窓ハンドル内列挙"_sj, {"100"}), "101,Panel,,0\r\n102,Entry,本文,0\r\n103,Button,,0\r\n"_sj);
  EXPECT_EQ(Run("窓ハンドル内列挙"_sj, {"999"}), "");
  // Only visible windows with a title, each cut to 255 bytes.
  EXPECT_EQ(Run("ウインドウ列挙"_sj, {}), Sj("無題 - メモ帳\r\n確認\r\n"_sj) + std::string(255, 'T') + "\r\n");
  // Both spellings run the same command, so the second result must equal the first.
  EXPECT_EQ(Run("ウィンドウ列挙"_sj, {}), runner_.Result());
}

TEST_F(DesktopCommands, ParentsTextsAndRectangles) {
  EXPECT_EQ(Run("窓ハンドル親取得"_sj, {"102"}), "101");
  EXPECT_EQ(Run("窓ハンドル親取得"_sj, {"100"}), "0");
  EXPECT_EQ(Run("窓ハンドルテキスト取得"_sj, {"102.9"}), "本文"_sj);  // handles are truncated
  Run("窓ハンドルテキスト設定"_sj, {"200", Text("新しい題"_sj)});
  EXPECT_EQ(Run("窓ハンドルテキスト取得"_sj, {"200"}), "新しい題"_sj);
  EXPECT_EQ(Run("窓ハンドルテキスト取得"_sj, {"-5"}), "");
  EXPECT_EQ(Run("窓ハンドルサイズ取得"_sj, {"200"}), "(500,500,700,600)");
  EXPECT_EQ(Run("窓ハンドルサイズ取得"_sj, {"999"}), "(0,0,0,0)");
  // A point only moves; a rectangle moves and sizes, its edges included.
  Run("窓ハンドルサイズ設定"_sj, {"200", "10,20"});
  EXPECT_EQ(Run("窓ハンドルサイズ取得"_sj, {"200"}), "(10,20,210,120)");
  // A four-number rectangle counts right and bottom as inclusive, so 30,40,129,89 is stored as
  // (30,40,130,90).
  Run("窓ハンドルサイズ設定"_sj, {"200", "30,40,129,89"});
  EXPECT_EQ(Run("窓ハンドルサイズ取得"_sj, {"200"}), "(30,40,130,90)");
}

TEST_F(DesktopCommands, WindowsUnderAPoint) {
  struct Case {
    const char* point;
    const char* top;
    const char* innermost;
    const char* clicked;  // 窓座標クリック's answer
  };
  // The innermost search gives 0 when the point lies on the top-level window but outside its
  // children. The click goes to the top-level window's direct child under the point, or to the
  // top-level window itself.
  const Case cases[] = {
      {"30,60", "100", "102", "101"},  // the text field inside the panel
      {"50,210", "100", "103", "101"},
      {"15,20", "100", "0", "100"},  // on the window, beside its children
      {"600,550", "200", "0", "200"},
      {"5000,5", "0", "0", "0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.point);
    EXPECT_EQ(Run("窓ハンドル座標検索"_sj, {c.point}), c.top);
    EXPECT_EQ(Run("窓ハンドル内座標検索"_sj, {c.point}), c.innermost);
    EXPECT_EQ(Run("窓座標クリック"_sj, {c.point}), c.clicked);
  }
  // The click carries the point relative to the window it goes to.
  ASSERT_EQ(fake_->clicks.size(), 4u);
  EXPECT_EQ(fake_->clicks[0].window, 101u);
  EXPECT_EQ(fake_->clicks[0].point.x, 20);
  EXPECT_EQ(fake_->clicks[0].point.y, 20);
  // Text goes to the innermost window under the point, 102, not to the panel that takes clicks.
  EXPECT_EQ(Run("窓座標テキスト設定"_sj, {"30,60", Text("書いた"_sj)}), "102");
  EXPECT_EQ(Run("窓ハンドルテキスト取得"_sj, {"102"}), "書いた"_sj);
  EXPECT_EQ(Run("窓座標テキスト設定"_sj, {"5000,5", Text("x")}), "0");
}

TEST_F(DesktopCommands, KeysGoToTheMatchedWindowOnly) {
  struct Case {
    const char* name;
    std::string_view title;
    WindowHandle into;  // 0: nothing typed
  };
  // A title matches whole, by its beginning, or with a * wildcard. Keys are typed only after a
  // window matched, so an empty title sends nothing.
  const Case cases[] = {
      {"exact title", "確認"_sj, 200},
      {"beginning of a title", "無題"_sj, 100},
      {"wildcard", "*メモ帳"_sj, 100},
      {"no such window", "どこにもない"_sj, 0},
      {"empty title", "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Resetting active means a recorded stroke proves the command brought its match forward first.
    fake_->active = 0;
    fake_->typed.clear();
    Run("キー送信"_sj, {Text(c.title), Text("^a")});
    if (c.into == 0) {
      EXPECT_TRUE(fake_->typed.empty());
      continue;
    }
    ASSERT_EQ(fake_->typed.size(), 1u);
    EXPECT_EQ(fake_->typed[0].into, c.into);
    EXPECT_EQ(fake_->typed[0].strokes, ParseKeyString("^a"));
  }
}

TEST_F(DesktopCommands, KeysWaitForTheWindowToComeForward) {
  fake_->stubborn = 200;
  // Window 200 never becomes active, so nothing is typed at all.
  Run("キー送信"_sj, {Text("確認"_sj), Text("a")});
  EXPECT_TRUE(fake_->typed.empty());
  // Without a window named, keys go to whatever is in front.
  fake_->active = 100;
  SendKeysToForeground("b");
  ASSERT_EQ(fake_->typed.size(), 1u);
  EXPECT_EQ(fake_->typed[0].into, 100u);
  // アクティブ matches titles as キー送信 does: *帳 reaches window 100.
  Run("アクティブ"_sj, {Text("*帳"_sj)});
  EXPECT_EQ(fake_->activated.back(), 100u);
}

TEST_F(DesktopCommands, Mouse) {
  Run("マウス移動"_sj, {"12,34"});
  // Answered as x,y text, with tag s.
  EXPECT_EQ(Run("マウス座標取得"_sj, {}), "12,34");
  EXPECT_EQ(runner_.ResultTag(), "s");
}

TEST(DesktopCommandsWithoutWindows, NothingIsFound) {
  CommandRunner runner;
  const struct {
    const char* command;
    std::vector<std::string> tokens;
    const char* result;
  } cases[] = {
      {"窓ハンドル検索", {Text("x")}, "0"},
      {"窓ハンドル検索", {Text("デスクトップ"_sj)}, "0"},
      {"窓ハンドル列挙", {}, ""},
      {"ウインドウ列挙", {}, ""},
      {"窓ハンドル内列挙", {"5"}, ""},
      {"窓ハンドルサイズ取得", {"5"}, "(0,0,0,0)"},
      {"窓ハンドル座標検索", {"5,5"}, "0"},
      {"窓座標クリック", {"5,5"}, "0"},
      {"マウス座標取得", {}, "0,0"},
  };
  // With no window system attached, every lookup gives 0, an empty text or (0,0,0,0), even for
  // デスクトップ, and the mouse reads 0,0.
  for (const auto& c : cases) {
    const std::string command = Utf8ToSjis(c.command);
    SCOPED_TRACE(c.command);
    runner.Run(command, c.tokens);
    EXPECT_EQ(runner.Result(), c.result);
  }
  // Keys and activation produce no error text here either.
  EXPECT_EQ(runner.ErrorOf("キー送信"_sj, {Text("x"), Text("abc")}), "");
  EXPECT_EQ(runner.ErrorOf("アクティブ"_sj, {Text("x")}), "");
}

// The machine is never shut down: the policy decides whether the command
// even tries, and trying fails with the refusal message.
TEST(DesktopCommandsWithoutWindows, ShuttingDownIsRefused) {
  struct Case {
    const char* level;
    const char* command;
    std::string_view error;
  };
  // At security high both commands end with no error text, so nothing is tried. At low each one
  // fails with its own refusal message.
  const Case cases[] = {
      {"high", "WINDOWS終了", ""},
      {"high", "WINDOWS再起動", ""},
      {"low", "WINDOWS終了", msg::kShutdownFailed},
      {"low", "WINDOWS再起動", msg::kRestartFailed},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.level) + " " + c.command);
    ScratchFolder scratch;
    scratch.Write("prog/main.smk", "");
    // The policy file sits beside main.smk, with a section named after the program file.
    scratch.Write("prog/SECURITY.INI", std::string("[main.smk]\r\nsecurity=") + c.level + "\r\n");
    CommandRunner runner;
    runner.Base().ProgramPath = scratch.Sjis("prog/main.smk");
    runner.Base().ProgramFolder = scratch.Sjis("prog/");
    // The policy file decides, whatever level the command line gave.
    runner.Base().SecurityLevel = std::string_view(c.level) == "high" ? kSecurityLow : kSecurityHigh;
    const std::string error = runner.ErrorOf(Utf8ToSjis(c.command), {});
    if (c.error.empty()) {
      EXPECT_EQ(error, "");
    } else {
      // Only containment is checked, so surrounding error text is allowed.
      EXPECT_NE(error.find(c.error), std::string::npos) << error;
    }
  }
}

}  // namespace
