// The desktop controls of parts: set-then-read of the common properties on real wx controls, edit
// selections in Shift-JIS bytes, fonts and colours reaching the control, and the notices controls report.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/checkbox.h>
#include <wx/event.h>
#include <wx/frame.h>
#include <wx/listbox.h>
#include <wx/menu.h>
#include <wx/uiaction.h>
#include <wx/utils.h>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "desktop_environment.hpp"
#include "platform/wx/wx_look.hpp"
#include "platform/wx/parts/wx_part_text.hpp"
#include "platform/wx/parts/wx_part_widget.hpp"
#include "platform/wx/wx_event_loop.hpp"

namespace sora {
namespace {

// Each helper reaches the one toolkit of the desktop platform, so widgets made by different tests
// share its mothership and its notice sink.
PartToolkit& Toolkit() { return DesktopPlatform().Parts(); }

// The new widget is parented on the toolkit's mothership and shown before it is returned, because
// later checks read the shown state. The caller's unique_ptr owns it, so each test or loop pass
// destroys its control when the pointer goes out of scope.
std::unique_ptr<PartWidget> Make(WidgetKind kind) {
  std::unique_ptr<PartWidget> widget = Toolkit().Create(kind, &Toolkit().Mothership());
  widget->SetVisible(true);
  return widget;
}

// The reference dynamic_cast throws std::bad_cast for any PartWidget that is not a WxPartWidget,
// so this only works on widgets the wx toolkit made.
wxWindow& WindowOf(PartWidget& widget) {
  wxWindow* window = dynamic_cast<WxPartWidget&>(widget).Window();
  EXPECT_NE(window, nullptr);
  return *window;
}

// Every kind placed on a window keeps the place and size it is given, and
// the control really is there.
TEST(WxParts, EveryPlacedKindTakesItsRectangle) {
  // Form and Menu are not in this list; the later tests create them with other parents (none, or a
  // menu).
  const std::vector<WidgetKind> kinds = {
      WidgetKind::Button, WidgetKind::Editor,   WidgetKind::Image,  WidgetKind::Bar,    WidgetKind::Combo,
      WidgetKind::List,   WidgetKind::Memo,     WidgetKind::Grid,   WidgetKind::Label,  WidgetKind::Check,
      WidgetKind::Track,  WidgetKind::Anime,    WidgetKind::Browser, WidgetKind::Panel, WidgetKind::TEditor,
      WidgetKind::Radio,  WidgetKind::Scroll,   WidgetKind::TabPage, WidgetKind::Tree,  WidgetKind::RichEditor,
      WidgetKind::Splitter};
  for (const WidgetKind kind : kinds) {
    // The enum value is traced as an int, so a failure inside the loop names the kind by number.
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<PartWidget> widget = Make(kind);
    // The rectangle is given as left, top, width and height, in that order, as the reads below
    // show.
    widget->SetBounds({12, 34, 150, 60});
    const WidgetRect rect = widget->Bounds();
    EXPECT_EQ(rect.left, 12);
    EXPECT_EQ(rect.top, 34);
    EXPECT_EQ(rect.width, 150);
    EXPECT_EQ(rect.height, 60);
    // This compares against the native control as well as the widget's own report, so a widget
    // that only stored the rectangle would fail.
    EXPECT_EQ(WindowOf(*widget).GetRect(), wxRect(12, 34, 150, 60));
    EXPECT_TRUE(widget->Visible());
    widget->SetEnabled(false);
    EXPECT_FALSE(widget->Enabled());
    // IsThisEnabled reads the control's own flag, not the state it would inherit from a disabled
    // parent.
    EXPECT_FALSE(WindowOf(*widget).IsThisEnabled());
  }
}

TEST(WxParts, TextsComeBackAsTheyWereGiven) {
  struct Case {
    WidgetKind kind;
    std::string text;
  };
  // The _sj literals give Shift-JIS bytes, which is what widgets take and return; each text must
  // survive the trip into the control and back byte for byte.
  const std::string one_line = std::string("見出し ABC"_sj);
  // The multi-line kinds get CR LF breaks, including one after the last line, and must return them
  // unchanged.
  const std::string lines = std::string("一行目\r\n二行目\r\n"_sj);
  // A rich editor's text ends with its last paragraph: no break after it.
  const std::string paragraphs = std::string("一行目\r\n\r\n二行目"_sj);
  const std::vector<Case> cases = {
      {WidgetKind::Button, one_line},  {WidgetKind::Label, one_line},      {WidgetKind::Check, one_line},
      {WidgetKind::Panel, one_line},   {WidgetKind::Editor, one_line},     {WidgetKind::Combo, one_line},
      {WidgetKind::Memo, lines},       {WidgetKind::TEditor, lines},       {WidgetKind::RichEditor, paragraphs},
      {WidgetKind::Track, one_line},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    std::unique_ptr<PartWidget> widget = Make(c.kind);
    widget->SetText(c.text);
    EXPECT_EQ(widget->Text(), c.text);
  }
}

TEST(WxParts, ItemsAndSelectionLiveInTheControl) {
  const std::vector<std::string> items = {std::string("りんご"_sj), std::string("みかん"_sj), std::string("ぶどう"_sj)};
  // The same items and selection calls serve all four kinds.
  for (const WidgetKind kind : {WidgetKind::List, WidgetKind::Combo, WidgetKind::Radio, WidgetKind::TabPage}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<PartWidget> widget = Make(kind);
    widget->SetItems(items);
    // Index 2 is the last of the three items, counting from zero.
    widget->SetSelection(2);
    EXPECT_EQ(widget->Items(), items);
    EXPECT_EQ(widget->Selection(), 2);
    // Fewer items: the control follows, the selection stays in range.
    widget->SetItems({items[0]});
    EXPECT_EQ(widget->Items(), std::vector<std::string>{items[0]});
    EXPECT_LT(widget->Selection(), 1);
  }
  // A fixed combo box is a different control but keeps items and selection.
  std::unique_ptr<PartWidget> combo = Make(WidgetKind::Combo);
  combo->SetItems(items);
  combo->SetSelection(1);
  // Making the combo box fixed after the items and selection are set means the widget has to carry
  // both over to the new control. Text then reads the selected item, index 1.
  combo->SetEditable(false);
  EXPECT_FALSE(combo->Editable());
  EXPECT_EQ(combo->Items(), items);
  EXPECT_EQ(combo->Text(), items[1]);
  // A sorted list sorts what it is given.
  std::unique_ptr<PartWidget> list = Make(WidgetKind::List);
  // Sorting is switched on before the items arrive, so they are sorted as they are added.
  list->SetSorted(true);
  list->SetItems({"c", "a", "b"});
  EXPECT_EQ(list->Items(), (std::vector<std::string>{"a", "b", "c"}));
  list->SetMultipleSelection(true);
  list->SetItemSelected(0, true);
  list->SetItemSelected(2, true);
  // Indexes refer to the sorted order, so 0 and 2 are "a" and "c", and they come back in ascending
  // order.
  EXPECT_EQ(list->SelectedItems(), (std::vector<int>{0, 2}));
  EXPECT_EQ(list->Items().size(), 3u);
}

// Selections count Shift-JIS bytes, whatever the control counts.
TEST(WxParts, EditSelectionsAreShiftJisBytes) {
  const std::string text = std::string("あい\r\nう"_sj);  // bytes: あ 0-1, い 2-3, CR LF 4-5, う 6-7
  for (const WidgetKind kind : {WidgetKind::Editor, WidgetKind::Memo, WidgetKind::TEditor, WidgetKind::RichEditor}) {
    SCOPED_TRACE(static_cast<int>(kind));
    std::unique_ptr<PartWidget> widget = Make(kind);
    // Editor is single-line, so it gets the text without the break: あ 0-1, い 2-3, う 4-5, and a
    // range of 2 from byte 2 covers い. For the other kinds, 4 bytes from byte 2 cover い plus CR
    // LF. Replacing either range with X leaves あXう.
    const std::string given = kind == WidgetKind::Editor ? std::string("あいう"_sj) : text;
    widget->SetText(given);
    widget->SetSelectionRange(2, kind == WidgetKind::Editor ? 2 : 4);
    EXPECT_EQ(widget->SelectionStart(), 2);
    EXPECT_EQ(widget->SelectionLength(), kind == WidgetKind::Editor ? 2 : 4);
    widget->ReplaceSelection("X");
    EXPECT_EQ(widget->Text(), std::string("あXう"_sj));
    widget->SetEditable(false);
    EXPECT_FALSE(widget->Editable());
  }
}

TEST(WxParts, OffsetsConvertBetweenBytesAndCharacters) {
  const std::string text = std::string("aあ\r\nb"_sj);  // a 0, あ 1-2, CR LF 3-4, b 5
  struct Case {
    int byte;
    long index;
  };
  // CR LF counts as one character: a is 0 and あ is 1, so the CR at byte 3 is index 2, b at byte 5
  // is index 3, and the end (byte 6) is index 4. Each pair is checked in both directions.
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{3, 2}, Case{5, 3}, Case{6, 4}}) {
    SCOPED_TRACE(c.byte);
    EXPECT_EQ(CharIndexOfByte(text, c.byte), c.index);
    EXPECT_EQ(ByteOfCharIndex(text, c.index), c.byte);
  }
  // The text is 6 bytes long, so any index past the last character maps to byte 6.
  EXPECT_EQ(ByteOfCharIndex(text, 99), 6);  // past the end: the end
}

