// Operations on parts in the terminal: focus, stacking, centring, shapes, editing, messages, browsers, tabs, grids, rich text and editor settings.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/words/script_error.hpp"
#include "core/words/word_table.hpp"
#include "gui/parts/editor_settings.hpp"
#include "gui/parts/part_files.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/rich_text_file.hpp"
#include "platform/parts/rounded_region.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// Converts the Shift-JIS error text to UTF-8 and keeps everything before the first CR LF; with no
// CR LF, find gives npos and the whole text is kept, and empty error text stays empty.
std::string FirstError(const std::string& errors) {
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

// Runs a script and hands its form to a check while the parts still exist.
void RunAndLook(const char* script_utf8, const std::function<void(TfrmSora&)>& look) {
  // The script is converted to Shift-JIS before it runs, and look receives the form from inside
  // RunScript; the error check below runs only after RunScript has returned.
  const auto result = RunScript(Utf8ToSjis(script_utf8), {}, look);
  EXPECT_EQ(SjisToUtf8(result.errors), "");
}

// Looks a part up by its name, converted to Shift-JIS, in the form's object list.
PartWidget& ControlOf(TfrmSora& form, const char* name_utf8) {
  TObjNode* node = PartsOf(form).Objects.FindName(Utf8ToSjis(name_utf8));
  // Throwing here names the missing part instead of dereferencing a null node or control, so a
  // script that never created the part fails with a readable message.
  if (node == nullptr || node->Control == nullptr) throw std::runtime_error(std::string("no part ") + name_utf8);
  return *node->Control;
}

// Each script is a single line, so every expected message carries the "test.smk(1行目)" prefix added
// in the loop; only the first error line is compared, which ignores any follow-on errors.
TEST(PartOperationErrors, EachFailureHasItsMessage) {
  struct Case {
    const char* name;
    const char* script;  // UTF-8
    const char* error;   // the first error line, after "[エラー] test.smk(1行目): "
  };
  // Commands are named as the word table keeps them, without okurigana.
  const Case cases[] = {
      {"focus on nothing", "無に注目。", "部品\"無\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"focus on a hidden part", "「B」をボタンとして作成。Bの可視は0。Bに注目。", "\"B\"には、注目できません。"},
      {"focus on a disabled part", "「B」をボタンとして作成。Bの有効は0。Bに注目。", "\"B\"には、注目できません。"},
      {"focus inside a hidden panel", "「P」をパネルとして作成。「B」をボタンとして作成。BをPの上へ乗せ換える。Pの可視は0。Bに注目。",
       "\"B\"には、注目できません。"},
      {"focus on a hidden form", "「F」をフォームとして作成。Fの可視は0。Fに注目。", "\"F\"には、注目できません。"},
      {"focus on a label", "「L」をラベルとして作成。Lに注目。", "\"L\"には、注目できません。"},
      {"front of nothing", "無を最前面。", "部品\"無\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"centre of nothing", "無を中央へ移動。", "部品\"無\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"undo on a list", "「L」をリストとして作成。Lの元に戻す実行。", "リストでは、使えない命令"},
      {"copy on a button", "「B」をボタンとして作成。Bの選択文字列コピー。", "ボタンでは、使えない命令"},
      {"paste into a variable", "A=1。Aの選択文字列貼り付け。", "\"A\"は、部品ではありません。"},
      {"select all of nothing", "無の全て選択を実行。", "部品\"無\"が特定できません。"},
      {"round a label", "「L」をラベルとして作成。10でLのオブジェクト丸く。",
       "部品\"L\"はウィンドウを持たないので丸くできません。"},
      {"round a variable", "A=1。10でAのオブジェクト丸く。", "\"A\"は、部品ではありません。"},
      {"message to nothing", "無に「12,0,0」とメッセージ送信。", "部品\"無\"が特定できません。"},
      {"unknown message", "「E」をエディタとして作成。Eに「1,0,0」とメッセージ送信。",
       "\"メッセージ送信\"命令の引数に誤りがあります。"},
      {"message of two fields", "「E」をエディタとして作成。Eに「12,0」とメッセージ送信。",
       "\"メッセージ送信\"命令の引数に誤りがあります。"},
      {"browser command on a button", "「B」をボタンとして作成。Bのブラウザ戻る。",
       "\"ブラウザ戻\"命令の引数に誤りがあります。ブラウザ部品を指定してください。"},
      {"HTML into a memo", "「M」をメモとして作成。Mへ「<p>」をブラウザHTML書く。",
       "\"ブラウザHTML書\"命令の引数に誤りがあります。ブラウザ部品を指定してください。"},
      {"tab on a list", "「L」をリストとして作成。Lに「一」のタブ追加。",
       "\"タブ追加\"命令の引数に誤りがあります。タブページ部品を指定してください。"},
      {"tab removed from nothing", "タブ削除(無,0)。", "部品\"無\"が特定できません。"},
      {"row select on a memo", "「M」をメモとして作成。Mで1にグリッド一行選択変更。",
       "\"グリッド一行選択変更\"命令の引数に誤りがあります。グリッド部品を指定してください。"},
      {"style on a memo", "「M」をメモとして作成。Mのリッチエディタ選択属性変更。",
       "\"リッチエディタ選択属性変更\"命令の引数に誤りがあります。リッチエディタ部品を指定してください。"},
      {"rich save of a memo", "「M」をメモとして作成。Mを「x.rtf」へリッチエディタ保存。",
       "\"リッチエディタ保存\"命令の引数に誤りがあります。リッチエディタ部品を指定してください。"},
      {"editor settings of a memo", "「M」をメモとして作成。Mを「x.ini」へTエディタ設定を保存。",
       "\"Tエディタ設定保存\"命令の引数に誤りがあります。Tエディタ部品を指定してください。"},
  };
  // SCOPED_TRACE tags a failure with the case name, so one bad row doesn't hide which script
  // produced it.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FirstError(RunScript(Utf8ToSjis(c.script)).errors), std::string("[エラー] test.smk(1行目): ") + c.error);
  }
}

// 注目 finds a part through a variable holding its name; one part at a time
// has the focus.
TEST(PartOperations, FocusFollowsTheLastPartFocused) {
  // 名前 holds the string "E", so 注目 has to resolve the variable's value to the part rather than
  // treat 名前 as a part name.
  RunAndLook("「E」をエディタとして作成。「M」をメモとして作成。名前=「E」。名前に注目。", [](TfrmSora& form) {
    EXPECT_TRUE(ControlOf(form, "E").Focused());
    EXPECT_FALSE(ControlOf(form, "M").Focused());
  });
  // Focusing M after E must move the focus, so only the last part focused reports Focused().
  RunAndLook("「E」をエディタとして作成。「M」をメモとして作成。Eに注目。Mに注目。", [](TfrmSora& form) {
    EXPECT_FALSE(ControlOf(form, "E").Focused());
    EXPECT_TRUE(ControlOf(form, "M").Focused());
  });
  // A hidden part loses the focus; a shown form takes it.
  RunAndLook("「E」をエディタとして作成。Eに注目。Eの可視は0。「F」をフォームとして作成。Fをフォーム表示。Fに注目。",
             [](TfrmSora& form) {
               EXPECT_FALSE(ControlOf(form, "E").Focused());
               EXPECT_TRUE(ControlOf(form, "F").Focused());
             });
}

// Stacking: in front of every sibling, or behind them; forms only change
// their stay-on-top setting when brought to the front.
TEST(PartOperations, StackingAmongSiblings) {
  // B is never moved, so it is the reference point: A must end above it after 最前面 and C below it
  // after 最背面.
  RunAndLook("「A」をボタンとして作成。「B」をボタンとして作成。「C」をボタンとして作成。Aを最前面。Cを最背面。",
             [](TfrmSora& form) {
               const int a = ControlOf(form, "A").StackLevel();
               const int b = ControlOf(form, "B").StackLevel();
               const int c = ControlOf(form, "C").StackLevel();
               EXPECT_GT(a, b);
               EXPECT_LT(c, b);
             });
  RunAndLook("「F」をフォームとして作成。Fを最前面。", [](TfrmSora& form) {
    EXPECT_TRUE(ControlOf(form, "F").StayOnTop());
  });
  // 最背面 after 最前面 has to clear the stay-on-top flag that 最前面 set on the form.
  RunAndLook("「F」をフォームとして作成。Fを最前面。Fを最背面。", [](TfrmSora& form) {
    EXPECT_FALSE(ControlOf(form, "F").StayOnTop());
  });
}

// Centring: a form on the screen, a part in a panel's outer size or a
// form's client area; inside a scroll box nothing moves.
TEST(PartOperations, CentringByParent) {
  // Worked numbers for B: the panel is 200×100 and B is 50×20, so left is (200−50)/2 = 75 and top
  // is (100−20)/2 = 40. C sits in a scroll box and must keep its position 3,4. D's odd 41×21 size
  // checks that the halving rounds down.
  RunAndLook(
      "「P」をパネルとして作成。Pの幅は200。Pの高さは100。「B」をボタンとして作成。BをPの上へ乗せ換える。"
      "Bの幅は50。Bの高さは20。Bを中央へ移動。"
      "「S」をスクロールとして作成。「C」をボタンとして作成。CをSの上へ乗せ換える。Cの位置は「3,4」。Cを中央へ移動。"
      "「D」をボタンとして作成。Dの幅は41。Dの高さは21。Dを中央へ移動。",
      [](TfrmSora& form) {
        const WidgetRect b = ControlOf(form, "B").Bounds();
        EXPECT_EQ(b.left, 75);
        EXPECT_EQ(b.top, 40);
        const WidgetRect c = ControlOf(form, "C").Bounds();
        EXPECT_EQ(c.left, 3);
        EXPECT_EQ(c.top, 4);
        // The first entry of the object list is taken as the window whose client area D is centred
        // in.
        const PartWidget& main = *PartsOf(form).Objects.At(0)->Control;
        const WidgetRect d = ControlOf(form, "D").Bounds();
        EXPECT_EQ(d.left, (main.ClientWidth() - 41) / 2);
        EXPECT_EQ(d.top, (main.ClientHeight() - 21) / 2);
      });
  // A form is centred on the desktop's screen size rather than on any parent.
  RunAndLook("「F」をフォームとして作成。Fの幅は300。Fの高さは200。Fを中央へ移動。", [](TfrmSora& form) {
    const WidgetRect f = ControlOf(form, "F").Bounds();
    EXPECT_EQ(f.left, (form.GetPlatform().Desktop().ScreenWidth() - 300) / 2);
    EXPECT_EQ(f.top, (form.GetPlatform().Desktop().ScreenHeight() - 200) / 2);
  });
}

// The radius is truncated, not rounded: 12.9 gives 12, and a negative radius like −3 ends at 0.
TEST(PartOperations, RoundCornersKeepTheTruncatedRadius) {
  RunAndLook("「B」をボタンとして作成。12.9でBのオブジェクト丸く。「F」をフォームとして作成。-3でFのオブジェクト丸く。",
             [](TfrmSora& form) {
               EXPECT_EQ(ControlOf(form, "B").CornerRadius(), 12);
               EXPECT_EQ(ControlOf(form, "F").CornerRadius(), 0);
             });
}

// RoundedRectangleBands describes the shape as horizontal bands stacked from row 0. Each band must
// start where the previous one ended and have equal left and right insets, the last band must end
// at the height, and the band areas must add up to the expected pixel count.
TEST(RoundedRectangle, BandsCoverTheRoundedArea) {
  struct Case {
    const char* name;
    int width, height, radius;
    int bands;          // how many bands
    int first_left;     // inset of the top row
    long long area;     // pixels inside
  };
  // Worked cases: for 20×10 with radius 4 there are 3 bands, the top one inset by 1, covering
  // 200−4 = 196 pixels. A radius of 100 on 8×8 still gives 5 bands with a top inset of 2. A zero
  // width gives no bands at all.
  const Case cases[] = {
      {"square corners", 10, 6, 0, 1, 0, 60},
      {"radius one is square", 10, 6, 1, 1, 0, 60},
      {"empty", 0, 5, 4, 0, 0, 0},
      {"small corners", 20, 10, 4, 3, 1, 200 - 4},
      {"radius beyond the size", 8, 8, 100, 5, 2, 64 - 2 * (2 + 1) * 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<WidgetRect> bands = RoundedRectangleBands(c.width, c.height, c.radius);
    EXPECT_EQ(static_cast<int>(bands.size()), c.bands);
    // Skipping empty results keeps front() from being called on an empty vector.
    if (bands.empty()) continue;
    EXPECT_EQ(bands.front().left, c.first_left);
    long long area = 0;
    int next_row = 0;
    for (const WidgetRect& band : bands) {
      EXPECT_EQ(band.top, next_row);
      // The band's right edge must equal the width minus its left inset, so both sides are inset
      // by the same amount.
      EXPECT_EQ(band.left + band.width, c.width - band.left);  // symmetric
      next_row = band.top + band.height;
      area += static_cast<long long>(band.width) * band.height;
    }
    EXPECT_EQ(next_row, c.height);
    if (c.area > 0) {
      EXPECT_EQ(area, c.area);
    }
  }
}

// Lookups ignore case in both section and key: "a"/"SORA" find [A] sora=1. A key that exists only
// in another section, or a section that is missing, gives nullopt.
TEST(IniValues, ReadAndUpdateOneKey) {
  const std::string ini = "; note\r\n[A]\r\nsora=1\r\n[b]\r\nother=x\r\n";
  EXPECT_EQ(IniValue(ini, "a", "SORA"), "1");
  EXPECT_EQ(IniValue(ini, "B", "sora"), std::nullopt);
  EXPECT_EQ(IniValue(ini, "C", "sora"), std::nullopt);
  struct Case {
    const char* name;
    const char* section;
    const char* expected;
  };
  // The three cases show the three ways of writing a key: overwrite the existing line, append at
  // the end of the section that lacks it, or add a new section after a blank line.
  const Case cases[] = {
      {"replaced in place", "A", "; note\r\n[A]\r\nsora=2\r\n[b]\r\nother=x\r\n"},
      {"added to its section", "B", "; note\r\n[A]\r\nsora=1\r\n[b]\r\nother=x\r\nsora=2\r\n"},
      {"new section", "C", "; note\r\n[A]\r\nsora=1\r\n[b]\r\nother=x\r\n\r\n[C]\r\nsora=2\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WithIniValue(ini, c.section, "sora", "2"), c.expected);
  }
  // For empty input the new section starts the text, with no blank line before it.
  EXPECT_EQ(WithIniValue("", "E", "sora", "v"), "[E]\r\nsora=v\r\n");
  // A value whose Shift-JIS trail byte is "=" (0x3D) is not split there.
  const std::string tricky = "[S]\r\nk=\x83\x3D\r\n";
  // The "=" byte here is the second byte of a double-byte character, so the parser has to step
  // over whole Shift-JIS characters and not split the key at it.
  EXPECT_EQ(IniValue(tricky, "S", "k"), "\x83\x3D");
}

// Sizes are written in half-points, so 12 becomes fs24 and 20 becomes fs40. A colour value of
// 0x0000FF comes out as red255, so its low byte is red. The run starting at 2 with length 3 covers
// "{" and the two-byte あ. Braces and backslashes are escaped, and each CR LF becomes \par followed
// by CR LF.
TEST(RichText, RunsKeepTheirFontsAndJapaneseBytes) {
  WidgetFont base;
  base.face = "ＭＳ ゴシック"_sj;
  base.size = 12;
  WidgetFont bold = base;
  bold.bold = true;
  bold.color = 0x0000FF;  // red
  bold.size = 20;
  const std::string text(std::string_view("ab{あ}\r\nc\\"_sj));
  const std::string rtf = ToRichText(text, base, {TextStyleRun{2, 3, bold}});
  EXPECT_TRUE(rtf.starts_with("{\\rtf1\\ansi\\ansicpg932"));
  EXPECT_NE(rtf.find("\\fcharset128 \\'82\\'6c\\'82\\'72 \\'83\\'53\\'83\\'56\\'83\\'62\\'83\\'4e;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fs24 ab}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fs40\\b \\{\\'82\\'a0}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\}\\par\r\nc\\\\}"), std::string::npos) << rtf;
  EXPECT_TRUE(rtf.ends_with("\\par\r\n}\r\n"));
}

// The settings text has eight fields separated by "|".
TEST(EditorSettings, TextRoundTripsAndBadFieldsAreLeftAlone) {
  auto toolkit = CreateHeadlessPartToolkit(800, 600);
  std::unique_ptr<PartWidget> editor = toolkit->Create(WidgetKind::TEditor, nullptr);
  ApplyEditorSettingsText(*editor, "ＭＳ 明朝|14|255|65535|4|1|1|0"_sj);
  EXPECT_EQ(EditorSettingsText(*editor), "ＭＳ 明朝|14|255|65535|4|1|1|0"_sj);
  // Fields that are empty, not numeric or negative (such as "x" and "-1") leave their setting
  // unchanged; only the sixth field, "0", takes effect here.
  ApplyEditorSettingsText(*editor, "|x|-1|||0");
  EXPECT_EQ(EditorSettingsText(*editor), "ＭＳ 明朝|14|255|65535|4|0|1|0"_sj);
  // The dialog's rows carry the same settings, switches as オン/オフ.
  ItemForm form = EditorSettingsForm(*editor);
  // Row 6 shows the switch held as 1 in the text as オン; editing rows 4 and 6 changes fields 4 and
  // 6 of the text to 2 and 0.
  ASSERT_EQ(form.rows.size(), 8u);
  EXPECT_EQ(form.rows[6].value, "オン"_sj);
  form.rows[4].value = "2";
  form.rows[6].value = "オフ"_sj;
  ApplyEditorSettingsForm(*editor, form);
  EXPECT_EQ(EditorSettingsText(*editor), "ＭＳ 明朝|14|255|65535|2|0|0|0"_sj);
}

// Files written by the rich editor and the editor settings, in a folder of
// their own.
class PartFiles : public ::testing::Test {
 protected:
  // The folder name includes gtest's random seed, and any folder left with that name is removed
  // first, so old files can't affect the reads.
  void SetUp() override {
    folder_ = std::filesystem::temp_directory_path() /
              ("sora-part-files-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()));
    std::filesystem::remove_all(folder_);
    std::filesystem::create_directories(folder_);
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }
  std::string Path(const char* name) const { return (folder_ / name).string(); }
  // If the file can't be opened, the stream iterators meet at once and the result is an empty
  // string.
  static std::string Read(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
  }
  std::filesystem::path folder_;
};

// Selection position and length count bytes, so length 4 covers the two double-byte characters of
// the first line. The 文字 settings are applied to that selection by 選択属性変更.
TEST_F(PartFiles, RichEditorSavesRichText) {
  const std::string file = Path("doc.rtf");
  const std::string script = "「R」をリッチエディタとして作成。Rのテキストは「太字{改行}普通」。Rの選択位置は0。Rの選択文字数は4。"
                             "文字書体は「ＭＳ 明朝」。文字サイズは20。文字色は「#FF0000」。Rのリッチエディタ選択属性変更。"
                             "Rを「" + file + "」へリッチエディタ保存。";
  RunAndLook(script.c_str(), [](TfrmSora&) {});
  const std::string rtf = Read(file);
  EXPECT_TRUE(rtf.starts_with("{\\rtf1"));
  // 太字 in 20 points, red, in the second face; 普通 in the part's font.
  EXPECT_NE(rtf.find("\\fs40 \\'91\\'be\\'8e\\'9a}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\red255\\green0\\blue0;"), std::string::npos) << rtf;
  // The second line follows \par and keeps the part's own font.
  EXPECT_NE(rtf.find("\\par\r\n\\'95\\'81\\'92\\'ca}"), std::string::npos) << rtf;
}

// The file already holds an [other] section, which the save has to keep alongside the part's own
// section.
TEST_F(PartFiles, EditorSettingsAreFiledUnderThePartsName) {
  const std::string file = Path("editor.ini");
  {
    std::ofstream keep(file, std::ios::binary);
    keep << "[other]\r\nsora=keep\r\n";
  }
  const std::string script = "「T」をTエディタとして作成。Tの背景色は255。Tを「" + file + "」へTエディタ設定を保存。";
  RunAndLook(script.c_str(), [](TfrmSora&) {});
  const std::string ini = Read(file);
  EXPECT_EQ(IniValue(ini, "other", "sora"), "keep");
  // The saved settings go under the part's name, T, with the key sora; the background value 255
  // shows up as a field inside that value.
  const std::optional<std::string> saved = IniValue(ini, "T", "sora");
  ASSERT_TRUE(saved.has_value()) << ini;
  EXPECT_NE(saved->find("|255|"), std::string::npos) << *saved;
  // Read back into another editor of the same name; a missing file changes
  // nothing.
  const std::string load = "「T」をTエディタとして作成。Tを「" + file + "」からTエディタ設定を読込。Tを「" + Path("none.ini") +
                           "」からTエディタ設定を読込。";
  // Loading from a file that doesn't exist must leave the 255 background read from the first file.
  RunAndLook(load.c_str(), [](TfrmSora& form) { EXPECT_EQ(ControlOf(form, "T").Background(), 255u); });
}

}  // namespace

namespace {

TEST(PartOperations, TabSideGridRowsAndRichSelection) {
  struct Case {
    const char* word;
    TabPlacement side;
  };
  // 左 and 斜め are expected to leave the tabs at the bottom where 下 put them, while 右 and 上 move
  // them.
  const Case cases[] = {{"下", TabPlacement::Bottom}, {"右", TabPlacement::Right}, {"上", TabPlacement::Top},
                        {"左", TabPlacement::Bottom}, {"斜め", TabPlacement::Bottom}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word);
    // The tabs go to the bottom first; the word then moves them or not.
    const std::string script = std::string("「T」をタブページとして作成。Tで「下」にタブ位置変更。Tで「") + c.word + "」にタブ位置変更。";
    RunAndLook(script.c_str(), [&](TfrmSora& form) { EXPECT_EQ(ControlOf(form, "T").TabSide(), c.side); });
  }
  RunAndLook("「G」をグリッドとして作成。Gで1にグリッド一行選択変更。", [](TfrmSora& form) {
    EXPECT_TRUE(ControlOf(form, "G").RowSelect());
  });
  // The string 「1.0」 turns row selection back off, so it is not treated as the number one.
  RunAndLook("「G」をグリッドとして作成。Gで1にグリッド一行選択変更。Gで「1.0」にグリッド一行選択変更。", [](TfrmSora& form) {
    EXPECT_FALSE(ControlOf(form, "G").RowSelect());
  });
  // A second style over part of the first cuts it back.
  RunAndLook(
      "「R」をリッチエディタとして作成。Rのテキストは「あいうえ」。Rの選択位置は0。Rの選択文字数は6。文字サイズは20。"
      "Rのリッチエディタ選択属性変更。Rの選択位置は4。Rの選択文字数は4。文字サイズは30。Rのリッチエディタ選択属性変更。",
      [](TfrmSora& form) {
        const std::vector<TextStyleRun> runs = ControlOf(form, "R").StyleRuns();
        ASSERT_EQ(runs.size(), 2u);
        EXPECT_EQ(runs[0].start, 0);
        EXPECT_EQ(runs[0].length, 4);
        EXPECT_EQ(runs[0].font.size, 20);
        EXPECT_EQ(runs[1].start, 4);
        EXPECT_EQ(runs[1].length, 4);
        EXPECT_EQ(runs[1].font.size, 30);
      });
}

}  // namespace
