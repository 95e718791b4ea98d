// The table and array commands, run through their handlers with literal arguments.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "host/command_families.hpp"
#include "platform/platform.hpp"

using namespace sora;
using ::testing::HasSubstr;

namespace {

// Cases are written in UTF-8 and converted to and from Shift-JIS.
std::string J(std::string_view utf8) { return Utf8ToSjis(utf8); }
std::string U(std::string_view sjis) { return SjisToUtf8(sjis); }

struct Case {
  const char* command;
  std::vector<std::string> arguments;  // literal texts, first slot first
  const char* result;
};

class TableCommands : public ::testing::Test {
 protected:
  // Commands are registered in the constructor, before any test body calls Run, so every lookup by
  // name below can find its handler.
  TableCommands() { RegisterAll(form, AllCommandFamilies()); }

  // Each case runs in order against the same form, so それ and the search state carry from one case
  // into the next.
  void RunCases(std::string_view group, const std::vector<Case>& cases) {
    for (const Case& c : cases) {
      // The trace lists the command and each argument in brackets, so a failing expectation names
      // the exact case.
      std::string trace = std::string(group) + ": " + c.command;
      for (const std::string& argument : c.arguments) trace += " [" + argument + "]";
      SCOPED_TRACE(trace);
      EXPECT_EQ(Run(c.command, c.arguments), c.result);
    }
  }

  // Runs a command with literal arguments (first slot first); returns それ.
  std::string Run(std::string_view name, const std::vector<std::string>& arguments) {
    THashNode* command = form.Base().Words.Find(J(name), true);
    EXPECT_NE(command, nullptr) << name;
    // Arguments are pushed in the order given, each wrapped by QuoteLiteral, so the handler reads
    // literal text rather than a word name.
    for (const std::string& argument : arguments) form.Base().ArgStack.Push(QuoteLiteral(J(argument)));
    form.RunningCommand = command;
    form.HandlerOf(static_cast<CmdId>(command->Number))(form);
    form.RunningCommand = nullptr;
    // The value is read back from それ, so a handler that leaves それ alone returns whatever was there
    // before, which the "keep" checks rely on.
    return U(Result().GetValue());
  }

  // Any std::exception becomes its UTF-8 message, and no throw gives "no error", so a missing
  // error shows as a failed match instead of ending the test.
  std::string ErrorOf(std::string_view name, const std::vector<std::string>& arguments) {
    try {
      Run(name, arguments);
    } catch (const std::exception& error) {
      return U(error.what());
    }
    return "no error";
  }

  THashNode& Result() { return *form.Base().ResultWord; }
  // Creates the word with empty text when absent; the second Find is needed because Add takes the
  // unique_ptr.
  THashNode& Word(std::string_view utf8) {
    if (!form.Base().Words.Find(J(utf8)))
      form.Base().Words.Add(std::make_unique<THashNode>(J(utf8), std::string(), 0, false));
    return *form.Base().Words.Find(J(utf8));
  }
  // With 表フィールド名 set to 1, the tests below show the first line kept in place as a header, skipped
  // by counts and sums, and still counted in row numbers.
  void HeaderRow(bool on) { Word("表フィールド名").SetValue(on ? "1" : "0"); }

  // Declared before form because members are built in declaration order and form holds a reference
  // to *platform.
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
};

}  // namespace

// --- Conditions -------------------------------------------------------------------

