// The mothership's window commands, forms, menus and tree paths in the terminal.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "base/encoding.hpp"
#include "core/exec/frm_sora.hpp"
#include "gui/graphics/image_codecs.hpp"
#include "gui/parts/part_model.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

struct Outcome {
  std::string output;  // UTF-8
  std::string error;   // the first error line
};

// The script is converted to Shift_JIS before it runs, and both streams are converted back. When
// after is given, it is handed the form so it can inspect or drive the parts the script made.
// Errors are cut at the first CRLF; if there is none, find gives npos and substr keeps the whole
// text.
Outcome RunWith(const std::string& script, const std::function<void(TfrmSora&)>& after = {}) {
  const auto result = RunScript(Utf8ToSjis(script), {}, after);
  const std::string errors = SjisToUtf8(result.errors);
  return {SjisToUtf8(result.output), errors.substr(0, errors.find("\r\n"))};
}

// Looks a part up by its UTF-8 name among the form's parts; callers that may miss, as the menu
// test does, check for null.
TObjNode* Part(TfrmSora& form, const char* name) { return PartsOf(form).Objects.FindName(Utf8ToSjis(name)); }

// A path "a\b" makes an item named "aメニュー" captioned "a" on the menu bar, and "a_bメニュー" captioned
// "b" under it. An existing item is reused, so the first case makes three items, not four. Each
// item must also be a word of the form with type tag メニュー.
TEST(MenuCommands, ItemsGetTheirCaptionsParentsAndNames) {
  struct Item {
    const char* name;
    const char* caption;
    const char* parent;  // null: the main menu bar
  };
  struct Case {
    const char* name;
    const char* script;
    std::vector<Item> items;
  };
  const Case cases[] = {
      {"paths share their first item", "メニューパス作成(『ファイル\\開く』&改行&『ファイル\\閉じる』)。",
       {{"ファイルメニュー", "ファイル", nullptr},
        {"ファイル_開くメニュー", "開く", "ファイルメニュー"},
        {"ファイル_閉じるメニュー", "閉じる", "ファイルメニュー"}}},
      {"three levels", "メニューパス作成(『表示\\拡大\\二倍』)。",
       {{"表示メニュー", "表示", nullptr},
        {"表示_拡大メニュー", "拡大", "表示メニュー"},
        {"表示_拡大_二倍メニュー", "二倍", "表示_拡大メニュー"}}},
      {"without a parent the last main item is used",
       "「ファイルメニュー」をメニュー作成。「編集メニュー」をメニュー作成。「元に戻すメニュー」をメニュー追加。",
       {{"編集メニュー", "編集", nullptr}, {"元に戻すメニュー", "元に戻す", "編集メニュー"}}},
      {"the parent's prefix is dropped from the caption",
       "「ファイルメニュー」をメニュー作成。「ファイルメニュー」に「ファイル_保存メニュー」をメニュー追加。",
       {{"ファイル_保存メニュー", "保存", "ファイルメニュー"}}},
      {"a separator is named after its number",
       "「ファイルメニュー」をメニュー作成。「ファイルメニュー」に「-」をメニュー追加。",
       {{"split2メニュー", "-", "ファイルメニュー"}}},
      {"a name without the kind word keeps it as caption", "「終了」をメニュー作成。", {{"終了", "終了", nullptr}}},
      {"a pop-up menu takes items", "「右」をポップアップとして作成。「右」に「コピーメニュー」をメニュー追加。",
       {{"コピーメニュー", "コピー", "右"}}},
      {"a variable of the name is replaced", "A=1。「A」をメニュー作成。", {{"A", "A", nullptr}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Mismatches are gathered inside the callback and compared once afterwards, so one failure
    // reports every wrong item and the lambda needs no assertions.
    std::vector<std::string> problems;
    const Outcome outcome = RunWith(c.script, [&](TfrmSora& form) {
      // Part 0 of the form's parts is taken as the mothership, the expected parent for items with
      // no parent named.
      PartWidget& mothership = *PartsOf(form).Objects.At(0)->Control;
      for (const Item& item : c.items) {
        const TObjNode* node = Part(form, item.name);
        if (node == nullptr) {
          problems.push_back(std::string("missing ") + item.name);
          continue;
        }
        const PartWidget* parent = item.parent ? Part(form, item.parent)->Control : &mothership;
        if (SjisToUtf8(node->Control->Text()) != item.caption) problems.push_back(std::string("caption of ") + item.name);
        if (node->Control->Parent() != parent) problems.push_back(std::string("parent of ") + item.name);
        if (node->ControlKind() != WidgetKind::Menu) problems.push_back(std::string("kind of ") + item.name);
        const THashNode* word = form.Base().Words.Find(node->Name);
        if (word == nullptr || SjisToUtf8(word->TypeTag) != "メニュー") problems.push_back(std::string("word of ") + item.name);
      }
    });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(problems, std::vector<std::string>{});
  }
}

// Each case gives the first error line of a refusal. An item added before any menu exists names an
// empty parent. A button can neither hold items nor be made again as a menu, and 母艦 cannot be made
// at all.
TEST(MenuCommands, RefusedItemsHaveTheirMessages) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"「新メニュー」をメニュー追加。", "[エラー] test.smk(1行目): 部品\"\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"「B」をボタンとして作成。「B」に「新メニュー」をメニュー追加。",
       "[エラー] test.smk(1行目): 部品\"B\"は、\"メニュー\"ではありません。"},
      {"「B」をボタンとして作成。「B」をメニュー作成。", "[エラー] test.smk(1行目): 部品\"B\"は、既に存在するので、作成できません。"},
      {"「母艦」をメニュー作成。", "[エラー] test.smk(1行目): \"母艦\"は、読取専用です。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunWith(c.script).error, c.error);
  }
}

