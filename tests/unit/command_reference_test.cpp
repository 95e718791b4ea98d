// The command reference: its rows, aliases and descriptions, and that the generated file lists every name.
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <set>
#include <sstream>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/system_variable_table.hpp"
#include "host/command_families.hpp"
#include "host/command_reference.hpp"

using namespace sora;

namespace {

// The handler does nothing. A row only needs one to count as implemented: the row with nullptr is
// written as "（未実装）".
void Handler(TfrmSora&) {}

// 文字数 and LEN share CmdId::CharCount, so each is listed as the other's alias and LEN takes 文字数's
// description.
const CommandDef kRows[] = {
    {"文字数"_sj, "?の"_sj, CmdId::CharCount, Handler},
    {"LEN"_sj, "?"_sj, CmdId::CharCount, Handler},
    {"置換"_sj, "?の,?を,?に"_sj, CmdId::Replace, Handler},
    {"縦棒"_sj, "?|?"_sj, CmdId::ByteCount, nullptr},
    {"今"_sj, ""_sj, CmdId::Now, Handler},
};
const CommandFamily kFamily{"文字列"_sj, kRows};
const CommandDef kNetRows[] = {{"HTTPダウンロード"_sj, "?を,?へ"_sj, CmdId::HttpDownload, Handler}};
const CommandFamily kNetFamily{"HTTPとFTP"_sj, kNetRows};
const CommandFamily* const kFamilies[] = {&kFamily, &kNetFamily};
// A true second field shows as "はい". ComputedValue::ProgramFolder replaces the default cell with
// "（プログラムのフォルダ）"; other defaults are written as code with "|" escaped.
const SystemVariableDef kVariables[] = {
    {"回数"_sj, true, "e"_sj, "0"_sj, ComputedValue::None, 2},
    {"母艦のパス"_sj, true, "s"_sj, ""_sj, ComputedValue::ProgramFolder, 114},
    {"区切り"_sj, false, "s"_sj, "a|b"_sj, ComputedValue::None, 200},
};

// The table row whose first cell is name ("" when there is none).
std::string RowOf(const std::string& reference, const std::string& name) {
  // Returns the first line that opens with "| name |", so a name that merely starts another name's
  // cell does not match.
  std::istringstream lines(reference);
  for (std::string line; std::getline(lines, line);)
    if (line.starts_with("| " + name + " |")) return line;
  return "";
}

}  // namespace

TEST(CommandReference, RowsShowTemplatesAliasesAndDescriptions) {
  // Descriptions are keyed by the UTF-8 name, and the reference is compared as UTF-8 text even
  // though the rows hold Shift-JIS literals.
  const CommandDescriptions descriptions = {{"文字数", "文字の数を得る"}, {"置換", "置き換える"}};
  const std::string reference = WriteCommandReference(kFamilies, kVariables, descriptions);
  struct Case { const char* name; const char* row; };
  const Case cases[] = {
      {"文字数", "| 文字数 | `?の` | LEN | 文字の数を得る |"},
      {"LEN", "| LEN | `?` | 文字数 | 文字の数を得る |"},  // the other name's description
      {"置換", "| 置換 | `?の,?を,?に` |  | 置き換える |"},
      {"縦棒", "| 縦棒 | `?\\|?` |  | （未実装） |"},  // no handler yet; "|" escaped
      {"今", "| 今 |  |  |  |"},                     // no arguments, no description: empty cells
      {"回数", "| 回数 | はい | e | `0` |"},
      {"母艦のパス", "| 母艦のパス | はい | s | （プログラムのフォルダ） |"},
      {"区切り", "| 区切り |  | s | `a\\|b` |"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RowOf(reference, c.name), c.row);
  }
  EXPECT_NE(reference.find("## 文字列\n"), std::string::npos);
  // Table-of-contents anchors lower-case the ASCII letters and keep the Japanese ones, so
  // "HTTPとFTP" links to "#httpとftp".
  EXPECT_NE(reference.find("- [文字列](#文字列)\n- [HTTPとFTP](#httpとftp)\n"), std::string::npos);
  EXPECT_NE(reference.find("## システム変数\n"), std::string::npos);
}

TEST(CommandReference, DescriptionsFileSkipsCommentsAndBadLines) {
  // Lines starting with "#" and blank lines are skipped, and the CR before LF is dropped. A line
  // without a tab is dropped, and the last line is read without a final newline.
  const CommandDescriptions parsed =
      ParseCommandDescriptions("# comment\n\n言う\tメッセージを表示する\r\nno tab here\n足す\t数を足す");
  const CommandDescriptions expected = {{"言う", "メッセージを表示する"}, {"足す", "数を足す"}};
  EXPECT_EQ(parsed, expected);
}

TEST(CommandReference, RowNamesReadEscapedCells) {
  // Only lines starting with "| " give a name: "\|" in the first cell becomes "|". The "|---|"
  // separator and the line not starting with "|" give none.
  EXPECT_EQ(ReferenceRowNames("# t\n| a\\|b | x |\n|---|\n| c | y |\ntext | d |\n"),
            (std::vector<std::string>{"a|b", "c"}));
}

// The reference written at build time lists every name the registry
// registers now: a command or variable added without the reference being
// rebuilt, or dropped by the writer, fails here.
TEST(CommandReference, GeneratedFileListsEveryRegisteredName) {
  // SORA_COMMAND_REFERENCE is the path of the file written at build time. It is read in binary so
  // the UTF-8 text arrives unchanged.
  std::ifstream file(SORA_COMMAND_REFERENCE, std::ios::binary);
  ASSERT_TRUE(file) << SORA_COMMAND_REFERENCE;
  std::stringstream text;
  text << file.rdbuf();
  const std::vector<std::string> rows = ReferenceRowNames(text.str());
  const std::set<std::string> listed(rows.begin(), rows.end());
  std::vector<std::string> missing;
  // Names and titles in the registry are Shift-JIS, so each is converted to UTF-8 before it is
  // looked up in the reference text.
  for (const CommandFamily* family : AllCommandFamilies()) {
    EXPECT_NE(text.str().find("## " + SjisToUtf8(family->title) + "\n"), std::string::npos);
    for (const CommandDef& row : family->commands)
      if (!listed.contains(SjisToUtf8(row.name))) missing.push_back(SjisToUtf8(row.name));
  }
  for (const SystemVariableDef& variable : kSystemVariables)
    if (!listed.contains(SjisToUtf8(variable.name))) missing.push_back(SjisToUtf8(variable.name));
  // Every absent name is collected first, so one failure reports all of them instead of stopping
  // at the first.
  EXPECT_TRUE(missing.empty()) << "not in the reference: " << ::testing::PrintToString(missing);
}
