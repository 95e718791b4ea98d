// Whole statements through the interpreter: sentences, values, expressions, control flow.
#include <gtest/gtest.h>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/preparation.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// One script run that must print exactly `output` and report no error at all; both texts are
// written in UTF-8 and converted at the edges.
struct Case {
  const char* name;
  const char* script;  // UTF-8
  const char* output;  // UTF-8
};

// Runs the script as Shift-JIS and compares the output after converting it back to UTF-8. The
// error text must also come back empty, so a case that prints the right thing but also reports an
// error still fails.
void Check(const Case& c) {
  // Makes a failing expectation name its case, since every case of a table runs through this same
  // function.
  SCOPED_TRACE(c.name);
  const auto result = RunScript(Utf8ToSjis(c.script));
  EXPECT_EQ(SjisToUtf8(result.output), c.output);
  EXPECT_EQ(SjisToUtf8(result.errors), "");
}

// Like Case, but the expected text is the error stream; what the script prints is not checked.
struct ErrorCase {
  const char* name;
  const char* script;  // UTF-8
  const char* errors;  // UTF-8
};

// Compares only the error stream. The script is taken as std::string so that scripts built at run
// time (DeepCase) and literal ones can both be passed.
void CheckErrors(std::string_view name, const std::string& script, std::string_view errors) {
  SCOPED_TRACE(name);
  EXPECT_EQ(SjisToUtf8(RunScript(Utf8ToSjis(script)).errors), errors);
}

// Concatenates `piece` `times` times; a count of zero or less gives an empty string. For example,
// Repeat("X&", 2) gives "X&X&".
std::string Repeat(std::string_view piece, int times) {
  std::string text;
  for (int i = 0; i < times; ++i) text += piece;
  return text;
}

}  // namespace

TEST(Interpreter, Sentences) {
  const Case cases[] = {
      {"greeting", "「こんにちは」と言う。", "こんにちは\n"},
      {"を for と", "「A」を言う。", "A\n"},
      {"comma before verb", "「A」と、言う。", "A\n"},
      {"connective form", "「A」と言って、「B」と言う。", "A\nB\n"},
      {"omitted argument is それ", "「x」を文字列として扱う。それ=「S」。言う。", "S\n"},
      {"variable assignment", "A=5。Aを言う。", "5\n"},
      {"は assignment", "名前は「太郎」。名前を言う。", "太郎\n"},
      {"add to a variable", "回数2=1。回数2に1を足す。回数2を言う。", "2\n"},
      {"numbers with particles", "5に3を足す。それを言う。", "8\n"},
      {"string addition", "「ab」に「c」を足す。それを言う。", "abc\n"},
      {"arithmetic run", "1+2*3を言う。", "7\n"},
      {"undefined word is its text", "太郎を言う。", "太郎\n"},
      {"sentence continues after comma at line end", "「A」と、\n言う。", "A\n"},
      {"two statements on a line", "「A」と言う。「B」と言う。", "A\nB\n"},
      {"literal chain", "「a」&「b」と言う。", "ab\n"},
      {"word chain", "X=「b」。「a」&Xと言う。", "ab\n"},
      // Arguments bind to slots by particle, whatever order they are written in.
      {"arguments in another order", "「c」を「ab」に足す。それを言う。", "abc\n"},
      {"へ accepted for に", "「ab」へ「c」を足す。それを言う。", "abc\n"},
      {"three arguments reordered", "「X」に「abcabc」の「b」を置換。それを言う。", "aXcaXc\n"},
  };
  // Each case is its own RunScript call and carries its own expected output.
  for (const auto& c : cases) Check(c);
}

