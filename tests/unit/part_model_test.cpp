// Parts in the terminal: creation, destruction, numbering, failures and property errors.
#include <gtest/gtest.h>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/script_file.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/registry.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "host/command_families.hpp"
#include "gui/graphics/output_cursor.hpp"
#include "gui/parts/part_model.hpp"
#include "gui/parts/part_style.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// The first line of the collected error text (UTF-8, without CR LF).
std::string FirstError(const std::string& errors) {
  // Converts from Shift JIS first, so the CR LF search and the comparison work on UTF-8; text
  // without CR LF comes back whole.
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

// Each script is one line run on its own, so every message carries test.smk and 1行目; only the
// first error line is compared.
TEST(PartErrors, EachFailureHasItsMessage) {
  struct Case {
    const char* name;
    const char* script;  // UTF-8
    const char* error;   // the first error line
  };
  const Case cases[] = {
      {"name taken by a part", "「B」をボタンとして作成。「B」をボタンとして作成。",
       "[エラー] test.smk(1行目): 部品\"B\"は、既に存在するので、作成できません。"},
      {"name taken by a variable", "A=1。「A」をボタンとして作成。",
       "[エラー] test.smk(1行目): 部品\"A\"は、既に存在するので、作成できません。"},
      {"menus are not made by 作成", "「M」をメニューとして作成。",
       "[エラー] test.smk(1行目): 部品\"メニュー\"は未定義なので作成できません。"},
      {"unknown kind", "「M」をボタンの仲間として作成。",
       "[エラー] test.smk(1行目): 部品\"ボタンの仲間\"は未定義なので作成できません。"},
      {"three coordinates", "「1,2,3」に「B」をボタンとして作成。",
       "[エラー] test.smk(1行目): 部品\"B\"は未定義なので作成できません。座標指定に誤りがあります。\"`1,2,3`\""},
      {"作る without a name", "「 」を作る。",
       "[エラー] test.smk(1行目): \"作\"命令の引数に誤りがあります。オブジェクト名がありません。"},
      {"作る over a part", "「B」をボタンとして作成。「B」を作る。",
       "[エラー] test.smk(1行目): \"作\"命令の引数に誤りがあります。オブジェクト名\"B\"は既に使われています。"},
      {"destroyed twice", "「B」をボタンとして作成。部品破壊(B)。部品破壊(B)。",
       "[エラー] test.smk(1行目): 部品\"B\"が特定できません。"},
      {"pointing at nothing", "その単語に特定(「無」)。",
       "[エラー] test.smk(1行目): 部品\"無\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"cursor with three values", "(1,2,3)へ移動。", "[エラー] test.smk(1行目): 座標の指定エラー"},
      {"carried onto a list", "「B」をボタンとして作成。「L」をリストとして作成。BをLの上へ乗せ換える。",
       "[エラー] test.smk(1行目): \"L\"命令の引数に誤りがあります。パネルとフォームなど以外には乗せられません。"},
      {"carried onto a variable", "「B」をボタンとして作成。A=1。BをAの上へ乗せ換える。",
       "[エラー] test.smk(1行目): \"A\"は、部品ではありません。"},
      {"unknown property set", "「B」をボタンとして作成。Bの、色合いは、1。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"色合い\"は未定義です。"},
      {"unknown property read", "「B」をボタンとして作成。A=Bの色合い。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"色合い\"は未定義です。"},
      {"kind without the property", "「B」をボタンとして作成。A=Bの向き。",
       "[エラー] test.smk(1行目): 部品\"B\"(\"ボタン\")の設定項目\"向き\"は未定義です。"},
      {"value of a panel", "「P」をパネルとして作成。Pの、値は、1。",
       "[エラー] test.smk(1行目): オブジェクト\"P\"の設定は、未定義です。"},
      {"text of an image", "「I」をイメージとして作成。Iの、テキストは、「何か」。",
       "[エラー] test.smk(1行目): オブジェクト\"I\"の設定は、未定義です。"},
      {"value of a button", "「B」をボタンとして作成。Bの、値は、1。",
       "[エラー] test.smk(1行目): オブジェクト\"B\"の設定は、未定義です。"},
      {"read-only name", "「B」をボタンとして作成。Bの、名前は、「C」。",
       "[エラー] test.smk(1行目): \"名前\"は、読取専用です。"},
      {"items naming no part", "「P」をパネルとして作成。Pの、アイテムは、「無い」。",
       "[エラー] test.smk(1行目): \"無い\"は、部品ではありません。"},
      {"unknown layout", "「B」をボタンとして作成。Bの、レイアウトは、「斜め」。",
       "[エラー] test.smk(1行目): レイアウトの設定に失敗"},
      {"event bound to a variable", "「B」をボタンとして作成。A=1。Bの、クリックした時は、A。",
       "[エラー] test.smk(1行目): 計算式に誤りがあります。イベントに変数を設定することは出来ません。ラベルを指定してください。"},
      {"得る from a variable", "A=1。得る(A,「X」,V)。", "[エラー] test.smk(1行目): \"A\"は、部品ではありません。"},
      {"得る from nothing", "得る(無,「X」,V)。", "[エラー] test.smk(1行目): 単語\"無\"は、定義されていません。"},
      {"設定 on nothing", "設定(無,「X」,1)。",
       "[エラー] test.smk(1行目): 部品\"無\"は作成されていません(TxT)。綴りミスの可能性があります。"},
      {"得る into a reserved word", "「B」をボタンとして作成。得る(B,「X」,回数)。",
       "[エラー] test.smk(1行目): \"回数\"は、読取専用です。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh RunScript per case keeps names from one case out of the next.
    EXPECT_EQ(FirstError(RunScript(Utf8ToSjis(c.script)).errors), c.error);
  }
}

TEST(PartErrors, MakeNamesItselfBehindTheFailingStep) {
  // 作る fails because A is already a variable, and its creation error gets a suffix naming 作る, so
  // the message tells which command failed.
  const auto result = RunScript(Utf8ToSjis("A=1。「A」を作る。"));
  const std::string errors = SjisToUtf8(result.errors);
  EXPECT_NE(errors.find("部品\"A\"は、既に存在するので、作成できません。(\"作る\"命令にて)"), std::string::npos) << errors;
}

TEST(PartErrors, FailedCreationLeavesNothingBehind) {
  // エラーを無視 keeps the run going past the failed menu creation; B can then be made as a button and
  // reads ボタン, so the failed attempt registered no B.
  const auto result = RunScript(Utf8ToSjis("エラーを無視。「B」をメニューとして作成。「B」をボタンとして作成。「{Bの種類}」と言う。"));
  EXPECT_EQ(SjisToUtf8(result.output), "ボタン\n");
}

// A form with the parts commands, kept after its script ran so that tests
// can look at the object list and the controls.
class PartsFixture : public ::testing::Test, public sora::testing::PartsTestForm {
 protected:
  using PartsTestForm::Run;  // not the test's own Run
  // The parts state of the form the fixture keeps, so it stays readable between Run calls.
  PartsState& parts() { return PartsOf(form_); }
  int NumberOf(const char* name_utf8) {
    const TObjNode* node = parts().Objects.FindName(Utf8ToSjis(name_utf8));
    // -1 marks a name that has no node, as after its part is destroyed.
    return node ? node->Number : -1;
  }
};

// Numbers follow the list's count, so a freed number is never given again,
// and the mothership (number 0) survives 部品全破壊.
TEST_F(PartsFixture, NumbersAreNeverReused) {
  // The mothership is 0, so A takes 1 and B takes 2; destroying A empties slot 1 without shifting
  // B, and the new A gets 3 from the list count. 部品全破壊 then leaves only the mothership, yet C gets
  // 4 and the list still counts 5 slots.
  Run("「A」をボタンとして作成。「B」をボタンとして作成。部品破壊(A)。「A」をボタンとして作成。");
  EXPECT_EQ(NumberOf("B"), 2);
  EXPECT_EQ(NumberOf("A"), 3);
  EXPECT_EQ(parts().Objects.At(1), nullptr);
  Run("部品全破壊。「C」をボタンとして作成。");
  EXPECT_EQ(NumberOf("母艦"), 0);
  EXPECT_EQ(NumberOf("A"), -1);
  EXPECT_EQ(NumberOf("C"), 4);
  EXPECT_EQ(parts().Objects.Count(), 5);
}

// Destroyed controls wait for the release timer, which 待機 starts only when
// two or more wait; the timer then frees them all.
TEST_F(PartsFixture, ReleaseTimerFreesQueuedControls) {
  // With one control pending, 待機 leaves the timer unset; a second destroyed part makes two
  // waiting, and then 待機 starts the timer.
  Run("「A」をボタンとして作成。部品破壊(A)。待機。");
  EXPECT_EQ(parts().PendingRelease.size(), 1u);
  EXPECT_EQ(parts().ReleaseTimer, 0u);
  Run("「B」をボタンとして作成。部品破壊(B)。待機。");
  EXPECT_EQ(parts().PendingRelease.size(), 2u);
  ASSERT_NE(parts().ReleaseTimer, 0u);
  // RunUntil drives the event loop for up to a second or until the queue empties, which lets the
  // release timer fire; afterwards the timer id is back to 0.
  EventLoop& loop = platform_->Events();
  loop.RunUntil(loop.NowMs() + 1000, [&] { return parts().PendingRelease.empty(); });
  EXPECT_TRUE(parts().PendingRelease.empty());
  EXPECT_EQ(parts().ReleaseTimer, 0u);
}

// A destroyed part's content is emptied and it is hidden before it waits.
TEST_F(PartsFixture, DestroyingEmptiesAndHides) {
  // Two items are set first so that an empty Items() shows the destruction cleared them; the
  // queued node's name is emptied as well.
  Run("「L」をリストとして作成。Lの、アイテムは、「a{改行}b」。部品破壊(L)。");
  ASSERT_EQ(parts().PendingRelease.size(), 1u);
  const PartWidget& control = *parts().PendingRelease.front()->Control;
  EXPECT_TRUE(control.Items().empty());
  EXPECT_FALSE(control.Visible());
  EXPECT_TRUE(parts().PendingRelease.front()->Name.empty());
}

// A property without a reader warns through the collected text and gives
// an empty value; the run goes on.
TEST_F(PartsFixture, ReadingAnEventPropertyWarnsAndGivesNothing) {
  Run("「B」をボタンとして作成。A=「[{Bのクリックした時}]」。");
  EXPECT_EQ(SjisToUtf8(form_.Base().Words.Find("A"_sj)->GetValue()), "[]");
  EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "[注　意] (1行目): \"B,クリックした時\"は、未定義です。\r\n");
}

// Centring places new parts in the middle of the mothership's client area.
TEST_F(PartsFixture, CentringPlacesInTheMiddle) {
  // B is placed while centring is on and C after it is turned off; B's left must be (client - 75)
  // / 2, and C falls back to a left of 10.
  Run("センタリング。「B」をボタンとして作成。センタリング解除。「C」をボタンとして作成。");
  const int client = parts().Objects.At(0)->Control->ClientWidth();
  EXPECT_EQ(parts().Objects.At(NumberOf("B"))->Control->Bounds().left, (client - 75) / 2);
  EXPECT_EQ(parts().Objects.At(NumberOf("C"))->Control->Bounds().left, 10);
}

}  // namespace

namespace {

// A property read back after a set, on one part of each kind that has it.
TEST_F(PartsFixture, CommonPropertiesReadBackOnEveryKind) {
  // Every kind is made once, named 部品 plus its kind, and then each property case is set with 設定
  // and read back with 得る into V.
  const char* kinds[] = {"ボタン", "エディタ", "イメージ", "バー", "コンボ", "リスト", "メモ", "グリッド",
                         "ラベル", "チェック", "トラック", "アニメ", "ブラウザ", "パネル", "Tエディタ", "ラジオ",
                         "スクロール", "タブページ", "ツリー", "リッチエディタ", "スプリッター", "フォーム"};
  struct Case {
    const char* property;
    const char* value;
    const char* read;
  };
  // The reads show the conversions: 12.7 becomes 12, 可視 2 reads 1, and 有効 given あ reads 0.
  const Case cases[] = {
      {"X", "12.7", "12"},     {"Y", "-4", "-4"},        {"可視", "0", "0"},        {"可視", "2", "1"},
      {"有効", "0", "0"},      {"有効", "あ", "0"},       {"ヒント", "説明", "説明"}, {"ポケット", "袋", "袋"},
      {"幅", "40", "40"},      {"高さ", "30", "30"},
  };
  for (const char* kind : kinds) {
    const std::string name = std::string("部品") + kind;
    Run(("「" + name + "」を" + kind + "として作成。").c_str());
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(kind) + " " + c.property + " " + c.value);
      // Cleared per case so an error from one property is not blamed on the next.
      CollectedErrorText().clear();
      Run(("設定(" + name + ",「" + c.property + "」,「" + c.value + "」)。得る(" + name + ",「" + c.property +
           "」,V)。")
              .c_str());
      EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
      EXPECT_EQ(SjisToUtf8(form_.Base().Words.Find("V"_sj)->GetValue()), c.read);
    }
  }
}

