// Database commands on the SQLite driver: how each failure reads; the desktop agent's commands without an agent.
#include <gtest/gtest.h>

#include <clocale>
#include <string>

#include "base/encoding.hpp"
#include "files_test_support.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// Converts the collected Shift JIS error text to UTF-8 and keeps only the first line, up to the
// first CRLF. When there is no CRLF, find returns npos and substr keeps the whole text, so any
// later lines never reach the comparison.
std::string FirstError(const std::string& errors) {
  const std::string text = SjisToUtf8(errors);
  return text.substr(0, text.find("\r\n"));
}

// Each TEST_F gets a new fixture, and so a new scratch folder and a run counter starting at 0.
// Databases from one test therefore never meet another test's tables.
class DatabaseCommands : public ::testing::Test {
 protected:
  // The driver manager converts wide texts with the program's character
  // type, which the runtime sets to UTF-8 at start; the test program must
  // do the same.
  static void SetUpTestSuite() { std::setlocale(LC_CTYPE, "C.UTF-8"); }

  // A connection to a fresh database (one file per run) with the rows 1,
  // 2, 3 in t(n, s).
  std::string Connected() {
    // The pre-increment gives 1.db to the first call in a test. The failure table calls this nine
    // times while it is built, so those cases use 1.db to 9.db. No case's CREATE TABLE can collide
    // with a table left by an earlier case.
    return "『Driver=SQLite3;Database=" + folder_.Native(std::to_string(++runs_) + ".db") +
           ";』でDB詳細接続。\n"
           "「CREATE TABLE t(n INTEGER, s TEXT)」とDBSQL。\n"
           "「INSERT INTO t VALUES (1,'一'),(2,'二'),(3,'三')」とDBSQL。\n";
  }

  files_test::ScratchFolder folder_;
  int runs_ = 0;
};

TEST_F(DatabaseCommands, FailuresNameTheCauseAfterTheFamilysPrefix) {
  struct Case {
    const char* title;
    std::string script;
    const char* error;
  };
  // Each case's script runs through its own RunScript call, and only its first error line is
  // compared. A second DB切断 must raise no error of its own, or that error would be the first line
  // and the case would fail. Driver-reported failures keep the driver's bracketed tag and its code
  // in parentheses after the family prefix.
  const Case cases[] = {
      {"next past the last record", Connected() + "「SELECT n FROM t」とDBSQL。DB最後。DB次。DB次。",
       "ADOデータベースのエラー。最後のレコードより後ろへは移動できません。"},
      {"previous before the first record", Connected() + "「SELECT n FROM t」とDBSQL。DB前。DB前。",
       "ADOデータベースのエラー。最初のレコードより前へは移動できません。"},
      {"first of an empty result", Connected() + "「SELECT n FROM t WHERE n > 9」とDBSQL。DB先頭。",
       "ADOデータベースのエラー。問い合わせの結果にレコードがありません。"},
      {"last of an empty result", Connected() + "「SELECT n FROM t WHERE n > 9」とDBSQL。DB最後。",
       "ADOデータベースのエラー。問い合わせの結果にレコードがありません。"},
      {"reading after a statement without rows", Connected() + "「UPDATE t SET s = 'x'」とDBSQL。DB全部取得。",
       "ADOデータベースのエラー。レコードを返す問い合わせをしていません。"},
      {"a syntax error", Connected() + "「SELEC 1」とDBSQL。",
       "ADOデータベースのエラー。[SQLite]near \"SELEC\": syntax error (1)"},
      {"a missing table", Connected() + "「SELECT * FROM missing」とDBSQL。",
       "ADOデータベースのエラー。[SQLite]no such table: missing (1)"},
      {"a query before connecting", "「SELECT 1」とDBSQL。", "ADOデータベースのエラー。データベースに接続していません。"},
      {"reading before connecting", "DBフィールド数取得。", "ADOデータベースのエラー。データベースに接続していません。"},
      {"a query after DB切断", Connected() + "DB切断。DB切断。「SELECT 1」とDBSQL。",
       "ADOデータベースのエラー。データベースに接続していません。"},
      {"reading after DB切断", Connected() + "「SELECT 1」とDBSQL。DB切断。DB全部取得。",
       "ADOデータベースのエラー。データベースに接続していません。"},
      {"a provider no driver serves", "DBプロバイダ=「No.Such.Provider」\nDB接続。",
       "ADOデータベースのエラー。プロバイダ\"No.Such.Provider\"に使えるODBCドライバがインストールされていません。"},
      {"a driver that is not installed", "『Driver=No Such Driver;』でDB詳細接続。",
       "ADOデータベースのエラー。[unixODBC][Driver Manager]Can't open lib 'No Such Driver' : file not found"},
      {"a data source name nobody defined", "『DSN=nowhere』でDB詳細接続。",
       "ADOデータベースのエラー。[unixODBC][Driver Manager]Data source name not found..."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.title);
    const std::string error = FirstError(RunScript(Utf8ToSjis(c.script)).errors);
    // The location prefix ends in "): ", so the message begins three characters after the first
    // occurrence. A text without that prefix is compared whole.
    const std::string::size_type colon = error.find("): ");
    const std::string message = colon == std::string::npos ? error : error.substr(colon + 3);
    // An expected text ending in "..." is the beginning of the driver manager's own wording.
    const std::string_view wanted(c.error);
    if (wanted.ends_with("..."))
      EXPECT_EQ(message.substr(0, wanted.size() - 3), wanted.substr(0, wanted.size() - 3));
    else
      EXPECT_EQ(message, wanted);
  }
}