TEST_F(TableCommands, FilterKeepsTheHeaderAndTheRowsThatHold) {
  const std::string people = "名前,年齢\r\n山田,25\r\n田中,30\r\n山本,18\r\n山口,40\r\n";
  struct Filter { const char* condition; const char* rows; };
  // Each filter lists the expected data rows joined by '|'; the header line is always expected
  // first. The comma case keeps 山口,40, so that comma is not read as "and".
  const Filter filters[] = {
      {"年齢>=20 かつ 名前=\"山*\"", "山田,25|山口,40"},
      {"年齢<20 または 名前=\"田中\"", "田中,30|山本,18"},
      {"(年齢>30 OR 年齢<20) AND 名前<>\"山本\"", "山口,40"},
      {"年齢=25", "山田,25"},
      {"年齢＞＝３０", "田中,30|山口,40"},
      {"名前=\"*田*\"", "山田,25|田中,30"},
      {"年齢=>30,名前=`田中`", "田中,30|山口,40"},
      {"名前=「山本」", "山本,18"},
      {"名前>\"山口\"", "山田,25|田中,30|山本,18"},
  };
  for (const auto& f : filters) {
    SCOPED_TRACE(f.condition);
    std::string expected = "名前,年齢\r\n";
    // Splits the '|' list; for "山田,25|山口,40" this appends two lines, and when no bar is left the
    // view becomes empty and the loop ends.
    for (std::string_view rows = f.rows; !rows.empty();) {
      const std::size_t bar = rows.find('|');
      expected.append(rows.substr(0, bar)).append("\r\n");
      rows = bar == std::string_view::npos ? std::string_view() : rows.substr(bar + 1);
    }
    EXPECT_EQ(Run("表条件抽出", {people, f.condition}), expected);
  }
}

// A leading # marks a date: 23:59 on 3/31 is before 4/01, the 不明 row matches neither bound, and an
// unreadable date matches nothing.
TEST_F(TableCommands, FilterComparesDates) {
  const std::string log = "日付,件\r\n2004/04/01,a\r\n2004/03/31 23:59,b\r\n不明,c\r\n";
  EXPECT_EQ(Run("表条件抽出", {log, "日付>=#2004/04/01"}), "日付,件\r\n2004/04/01,a\r\n");
  EXPECT_EQ(Run("表条件抽出", {log, "日付<#2004/04/01"}), "日付,件\r\n2004/03/31 23:59,b\r\n");
  EXPECT_EQ(Run("表条件抽出", {log, "日付=#いつか"}), "日付,件\r\n");
}

// An unknown field name, a doubled operator and a missing operator each raise a parse error.
TEST_F(TableCommands, FilterErrors) {
  const std::string people = "名前,年齢\r\n山田,25\r\n";
  EXPECT_THAT(ErrorOf("表条件抽出", {people, "性別=\"男\""}),
              HasSubstr("CSVデータベースの解析エラー。フィールド名\"性別\"が見つかりません。"));
  EXPECT_THAT(ErrorOf("表条件抽出", {people, "年齢<<20"}), HasSubstr("CSVデータベースの解析エラー。演算子の指定エラー。"));
  EXPECT_THAT(ErrorOf("表条件抽出", {people, "年齢"}), HasSubstr("CSVデータベースの解析エラー。演算子の指定エラー。"));
}

// --- Sorting ----------------------------------------------------------------------

namespace {

// The second cell of every line of a CSV text, joined by spaces.
std::string SecondCells(const std::string& csv) {
  std::string out;
  for (std::size_t start = 0; start < csv.size();) {
    const std::size_t end = csv.find("\r\n", start);
    const std::string line = csv.substr(start, end - start);
    // If a line has no comma, find returns npos and npos + 1 wraps to 0, so the whole line is
    // taken.
    out += (out.empty() ? "" : " ") + line.substr(line.find(',') + 1);
    start = end + 2;
  }
  return out;
}

// Every row has key "b" except odd_row, which has "a"; the second cell is the row's index, so
// sorting on column 0 shows where each equal-keyed row moved.
std::string KeyedRows(std::size_t count, std::size_t odd_row) {
  std::string csv;
  for (std::size_t r = 0; r < count; ++r) csv += std::string(r == odd_row ? "a" : "b") + "," + std::to_string(r) + "\r\n";
  return csv;
}

}  // namespace

TEST_F(TableCommands, SortsFollowTheirSelectionAndMergeSteps) {
  // Selection sort exchanges rows, so equal keys may change order; the
  // merge keeps the left half first.  Both show in where rows end up.
  EXPECT_EQ(SecondCells(Run("表ソート", {"b,1\r\na,2\r\nb,3\r\na,4\r\n", "0"})), "2 4 3 1");
  // 19 rows are sorted without a split: the one "a" row, 15, is exchanged with row 0, which lands
  // at 15. At 25 rows the right half starts at 13, so 15 is exchanged with 13 there, leaving 14
  // before 13 after the merge.
  EXPECT_EQ(SecondCells(Run("表ソート", {KeyedRows(19, 15), "0"})), "15 1 2 3 4 5 6 7 8 9 10 11 12 13 14 0 16 17 18");
  // 25 rows split at (0 div 2) + (24 div 2) = 12.
  EXPECT_EQ(SecondCells(Run("表ソート", {KeyedRows(25, 15), "0"})),
            "15 0 1 2 3 4 5 6 7 8 9 10 11 12 14 13 16 17 18 19 20 21 22 23 24");
}

