// Declaring and calling functions of shared libraries: libc, libm and a fixture library with every type.
#include <gtest/gtest.h>

#include <string>

#include "base/encoding.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// Holds the full path of the fixture library, given by the SORA_DLL_FIXTURE definition.
const std::string kFixture = SORA_DLL_FIXTURE;
// The same library named the other platform's way: "<folder>/sora_dll_fixture.dll".
const std::string kFixtureDll = [] {
  // Keeps everything up to and including the last '/'. With no '/', rfind gives npos and npos + 1
  // wraps to 0, so the folder is empty.
  const std::string folder = kFixture.substr(0, kFixture.rfind('/') + 1);
  return folder + "sora_dll_fixture.dll";
}();

struct Case {
  const char* name;
  std::string script;  // UTF-8
  // In the first test this is the expected output; in the second it is a piece of text that must
  // appear among the errors.
  const char* output;  // UTF-8
};

TEST(DllCalls, CallsFunctionsWithEveryType) {
  // strlen counts Shift-JIS bytes: 表 and 示 take 2 each and abc takes 3, giving 7. A true bool
  // comes back as -1. In a template the particles map to the parameters in order, which is why the
  // bool 3 prints as -1.
  const Case cases[] = {
      {"strlen through DLL宣言", "「libc.so.6」の「strlen(?の)」を「長さ」でDLL宣言。「表示abc」の長さ。それを言う。", "7\n"},
      {"abs", "「libc.so.6」の「int abs(int)」を「?の」の「絶対値」としてDLLを利用。-5の絶対値。それを言う。", "5\n"},
      {"a bool is all bits", "「" + kFixture + "」の「bool fixture_bool(bool)」を「?を」の「真偽」としてDLLを利用。7を真偽。それを言う。0を真偽。それを言う。",
       "-1\n0\n"},
      {"word and dword", "「" + kFixture + "」の「word fixture_word(word)」を「?を」の「W」としてDLLを利用。「" + kFixture +
           "」の「dword fixture_dword(dword)」を「?を」の「D」としてDLLを利用。65534をW。それを言う。1をD。それを言う。",
       "65535\n2147483649\n"},
      {"every parameter", "「" + kFixture + "」の「char* fixture_all(word, dword, bool, int, char*)」を「?と,?を,?に,?で,?から」の「全部」としてDLLを利用。1と2を3に-4で「x」から全部。それを言う。",
       "1 2 -1 -4 x\n"},
      {"text result", "「" + kFixture + "」の「fixture_upper(?を)」を「UPPER」で文字型DLL宣言。「abc」をUPPER。それを言う。", "ABC\n"},
      {"no return type", "「" + kFixture + "」の「fixture_bump()」を「」の「増やす」としてDLLを利用。増やす。「" + kFixture +
           "」の「int fixture_bumped()」を「」の「BUMPED」としてDLLを利用。BUMPED。それを言う。",
       "1\n"},
      {"a .dll name is looked up as lib<name>.so",
       "「" + kFixtureDll + "」の「int fixture_bool(bool)」を「?を」の「B」としてDLLを利用。1をB。それを言う。", "-1\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = RunScript(Utf8ToSjis(c.script));
    EXPECT_EQ(SjisToUtf8(result.output), c.output);
    // Every call must succeed without any error text.
    EXPECT_EQ(SjisToUtf8(result.errors), "");
  }
}

TEST(DllCalls, FailuresCarryTheirMessages) {
  // 70000 does not fit in a word, and six texts are more than an imported statement may take.
  const Case cases[] = {
      {"missing library", "「nothing-here.dll」の「f」を「F」でDLL宣言。", "DLL\"nothing-here.dll\"が見つかりません。"},
      {"missing function", "「libc.so.6」の「no_such_function_here」を「F」でDLL宣言。",
       "DLL\"libc.so.6\"の関数\"no_such_function_here\"が見つかりません。"},
      {"template and parameters differ", "「libc.so.6」の「int abs(int)」を「?と?」の「F」としてDLLを利用。",
       "\"DLLを利用\"命令の引数に誤りがあります。"},
      {"word out of range", "「" + kFixture + "」の「word fixture_word(word)」を「?を」の「W」としてDLLを利用。70000をW。",
       "外部DLLの関数\"W\"の呼び出しに失敗しました。"},
      {"more than five texts", "「libc.so.6」の「strlen(?と,?を,?に,?で,?から,?まで)」を「F」でDLL宣言。1と2を3に4で5から6までF。",
       "DLLからインポートした命令\"F\"の定義が間違っています。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string errors = SjisToUtf8(RunScript(Utf8ToSjis(c.script)).errors);
    // Messages carry a file and line prefix, so only a substring is searched for, and the whole
    // error text is printed on failure.
    EXPECT_NE(errors.find(c.output), std::string::npos) << errors;
  }
}

}  // namespace