// 値 and テキスト by kind: what a set leaves and how it reads, with its type.
TEST_F(PartsFixture, ValueAndTextByKind) {
  // One part per kind under test; L, R and T get their lines first, so that 値 has something to
  // select.
  Run("「B」をボタンとして作成。「C」をチェックとして作成。「L」をリストとして作成。「R」をラジオとして作成。"
      "「T」をタブページとして作成。「S」をバーとして作成。「E」をエディタとして作成。「I」をイメージとして作成。"
      "Lの、アイテムは、「a{改行}b」。Rの、アイテムは、「x{改行}y{改行}z」。Tの、テキストは、「p1{改行}p2」。");
  struct Case {
    const char* set;     // statement, UTF-8
    const char* read;    // expression
    const char* value;
    const char* type;
  };
  // The cases share these parts and run in order, so a read can show an earlier set: after Lの値 is
  // 1, the sets of 2 and -1 still read 1 and the テキスト b, and Rのテキスト w replaces z because Rの値
  // became 2 before. Tag e goes with the numeric reads and s with the text reads.
  const Case cases[] = {
      {"Cの、値は、1。", "Cの値", "1", "e"},
      {"Cの、値は、「x」。", "Cの値", "0", "e"},
      {"Lの、値は、1。", "Lの値", "1", "e"},
      {"Lの、値は、2。", "Lの値", "1", "e"},
      {"Lの、値は、-1。", "Lのテキスト", "b", "s"},
      {"Rの、値は、2。", "R", "2", "e"},
      {"Rの、テキストは、「w」。", "Rのアイテム", "x\r\ny\r\nw\r\n", "s"},
      {"Tの、値は、1。", "Tの値", "1", "e"},
      {"Tの、テキストは、「q」。", "Tのテキスト", "q\r\n", "s"},
      {"Sの、最小値は、10。Sの、値は、3。", "Sの値", "10", "e"},
      {"Eの、テキストは、「入力」。", "E", "入力", "s"},
      {"Bの、テキストは、「あ」。", "Bのテキスト", "あ", "s"},
      {"Bの、サイズは、「(1,2,31,42)」。", "Bのサイズ", "(1,2,31,42)", "s"},
      {"", "Bの値", "0", "e"},
      {"", "Iのテキスト", "", "s"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.set);
    CollectedErrorText().clear();
    // Each case runs its set and then assigns the read to V in the same Run.
    Run((std::string(c.set) + "V=" + c.read + "。").c_str());
    const THashNode* v = form_.Base().Words.Find("V"_sj);
    // V must exist before its value and its tag can be checked.
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(SjisToUtf8(v->GetValue()), c.value);
    EXPECT_EQ(v->TypeTag, c.type);
  }
}

}  // namespace