TEST(Interpreter, LiteralsAndExpressions) {
  const Case cases[] = {
      {"embedded expression", "「{1+2*3}」と言う。", "7\n"},
      {"square root", "「{2^0.5}」と言う。", "1.4142135623731\n"},
      {"computed E notation reads back", "A=10^15。「{A+1}」と言う。B=A*2。Bを言う。", "1E15\n2E15\n"},
      {"full-width inside braces", "「A{１＋２}B」と言う。", "A3B\n"},
      {"back quotes do not expand", "『a{1}b』と言う。", "a{1}b\n"},
      {"escapes", "「a\\tb」と言う。", "a\tb\n"},
      {"stray brace removed", "「a}b」と言う。", "ab\n"},
      {"here string keeps its line break", "@@X行1\n行2Xと言う。", "行1\r\n行2\n"},
      {"hex literal", "$FFを言う。", "255\n"},
      {"leading zeros stay", "007を言う。", "007\n"},
      {"division", "(10/4)を言う。", "2.5\n"},
      {"division by zero is zero", "(10/0)を言う。", "0\n"},
      {"remainder sign", "(-7%3)を言う。", "-1\n"},
      {"comparison of texts", "(「abc」<「abd」)を言う。", "1\n"},
      {"text view after +", "(1+2&3)を言う。", "13\n"},
      {"right operand decides", "(10<「9」)を言う。", "1\n"},
      {"logic without short circuit", "(3>2 && 2>3)を言う。", "0\n"},
      {"unary minus", "(5*-2)を言う。", "-10\n"},
      {"big number", "(10^15)を言う。", "1E15\n"},
      {"small number", "(1/100000)を言う。", "1E-5\n"},
      {"calculate command", "「１＋２」を計算。それを言う。", "3\n"},
      {"calculate failure is empty", "「*3」を計算。それを言う。", "\n"},
  };
  for (const auto& c : cases) Check(c);
}

TEST(Interpreter, ControlFlow) {
  const Case cases[] = {
      {"if then", "A=5。もし、Aが、3以上ならば「大」と言う。違えば「小」と言う。", "大\n"},
      {"if else", "A=1。もし、Aが、3以上ならば「大」と言う。違えば「小」と言う。", "小\n"},
      {"if without else", "A=2。もし、A=1ならば「x」と言う。「次」と言う。", "次\n"},
      {"denakereba", "A=2。もし、A=1でなければ「x」と言う。", "x\n"},
      {"else if chain", "A=2。もし、A=1ならば「一」と言う。違えば、もし、A=2ならば「二」と言う。違えば「他」と言う。", "二\n"},
      {"counted loop", "3回、回数を言う。", "1\n2\n3\n"},
      {"zero loop", "0回、回数を言う。「end」と言う。", "end\n"},
      {"block loop", "2回(\n「a」と言う。\n「b」と言う。\n)\n", "a\nb\na\nb\n"},
      {"counter loop", "Iを1から3まで繰り返す(Iを言う。)", "1\n2\n3\n"},
      {"each line", "A=「x\\ny」。Aを反復(それを言う。)", "x\ny\n"},
      {"while loop", "I=0。(I<3)でループ(I=I+1。Iを言う。)", "1\n2\n3\n"},
      {"break in branch", "5回(もし、回数=3ならば抜ける。回数を言う。)", "1\n2\n"},
      {"case branch", "5で条件分岐。3以上の時、「a」と言う。5の時、「b」と言う。その他の時、「c」と言う。", "a\n"},
      {"subroutine", "サブを呼ぶ。「後」と言う。おわり。\n*サブ\n「中」と言う。\n戻る。\n", "中\n後\n"},
      {"label as verb", "サブ。「後」と言う。おわり。\n*サブ\n「中」と言う。\n戻る。\n", "中\n後\n"},
      {"function with local", "(階乗(5))を言う。おわり。\n*階乗(?の)\nNをローカル変数。Nに1番目の引数得る。もし、N<=1ならば(それ=1。戻る。)\nそれ=N*階乗(N-1)。\n戻る。\n", "120\n"},
      {"jump", "飛先へ飛ぶ。「x」と言う。\n*飛先\n「y」と言う。\n", "y\n"},
      {"dictionary item", "Dの、色は、赤。Dの色を言う。", "赤\n"},
      {"index assignment grows", "A#2=x。A#0&A#1&A#2を言う。", "xx\n"},
  };
  // Loop counters start at 1, so "3回" prints 1 to 3, and a count of 0 runs the body not at all.
  for (const auto& c : cases) Check(c);
}