// The script waits after setting the handler. The callback then sends a click through the toolkit,
// the label runs, and the event object's text is the item's caption 終了.
TEST(MenuCommands, AClickOnAnItemRunsItsLabel) {
  const Outcome outcome = RunWith(
      "メニューパス作成(『ファイル\\終了』)。ファイル_終了メニューのクリックした時は、＊終わる。待機。\n"
      "*終わる\n「{イベントオブジェクトのテキスト}を選んだ」と言う。\n戻る。\n",
      [](TfrmSora& form) {
        WidgetNoticeData data;
        PartsOf(form).Toolkit->Notify(*Part(form, "ファイル_終了メニュー")->Control, WidgetNotice::Click, data);
      });
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.output, "終了を選んだ\n");
}

// After each script the items property is printed: one full backslash-separated path per node,
// depth first. A 0x5C byte that is the second half of a two-byte character such as ソ or 表 does not
// split the path. Deleting "a\b\" removes b and everything below it.
TEST(TreePaths, CommandsFollowThePaths) {
  struct Case {
    const char* name;
    const char* script;  // on the tree T
    const char* paths;   // Tのアイテム afterwards, lines joined with "|"
  };
  const Case cases[] = {
      {"two children share a parent", "ツリーアイテム追加(T,『a\\b』&改行&『a\\c』)。", "a|a\\b|a\\c"},
      {"adding again reuses the nodes", "ツリーアイテム追加(T,『a\\b』)。ツリーアイテム追加(T,『a\\b\\c』&改行&『d』)。",
       "a|a\\b|a\\b\\c|d"},
      {"a trail byte 0x5C is not a separator", "ツリーアイテム追加(T,『ソ\\表\\c』)。", "ソ|ソ\\表|ソ\\表\\c"},
      {"deleting takes the descendants", "ツリーアイテム追加(T,『a\\b\\c』&改行&『a\\d』)。ツリーアイテム削除(T,『a\\b\\』)。",
       "a|a\\d"},
      {"deleting an unknown path does nothing", "ツリーアイテム追加(T,『a\\b』)。ツリーアイテム削除(T,『a\\x』)。", "a|a\\b"},
      {"the items property replaces the tree", "ツリーアイテム追加(T,「x」)。Tのアイテムは『p\\q』&改行&『r』。", "p|p\\q|r"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Outcome outcome =
        RunWith(std::string("「T」をツリーとして作成。") + c.script + "「{Tのアイテム}」と言う。");
    // Each "|" becomes CRLF. The expected output then ends with the CRLF after the last path and
    // the "\n" that 言う writes.
    std::string expected;
    for (const char* p = c.paths; *p != '\0'; ++p) {
      if (*p == '|') expected += "\r\n";
      else expected += *p;
    }
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, expected + "\r\n\n");
  }
}

