// Part events in the terminal: notices fired at the headless controls run the bound code with the event variables.
#include <gtest/gtest.h>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "gui/graphics/mothership_surface.hpp"
#include "gui/parts/part_model.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// The control of the part named (UTF-8) in the running script.
PartWidget& Control(TfrmSora& form, const char* name) {
  // Part names live in the object list in Shift JIS, so the UTF-8 name is converted before the
  // lookup. A missing node, or a node whose Control is null, throws with the name instead of
  // handing back a reference to nothing.
  TObjNode* node = PartsOf(form).Objects.FindName(Utf8ToSjis(name));
  if (node == nullptr || node->Control == nullptr) throw std::runtime_error(std::string("no part ") + name);
  return *node->Control;
}

void Notify(TfrmSora& form, PartWidget& control, WidgetNotice notice, WidgetNoticeData& data) {
  // The notice goes through the toolkit held in the form's parts state, with the data passed by
  // non-const reference; handlers can write results back into it, such as cancel and target, which
  // the browser and close tests read after the run.
  PartsOf(form).Toolkit->Notify(control, notice, data);
}

// Only the position and the modifier bits are filled; the key and the files keep their defaults,
// which is why the pointer cases report 0 as the key.
WidgetNoticeData Pointer(int x, int y, unsigned modifiers) {
  WidgetNoticeData data;
  data.x = x;
  data.y = y;
  data.modifiers = modifiers;
  return data;
}

// Fills the key code and the modifier bits only, so x and y keep their defaults and the key cases
// report 0,0 as the position.
WidgetNoticeData Key(int key, unsigned modifiers) {
  WidgetNoticeData data;
  data.key = key;
  data.modifiers = modifiers;
  return data;
}

// The list is taken by value and moved in; the names stay as given, so callers convert them to
// Shift JIS themselves where the script must see them.
WidgetNoticeData Files(std::vector<std::string> files) {
  WidgetNoticeData data;
  data.files = std::move(files);
  return data;
}

// What the labels said (UTF-8), and the first error line.
struct Outcome {
  // Everything the script's labels said, converted from Shift JIS to UTF-8.
  std::string output;
  // Only the first line of the error text, or the whole text when it holds no CR LF.
  std::string error;
};

// Converts the script to Shift JIS, runs it with an empty second argument and the given callback,
// and converts both texts back to UTF-8. The error text is cut at its first CR LF: "x\r\ny" gives
// "x", while text without CR LF is kept whole because find returns npos.
Outcome RunWith(const std::string& script, const std::function<void(TfrmSora&)>& after) {
  const auto result = RunScript(Utf8ToSjis(script), {}, after);
  const std::string errors = SjisToUtf8(result.errors);
  return {SjisToUtf8(result.output), errors.substr(0, errors.find("\r\n"))};
}

// The label every event of these scripts runs: it shows the event variables.
constexpr const char* kReportLabel =
    "待機。\n"
    "*報告\n"
    "「{マウスX},{マウスY},{押されたキー},[{押された特殊キー}],{イベントオブジェクトの名前},[{イベントの値}]」と言う。\n"
    "戻る。\n";