// Appending grows a variable in place and lets それ share its text; copies
// made by 入れる, 単語コピー and a label read as a value share text too.  Each
// holder must still see its own value after any of them changes.
TEST(Interpreter, SharedValuesStayIndependent) {
  // Each case prints every holder after one of them changes, so a change that leaked through
  // shared text would show up in the other line.
  const Case cases[] = {
      {"append, then それ changes", "A=「x」。Aに「y」を足す。それ=「z」。Aを言う。それを言う。", "xy\nz\n"},
      {"append, then the variable changes", "A=「x」。Aに「y」を足す。A=「q」。それを言う。", "xy\n"},
      {"appends in a row", "A=「x」。Aに「y」を足す。Aに「z」を足す。それを言う。Aを言う。", "xyz\nxyz\n"},
      {"append to それ itself", "それ=「a」。それに「b」を足す。それを言う。", "ab\n"},
      {"append after an indexed write", "A=「1,2」。A#1=「3,4」。Aに「5」を足す。Aを言う。", "1,2\r\n3,4\r\n5\n"},
      {"append while walking lines", "R=「」。「a\\nb\\nc」を反復(Rにそれを足す。Rに「,」を足す。)Rを言う。", "a,b,c,\n"},
      {"入れる, then the source changes", "A=「1」。AをBに入れる。Aに「2」を足す。Bを言う。Aを言う。", "1\n12\n"},
      {"単語コピー, then the copy changes", "A=「1」。AからBへ単語コピー。Bに「2」を足す。Aを言う。Bを言う。", "1\n12\n"},
      {"label read as a value keeps それ", "それ=「keep」。X=値。それを言う。Xを言う。おわり。\n*値\nそれ=「v」。\n戻る。\n",
       "keep\nv\n"},
  };
  for (const auto& c : cases) Check(c);
}