// Expanding a opens a, a\b and a\b\c. Collapsing with an empty path closes only a and d and leaves
// their children expanded.
TEST(TreePaths, ExpandingAndCollapsing) {
  struct Case {
    const char* name;
    const char* script;
    std::vector<bool> expanded;  // a, a\b, a\b\c, d, d\e
  };
  const Case cases[] = {
      {"expanding a path opens its subtree", "ツリー展開(T,「a」)。", {true, true, true, false, false}},
      {"an empty path expands everything", "ツリー展開(T,「」)。", {true, true, true, true, true}},
      {"collapsing a path closes its subtree", "ツリー展開(T,「」)。ツリー折りたたむ(T,『a\\b\\』)。",
       {true, false, false, true, true}},
      {"an empty path collapses only the top level", "ツリー展開(T,「」)。ツリー折りたたむ(T,「」)。",
       {false, true, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<bool> expanded;
    const Outcome outcome = RunWith(std::string("「T」をツリーとして作成。ツリーアイテム追加(T,『a\\b\\c』&改行&『d\\e』)。") + c.script,
                                [&](TfrmSora& form) {
                                  for (const TreeNodeInfo& node : Part(form, "T")->Control->TreeNodes())
                                    expanded.push_back(node.expanded);
                                });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(expanded, c.expanded);
  }
}

// Before any choice, the selected position reads -1 and the selected text and the part's own value
// read empty. Position 1 is the second node in order, b. Its caption, not its path, becomes the
// selected text and the part's value. Assigning the selected text renames that node, so the items
// become a and a\x.
TEST(TreePaths, SelectionProperties) {
  const Outcome outcome = RunWith(
      "「T」をツリーとして作成。Tのアイテムは『a\\b』。「[{Tの選択位置}][{T}]」と言う。Tの選択位置は1。"
      "「[{Tの選択位置}][{Tの選択文字列}][{T}]」と言う。Tの選択文字列は「x」。「{Tのアイテム}」と言う。");
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.output, "[-1][]\n[1][b][b]\na\r\na\\x\r\n\n");
}

// The callback reads the mothership's state, frame style, stay-on-top flag and whether the desktop
// shows the mouse cursor. Minimising after full screen brings back the Sizeable frame but keeps
// the window on top, and a style of 9 leaves Fixed in place.
TEST(WindowCommands, StatesAndStylesReachTheWindow) {
  struct Case {
    const char* script;
    WindowState state;
    FrameStyle frame;
    bool on_top;
  };
  // Full screen also keeps the window above the others; the normal size
  // takes that back, as it takes back the missing frame.
  const Case cases[] = {
      {"母艦最大化。", WindowState::Maximized, FrameStyle::Sizeable, false},
      {"母艦スタイル設定(枠なし)。母艦最小化。", WindowState::Minimized, FrameStyle::Sizeable, false},
      {"母艦全画面化。", WindowState::FullScreen, FrameStyle::None, true},
      {"母艦全画面化。母艦元のサイズ。", WindowState::Normal, FrameStyle::Sizeable, false},
      {"カーソル表示(0)。母艦全画面化。母艦元のサイズ。", WindowState::Normal, FrameStyle::Sizeable, false},
      {"母艦全画面化。母艦最小化。", WindowState::Minimized, FrameStyle::Sizeable, true},
      {"母艦スタイル設定(ダイアログスタイル)。", WindowState::Normal, FrameStyle::Dialog, false},
      {"母艦スタイル設定(枠固定)。母艦スタイル設定(9)。", WindowState::Normal, FrameStyle::Fixed, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    WindowState state{};
    FrameStyle frame{};
    bool on_top = false;
    bool cursor_shown = false;
    const Outcome outcome = RunWith(c.script, [&](TfrmSora& form) {
      cursor_shown = form.GetPlatform().Desktop().MouseCursorShown();
      const PartWidget& mothership = *PartsOf(form).Objects.At(0)->Control;
      state = mothership.State();
      frame = mothership.Frame();
      on_top = mothership.StayOnTop();
    });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(frame, c.frame);
    EXPECT_EQ(on_top, c.on_top);
    // Only カーソル表示(0) hides the cursor, and the normal size shows it again.
    EXPECT_TRUE(cursor_shown);
  }
}

// The icon is written to a temporary file named with the process id, so separate test processes
// write separate files, and it is removed after the cases.
TEST(WindowCommands, TheTrayIconIsAddedAndRemoved) {
  const std::filesystem::path icon =
      std::filesystem::temp_directory_path() / ("tray_icon_" + std::to_string(getpid()) + ".ico");
  std::ofstream(icon, std::ios::binary) << EncodeIco(Bitmap(4, 4, 24, 0x336699));
  struct Case {
    std::string script;
    bool shown;
  };
  // The icon is shown by 1, オン and 2, and 0 removes it again.
  const Case cases[] = {
      {"", false},
      {"タスクトレイへアイコン表示(1)。", true},
      {"タスクトレイへアイコン表示(オン)。タスクトレイへアイコン表示(0)。", false},
      // A new icon replaces the shown one and keeps it in the tray.
      {"タスクトレイへアイコン表示(2)。母艦アイコン(「" + icon.string() + "」)。", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    bool shown = false;
    const Outcome outcome =
        RunWith(c.script, [&](TfrmSora& form) { shown = PartsOf(form).Objects.At(0)->Control->TrayIcon(); });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(shown, c.shown);
  }
  std::filesystem::remove(icon);
}

// Closing hides a form without changing its state, and either showing command makes it visible
// again.
TEST(WindowCommands, FormsChangeStateAndShow) {
  struct Case {
    const char* script;
    WindowState state;
    bool visible;
  };
  const Case cases[] = {
      {"最大化(F)。", WindowState::Maximized, true},
      {"最小化(F)。", WindowState::Minimized, true},
      {"最大化(F)。フォーム元のサイズ(F)。", WindowState::Normal, true},
      {"フォーム閉じる(F)。", WindowState::Normal, false},
      {"フォーム閉じる(F)。フォーム表示(F)。", WindowState::Normal, true},
      {"フォーム閉じる(F)。ダイアログ表示(F)。", WindowState::Normal, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    WindowState state{};
    bool visible = false;
    const Outcome outcome = RunWith(std::string("「F」をフォームとして作成。") + c.script, [&](TfrmSora& form) {
      state = Part(form, "F")->Control->State();
      visible = Part(form, "F")->Control->Visible();
    });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(state, c.state);
    EXPECT_EQ(visible, c.visible);
  }
}

// The close and open handlers run before the next statement, so each label's word comes out
// between the statements around it: 閉, 間, 開, 後.
TEST(WindowCommands, ClosingAndShowingAFormRunItsCode) {
  const Outcome outcome = RunWith(
      "「F」をフォームとして作成。Fの閉じた時は、閉じた。Fの開いた時は、見せた。\n"
      "フォーム閉じる(F)。「間」と言う。フォーム表示(F)。「後」と言う。待機。\n"
      "*閉じた\n「閉」と言う。\n戻る。\n*見せた\n「開」と言う。\n戻る。\n");
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.output, "閉\n間\n開\n後\n");
}

// Each file goes into a folder named with the process id, and the whole folder is removed at the
// end.
TEST(WindowCommands, AnIconFileIsReadAndADamagedOneRefused) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("icon_test_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  struct Case {
    const char* file;
    std::string bytes;
    bool accepted;
  };
  const Case cases[] = {
      {"good.ico", EncodeIco(Bitmap(4, 4, 24, 0x336699)), true},
      {"broken.ico", "not an icon", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string path = (folder / c.file).string();
    // The temporary stream is flushed and closed at the end of this statement, before the script
    // reads the file.
    std::ofstream(path, std::ios::binary) << c.bytes;
    const Outcome outcome = RunWith("母艦アイコン(「" + path + "」)。");
    if (c.accepted) {
      EXPECT_EQ(outcome.error, "");
    } else {
      // A file that exists but is not an icon gets the same message as a missing file.
      EXPECT_EQ(outcome.error, "[エラー] test.smk(1行目): ファイル\"" + path + "\"の、読み込みか書き込みに、失敗しました。");
    }
  }
  std::filesystem::remove_all(folder);
}

// Given to 最大化, a button is named in the error. Given to フォーム閉じる, a button, like a plain variable
// given to ダイアログ表示, only draws the request for a form argument.
TEST(WindowCommands, RefusedArgumentsHaveTheirMessages) {
  struct Case {
    const char* script;
    const char* error;
  };
  const Case cases[] = {
      {"「B」をボタンとして作成。最大化(B)。", "[エラー] test.smk(1行目): 部品\"B\"は、\"フォーム\"ではありません。"},
      {"「B」をボタンとして作成。フォーム閉じる(B)。", "[エラー] test.smk(1行目): 引数にフォームを指定してください。"},
      {"A=1。ダイアログ表示(A)。", "[エラー] test.smk(1行目): 引数にフォームを指定してください。"},
      {"母艦アイコン(「無い.ico」)。",
       "[エラー] test.smk(1行目): ファイル\"無い.ico\"の、読み込みか書き込みに、失敗しました。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.script);
    EXPECT_EQ(RunWith(c.script).error, c.error);
  }
}

}  // namespace