namespace {

// ParseColor gets 7 as the fallback. #RRGGBB comes out with red in the low byte (#FF0000 gives
// 255, #00ff00 gives 65280); digits after the sixth are dropped, so #0000FF99 gives 16711680; #12
// and a colour name give the fallback 7, and a decimal number is taken as it is, after its spaces
// are trimmed.
TEST(PartStyle, ColoursInBothForms) {
  struct Case {
    const char* text;
    std::uint32_t color;
  };
  const Case cases[] = {{"#FF0000", 255},   {"255", 255},           {"#00ff00", 65280}, {"#0000FF99", 16711680},
                        {"#12", 7},          {"赤", 7},              {" 42 ", 42}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(ParseColor(Utf8ToSjis(c.text), 7), c.color);
  }
}

// ParseWidgetFontField gets 11 as the size used when the field gives none. An empty field gives
// the face ＭＳ ゴシック, a full-width space is dropped from the face, styles and size follow | or ｜
// separators, and 7.9 is cut to 7.
TEST(PartStyle, FontFieldFacesStylesAndSizes) {
  struct Case {
    const char* field;
    const char* face;
    bool bold, italic, underline;
    int size;
  };
  const Case cases[] = {
      {"", "ＭＳ ゴシック", false, false, false, 11},
      {"ＭＳ　明朝", "ＭＳ明朝", false, false, false, 11},
      {"A｜斜体と太字", "A", true, true, false, 11},
      {"A|下線|20", "A", false, false, true, 20},
      {"A｜｜7.9", "A", false, false, false, 7},
      {"ポップ体|太字|9", "ポップ体", true, false, false, 9},  // "ポ" ends in the byte of "|"
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.field);
    const WidgetFont font = ParseWidgetFontField(Utf8ToSjis(c.field), 11);
    EXPECT_EQ(SjisToUtf8(font.face), c.face);
    EXPECT_EQ(font.bold, c.bold);
    EXPECT_EQ(font.italic, c.italic);
    EXPECT_EQ(font.underline, c.underline);
    EXPECT_EQ(font.size, c.size);
  }
}

// The coordinate pair may come in parentheses, back quotes or a variable.
TEST_F(PartsFixture, CoordinatePairForms) {
  // Each statement moves the output cursor: bare parentheses, double parentheses, a variable and a
  // back-quoted pair all work, the last computing 1+1 and 2*3 to 2 and 6, and -1.9,2.9 are cut
  // toward zero to -1 and 2.
  struct Case {
    const char* statement;
    int x, y;
  };
  const Case cases[] = {
      {"(3,4)へ移動。", 3, 4},
      {"「((5,6))」へ移動。", 5, 6},
      {"P=「7,8」。Pへ移動。", 7, 8},
      {"「`1+1,2*3`」へ移動。", 2, 6},
      {"「-1.9,2.9」へ移動。", -1, 2},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.statement);
    // Cleared first so that an error from an earlier statement does not fail this case.
    CollectedErrorText().clear();
    Run(c.statement);
    EXPECT_EQ(SjisToUtf8(CollectedErrorText()), "");
    EXPECT_EQ(OutputCursorOf(form_.Base()).x, c.x);
    EXPECT_EQ(OutputCursorOf(form_.Base()).y, c.y);
  }
}

}  // namespace