// Every expected message starts with "[エラー] test.smk(N行目): " and ends in CRLF. Some failures
// report two lines: the failure itself, then the command it stopped.
TEST(Interpreter, ErrorsCarryTheirLine) {
  const ErrorCase cases[] = {
      {"operator misplaced", "A=1\nB=(*3)。",
       "[エラー] test.smk(2行目): 計算式に誤りがあります。演算子「*」の位置が不正。*3\r\n"},
      {"too many arguments", "「a」と「b」と言う。",
       "[エラー] test.smk(1行目): \"言\"命令の引数に誤りがあります。引数が多いです。\"`a`と\"\r\n"},
      {"too few arguments", "「a」から「b」まで置換。",
       "[エラー] test.smk(1行目): \"置換\"命令の引数に誤りがあります。\"?の,?を,?に\"の形式で指定してください。\"に\"\r\n"},
      {"variable as verb", "変数X=1。変数X。",
       "[エラー] test.smk(1行目): \"変数X\"は、文法が正しくないため、実行できません。変数を実行することは出来ません。\r\n"},
      {"undefined verb", "\n「a」を知らない命令。",
       "[エラー] test.smk(2行目): \"`a`を,知らない命令\"は未定義の命令です(TxT)。綴りミスか、命令の引数に注意！\r\n"},
      {"read-only", "回数=1。", "[エラー] test.smk(1行目): \"回数\"は、読取専用です。\r\n"},
      {"assign to a command", "表示=1。",
       "[エラー] test.smk(1行目): \"表示\"は\"システム命令\"で予約語なので代入できません。\r\n"},
      {"jump to nowhere", "存在へ飛ぶ。",
       "[エラー] test.smk(1行目): 未定義のラベル\"存在\"にジャンプしようとしました。ラベルを定義してください。\r\n"
       "[エラー] test.smk(1行目): 『飛』命令の実行中にエラー。\r\n"},
      {"unmatched block", "ここから。",
       "[エラー] test.smk(1行目): 『ここから』命令の実行中にエラー。理由は、『ここまで』がないか、『ここから』と対応していません。\r\n"},
      {"nowhere to return", "3回(戻る。)",
       "[エラー] test.smk(1行目): 戻るべき場所がありません。\r\n[エラー] test.smk(1行目): 『戻』命令の実行中にエラー。\r\n"},
      // A value followed by operators is evaluated as if written back into
      // the expression as a group: a failure names the group, then the whole.
      {"text that fails as a number", "C=「.」。X=C+1。",
       "[エラー] test.smk(1行目): 計算式に誤りがあります。'.' is not a valid floating point value`.`+1\r\n"
       "[エラー] test.smk(1行目): 計算式に誤りがあります。[エラー] test.smk(1行目): 計算式に誤りがあります。"
       "'.' is not a valid floating point value`.`+1(`.`+1)\r\n"},
      {"failure inside a group", "C=「.」。X=(C+1)*2。",
       "[エラー] test.smk(1行目): 計算式に誤りがあります。'.' is not a valid floating point valueC+1\r\n"},
      {"sign before a text", "T=「a」。X=T+-「.」。",
       "[エラー] test.smk(1行目): 計算式に誤りがあります。'-.' is not a valid floating point value`a`+-\".\"\r\n"
       "[エラー] test.smk(1行目): 計算式に誤りがあります。[エラー] test.smk(1行目): 計算式に誤りがあります。"
       "'-.' is not a valid floating point value`a`+-\".\"(`a`+-\".\")\r\n"},
      {"remainder too large", "X=1+(9300000000000000000%2)。",
       "[エラー] test.smk(1行目): 計算式に誤りがあります。整数の範囲を超えました。9300000000000000000%2\r\n"
       "[エラー] test.smk(1行目): 計算式に誤りがあります。[エラー] test.smk(1行目): 計算式に誤りがあります。"
       "整数の範囲を超えました。9300000000000000000%21+(9300000000000000000%2)\r\n"
       "[エラー] test.smk(1行目): 計算式に誤りがあります。[エラー] test.smk(1行目): 計算式に誤りがあります。"
       "[エラー] test.smk(1行目): 計算式に誤りがあります。整数の範囲を超えました。9300000000000000000%2"
       "1+(9300000000000000000%2)(1+(9300000000000000000%2))\r\n"},
      {"unfinished condition", "もし、A=1「x」と言う。",
       "[エラー] test.smk(1行目): 条件分岐の終端文字を認識できませんでした。\r\n"
       "[エラー] test.smk(1行目): 『もし』命令の実行中にエラー。\r\n"},
  };
  // Only the error stream is compared, so a case that also prints text is not caught here.
  for (const auto& c : cases) CheckErrors(c.name, c.script, c.errors);
}

// A called label fails with the message and the line of its own code, and
// once the call is over errors name the caller's line again.
TEST(Interpreter, ErrorsInsideCalls) {
  const ErrorCase cases[] = {
      {"undefined verb in the callee", "A=F(1)。\nおわり。\n*F(?の)\nNをローカル変数。\nNに1番目の引数得る。\n未定義命令。\n戻る。\n",
       "[エラー] test.smk(6行目): \"未定義命令\"は未定義の命令です(TxT)。綴りミスか、命令の引数に注意！\r\n"},
      {"more arguments than the label takes", "A=F(1,2)。\nおわり。\n*F(?の)\nNをローカル変数。Nに1番目の引数得る。それ=N。戻る。\n",
       "[エラー] test.smk(4行目): \"ローカル変数\"命令の引数に誤りがあります。引数が多いです。\"2\"\r\n"},
      {"fewer arguments than the label takes", "A=F(1)。\nおわり。\n*F(?と,?を,?に)\n戻る。\n",
       "[エラー] test.smk(0行目): \"F\"命令の引数に誤りがあります。\"?と,?を,?に\"の形式で指定してください。引数が少ないです。\r\n"},
      {"それ as a local", "A=F(1)。\nおわり。\n*F(?の)\nそれをローカル変数。戻る。\n",
       "[エラー] test.smk(4行目): 『ローカル変数』命令の実行中にエラー。理由は、変数『それ』はローカル変数として使えません。\r\n"},
      {"the caller's line after the call", "A=F(1)。\nB=1+「.」。\nおわり。\n*F(?の)\nそれ=1。戻る。\n",
       "[エラー] test.smk(2行目): 計算式に誤りがあります。'.' is not a valid floating point value1+\".\"\r\n"
       "[エラー] test.smk(2行目): 計算式に誤りがあります。[エラー] test.smk(2行目): 計算式に誤りがあります。"
       "'.' is not a valid floating point value1+\".\"(1+\".\")\r\n"},
      {"a call inside an argument", "A=F(G(1))。\nおわり。\n*F(?の)\nそれ=1。戻る。\n*G(?の)\n\n存在へ飛ぶ。\n",
       "[エラー] test.smk(7行目): 未定義のラベル\"存在\"にジャンプしようとしました。ラベルを定義してください。\r\n"
       "[エラー] test.smk(7行目): 『飛』命令の実行中にエラー。\r\n"},
  };
  for (const auto& c : cases) CheckErrors(c.name, c.script, c.errors);
}