// Each case builds a part, binds one notice slot to ＊報告 and fires one notice. The label prints
// mouse X, mouse Y, the key, the modifier names, the event object's name and the event value, so
// the expected text shows which variables the notice filled; an empty expectation means the notice
// ran nothing.
TEST(PartEvents, EachNoticeFillsItsVariablesAndRunsItsSlot) {
  struct Case {
    const char* name;
    const char* setup;  // makes the part P and binds one slot to ＊報告
    WidgetNotice notice;
    WidgetNoticeData data;
    // Expected UTF-8 output of the whole run.
    const char* said;
  };
  // Some cases traced: 0x7F sets all seven modifier bits, and they come out in the fixed order
  // Shift, Alt, Ctrl, Left, Right, Middle, Double joined by CR LF; the tree with 選択位置 2 reports
  // its second item a\c as the event value; a double click on a part bound only for click, or a
  // click after binding the empty text, prints nothing.
  const Case cases[] = {
      {"button click", "「P」をボタンとして作成。Pのクリックした時は、報告。", WidgetNotice::Click, {},
       "0,0,0,[],P,[]\n"},
      {"button pressed with Shift and the left button", "「P」をボタンとして作成。Pのマウス押した時は、報告。",
       WidgetNotice::MouseDown, Pointer(5, 7, kWidgetShift | kWidgetLeft), "5,7,0,[Shift\r\nLeft],P,[]\n"},
      {"button released", "「P」をボタンとして作成。Pのマウス離した時は、報告。", WidgetNotice::MouseUp,
       Pointer(1, 2, kWidgetRight), "1,2,0,[Right],P,[]\n"},
      {"image moved over, every modifier in order", "「P」をイメージとして作成。Pのマウス動かした時は、報告。",
       WidgetNotice::MouseMove, Pointer(3, 4, 0x7F), "3,4,0,[Shift\r\nAlt\r\nCtrl\r\nLeft\r\nRight\r\nMiddle\r\nDouble],P,[]\n"},
      {"editor key with Shift and Ctrl", "「P」をエディタとして作成。Pのキー押した時は、報告。", WidgetNotice::KeyDown,
       Key(65, kWidgetShift | kWidgetCtrl), "0,0,65,[Shift\r\nCtrl],P,[]\n"},
      {"memo key released", "「P」をメモとして作成。Pのキー離した時は、報告。", WidgetNotice::KeyUp, Key(13, 0),
       "0,0,13,[],P,[]\n"},
      {"list double click", "「P」をリストとして作成。Pのダブルクリックした時は、報告。", WidgetNotice::DoubleClick, {},
       "0,0,0,[],P,[]\n"},
      {"bar changed", "「P」をバーとして作成。Pの変更した時は、報告。", WidgetNotice::Change, {}, "0,0,0,[],P,[]\n"},
      {"form shown", "「P」をフォームとして作成。Pの開いた時は、報告。", WidgetNotice::Shown, {}, "0,0,0,[],P,[]\n"},
      {"form resized", "「P」をフォームとして作成。Pの変更した時は、報告。", WidgetNotice::Resized, {}, "0,0,0,[],P,[]\n"},
      {"form closed", "「P」をフォームとして作成。Pの閉じた時は、報告。", WidgetNotice::Closed, {}, "0,0,0,[],P,[]\n"},
      {"browser finished", "「P」をブラウザとして作成。Pの変更した時は、報告。", WidgetNotice::NavigateDone, {},
       "0,0,0,[],P,[]\n"},
      {"tree click gives the selected path",
       "「P」をツリーとして作成。Pのアイテムは『a\\b』&改行&『a\\c』。Pの選択位置は2。Pのクリックした時は、報告。",
       WidgetNotice::Click, {}, "0,0,0,[],P,[a\\c]\n"},
      {"tree change gives the selected path",
       "「P」をツリーとして作成。Pのアイテムは『ソ\\表』。Pの選択位置は1。Pの変更した時は、報告。",
       WidgetNotice::Change, {}, "0,0,0,[],P,[ソ\\表]\n"},
      {"files dropped on a bound slot", "「P」をエディタとして作成。Pのファイルドロップした時は、報告。",
       WidgetNotice::FileDrop, Files({"/d/a.txt", "/d/b.txt"}), "0,0,0,[],P,[/d/a.txt\r\n/d/b.txt]\n"},
      {"the mothership's own click", "母艦のクリックした時は、報告。", WidgetNotice::Click, {}, "0,0,0,[],母艦,[]\n"},
      {"イベント on a button binds its click", "「P」をボタンとして作成。Pのイベントは、報告。", WidgetNotice::Click, {},
       "0,0,0,[],P,[]\n"},
      {"イベント on a memo binds nothing a click fires", "「P」をメモとして作成。Pのイベントは、報告。",
       WidgetNotice::Click, {}, ""},
      {"an unbound slot does nothing", "「P」をボタンとして作成。Pのクリックした時は、報告。", WidgetNotice::DoubleClick,
       {}, ""},
      {"unbinding with an empty text", "「P」をボタンとして作成。Pのクリックした時は、報告。Pのクリックした時は、「」。",
       WidgetNotice::Click, {}, ""},
      {"code text instead of a label", "「P」をボタンとして作成。Pのクリックした時は、(「文です」と言う)。",
       WidgetNotice::Click, {}, "文です\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Setups that start with 母艦 bind the mothership's own slot, so the notice must go to its
    // control rather than to P.
    const bool mothership = std::string(c.setup).starts_with("母艦");
    const Outcome outcome = RunWith(std::string(c.setup) + "\n" + kReportLabel, [&](TfrmSora& form) {
      // The case table is const while Notify takes mutable data, so each run works on a copy;
      // converting the file names here keeps the table in UTF-8 while the script receives Shift
      // JIS, and the output conversion turns the event value back into UTF-8.
      WidgetNoticeData data = c.data;
      for (std::string& file : data.files) file = Utf8ToSjis(file);
      Notify(form, Control(form, mothership ? "母艦" : "P"), c.notice, data);
    });
    // Every case must finish without an error, including those that expect no output.
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, c.said);
  }
}