// Text order puts "10" before "9" and capitals before small letters; in the numeric sort "abc"
// lands between -1 and 9; a line that is not a date sorts first; blank lines and a row of spaces
// and a comma are dropped.
TEST_F(TableCommands, SortKinds) {
  const std::vector<Case> cases = {
      {"表ソート", {"b,1\r\nB,2\r\na,3\r\n10,4\r\n9,5", "0"}, "10,4\r\n9,5\r\nB,2\r\na,3\r\nb,1\r\n"},
      {"表数値ソート", {"10\r\n9\r\n100\r\n-1\r\nabc", "0"}, "-1\r\nabc\r\n9\r\n10\r\n100\r\n"},
      {"表日付ソート", {"2004/01/02\r\n2003/12/31\r\nx\r\n2004/01/01 10:00", "0"},
       "x\r\n2003/12/31\r\n2004/01/01 10:00\r\n2004/01/02\r\n"},
      {"表辞書順ソート", {"b,1\r\nB,2\r\na,3\r\nA,4", "0"}, "A,4\r\na,3\r\nb,1\r\nB,2\r\n"},
      {"表ソート", {"b\r\na\r\n\r\n , \r\n", "0"}, "a\r\nb\r\n"},
      {"表数値ソート", {"x,3\r\ny,1\r\nz,2", "1"}, "y,1\r\nz,2\r\nx,3\r\n"},
  };
  RunCases("sort", cases);

  // With the header on, 名前 stays at the top and only the lines below it are sorted.
  HeaderRow(true);
  EXPECT_EQ(Run("表ソート", {"名前\r\nb\r\na", "0"}), "名前\r\na\r\nb\r\n");
  // A negative column and a non-numeric column are both rejected with the command's name in the
  // message.
  EXPECT_THAT(ErrorOf("表ソート", {"a", "-1"}), HasSubstr("\"表ソート\"命令の引数に誤りがあります。"));
  EXPECT_THAT(ErrorOf("表数値ソート", {"a", "x"}), HasSubstr("\"表数値ソート\"命令の引数に誤りがあります。"));
}

// --- Picking and searching -------------------------------------------------------------

TEST_F(TableCommands, PickRows) {
  const std::string people = "id,name\r\n1,山田\r\n2,田中\r\n3,山本\r\n";
  // 表ピックアップ matches part of a cell or a wildcard pattern; column -1 searches every cell, and 列
  // matches the pattern against the whole line. The exact variant ignores spaces around the key.
  const std::vector<Case> cases = {
      {"表ピックアップ", {people, "1", "山"}, "1,山田\r\n3,山本\r\n"},
      {"表ピックアップ", {people, "1", "*田"}, "1,山田\r\n"},
      {"表ピックアップ", {people, "1", "[=山|田]*"}, "1,山田\r\n2,田中\r\n3,山本\r\n"},
      {"表ピックアップ", {people, "-1", "田"}, "1,山田\r\n2,田中\r\n"},
      {"表ピックアップ", {people, "列", "?,山*"}, "1,山田\r\n3,山本\r\n"},
      {"表完全一致ピックアップ", {people, "1", " 山田 "}, "1,山田\r\n"},
      {"表完全一致ピックアップ", {people, "1", "山"}, ""},
  };
  RunCases("pick", cases);

  HeaderRow(true);
  EXPECT_EQ(Run("表ピックアップ", {people, "1", "山"}), "id,name\r\n1,山田\r\n3,山本\r\n");
  // Only the header contains "i", and a header with no matching data rows gives empty text rather
  // than the header alone.
  EXPECT_EQ(Run("表ピックアップ", {people, "-1", "i"}), "");
  Result().SetValue("keep");
  // An empty key leaves それ untouched.
  EXPECT_EQ(Run("表ピックアップ", {people, "1", ""}), "keep");
}