TEST(WxParts, ColoursAndFontsReachTheControl) {
  struct Case {
    const char* face;
    const char* installed;
  };
  // Each case pairs the face a script asks for with the installed face the control is expected to
  // receive.
  for (const Case c : {Case{"ＭＳ ゴシック", "IPAGothic"}, Case{"ＭＳ 明朝", "IPAMincho"},
                       Case{"ＭＳ Ｐゴシック", "IPAPGothic"}}) {
    SCOPED_TRACE(c.installed);
    std::unique_ptr<PartWidget> widget = Make(WidgetKind::Label);
    // 0x0000FF comes back below as wxColour(255, 0, 0), so the low byte of a colour value is red,
    // then green, then blue.
    widget->SetBackground(0x0000FF);
    WidgetFont font;
    // The face is converted to Shift-JIS because widgets take their texts in that encoding.
    font.face = Utf8ToSjis(c.face);
    font.size = 14;
    font.bold = true;
    font.color = 0x00FF00;
    widget->SetFont(font);
    EXPECT_EQ(widget->Background(), 0x0000FFu);
    // The widget reports the face it was asked for, while the native font (checked below) carries
    // the installed one.
    EXPECT_EQ(widget->Font().face, font.face);
    wxWindow& window = WindowOf(*widget);
    EXPECT_EQ(window.GetBackgroundColour(), wxColour(255, 0, 0));
    // The font's colour is applied as the control's foreground colour.
    EXPECT_EQ(window.GetForegroundColour(), wxColour(0, 255, 0));
    EXPECT_EQ(window.GetFont().GetFaceName(), c.installed);
    EXPECT_EQ(window.GetFont().GetPointSize(), 14);
    EXPECT_EQ(window.GetFont().GetWeight(), wxFONTWEIGHT_BOLD);
  }
}