// The mouse-down notice sets マウスX to 9 and runs an empty ＊報告; the following click carries default
// data, yet ＊押 still prints 9, so a click leaves the pointer variables as the last pointer notice
// set them. イベントオブジェクト and その both read the button, giving its テキスト twice.
TEST(PartEvents, VariablesKeepTheirValuesAndTheEventObjectReadsThePart) {
  const Outcome outcome = RunWith(
      "「P」をボタンとして作成。Pのテキストは「押して」。Pのマウス押した時は、報告。Pのクリックした時は、＊押。\n"
      "待機。\n*押\n「{マウスX}/{イベントオブジェクトのテキスト}/{そのテキスト}」と言う。\n戻る。\n*報告\n戻る。\n",
      [](TfrmSora& form) {
        PartWidget& button = Control(form, "P");
        WidgetNoticeData press = Pointer(9, 8, 0);
        Notify(form, button, WidgetNotice::MouseDown, press);
        WidgetNoticeData click;
        Notify(form, button, WidgetNotice::Click, click);
      });
  EXPECT_EQ(outcome.error, "");
  EXPECT_EQ(outcome.output, "9/押して/押して\n");
}

// Without a drop slot the files go into the part itself: an editor's テキスト becomes the paths joined
// by CR LF with no trailing break, a memo and a list keep 前 and add one line per path, each ending
// in CR LF, and a button stays 前.
TEST(PartEvents, DroppedFilesWithoutABindingGoIntoThePart) {
  struct Case {
    const char* kind;
    const char* prepare;  // sets the part's content first
    const char* shown;    // テキスト (editor, memo) or アイテム (list) afterwards
  };
  const Case cases[] = {
      {"エディタ", "Pのテキストは「前」。", "/d/a.txt\r\n/d/表.txt"},
      {"メモ", "Pのテキストは「前」。", "前\r\n/d/a.txt\r\n/d/表.txt\r\n"},
      {"リスト", "Pのアイテムは「前」。", "前\r\n/d/a.txt\r\n/d/表.txt\r\n"},
      {"ボタン", "Pのテキストは「前」。", "前"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.kind);
    // Lists show their lines through アイテム, the other kinds through テキスト.
    const std::string property = std::string(c.kind) == "リスト" ? "アイテム" : "テキスト";
    // The click label shows the part after the drop.
    const Outcome outcome =
        RunWith(std::string("「P」を") + c.kind + "として作成。" + c.prepare + "Pのクリックした時は、＊見る。待機。\n*見る\n「{Pの" +
                property + "}」と言う。\n戻る。\n",
            [](TfrmSora& form) {
              // Only the path with a non-ASCII character needs converting; the ASCII path is the
              // same bytes in both encodings.
              WidgetNoticeData data = Files({"/d/a.txt", Utf8ToSjis("/d/表.txt")});
              Notify(form, Control(form, "P"), WidgetNotice::FileDrop, data);
              // The click after the drop runs ＊見る, which prints the part's content as the drop
              // left it.
              WidgetNoticeData click;
              Notify(form, Control(form, "P"), WidgetNotice::Click, click);
            });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, std::string(c.shown) + "\n");
  }
}

