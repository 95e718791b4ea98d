// Part properties in the terminal: set-then-read by kind, the grid's CSV form, carets and selections, and the errors.
#include <gtest/gtest.h>

#include "base/encoding.hpp"
#include "base/script_file.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "gui/parts/edit_caret.hpp"
#include "gui/parts/grid_table.hpp"
#include "gui/parts/part_model.hpp"
#include "host/command_families.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// The first line of the collected error text (UTF-8, without CR LF).
std::string FirstError(const std::string& errors) {
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

// A form with the parts commands, kept between runs so that one case can
// build on the parts the fixture's script made.
class PropertiesFixture : public ::testing::Test, public sora::testing::PartsTestForm {
 protected:
  using PartsTestForm::Run;  // not the test's own Run
  const THashNode& Variable(std::string_view name) { return *form_.Base().Words.Find(name); }
  PartWidget& Control(const char* name_utf8) {
    return *PartsOf(form_).Objects.FindName(Utf8ToSjis(name_utf8))->Control;
  }
};

// Every property row of the edit, list, grid, form, menu and browser kinds:
// the statements run, then the expression is read with its type tag.
TEST_F(PropertiesFixture, SetThenReadByKind) {
  Run("「E」をエディタとして作成。「M」をメモとして作成。「リ」をリッチエディタとして作成。"
      "「テ」をTエディタとして作成。「C」をコンボとして作成。「L」をリストとして作成。「G」をグリッドとして作成。"
      "「F」をフォームとして作成。「P」をパネルとして作成。「T」をタブページとして作成。「W」をブラウザとして作成。"
      "「B」をボタンとして作成。「木」をツリーとして作成。「ア」をアニメとして作成。");
  struct Case {
    const char* set;   // statements, UTF-8
    const char* read;  // expression
    const char* value;
    const char* type;
  };
  const Case cases[] = {
      // 編集: edit boxes, combo boxes, grids and trees
      {"", "Eの編集", "1", "e"},
      {"Eの、編集は、0。", "Eの編集", "0", "e"},
      {"Mの、編集は、「-2」。", "Mの編集", "1", "e"},
      {"Cの、編集は、0。", "Cの編集", "0", "e"},
      {"", "Gの編集", "0", "e"},
      {"Gの、編集は、1。", "Gの編集", "1", "e"},
      {"Gの、編集は、0.5。", "Gの編集", "0", "e"},
      {"木の、編集は、0。", "木の編集", "0", "e"},
      {"テの、編集は、「はい」。", "テの編集", "0", "e"},
      // スクロールバー and 折り返し
      {"", "Mのスクロールバー", "両方", "s"},
      {"Mの、スクロールバーは、「縦」。", "Mのスクロールバー", "縦", "s"},
      {"Mの、スクロールバーは、「 横 」。", "Mのスクロールバー", "横", "s"},
      {"Mの、スクロールバーは、「斜め」。", "Mのスクロールバー", "", "s"},
      {"Mの、折り返しは、1。", "Mのスクロールバー", "縦", "s"},
      {"Mの、折り返しは、1。", "Mの折り返し", "1", "e"},
      {"リの、折り返しは、0。", "リのスクロールバー", "両方", "s"},
      {"テの、折り返しは、3。", "テの折り返し", "1", "e"},
      {"Tの、折り返しは、1。", "Tの折り返し", "1", "e"},
      {"Tの、折り返しは、2。", "Tの折り返し", "0", "e"},
      // スタイル and リサイズ
      {"", "Pのスタイル", "2", "e"},
      {"Pの、スタイルは、3。", "Pのスタイル", "3", "e"},
      {"Pの、スタイルは、7。", "Pのスタイル", "3", "e"},
      {"Eの、スタイルは、0。", "Eのスタイル", "0", "e"},
      {"Fの、スタイルは、1。", "Fのリサイズ", "0", "e"},
      {"Fの、リサイズは、1。", "Fのスタイル", "2", "e"},
      {"Fの、リサイズは、0。", "Fのスタイル", "1", "e"},
      {"Fの、スタイルは、0。", "Fのリサイズ", "1", "e"},
      {"", "Bのリサイズ", "0", "e"},
      // IME
      {"Eの、IMEは、3。", "EのIME", "3", "e"},
      {"Cの、IMEは、5。", "CのIME", "0", "e"},
      {"", "BのIME", "0", "e"},
      // 複数選択, ソート and the text of a list with several selected
      {"", "Lの複数選択", "0", "e"},
      {"Bの、複数選択は、1。", "Bの複数選択", "", "s"},
      {"Lの、アイテムは、「b{改行}C{改行}a」。Lの、ソートは、1。", "Lのアイテム", "a\r\nb\r\nC\r\n", "s"},
      {"Lの、アイテムは、「z{改行}Y」。", "Lのアイテム", "Y\r\nz\r\n", "s"},
      {"Lの、値は、1。Lの、複数選択は、「 1 」。", "Lの複数選択", "1", "e"},
      {"Cの、アイテムは、「q{改行}p」。Cの、値は、0。Cの、ソートは、1。", "Cの値", "1", "e"},
      // 選択文字列 of a list
      {"Lの、複数選択は、0。Lの、値は、0。Lの、選択文字列は、「新」。", "Lのアイテム", "新\r\nz\r\n", "s"},
      {"", "Lの選択文字列", "新", "s"},
      // ファイルドロップ, ショートカットキー, URL and the browser's text
      {"Bの、ファイルドロップは、1。", "Bのファイルドロップ", "", "s"},
      {"", "Bのショートカットキー", "", "s"},
      {"Wの、URLは、「http://127.0.0.1/a」。", "WのURL", "http://127.0.0.1/a", "s"},
      {"", "Wのテキスト", "http://127.0.0.1/a", "s"},
      {"Wの、テキストは、「見出し」。", "Wのタイトル", "見出し", "s"},
      // ボタン機能 and 効果音: animation boxes
      {"", "アのボタン機能", "0", "e"},
      {"アの、ボタン機能は、1。", "アのボタン機能", "1", "e"},
      {"アの、ボタン機能は、2。", "アのボタン機能", "2", "e"},
      {"アの、ボタン機能は、7。", "アのボタン機能", "0", "e"},
      {"アの、ボタン機能は、-1。", "アのボタン機能", "0", "e"},
      {"アの、ボタン機能は、「一」。", "アのボタン機能", "0", "e"},
      {"", "アの効果音", "", "s"},
      {"アの、効果音は、「音/鳴る.wav」。", "アの効果音", "音/鳴る.wav", "s"},
      {"アの、効果音は、「」。", "アの効果音", "", "s"},
      {"", "Bの効果音", "", "s"},
      {"", "BのURL", "", "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.set) + " " + c.read);
    CollectedErrorText().clear();
    Run(std::string(c.set) + "V=" + c.read + "。");
    EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
    EXPECT_EQ(SjisToUtf8(Variable("V"_sj).GetValue()), c.value);
    EXPECT_EQ(Variable("V"_sj).TypeTag, c.type);
  }
}

// Selections are byte ranges of the Shift-JIS text; 列 and 行 follow the
// caret (the selection start) through the lines, each kind its own way.
TEST_F(PropertiesFixture, SelectionsAndCarets) {
  Run("「E」をエディタとして作成。「M」をメモとして作成。「リ」をリッチエディタとして作成。"
      "「テ」をTエディタとして作成。「C」をコンボとして作成。");
  struct Case {
    const char* set;
    const char* read;
    const char* value;
  };
  const Case cases[] = {
      {"Eの、テキストは、「あいう」。Eの、選択位置は、2。Eの、選択文字数は、2。", "Eの選択文字列", "い"},
      {"Eの、選択文字数は、99。", "Eの選択文字数", "4"},
      {"Eの、選択文字列は、「X」。", "Eのテキスト", "あX"},
      {"", "Eの選択位置", "3"},
      {"Eの、選択位置は、-5。", "Eの選択位置", "0"},
      {"Cの、テキストは、「abc」。Cの、選択位置は、1。Cの、選択文字数は、1。Cの、選択文字列は、「ZZ」。",
       "Cのテキスト", "aZZc"},
      {"Mの、テキストは、「ab{改行}あいう{改行}c」。Mの、選択位置は、6。", "「{Mの行},{Mの列}」", "1,2"},
      {"Mの、行は、2。", "「{Mの行},{Mの列},{Mの選択位置}」", "2,1,13"},
      {"Mの、行は、1。Mの、列は、3。", "「{Mの行},{Mの列}」", "1,2"},  // not inside い
      {"Mの、列は、40。", "「{Mの行},{Mの列}」", "1,6"},
      {"Mの、行は、-1。", "Mの行", "0"},
      {"テの、テキストは、「x{改行}yy」。テの、行は、1。テの、列は、2。", "テの選択位置", "5"},
      {"リの、テキストは、「abc{改行}def」。リの、行は、1。", "「{リの行},{リの列}」", "1,0"},
      {"リの、列は、2。", "「{リの行},{リの列}」", "1,2"},
      {"リの、列は、2。", "「{リの行},{リの列}」", "1,3"},  // forward from the caret, never past the end
      {"リの、選択位置は、0。リの、列は、1。", "「{リの行},{リの列}」", "0,1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CollectedErrorText().clear();
    Run(std::string(c.set) + "V=" + c.read + "。");
    EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
    EXPECT_EQ(SjisToUtf8(Variable("V"_sj).GetValue()), c.value);
  }
}

// A grid loads CSV with its first line as the heading and one empty row
// under the table; テキスト drops empty rows at the end, アイテム keeps them.
TEST_F(PropertiesFixture, GridAsCsv) {
  Run("「G」をグリッドとして作成。");
  struct Case {
    const char* set;
    const char* read;
    const char* value;
  };
  const Case cases[] = {
      {"", "「{Gの値},{Gの列}」", "1,0"},
      {"Gの、アイテムは、「名前,数{改行}りんご,3{改行}ぶどう,」。", "Gのアイテム",
       "名前,数\r\nりんご,3\r\nぶどう,\r\n,\r\n"},
      {"", "Gのテキスト", "名前,数\r\nりんご,3\r\nぶどう,\r\n"},
      {"Gの、値は、0。", "Gの値", "1"},
      {"Gの、値は、3。", "Gの行", "3"},
      {"Gの、値は、4。", "Gの値", "3"},  // beyond the rows: unchanged
      {"Gの、列は、1。", "Gの列", "1"},
      {"Gの、列は、2。", "Gの列", "1"},
      {"Gの、行は、0。", "Gの行", "3"},  // the heading row is never current
      {"", "G", "名前,数\r\nりんご,3\r\nぶどう,\r\n,\r\n"},
      {"Gの、テキストは、「」。", "Gのアイテム", "\r\n\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CollectedErrorText().clear();
    Run(std::string(c.set) + "V=" + c.read + "。");
    EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
    EXPECT_EQ(SjisToUtf8(Variable("V"_sj).GetValue()), c.value);
  }
}

// A grid control that records what the model gives it.
class RecordingGrid final : public PartWidget {
 public:
  RecordingGrid() : PartWidget(WidgetKind::Grid) {}
  WidgetRect Bounds() const override { return {}; }
  void SetBounds(const WidgetRect&) override {}
  int ClientWidth() const override { return 0; }
  int ClientHeight() const override { return 0; }
  void SetClientSize(int, int) override {}
  PartWidget* Parent() const override { return nullptr; }
  bool SetParent(PartWidget*) override { return true; }
  bool Visible() const override { return true; }
  void SetVisible(bool) override {}
  bool Enabled() const override { return true; }
  void SetEnabled(bool) override {}
  std::string Text() const override { return {}; }
  void SetText(std::string_view) override {}
  std::vector<std::string> Items() const override { return {}; }
  void SetItems(std::vector<std::string>) override {}
  int Selection() const override { return -1; }
  void SetSelection(int) override {}
  int Position() const override { return 0; }
  void SetPosition(int) override {}
  int Minimum() const override { return 0; }
  int Maximum() const override { return 0; }
  void SetRange(int, int) override {}
  bool Vertical() const override { return false; }
  void SetVertical(bool) override {}
  bool Checked() const override { return false; }
  void SetChecked(bool) override {}
  std::uint32_t Background() const override { return 0; }
  void SetBackground(std::uint32_t) override {}
  WidgetFont Font() const override { return {}; }
  void SetFont(const WidgetFont&) override {}
  // Ten pixels a byte, and lines fourteen high.
  int TextWidth(std::string_view text) const override { return static_cast<int>(text.size()) * 10; }
  int TextHeight(std::string_view) const override { return 14; }
  std::string Hint() const override { return {}; }
  void SetHint(std::string_view) override {}
  WidgetDock Dock() const override { return WidgetDock::None; }
  void SetDock(WidgetDock) override {}
  void ClearContent() override {}
  std::uint64_t Handle() const override { return 0; }

  void SetGridCells(std::vector<std::vector<std::string>> rows, std::vector<int> widths, int height) override {
    cells = std::move(rows);
    column_widths = std::move(widths);
    row_height = height;
  }
  std::vector<std::vector<std::string>> cells;
  std::vector<int> column_widths;
  int row_height = 0;
};

// Each column is as wide as its widest text + 5 (64 when it has none);
// rows are "Z" + 4 high; every row has the table's column count.
TEST(GridTable, ColumnWidthsRowHeightAndShape) {
  struct Case {
    const char* csv;
    std::vector<int> widths;
    std::size_t rows;
  };
  const Case cases[] = {
      {"ab,c\r\nabcd\r\n", {45, 15}, 3},
      {"x,,y", {15, kGridDefaultColumnWidth, 15}, 2},
      {"", {kGridDefaultColumnWidth}, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.csv);
    RecordingGrid grid;
    LoadGridCsv(grid, c.csv);
    EXPECT_EQ(grid.column_widths, c.widths);
    EXPECT_EQ(grid.row_height, 18);
    ASSERT_EQ(grid.cells.size(), c.rows);
    for (const auto& row : grid.cells) EXPECT_EQ(row.size(), c.widths.size());
  }
}

TEST(EditCaret, PlacesAndOffsets) {
  const std::string text = Utf8ToSjis("ab\r\nあい\rc\nd");  // lines start at 0, 4, 9, 11
  struct Case {
    int offset;
    int line, column;
  };
  const Case places[] = {{0, 0, 0}, {2, 0, 2}, {3, 0, 3}, {4, 1, 0}, {6, 1, 2},
                         {9, 2, 0}, {11, 3, 0}, {12, 3, 1}, {99, 3, 1}, {-3, 0, 0}};
  for (const Case& c : places) {
    SCOPED_TRACE(c.offset);
    const CaretPlace place = CaretPlaceAt(text, c.offset);
    EXPECT_EQ(place.line, c.line);
    EXPECT_EQ(place.column, c.column);
  }
  struct Back {
    int line, column;
    int offset;
  };
  const Back offsets[] = {{0, 1, 1}, {0, 9, 2}, {1, 3, 6}, {1, 1, 4}, {3, 0, 11}, {7, 5, 12}};
  for (const Back& c : offsets) {
    SCOPED_TRACE(std::to_string(c.line) + "," + std::to_string(c.column));
    EXPECT_EQ(OffsetOfPlace(text, CaretPlace{c.line, c.column}), c.offset);
  }
  EXPECT_EQ(StepForward(text, 4, 3), 6);  // not into the middle of い
  EXPECT_EQ(StepForward(text, 10, 50), 12);
}

TEST(PropertyErrors, EachRowHasItsMessage) {
  struct Case {
    const char* name;
    const char* script;  // UTF-8
    const char* error;   // the first error line
  };
  const Case cases[] = {
      {"popup naming a button", "「B」をボタンとして作成。「E」をエディタとして作成。Eの、ポップアップは、B。",
       "[エラー] test.smk(1行目): \"B\"は、ポップアップメニューではありません。"},
      {"popup naming nothing", "「E」をエディタとして作成。Eの、ポップアップは、「無い」。",
       "[エラー] test.smk(1行目): \"無い\"は、ポップアップメニューではありません。"},
      {"layout with spaces kept inside", "「B」をボタンとして作成。Bの、レイアウトは、「上 下」。",
       "[エラー] test.smk(1行目): レイアウトの設定に失敗"},
      {"scroll bars of an editor", "「E」をエディタとして作成。Eの、スクロールバーは、「縦」。",
       "[エラー] test.smk(1行目): 部品\"E\"(\"エディタ\")の設定項目\"スクロールバー\"は未定義です。"},
      {"column of a one-line editor", "「E」をエディタとして作成。A=Eの列。",
       "[エラー] test.smk(1行目): 部品\"E\"(\"エディタ\")の設定項目\"列\"は未定義です。"},
      {"style of a button", "「B」をボタンとして作成。A=Bのスタイル。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"スタイル\"は未定義です。"},
      {"wrapping a list", "「L」をリストとして作成。Lの、折り返しは、1。",
       "[エラー] test.smk(1行目): 部品\"L\"(\"リスト\")の設定項目\"折り返し\"は未定義です。"},
      {"editing a button", "「B」をボタンとして作成。A=Bの編集。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"編集\"は未定義です。"},
      {"sorting a radio group", "「R」をラジオとして作成。Rの、ソートは、1。",
       "[エラー] test.smk(1行目): 部品\"R\"(\"ラジオ\")の設定項目\"ソート\"は未定義です。"},
      {"URL of a panel", "「P」をパネルとして作成。Pの、URLは、「x」。",
       "[エラー] test.smk(1行目): 部品\"P\"(\"パネル\")の設定項目\"URL\"は未定義です。"},
      {"selected text of a label", "「A」をラベルとして作成。Aの、選択文字列は、「x」。",
       "[エラー] test.smk(1行目): 部品\"A\"(\"ラベル\")の設定項目\"選択文字列\"は未定義です。"},
      {"read-only kind", "「B」をボタンとして作成。Bの、種類は、「ラベル」。",
       "[エラー] test.smk(1行目): \"種類\"は、読取専用です。"},
      {"read-only right side", "「B」をボタンとして作成。Bの、右側は、1。",
       "[エラー] test.smk(1行目): \"右側\"は、読取専用です。"},
      {"button mode of a button", "「B」をボタンとして作成。Bの、ボタン機能は、1。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"ボタン機能\"は未定義です。"},
      {"reading the button mode of an image", "「I」をイメージとして作成。A=Iのボタン機能。",
       "[エラー] test.smk(1行目): 部品\"I\"(\"イメージ\")の設定項目\"ボタン機能\"は未定義です。"},
      {"sound effect of a label", "「A」をラベルとして作成。Aの、効果音は、「a.wav」。",
       "[エラー] test.smk(1行目): 部品\"A\"(\"ラベル\")の設定項目\"効果音\"は未定義です。"},
      {"font of a panel", "「P」をパネルとして作成。Pの、フォントサイズは、9。",
       "[エラー] test.smk(1行目): 部品\"P\"(\"パネル\")の設定項目\"フォントサイズ\"は未定義です。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstError(RunScript(Utf8ToSjis(c.script)).errors), c.error);
  }
}

// A pop-up part becomes the right-click menu of the kinds that have one and
// is ignored by the rest; a part word written plainly is found as written.
TEST_F(PropertiesFixture, PopupMenusAttachWhereTheyCan) {
  Run("「メ」をポップアップとして作成。「E」をエディタとして作成。「S」をバーとして作成。"
      "Eの、ポップアップは、メ。Sの、ポップアップは、「メ」。");
  EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
  EXPECT_EQ(Control("E").PopupMenu(), &Control("メ"));
  EXPECT_EQ(Control("S").PopupMenu(), nullptr);
}

// Properties without a reader still reach the control.
TEST_F(PropertiesFixture, UnreadablePropertiesReachTheControl) {
  Run("「B」をボタンとして作成。「G」をグリッドとして作成。Bの、ファイルドロップは、1。Gの、ソートは、1。");
  EXPECT_TRUE(Control("B").AcceptsFiles());
  EXPECT_TRUE(Control("G").Sorted());
  Run("Bの、ファイルドロップは、「 0 」。Gの、ソートは、0。");
  EXPECT_FALSE(Control("B").AcceptsFiles());
  EXPECT_FALSE(Control("G").Sorted());
}

}  // namespace