TEST(WxParts, TreesAndGridsShowTheirContent) {
  std::unique_ptr<PartWidget> tree = Make(WidgetKind::Tree);
  // A parent of -1 adds a top-level node, and the call returns the new node's index.
  const int fruit = tree->AddTreeNode(-1, std::string("果物"_sj));
  const int veg = tree->AddTreeNode(-1, std::string("野菜"_sj));
  const int apple = tree->AddTreeNode(fruit, std::string("りんご"_sj));
  // apple gets index 1 although it was added third: indexes follow the order of the tree, so it
  // comes right after its parent fruit (0), and veg moves to 2, as TreeNodes()[2] confirms.
  EXPECT_EQ(apple, 1);
  tree->SelectTreeNode(2);
  EXPECT_EQ(tree->SelectedTreeNode(), 2);
  EXPECT_EQ(tree->TreeNodes()[2].text, std::string("野菜"_sj));
  // Removing fruit also removes its child apple, which leaves one node; the selected veg moves
  // from index 2 to 0.
  tree->RemoveTreeNode(fruit);
  ASSERT_EQ(tree->TreeNodes().size(), 1u);
  EXPECT_EQ(tree->SelectedTreeNode(), 0);
  (void)veg;

  std::unique_ptr<PartWidget> grid = Make(WidgetKind::Grid);
  // The first row holds header texts; each row has one cell per column.
  const std::vector<std::vector<std::string>> cells = {{std::string("名前"_sj), std::string("値"_sj)}, {"a", "1"}, {"b", "2"}};
  // Two column widths are given, one for each column of cells.
  grid->SetGridCells(cells, {80, 40}, 20);
  EXPECT_EQ(grid->GridCells(), cells);
  // Row first, then column: row 2 is the "b" row, and column 1 is its "2".
  grid->SetGridCursor(2, 1);
  EXPECT_EQ(grid->GridRow(), 2);
  EXPECT_EQ(grid->GridColumn(), 1);
}