// Nesting deeper than the stack allows ends in the stack-full error, once,
// however deep it goes; nesting a script may really need still works.
TEST(Interpreter, DeepNestingEndsInAnError) {
  // Only the message tail is shared; each case adds its own prefix, which names the line where
  // nesting overflowed.
  const std::string full = "スタックが一杯になりました。ラベルなどに再帰呼び出しがないか確認！\r\n";
  // Its fields are std::string, not const char*, because these scripts are built by concatenation
  // at run time.
  struct DeepCase {
    const char* name;
    std::string script;
    std::string errors;
  };
  const DeepCase cases[] = {
      {"nested parentheses", "A=" + std::string(30000, '(') + "1" + std::string(30000, ')') + "。",
       "[エラー] test.smk(1行目): " + full},
      // Each level holds its group's text: 4,000 levels of 20 kB would hold 80 MB.
      {"nested parentheses around a long text",
       "A=" + std::string(4000, '(') + "`" + std::string(20000, 'x') + "`" + std::string(4000, ')') + "。",
       "[エラー] test.smk(1行目): " + full},
      {"signs in a row", "A=" + std::string(300000, '-') + "1。", "[エラー] test.smk(1行目): " + full},
      {"function calling itself", "X=F(1)。\n*F(?の)\nそれ=F(1)。\n戻る。\n", "[エラー] test.smk(3行目): " + full},
      {"words chained with & in a sentence", "X=1。" + Repeat("X&", 30000) + "Xを言う。", "[エラー] test.smk(1行目): " + full},
      // A possessive chain is read in a loop: the sentence reaches binding,
      // which finds no argument for 言う among the 28,000 possessives.
      {"long possessive chain", "A=1。" + Repeat("Aの ", 28000) + "言う。",
       "[エラー] test.smk(1行目): \"言\"命令の引数に誤りがあります。\"?と\"の形式で指定してください。\"と\"\r\n"},
  };
  // Each case must produce exactly one error text, the stack-full message reported once, never one
  // message per level.
  for (const auto& c : cases) CheckErrors(c.name, c.script, c.errors);
  // Recursion that is 300 levels deep must still succeed: 300 + 299 + … + 1 = 300·301/2 = 45150.
  const auto sum = RunScript(Utf8ToSjis("(和(300))を言う。おわり。\n*和(?の)\nNをローカル変数。Nに1番目の引数得る。"
                                        "もし、N<=0ならば(それ=0。戻る。)\nそれ=N+和(N-1)。\n戻る。\n"));
  // Compared without conversion because the output is ASCII digits only.
  EXPECT_EQ(sum.output, "45150\n");
  EXPECT_EQ(sum.errors, "");
  // 20,000 copies of "X&" and a final X join 20,001 copies of "1", so the length is 20001. Here
  // the chain is an assignment's expression, whereas the 30,000-link chain inside a sentence above
  // ends in the stack-full error.
  const auto joined = RunScript(Utf8ToSjis("X=1。Y=" + Repeat("X&", 20000) + "X。Yの文字数を言う。"));
  EXPECT_EQ(joined.output, "20001\n");
  EXPECT_EQ(joined.errors, "");
}