TEST_F(TableCommands, ExactPickReadsAndLeavesATableView) {
  THashNode& table = Word("T");
  table.SetValue(J("1,山田\r\n2,田中\r\n"));
  table.WriteCell(1, 1, J("山田"));  // only the table view holds this
  // Pushed without QuoteLiteral, "T" names the word, so the handler reads the table view holding
  // the cell written above; the handler is called directly for that reason.
  form.Base().ArgStack.Push(J("T"));
  form.Base().ArgStack.Push(QuoteLiteral("1"));
  form.Base().ArgStack.Push(QuoteLiteral(J("山田")));
  form.RunningCommand = form.Base().Words.Find(J("表完全一致ピックアップ"), true);
  form.HandlerOf(CmdId::TablePickUpExact)(form);
  ASSERT_NE(Result().Table, nullptr);
  // Row 2 matches only because WriteCell changed its cell, which proves the table view was read;
  // the result keeps a table view and tag "s".
  EXPECT_EQ(U(Result().GetValue()), "1,山田\r\n2,山田\r\n");
  EXPECT_EQ(Result().TypeTag, "s");

  EXPECT_THAT(ErrorOf("表完全一致ピックアップ", {"a", "-1", "a"}),
              HasSubstr("\"表完全一致ピックアップ\"命令の引数に誤りがあります。列の指定は、0以上を指定する必要があります。"));
}

TEST_F(TableCommands, SearchWalksThroughTheMatches) {
  const std::string rows = "a,x\r\nb,y\r\na,z\r\nab,a\r\n";
  // 表検索 returns the first matching row index and remembers the search; each 表検索次の値 gives the next
  // match, then -1 once they run out, repeatedly, with tag "e".
  EXPECT_EQ(Run("表検索", {rows, "0", "a"}), "0");
  EXPECT_EQ(Run("表検索次の値", {}), "2");
  EXPECT_EQ(Run("表検索次の値", {}), "-1");
  EXPECT_EQ(Run("表検索次の値", {}), "-1");
  EXPECT_EQ(Result().TypeTag, "e");

  struct Search { const char* command; const char* column; const char* key; const char* rows; };
  const Search searches[] = {
      {"表検索", "-1", "a", "0 2 3"},     {"表曖昧検索", "0", "a", "0 2 3"}, {"表曖昧検索", "1", "?", "0 1 2 3"},
      {"表曖昧検索", "-1", "*z", "2"},    {"表曖昧検索", "列", "b,", "1 3"},   {"表検索", "0", "c", ""},
  };
  for (const auto& s : searches) {
    SCOPED_TRACE(std::string(s.command) + " " + s.column + " " + s.key);
    std::string found;
    // Takes the first index from the search, then steps until -1, collecting indices in order.
    for (std::string row = Run(s.command, {rows, s.column, s.key}); row != "-1"; row = Run("表検索次の値", {}))
      found += (found.empty() ? "" : " ") + row;
    EXPECT_EQ(found, s.rows);
  }

  HeaderRow(true);
  // With the header on, row 0 is skipped, so the first match is row 2, still counted from the top
  // of the text.
  EXPECT_EQ(Run("表検索", {rows, "0", "a"}), "2");
  Run("表検索クリア", {});
  EXPECT_EQ(Run("表検索次の値", {}), "-1");
}

// --- Aggregates -----------------------------------------------------------------