// Receives what the controls report.
class Recorder final : public WidgetNoticeSink {
 public:
  // Each notice is copied as it arrives, and refuse is written into data.cancel. This lets a test
  // veto a notice, such as a form's close, without otherwise changing the receiver.
  void OnNotice(PartWidget& widget, WidgetNotice notice, WidgetNoticeData& data) override {
    seen.push_back({widget.Tag(), notice, data.key, data.modifiers});
    data.cancel = refuse;
  }
  struct Seen {
    int tag;
    WidgetNotice notice;
    int key;
    unsigned modifiers;
  };
  std::vector<Seen> seen;
  // When this is false, every notice the receiver sees goes through.
  bool refuse = false;
};

class WxPartNotices : public ::testing::Test {
 protected:
  // The recorder is installed on the shared toolkit for each test.
  void SetUp() override { Toolkit().SetNoticeSink(&recorder); }
  // Clearing the sink matters because the toolkit outlives the fixture; without it, later tests
  // would report to a destroyed recorder.
  void TearDown() override { Toolkit().SetNoticeSink(nullptr); }
  Recorder recorder;
};

TEST_F(WxPartNotices, NativeClicksAndChangesBecomeNotices) {
  std::unique_ptr<PartWidget> button = Make(WidgetKind::Button);
  button->SetTag(5);
  // A wxEVT_BUTTON event with the control's id and object is what a real click sends. Processing
  // it directly on the window needs no event loop.
  wxCommandEvent press(wxEVT_BUTTON, WindowOf(*button).GetId());
  press.SetEventObject(&WindowOf(*button));
  WindowOf(*button).ProcessWindowEvent(press);
  ASSERT_EQ(recorder.seen.size(), 1u);
  EXPECT_EQ(recorder.seen[0].tag, 5);
  EXPECT_EQ(recorder.seen[0].notice, WidgetNotice::Click);

  std::unique_ptr<PartWidget> editor = Make(WidgetKind::Editor);
  editor->SetTag(6);
  // A text set by the program must not produce a change notice, so the count stays at one.
  editor->SetText("set by the program");  // not the user's change
  EXPECT_EQ(recorder.seen.size(), 1u);
  wxKeyEvent key(wxEVT_KEY_DOWN);
  // F5 is expected as 116: F1 is 112 in the key table below, and F5 is four past it. Shift and
  // Ctrl come back ORed together as flag bits.
  key.m_keyCode = WXK_F5;
  key.SetShiftDown(true);
  key.SetControlDown(true);
  WindowOf(*editor).ProcessWindowEvent(key);
  ASSERT_EQ(recorder.seen.size(), 2u);
  EXPECT_EQ(recorder.seen[1].notice, WidgetNotice::KeyDown);
  EXPECT_EQ(recorder.seen[1].key, 116);
  EXPECT_EQ(recorder.seen[1].modifiers, kWidgetShift | kWidgetCtrl);
}