// Long runs of words without blanks are read in linear time: each token
// looks only as far ahead as a name can reach.  (Read quadratically, these
// take minutes.)
TEST(Interpreter, LongSentencesWithoutBlanks) {
  // 60,000 possessives with no blanks must end in the same binding error as the 28,000-long chain
  // with blanks.
  const auto possessives = RunScript(Utf8ToSjis("A=1。" + Repeat("Aの", 60000) + "言う。"));
  EXPECT_EQ(SjisToUtf8(possessives.errors),
            "[エラー] test.smk(1行目): \"言\"命令の引数に誤りがあります。\"?と\"の形式で指定してください。\"と\"\r\n");
  // 40,000 connective additions plus the final one add 1 to A=0 40,001 times.
  const auto arguments = RunScript(Utf8ToSjis("A=0。" + Repeat("Aに1を足して", 40000) + "Aに1を足す。Aを言う。"));
  EXPECT_EQ(arguments.output, "40001\n");
  EXPECT_EQ(arguments.errors, "");
}

TEST(Interpreter, ErrorModes) {
  const Case cases[] = {
      {"error label catches and resumes",
       "処理にエラー処理設定。\n未定義。\n「戻った」と言う。\nおわり。\n*処理\nエラー行を言う。\nエラーから復帰。\n",
       "2\n戻った\n"},
      {"ignoring goes on", "エラーを無視。\n未定義。\n「続き」と言う。\n", "続き\n"},
      {"message holds the formatted line", "エラーを無視。\n未定義。\nエラーメッセージを言う。\n",
       "[エラー] test.smk(2行目): \"未定義\"は未定義の命令です(TxT)。綴りミスか、命令の引数に注意！\n"},
  };
  // Error modes decide whether an error stops the run, jumps to a label or is skipped; the message
  // text stays available to the script.
  for (const auto& c : cases) Check(c);
}

// Statements and call argument lists are remembered by their place in the
// text and checked against the text found there: one buffer holding one
// program after another (as a freed text's memory comes back for the next)
// runs each as written.
TEST(Interpreter, TextChangedInPlaceIsReadAnew) {
  // The programs come in pairs that differ only in a value at the same place, so a remembered
  // statement reused without checking its text would print the first program's result again.
  const char* programs[] = {
      "もし、1=2ならば「真」を言う。違えば「偽」を言う。",
      "もし、2=2ならば「真」を言う。違えば「偽」を言う。",
      "A=1。Aに2を足す。Aを言う。",
      "A=5。Aに7を足す。Aを言う。",
      "「一」を言う。",
      "「二」を言う。",
      "文字数(「ab」)。それを言う。",
      "文字数(「abc」)。それを言う。",
  };
  // No script is run; the callback drives the form's run loop directly.
  const auto result = RunScript("", {}, [&](TfrmSora& form) {
    TSoraBase& base = form.Base();
    std::string buffer;
    // Reserving more than any program here needs keeps the buffer from reallocating on assign, so
    // every program lands at the same address. The ASSERT below checks this, because the test
    // depends on it.
    buffer.reserve(256);
    // The buffer's address, taken once, before any program is written.
    const char* place = buffer.c_str();
    for (const char* program : programs) {
      // Prepare turns each Shift-JIS program into the text RunLoop reads, and that text is copied
      // over the previous one in place.
      const std::string prepared = Prepare(base, Utf8ToSjis(program));
      buffer.assign(prepared.data(), prepared.size());
      ASSERT_EQ(buffer.c_str(), place);
      // The run starts from the beginning of the freshly written text.
      base.CurPos = buffer.c_str();
      // Twice, so that the second run can take what the first remembered.
      RunLoop(form);
      // CurPos is set again so that the second run also starts from the beginning of the same
      // text.
      base.CurPos = buffer.c_str();
      RunLoop(form);
    }
  });
  // Each program prints twice: 1=2 is false, then 2=2 is true; 1+2=3; 5+7=12; and the length of
  // "ab" is 2, then that of "abc" is 3.
  EXPECT_EQ(SjisToUtf8(result.output), "偽\n偽\n真\n真\n3\n3\n12\n12\n一\n一\n二\n二\n2\n2\n3\n3\n");
  EXPECT_EQ(SjisToUtf8(result.errors), "");
}