TEST_F(TableCommands, Aggregates) {
  const std::vector<Case> cases = {
      {"表最大値", {"5\r\n\r\n12\r\n-3", "0"}, "12"},
      {"表最小値", {"5\r\n\r\n12\r\n-3", "0"}, "-3"},
      {"表合計", {"5\r\n\r\n12\r\n-3", "0"}, "14"},
      {"表平均値", {"5\r\n\r\n12\r\n-3", "0"}, "3.5"},
      {"表最大値", {"x,-4\r\nx,-2", "1"}, "-2"},
      {"表最小値", {",\r\n4\r\n2", "0"}, "0"},
      {"表最小値", {"4\r\n\r\n2", "0"}, "2"},
      {"表平均値", {"", "0"}, "0"},
      {"表合計", {"1,2", "-1"}, "0"},
  };
  RunCases("aggregate", cases);

  EXPECT_THAT(ErrorOf("表最大値", {"1", "-1"}), HasSubstr("\"表最大値\"命令の引数に誤りがあります。"));
  HeaderRow(true);
  EXPECT_EQ(Run("表合計", {"点\r\n1\r\n2", "0"}), "3");
  EXPECT_EQ(Run("表最大値", {"点\r\n1\r\n2", "0"}), "2");
  // With only the header row there is nothing to average and the handler throws.
  EXPECT_EQ(ErrorOf("表平均値", {"点", "0"}), "浮動小数点演算が不正です。");
}

// --- Reshaping -----------------------------------------------------------------------

TEST_F(TableCommands, Reshaping) {
  const std::vector<Case> cases = {
      {"表反転", {"a\r\nb\r\nc"}, "c\r\nb\r\na\r\n"},
      {"表行列交換", {"a,b\r\nc"}, "a,c\r\nb,\r\n"},
      {"表行列交換", {"a,,\r\nb"}, "a,b\r\n"},
      {"表列挿入", {"a,b\r\nc", "1"}, "a,,b\r\nc,\r\n"},
      {"表列挿入", {"a", "3"}, "a,,,\r\n"},
      {"表列削除", {"a,b,c\r\nd", "1"}, "a,c\r\nd\r\n"},
      {"表列コピー", {"a,b\r\nc", "1"}, "b\r\n\r\n"},
      {"表列貼付け", {"a\r\nb", "0", "x\r\ny\r\nz"}, "x,a\r\ny,b\r\n"},
      {"表列指定置換", {"aソ,ソソ\r\nb", "1", "ソ", "表"}, "aソ,表表\r\nb,\r\n"},
      {"表列移動", {"a,b,c\r\nd,e,f", "0", "2"}, "b,c,a\r\ne,f,d\r\n"},
      {"表列移動", {"a,b,c", "2", "0"}, "c,a,b\r\n"},
      {"表重複項目削除", {"a,1\r\nb,2\r\na,3", "0"}, "a,1\r\nb,2\r\n"},
      {"表重複項目削除", {"x,1\r\nx, 1\r\ny,1", "-1"}, "x,1\r\ny,1\r\n"},
      {"表キー合成", {"1,a\r\n2,b\r\n3,c", "0", "2,B,x\r\n1,A,y\r\n1,Z,z", "0"}, "1,a,A,y\r\n2,b\r\n3,c\r\n"},
      {"表キー合成", {"1,a", "-1", "1,b", "0"}, ""},
      {"表行数", {"a\r\nb\r\n"}, "2"},
      {"要素数", {"a\r\nb\r\n"}, "2"},
      {"表行数", {"a\r\n\r\nb"}, "3"},
      {"表列数", {"a\r\nb,c,d"}, "3"},
      {"タブ区切りに変換", {"a,\"b,c\"\r\nd"}, "a\tb,c\r\nd\t\r\n"},
      {"カンマ区切りに変換", {"a\tb,c\r\nd"}, "a,\"b,c\"\r\nd\r\n"},
  };
  RunCases("reshape", cases);
  // Unusable columns leave それ as it was.
  for (const char* command : {"表列挿入", "表列削除", "表列コピー"}) {
    SCOPED_TRACE(command);
    Result().SetValue("keep");
    EXPECT_EQ(Run(command, {"a,b", "-1"}), "keep");
  }
  // Moving to column 1 fails on row "c", which has only one cell.
  EXPECT_EQ(ErrorOf("表列移動", {"a,b\r\nc", "0", "1"}), "リストのインデックスが範囲を超えています (1)。");
}

TEST_F(TableCommands, ReshapingWithAHeaderRow) {
  HeaderRow(true);
  const std::vector<Case> cases = {
      {"表反転", {"h\r\na\r\nb"}, "h\r\nb\r\na\r\n"},
      {"表キー合成", {"id,v\r\n1,a\r\n2,b", "0", "id,w\r\n2,B", "0"}, "id,v,w\r\n1,a\r\n2,b,B\r\n"},
      {"表行数", {"h\r\na"}, "1"},
      {"表行数", {""}, "0"},
      {"表重複項目削除", {"h\r\nh", "0"}, "h\r\n"},
  };
  RunCases("header", cases);
}