// A click of the pointer on the screen reaches the receiver as the button's
// Click, with the press and release around it.
TEST_F(WxPartNotices, APointerClickOnAButtonIsReported) {
  PartWidget& mothership = Toolkit().Mothership();
  // The mothership is shown so the button reaches the screen, and it is hidden again at the end so
  // later tests find it as before.
  mothership.SetVisible(true);
  std::unique_ptr<PartWidget> button = Make(WidgetKind::Button);
  button->SetTag(9);
  button->SetBounds({20, 30, 90, 30});
  WxEventLoop loop;
  wxWindow& window = WindowOf(*button);
  // The pointer simulator acts on real screen positions, so the loop runs, for up to five seconds,
  // until the window is actually on screen.
  ASSERT_TRUE(loop.RunUntil(loop.NowMs() + 5000, [&] { return window.IsShownOnScreen(); }));
  wxUIActionSimulator pointer;
  // (45, 15) is the centre of the 90 by 30 button, turned into screen coordinates.
  pointer.MouseMove(window.ClientToScreen(wxPoint(45, 15)));
  pointer.MouseClick();
  const auto clicked = [&] {
    for (const auto& seen : recorder.seen)
      if (seen.tag == 9 && seen.notice == WidgetNotice::Click) return true;
    return false;
  };
  // The click may need several turns of the loop to arrive, so the predicate scans everything
  // recorded so far on each turn.
  EXPECT_TRUE(loop.RunUntil(loop.NowMs() + 5000, clicked));
  bool pressed = false;
  // The press must come from the left button, reported as the kWidgetLeft bit among the modifiers.
  for (const auto& seen : recorder.seen) pressed = pressed || (seen.tag == 9 && seen.notice == WidgetNotice::MouseDown && (seen.modifiers & kWidgetLeft));
  EXPECT_TRUE(pressed);
  mothership.SetVisible(false);
}

TEST_F(WxPartNotices, AFormCloseGoesThroughTheReceiver) {
  // A null parent makes the form a top-level window of its own.
  std::unique_ptr<PartWidget> form = Toolkit().Create(WidgetKind::Form, nullptr);
  form->SetTag(7);
  form->SetVisible(true);
  // The receiver refuses the first close, so the form stays visible; the second close is allowed.
  // Both attempts reach the receiver, hence two Closed notices.
  recorder.refuse = true;
  form->Close();
  EXPECT_TRUE(form->Visible());
  recorder.refuse = false;
  form->Close();
  EXPECT_FALSE(form->Visible());
  int closes = 0;
  for (const auto& seen : recorder.seen) closes += seen.notice == WidgetNotice::Closed && seen.tag == 7;
  EXPECT_EQ(closes, 2);
  form->SetClientSize(200, 150);
  EXPECT_EQ(form->ClientWidth(), 200);
  EXPECT_EQ(form->ClientHeight(), 150);
  form->SetState(WindowState::Maximized);
  EXPECT_EQ(form->State(), WindowState::Maximized);
}

TEST(WxPartKeys, KeyCodesFollowTheVirtualKeyNumbers) {
  struct Case {
    int wx;
    int vk;
  };
  // Letters map to their capital's code ('z' gives 90, like 'Z'), digits keep their character
  // codes, and ',' maps to 188.
  for (const Case c : {Case{'A', 65}, Case{'z', 90}, Case{'7', 55}, Case{WXK_RETURN, 13}, Case{WXK_ESCAPE, 27},
                       Case{WXK_F1, 112}, Case{WXK_F12, 123}, Case{WXK_LEFT, 37}, Case{WXK_DOWN, 40},
                       Case{WXK_NUMPAD3, 99}, Case{WXK_DELETE, 46}, Case{',', 188}, Case{WXK_SHIFT, 16}}) {
    SCOPED_TRACE(c.wx);
    EXPECT_EQ(VirtualKeyOf(c.wx), c.vk);
  }
}

