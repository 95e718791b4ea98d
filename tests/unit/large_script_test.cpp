// Long and deeply nested scripts: blocks, nested bodies and recursion must cost
// time and memory in proportion to the script, so these finish well inside the
// test time-out; nested bodies must still behave as texts of their own.
#include <gtest/gtest.h>

#include <string>

#include "base/encoding.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

std::string Repeat(const std::string& text, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += text;
  return out;
}

struct Case {
  const char* name;
  std::string script;  // UTF-8
  std::string output;  // UTF-8
  std::string errors;  // UTF-8
};

void Check(const Case& c) {
  SCOPED_TRACE(c.name);
  const auto result = RunScript(Utf8ToSjis(c.script));
  EXPECT_EQ(SjisToUtf8(result.output), c.output);
  EXPECT_EQ(SjisToUtf8(result.errors), c.errors);
}

}  // namespace

TEST(LargeScripts, FinishInLinearTime) {
  const Case cases[] = {
      {"100,000 lines in one local block", "A=0。\nここから\n" + Repeat("A=A+1。\n", 100000) + "ここまで\nAを言う。\n",
       "100000\n", ""},
      {"4,000 nested local blocks", "A=0。\n" + Repeat("ここから\nA=A+1。\n", 4000) + Repeat("ここまで\n", 4000) + "Aを言う。\n",
       "4000\n", ""},
      {"10,000 nested もし blocks", "A=0。\n" + Repeat("もし、A>=0ならば(\nA=A+1。\n", 10000) + "「x」と言う。\n" +
                                       Repeat(")\n", 10000) + "Aを言う。\n",
       "x\n10000\n", ""},
      {"30,000 calls deep, each with a local",
       "N=0。\nRを呼ぶ。\nNを言う。\nおわり。\n*R\nXをローカル変数。\nN=N+1。\nもし、N<30000ならば(Rを呼ぶ。)\n戻る。\n",
       "30000\n", ""},
      {"30,000 calls deep, each with a local named in kana",
       "N=0。\nRを呼ぶ。\nNを言う。\nおわり。\n*R\n残りかずをローカル変数。\n残りかず=N。\nN=残りかず+1。\nもし、N<30000ならば(Rを呼ぶ。)\n戻る。\n",
       "30000\n", ""},
  };
  for (const auto& c : cases) Check(c);
}

// A body nested in another runs from the outer body's copy, ended in place
// while it runs: the outer body must read on past it, and the nested body
// must stop at its own end.
TEST(LargeScripts, NestedBodiesEndWhereTheyShould) {
  const Case cases[] = {
      {"a loop reads its nested blocks again", "3回(もし、回数>1ならば(回数を言う。)違えば(「一」と言う。))\n「後」と言う。",
       "一\n2\n3\n後\n", ""},
      {"groups and literal parentheses in nested blocks",
       "2回(\nもし、回数=1ならば「(」&(1+(2))&「)」と言う。違えば(「b(」&(回数)と言う。)\n)\n", "(3)\nb(2\n", ""},
      {"nested loops", "2回(\nI=回数。\n2回(\n「{I}-{回数}」と言う。\n)\n)\n", "1-1\n1-2\n2-1\n2-2\n", ""},
      {"続ける in a nested block", "3回(もし、回数=2ならば(\n続ける。)\n回数を言う。)", "1\n3\n", ""},
      {"抜ける leaves the loop around nested blocks", "3回(\nもし、回数=2ならば(\nもし、1=1ならば(抜ける。)\n)\n回数を言う。\n)\n「後」と言う。",
       "1\n後\n", ""},
      {"a jump inside a nested body", "2回(\nもし、回数=1ならば(\n「a」と言う。\n中へ飛ぶ。\n「x」と言う。\n*中\n「b」と言う。\n)\n「c」と言う。\n)\n",
       "a\nb\nc\nc\n", ""},
      {"a local block in a nested loop body",
       "X=「外」。\n2回(\nここから\nXをローカル変数。\nX=回数。\nXを言う。\nここまで\n)\nXを言う。\n", "1\n2\n外\n", ""},
      {"an error names its line inside a nested body", "A=1。\nもし、A=1ならば(\n  もし、A=1ならば(\n    B=(*3)。\n  )\n)\n", "",
       "[エラー] test.smk(4行目): 計算式に誤りがあります。演算子「*」の位置が不正。*3\r\n"},
      // The ここまで after the nested body lies outside it.
      {"a local block may not close after its body ends",
       "2回(\nここから\nもし、1=1ならば(ここから)\nここまで\nここまで\n)\n「end」と言う。\n", "",
       "[エラー] test.smk(4行目): 『ここから』命令の実行中にエラー。理由は、『ここまで』がないか、『ここから』と対応していません。\r\n"},
  };
  for (const auto& c : cases) Check(c);
}