// --- Arrays --------------------------------------------------------------------------

TEST_F(TableCommands, ArrayLines) {
  const std::vector<Case> cases = {
      {"ソート", {"b\r\nA\r\nc\r\na"}, "A\r\na\r\nb\r\nc\r\n"},
      {"ソート", {"ｂ\nａ\rＣ"}, "ａ\r\nｂ\r\nＣ\r\n"},
      {"数値ソート", {"10\r\n2\r\n-1\r\n2.5"}, "-1\r\n2\r\n2.5\r\n10\r\n"},
      {"逆にする", {"a, b\r\n\"c\""}, "c\r\na,b\r\n"},
      {"行挿入", {"a\r\nb", "1", "x"}, "a\r\nx\r\nb\r\n"},
      {"行挿入", {"a\r\nb", "4", "x"}, "a\r\nb\r\n\r\n\r\nx\r\n"},
      {"行削除", {"a\r\nb\r\nc", "1"}, "a\r\nc\r\n"},
  };
  RunCases("array", cases);
  // A negative index, or deleting past the only line, leaves それ unchanged.
  for (const auto& unchanged : std::vector<Case>{{"行挿入", {"a", "-1", "x"}, ""}, {"行削除", {"a", "1"}, ""}}) {
    SCOPED_TRACE(unchanged.command);
    Result().SetValue("keep");
    EXPECT_EQ(Run(unchanged.command, unchanged.arguments), "keep");
  }
}

TEST_F(TableCommands, ShuffleKeepsTheLinesAndTheTag) {
  Result().TypeTag = "x";
  // The shuffle must keep それ's type tag; since the order is random, only the sorted lines are
  // compared.
  std::string shuffled = Run("配列シャッフル", {"1\r\n2\r\n3\r\n4\r\n5"});
  EXPECT_EQ(Result().TypeTag, "x");
  std::vector<std::string> lines;
  for (std::size_t start = 0; start < shuffled.size(); start = shuffled.find("\r\n", start) + 2)
    lines.push_back(shuffled.substr(start, shuffled.find("\r\n", start) - start));
  std::sort(lines.begin(), lines.end());
  EXPECT_EQ(lines, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(Run("配列シャッフル", {""}), "");
}

TEST_F(TableCommands, ArrayStatistics) {
  // The full-width 2 and the spaced 3 read as numbers and the blank line is skipped: sum 6, mean 6
  // / 3 = 2. Variance divides by n, 2 / 3, but the deviation divides by n − 1, √(2 / 2) = 1; a
  // single value gives 0 for both.
  const std::string values = "1\r\n２\r\n\r\n 3 ";
  const std::vector<Case> cases = {
      {"配列合計値", {values}, "6"},         {"SUM", {values}, "6"},
      {"配列平均値", {values}, "2"},         {"AVERAGE", {"1\r\n2"}, "1.5"},
      {"配列分散値", {values}, "0.666666666666667"}, {"VAR", {"5"}, "0"},
      {"標準偏差値", {values}, "1"},         {"STDEV", {"5"}, "0"},
      {"配列最大値", {values}, "3"},         {"配列最小値", {values}, "1"},
      {"配列合計値", {""}, "0"},             {"配列最大値", {"\r\n"}, "0"},
      {"配列最小値", {"-1.5\r\n2"}, "-1.5"},
  };
  RunCases("statistics", cases);
}

TEST_F(TableCommands, ArraySliceAssignsLineByLine) {
  Word("D").SetValue("old");
  // Names pair with values line by line: A takes 1, the blank second name takes 2, and the names
  // after it get empty text, replacing D's old value.
  Run("配列スライス", {"1\r\n2", "A\r\n\r\nＣ \r\nD"});
  EXPECT_EQ(Word("A").GetValue(), "1");
  EXPECT_EQ(Word("C").GetValue(), "");
  EXPECT_EQ(Word("D").GetValue(), "");
}