TEST(WxPartMenus, ItemsLandOnTheMenuBarAndReportClicks) {
  // A menu whose parent is the mothership becomes a title on the frame's menu bar; a menu whose
  // parent is a menu becomes an item in it.
  std::unique_ptr<PartWidget> file = Toolkit().Create(WidgetKind::Menu, &Toolkit().Mothership());
  file->SetText(std::string("ファイル"_sj));
  std::unique_ptr<PartWidget> open = Toolkit().Create(WidgetKind::Menu, file.get());
  open->SetText(std::string("開く"_sj));
  EXPECT_TRUE(open->SetShortcut("Ctrl+O"));
  // SetShortcut returns false for text it cannot parse.
  EXPECT_FALSE(open->SetShortcut("Nonsense+Key+Q"));
  open->SetChecked(true);
  // The menu bar lives on the mothership's window, which must be a wxFrame.
  auto* frame = dynamic_cast<wxFrame*>(&WindowOf(Toolkit().Mothership()));
  ASSERT_NE(frame, nullptr);
  ASSERT_NE(frame->GetMenuBar(), nullptr);
  EXPECT_EQ(frame->GetMenuBar()->GetMenuLabelText(0), wxString::FromUTF8("ファイル"));
  wxMenuItem* item = frame->GetMenuBar()->GetMenu(0)->FindItemByPosition(0);
  EXPECT_TRUE(item->IsChecked());
  EXPECT_EQ(item->GetItemLabelText(), wxString::FromUTF8("開く"));
  // The item is released before its parent. Once the last top menu is gone, the frame has no menu
  // bar at all.
  open.reset();
  file.reset();
  EXPECT_EQ(frame->GetMenuBar(), nullptr);
}

// A shown window is read back from the screen, frame and all; a hidden one
// cannot be.
TEST(WxPartForms, SnapshotReadsTheWindowFromTheScreen) {
  std::unique_ptr<PartWidget> form = Toolkit().Create(WidgetKind::Form, nullptr);
  form->SetClientSize(120, 80);
  // One pixel per client pixel, 120 by 80, all the same value, so the centre of any snapshot can
  // be compared with it.
  const std::vector<std::uint32_t> red(120 * 80, 0xFFFF0000u);
  form->SetPicture(120, 80, red.data());
  WindowPicture picture;
  // A hidden form cannot be read from the screen, so Snapshot fails.
  EXPECT_FALSE(form->Snapshot(picture));
  form->SetVisible(true);
  form->Raise();
  wxWindow& window = WindowOf(*form);
  window.Update();
  // The loop tries up to 50 times, yielding and sleeping 20 ms each time (about one second in
  // all), until a snapshot succeeds and its middle pixel shows the picture.
  for (int i = 0; i < 50 && !(form->Snapshot(picture) && picture.pixels[picture.pixels.size() / 2] == 0xFFFF0000u);
       ++i) {
    wxTheApp->Yield(true);
    wxMilliSleep(20);
  }
  ASSERT_TRUE(form->Snapshot(picture));
  // The snapshot includes the window frame, so it may be larger than the 120 by 80 client area.
  EXPECT_GE(picture.width, 120);
  EXPECT_GE(picture.height, 80);
  ASSERT_EQ(picture.pixels.size(), static_cast<std::size_t>(picture.width) * picture.height);
  // Pixels are stored row by row, so the centre is row height/2 times width plus column width/2.
  EXPECT_EQ(picture.pixels[static_cast<std::size_t>(picture.height / 2) * picture.width + picture.width / 2],
            0xFFFF0000u);
  form->SetVisible(false);
}

}  // namespace
}  // namespace sora