TEST_F(DatabaseCommands, AFailedConnectionDropsTheOldOne) {
  const auto result = RunScript(Utf8ToSjis(Connected() +
                                           "エラーを無視。\n『Driver=No Such Driver;』でDB詳細接続。\nエラーを警告。\n"
                                           "「SELECT 1」とDBSQL。"));
  const std::string errors = SjisToUtf8(result.errors);
  EXPECT_NE(errors.find("[エラー] test.smk(7行目): ADOデータベースのエラー。データベースに接続していません。"),
            std::string::npos)
      << errors;
}

TEST_F(DatabaseCommands, AFailedQueryKeepsThePreviousRecordSet) {
  // The SELEC failure is ignored, and DB全部取得 must still read the earlier one-row result for n = 2.
  // The output is that row's s, quoted.
  const auto result = RunScript(Utf8ToSjis(Connected() +
                                           "「SELECT s FROM t WHERE n = 2」とDBSQL。\nエラーを無視。\n"
                                           "「SELEC 1」とDBSQL。\nDB全部取得。\nそれを言う。"));
  EXPECT_EQ(SjisToUtf8(result.output), "\"二\"\n");
}

TEST(AgentCommands, FailWithoutAnAgent) {
  struct Case {
    const char* statement;
    const char* error;
  };
  // Every character command without an agent ends in this single message.
  const char* unavailable = "エージェントも音声エンジンもインストールされていません。この環境ではエージェントを使えません。";
  // Language names are checked first. A number is taken as a language ID: 1042 is named 韓国語, and
  // an unknown 1234 is shown as its four hex digits, 04D2. A name not in the list, such as ドイツ語,
  // is reported as 日本語.
  const Case cases[] = {
      {"エージェントマーリンを呼ぶ。", unavailable},
      {"「Merlin」を「Merlin.acs」でエージェントロード。", unavailable},
      {"エージェント表示。", unavailable},
      {"エージェント非表示。", unavailable},
      {"「読む」のエージェント動作。", unavailable},
      {"「こんにちは」とエージェント言う。", unavailable},
      {"「(10,20)」へエージェント移動。", unavailable},
      {"エージェント止める。", unavailable},
      {"「(100,100)」にエージェントサイズ変更。", unavailable},
      // A language is checked before the character it would be set on.
      {"「英語」にエージェント言語変更。", "MS Agentの言語(英語)がインストールされていません。"},
      {"「中国語」にエージェント言語変更。", "MS Agentの言語(中国語)がインストールされていません。"},
      {"「1042」にエージェント言語変更。", "MS Agentの言語(韓国語)がインストールされていません。"},
      {"「1234」にエージェント言語変更。", "MS Agentの言語(言語ID:04D2)がインストールされていません。"},
      {"「ドイツ語」にエージェント言語変更。", "MS Agentの言語(日本語)がインストールされていません。"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.statement);
    // Each statement is the whole script, so the error must carry the line-1 location prefix
    // exactly.
    EXPECT_EQ(FirstError(RunScript(Utf8ToSjis(c.statement)).errors),
              std::string("[エラー] test.smk(1行目): ") + c.error);
  }
}

// What acts only on a loaded character does nothing, and leaves それ alone.
TEST(AgentCommands, CharacterCommandsDoNothingWithoutOne) {
  const auto result = RunScript(Utf8ToSjis(
      "それは「unchanged」\nエージェント終了。エージェントアンロード。エージェント待つ。エージェント情報取得。\n"
      "100にエージェントピッチ変更。200にエージェント速度変更。\nそれを言う。"));
  // The whole error text must be empty, so not even a warning may come from these six commands.
  EXPECT_EQ(SjisToUtf8(result.errors), "");
  EXPECT_EQ(SjisToUtf8(result.output), "unchanged\n");
}

}  // namespace