// The notice data comes back changed: cancel tells whether the browser refused, and target tells
// which control takes a new window. A BeforeNavigate runs the browser's click slot with ブラウザ移動先URL
// set, and ブラウザURL移動許可=0 refuses. ブラウザ新規ブラウザ names the part for new windows: 禁止 refuses, a browser
// becomes the target and P's 開いた時 slot runs, and a button only reports an error.
TEST(PartEvents, BrowsersAskTheScriptBeforeMovingAndOpeningWindows) {
  struct Case {
    const char* name;
    const char* setup;
    WidgetNotice notice;
    bool cancelled;
    bool targets_browser_b;  // the new window opens in the browser B
    const char* said;
    const char* error;
  };
  const Case cases[] = {
      {"moving allowed by default", "", WidgetNotice::BeforeNavigate, false, false, "", ""},
      {"moving refused without a binding", "ブラウザURL移動許可=0。", WidgetNotice::BeforeNavigate, true, false, "", ""},
      {"the click code sees the target and refuses",
       "Pのクリックした時は、＊行く。", WidgetNotice::BeforeNavigate, true, false, "http://example.test/x\n", ""},
      {"new window refused", "ブラウザ新規ブラウザ=「禁止」。", WidgetNotice::NewWindow, true, false, "", ""},
      {"new window in another browser", "「B」をブラウザとして作成。ブラウザ新規ブラウザ=「B」。Pの開いた時は、＊開く。",
       WidgetNotice::NewWindow, false, true, "開く\n", ""},
      {"new window in a button", "「B」をボタンとして作成。ブラウザ新規ブラウザ=「B」。", WidgetNotice::NewWindow, false,
       false, "", "ブラウザの新規ウインドウにブラウザ部品が指定されていません。"},
      {"the platform's own window", "", WidgetNotice::NewWindow, false, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    WidgetNoticeData data;
    // Stays null when the setup makes no B, so those cases expect no target.
    PartWidget* browser_b = nullptr;
    const Outcome outcome = RunWith(std::string("「P」をブラウザとして作成。") + c.setup +
                                    "待機。\n*行く\n「{ブラウザ移動先URL}」と言う。ブラウザURL移動許可=0。\n戻る。\n"
                                    "*開く\n「開く」と言う。\n戻る。\n",
                                [&](TfrmSora& form) {
                                  // The URL is ASCII, so the script can print it without
                                  // conversion.
                                  data.url = "http://example.test/x";
                                  // B is found by its ASCII name directly; when it exists, its
                                  // control is kept to compare with the target the notice hands
                                  // back.
                                  if (TObjNode* b = PartsOf(form).Objects.FindName("B")) browser_b = b->Control;
                                  Notify(form, Control(form, "P"), c.notice, data);
                                });
    EXPECT_EQ(outcome.output, c.said);
    if (std::string(c.error).empty()) {
      EXPECT_EQ(outcome.error, "");
    } else {
      EXPECT_NE(outcome.error.find(c.error), std::string::npos) << outcome.error;
    }
    // data lives outside the callback and is captured by reference, so the cancel flag and the
    // target written during the notice can be checked after the run.
    EXPECT_EQ(data.cancel, c.cancelled);
    // The null check keeps a missing target from matching a null browser_b, so cases without B
    // expect false here.
    EXPECT_EQ(data.target != nullptr && data.target == browser_b, c.targets_browser_b);
  }
}

// A change notice on a track raises each side to at least 10 and keeps larger sides and the
// position: 3x4 becomes 10x10, 30x2 becomes 30x10, and 40x50 is left alone.
TEST(PartEvents, ATrackBoxIsNeverSmallerThanTenPixels) {
  struct Case {
    int width, height, shown_width, shown_height;
  };
  const Case cases[] = {{3, 4, 10, 10}, {30, 2, 30, 10}, {40, 50, 40, 50}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    WidgetRect rect;
    RunWith("「P」をトラックとして作成。待機。", [&](TfrmSora& form) {
      PartWidget& track = Control(form, "P");
      track.SetBounds({1, 2, c.width, c.height});
      WidgetNoticeData data;
      Notify(form, track, WidgetNotice::Change, data);
      rect = track.Bounds();
    });
    EXPECT_EQ(rect.width, c.shown_width);
    EXPECT_EQ(rect.height, c.shown_height);
    EXPECT_EQ(rect.left, 1);
  }
}

// The mothership's surface first gets a green colour and one marked pixel. After the resized
// notice, its picture must match the new client size, keep the marked pixel and the old white
// drawing, and fill any area beyond the old picture with the surface colour. The resize slot
// prints 変わった to show that the notice reached its code.
TEST(PartEvents, TheMothershipsDrawingFollowsItsSize) {
  struct Case {
    int width, height;
  };
  const Case cases[] = {{100, 50}, {800, 600}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
    // Copied out of the surface inside the callback so the checks can run after the script ends.
    Bitmap picture;
    const Outcome outcome = RunWith("母艦の変更した時は、変わった。待機。\n*変わった\n「変わった」と言う。\n戻る。\n", [&](TfrmSora& form) {
      MainSurface& surface = MainSurfaceOf(form.Base());
      surface.colour = 0x00FF00;
      surface.picture.SetColour(1, 1, 0x123456);
      PartWidget& mothership = Control(form, "母艦");
      mothership.SetClientSize(c.width, c.height);
      WidgetNoticeData data;
      Notify(form, mothership, WidgetNotice::Resized, data);
      picture = surface.picture;
    });
    EXPECT_EQ(outcome.output, "変わった\n");
    ASSERT_EQ(picture.Width(), c.width);
    ASSERT_EQ(picture.Height(), c.height);
    EXPECT_EQ(picture.ColourAt(1, 1), 0x123456u);
    EXPECT_EQ(picture.ColourAt(0, 0), 0xFFFFFFu);  // the old drawing (white)
    // Beyond the old picture, the new area has the mothership's colour.
    if (c.width > MainSurface::kWidth) {
      // Only when the picture is wider than MainSurface::kWidth is the rightmost column new area;
      // otherwise that column lies in the old drawing and the colour check is skipped.
      EXPECT_EQ(picture.ColourAt(c.width - 1, 0), 0x00FF00u);
    }
  }
}

// The form gets a blue background and a red square from (0,0) to (3,3), then grows by 50 by 20.
// Its picture must follow the new client size, keep the square, and show blue in the added
// bottom-right corner.
TEST(PartEvents, AFormsDrawingFollowsItsSize) {
  Bitmap picture;
  const Outcome outcome = RunWith(
      "「F」をフォームとして作成。Fの背景色は、「#0000FF」。ペン色=「#FF0000」。塗り色=「#FF0000」。"
      "「F」の(0,0)から(3,3)へ四角形描画。Fの変更した時は、変わった。待機。\n*変わった\n「変わった」と言う。\n戻る。\n",
      [&](TfrmSora& form) {
        PartWidget& window = Control(form, "F");
        window.SetClientSize(window.ClientWidth() + 50, window.ClientHeight() + 20);
        WidgetNoticeData data;
        Notify(form, window, WidgetNotice::Resized, data);
        picture = PartPicture(form, "F");
        // Compared inside the callback, where the window's client size can be read.
        EXPECT_EQ(picture.Width(), window.ClientWidth());
        EXPECT_EQ(picture.Height(), window.ClientHeight());
      });
  EXPECT_EQ(outcome.output, "変わった\n");
  EXPECT_EQ(outcome.error, "");
  ASSERT_FALSE(picture.Empty());
  EXPECT_EQ(picture.ColourAt(1, 1), 0xFF0000u);  // the drawing is kept
  EXPECT_EQ(picture.ColourAt(picture.Width() - 1, picture.Height() - 1), 0x0000FFu);  // the form's colour
}

// 背景色 of a window replaces its drawing with the colour over the whole
// client area; a later resize grows the new picture, not the old drawing.
TEST(PartEvents, AWindowsColourReplacesItsDrawing) {
  struct Case {
    const char* name;
    const char* window;
    const char* drawing;  // a red square at the window's top left
    bool mothership;
  };
  // The form case draws on F by name; the mothership case draws with no target and reads the
  // mothership's surface. Both then set the window's 背景色 to green.
  const Case cases[] = {{"form", "F", "「F」の(0,0)から(3,3)へ四角形描画。", false},
                        {"mothership", "母艦", "(0,0)から(3,3)へ四角形。", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bitmap before_resize;
    Bitmap after_resize;
    // Held as std::string so that the script pieces can be joined with +.
    const std::string window = c.window;
    const Outcome outcome = RunWith(
        "「F」をフォームとして作成。ペン色=「#FF0000」。塗り色=「#FF0000」。" + std::string(c.drawing) + window +
            "の背景色は、「#00FF00」。待機。\n",
        [&](TfrmSora& form) {
          PartWidget& control = Control(form, c.window);
          // The lambda returns a Bitmap by value, so before_resize is a snapshot that the later
          // resize cannot change.
          auto picture = [&] { return c.mothership ? MainSurfaceOf(form.Base()).picture : PartPicture(form, "F"); };
          before_resize = picture();
          EXPECT_EQ(before_resize.Width(), control.ClientWidth());
          EXPECT_EQ(before_resize.Height(), control.ClientHeight());
          control.SetClientSize(control.ClientWidth() + 10, control.ClientHeight() + 10);
          WidgetNoticeData data;
          Notify(form, control, WidgetNotice::Resized, data);
          after_resize = picture();
        });
    EXPECT_EQ(outcome.error, "");
    ASSERT_FALSE(before_resize.Empty());
    EXPECT_EQ(before_resize.ColourAt(1, 1), 0x00FF00u);  // the red square is gone
    // ASSERT stops the case here, so the corner read below cannot fall outside a picture of the
    // wrong size.
    ASSERT_EQ(after_resize.Width(), before_resize.Width() + 10);
    EXPECT_EQ(after_resize.ColourAt(after_resize.Width() - 1, after_resize.Height() - 1), 0x00FF00u);
  }
}

// P is destroyed but its control stays in PendingRelease; a click on that control finds no part,
// and the error names it by its number 1, the number P got after the mothership's 0.
TEST(PartEvents, ANoticeOfADestroyedPartIsAnError) {
  const Outcome outcome = RunWith("「P」をボタンとして作成。「Q」をボタンとして作成。部品破壊(P)。待機。", [](TfrmSora& form) {
    // P is the only destroyed part, so its node is the front of the release queue.
    PartWidget& gone = *PartsOf(form).PendingRelease.front()->Control;
    WidgetNoticeData data;
    Notify(form, gone, WidgetNotice::Click, data);
  });
  EXPECT_NE(outcome.error.find("部品\"1\"が特定できません。"), std::string::npos) << outcome.error;
}

// Here RunScript takes the callback directly; the callback arms a timer of 10 that clicks P while
// 10秒待つ is still waiting. The output 押 before 後 shows that the click code ran and that the wait
// then ended early.
TEST(PartEvents, AClickDuringAWaitRunsWhenTheWaitEndsEarly) {
  const auto result = RunScript(
      Utf8ToSjis("「P」をボタンとして作成。Pのクリックした時は、＊押。\n10秒待つ。\n「後」と言う。\n待機。\n*押\n「押」と言う。\n戻る。\n"),
      [](TfrmSora& form) {
        form.GetPlatform().Events().AddTimer(10, false, [&form] {
          WidgetNoticeData data;
          Notify(form, Control(form, "P"), WidgetNotice::Click, data);
        });
      });
  EXPECT_EQ(SjisToUtf8(result.errors), "");
  EXPECT_EQ(SjisToUtf8(result.output), "押\n後\n");
}

// Each case fires the close notice at the mothership and reads back the cancel flag and the form's
// close request. In ＊拒む the close code sets ＊後始末 as the end handler, and that handler sets itself
// again, so the program stays open and prints 拒む then 後始末.
TEST(PartEvents, ClosingTheMothershipAsksItsCloseCode) {
  struct Case {
    const char* name;
    const char* setup;
    bool closes;
    const char* said;
  };
  // 終了不可能 cannot be assigned with "=", but 代入 reaches it: the close
  // code keeps the program open by setting it to オン, or by setting an end
  // handler that sets one again.  An end handler clears it before it runs.
  const Case cases[] = {
      {"close code sets 終了不可能 with 代入", "母艦の閉じた時は、留める。", false, "留める\n"},
      {"an end handler decides after the close code set 終了不可能", "母艦の閉じた時は、留める。片付けに終了処理設定。",
       true, "留める\n片付け\n"},
      {"no close code", "", true, ""},
      {"close code lets it close", "母艦の閉じた時は、閉。", true, "閉\n"},
      {"close code sets a refusing end handler", "母艦の閉じた時は、拒む。", false, "拒む\n後始末\n"},
      {"an end handler set before runs after the close code", "母艦の閉じた時は、閉。片付けに終了処理設定。", true,
       "閉\n片付け\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Set inside the callback from the notice data and the form, then checked after the run.
    bool cancelled = false;
    bool close_requested = false;
    const Outcome outcome = RunWith(std::string(c.setup) +
                                    "待機。\n*閉\n「閉」と言う。\n戻る。\n*拒む\n「拒む」と言う。後始末に終了処理設定。\n戻る。\n"
                                    "*後始末\n「後始末」と言う。後始末に終了処理設定。\n戻る。\n*片付け\n「片付け」と言う。\n戻る。\n"
                                    "*留める\n「留める」と言う。終了不可能にオンを代入。\n戻る。\n",
                                [&](TfrmSora& form) {
                                  WidgetNoticeData data;
                                  Notify(form, Control(form, "母艦"), WidgetNotice::Closed, data);
                                  cancelled = data.cancel;
                                  close_requested = form.CloseRequested;
                                });
    EXPECT_EQ(outcome.error, "");
    EXPECT_EQ(outcome.output, c.said);
    // A refused close shows as cancel set and no close request; an accepted close shows the
    // reverse.
    EXPECT_EQ(cancelled, !c.closes);
    EXPECT_EQ(close_requested, c.closes);
  }
}

}  // namespace
