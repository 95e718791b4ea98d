// Source preparation, the label scan and LineOf.
#include <gtest/gtest.h>

#include "base/sjis_literal.hpp"
#include "core/words/half_width.hpp"
#include "core/words/preparation.hpp"
#include "core/words/script_error.hpp"
#include "core/words/sora_base.hpp"

using namespace sora;

namespace {

// Runs Prepare on a fresh TSoraBase for every call, so nothing one case leaves in a base can reach
// the next case.
std::string Prepared(std::string_view source) {
  TSoraBase base;
  return Prepare(base, source);
}

// The ESora message preparing a source raises, or "" when it prepares.
std::string PrepareError(std::string_view source) {
  TSoraBase base;
  // A path is set so that messages can name a file; the expected messages below show only
  // "test.smk", without the folder.
  base.ScriptPath = "dir/test.smk";
  // Only ESora is caught, so any other exception ends the test as a failure instead of reading as
  // "".
  try {
    Prepare(base, source);
  } catch (const ESora& error) {
    return error.what();
  }
  return "";
}

}  // namespace

// Prepare drops comments, folds full-width forms to ASCII outside strings and adds "N:" after each
// line break outside a string, where N counts the lines ended so far. For example,
// "A\r\nB\r\nC\r\n" becomes "A\r\n1:B\r\n2:C\r\n3:". A lone CR is widened to CR LF and marked,
// while a lone LF is neither.
TEST(Prepare, FoldsCommentsStringsAndLineMarks) {
  struct Case { std::string_view name; std::string_view source; std::string_view prepared; };
  const Case cases[] = {
      {"greeting", "「こんにちは」と言う。\r\n"_sj, "\"こんにちは\"と言う;\r\n1:"_sj},
      {"full-width outside strings", "ＡＢＣ＝１２３\r\n「ＡＢＣ」"_sj, "ABC=123\r\n1:\"ＡＢＣ\""_sj},
      {"three lines", "A\r\nB\r\nC\r\n", "A\r\n1:B\r\n2:C\r\n3:"},
      {"lone CR ends a line, lone LF does not", "A\rB\nC", "A\r\n1:B\nC"},
      {"break inside a string has no mark", "\"a\r\nb\"\r\n", "\"a\r\nb\"\r\n2:"},
      {"brace inside a string", "\"{x}\"", "\"{x}\""},
      {"brace comment", "a{comment}b", "ab"},
      {"quote inside a brace comment", "a{it's}b\r\nc", "ab\r\n1:c"},
      {"line comment", "a'note\r\nb", "a\r\n1:b"},
      {"kome comment", "a※note\r\nb"_sj, "a\r\n1:b"},
      {"slash comment", "a//note\r\nb", "a\r\n1:b"},
      {"block comment keeps line marks", "a/*x\r\ny*/b", "a\r\n1:b"},
      {"comment marks inside strings", "\"//\" \"/*\" \"'\"", "\"//\" \"/*\" \"'\""},
      {"stray block end", "a*/b", "ab"},
      {"multiplication stays", "2*3/4", "2*3/4"},
      {"backslash escapes a quote", "\"a\\\"b\"", "\"a\\\"b\""},
      {"yen inside a string becomes backslash", "「a￥n」"_sj, "\"a\\n\""},
      {"back quotes", "『a』と『』"_sj, "`a`と``"_sj},
      {"doubled back quote inside", "`a``b`", "`a``b`"},
      {"here string", "@@X\r\n'a{\r\nX", "@@X\r\n'a{\r\nX"},
      {"single at sign", "a@b", "a@b"},
      {"touten and kuten", "1、2。"_sj, "1,2;"},
      {"not-equal sign", "a≠b"_sj, "a<>b"},
      {"ends at NUL", std::string_view("ab\0cd", 5), "ab"},
      {"first-line #! is skipped, its line still counts", "#!/usr/bin/env soramoku -x\r\nA\r\nB", "\r\n1:A\r\n2:B"},
      {"a lone #! line", "#!/bin/x", ""},
      {"#! on a later line is program text", "A\r\n#!x", "A\r\n1:#!x"},
      {"#! after a space is program text", " #!x", " #!x"},
  };
  // SCOPED_TRACE puts the case name on any failure, so a failing row can be found in the table.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Prepared(c.source), c.prepared);
  }
}

// Each open construct must raise an ESora that names the line where the construct starts and
// quotes at most twenty bytes after it; the 24 digits are cut to the first 20. An open block
// comment raises nothing, so PrepareError returns "".
TEST(Prepare, ReportsOpenConstructsWithTheirLine) {
  struct Case { std::string_view name; std::string_view source; std::string_view message; };
  const Case cases[] = {
      {"double quote", "A\r\nB「abc\r\nC\r\n"_sj,
       "[エラー] test.smk(2行目): 「」または\"\"が対応していません。『abc\r\nC\r\n』の近く"_sj},
      {"back quote", "『abc"_sj, "[エラー] test.smk(1行目): 『』または''''が対応していません。『abc』の近く"_sj},
      {"brace", "a\r\n{x\r\ny"_sj, "[エラー] test.smk(2行目): { }が対応していません。『x\r\ny』の近く"_sj},
      {"here string", "@@Zabc"_sj, "[エラー] test.smk(1行目): @@Z...Zが対応していません。『@Zabc』の近く"_sj},
      {"twenty bytes only", "「123456789012345678901234"_sj,
       "[エラー] test.smk(1行目): 「」または\"\"が対応していません。『12345678901234567890』の近く"_sj},
      {"open block comment is silent", "a/*b", ""},
      {"line after a #! line", "#!/usr/bin/env soramoku\r\nA\r\n「x"_sj,
       "[エラー] test.smk(3行目): 「」または\"\"が対応していません。『x』の近く"_sj},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PrepareError(c.source), c.message);
  }
}

// Only a "*" that stands first on its line starts a label, whether or not spaces come before it. A
// "*" in "B*C" or inside quotes is not a label. The label's position points at the text of the
// following line, past that line's "N:" mark. The parenthesised part becomes the Template, without
// its parentheses.
TEST(ScanLabels, AddsLabelsThatStandFirstOnTheirLine) {
  TSoraBase base;
  // Labels keep pointers into the scanned text, so the prepared text is held by base through
  // KeepText and not left in a temporary.
  const std::string& text = base.KeepText(Prepared("*始め\r\nA\r\n  *計算(a, b) rest\r\nB*C\r\n\"*文字\"\r\n"_sj));
  ScanLabels(base, text, "x.smk");
  const THashNode* first = base.Words.Find("始め"_sj);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->Kind, kLabelWord);
  EXPECT_EQ(first->TypeTag, "x.smk");
  EXPECT_EQ(std::string_view(first->Ref.position, 1), "A");
  const THashNode* calc = base.Words.Find("計算"_sj);
  ASSERT_NE(calc, nullptr);
  EXPECT_EQ(calc->Template, "a, b");
  EXPECT_EQ(std::string_view(calc->Ref.position, 1), "B");
  EXPECT_EQ(base.Words.Find("C"), nullptr);
  EXPECT_EQ(base.Words.Find("文字"_sj), nullptr);
}

// On the first line there is no "N:" mark before the text, and a leading space there stops the
// label, unlike the indented label on a later line above.
TEST(ScanLabels, FirstLineLabelMustStartInColumnOne) {
  TSoraBase base;
  const std::string& text = base.KeepText(Prepared(" *A\r\n"));
  ScanLabels(base, text, "x.smk");
  EXPECT_EQ(base.Words.Find("A"), nullptr);
}

TEST(ScanLabels, ADuplicateLabelFailsOnItsLine) {
  TSoraBase base;
  base.ScriptPath = "x.smk";
  const std::string& text = base.KeepText(Prepared("*計算\r\nA\r\n*計算\r\nB\r\n"_sj));
  try {
    ScanLabels(base, text, "x.smk");
    FAIL() << "no error";
  } catch (const ESora& error) {
    EXPECT_EQ(std::string(error.what()),
              "[エラー] x.smk(3行目): ラベル\"計算\"の定義に失敗しました。既に単語として使われています。"_sj);
  }
}

// In the prepared text, "7:" comes after "good line", so a position inside the seventh line reads
// 7 from the next mark and stores it in CurLine. Past the last mark, and for nullptr, the answer
// stays 7, the value from before.
TEST(LineOf, ReadsTheNextLineMark) {
  TSoraBase base;
  const std::string& text = base.KeepText(Prepared("a\r\nb\r\nc\r\nd\r\ne\r\nf\r\ngood line\r\nlast"));
  const char* line7 = text.c_str() + text.find("good") + 2;
  EXPECT_EQ(LineOf(base, line7), 7);
  EXPECT_EQ(base.CurLine, 7);
  EXPECT_EQ(LineOf(base, text.c_str() + text.find("last")), 7);  // no mark after the last line
  EXPECT_EQ(LineOf(base, nullptr), 7);
}

// Full-width letters, digits and symbols fold to ASCII, and the half-width corner brackets become
// double quotes; the half-width katakana ｶﾞ is left as it is.
TEST(ToHalf, FoldsWholeTexts) {
  EXPECT_EQ(TConvToHalf::ToHalfText("ａＺ０９！＃＄％＆（）ｶﾞ｢x｣"_sj), "aZ09!#$%&()ｶﾞ\"x\""_sj);
}

// ReadLineNumber reads only decimal digits and leaves p on the first other character. With no
// digits it returns 0 and reads nothing. Past 2147483647 the value stays at 2147483647, but every
// digit is still read: twenty digits give read 20.
TEST(ReadLineNumber, StopsAtTheFirstOtherCharacterAndNeverOverflows) {
  struct Case { const char* text; int line; std::size_t read; };
  const Case cases[] = {
      {"12:x", 12, 2}, {"0:", 0, 1}, {":", 0, 0}, {"999999999:", 999999999, 9}, {"1234567890:", 1234567890, 10},
      {"2147483647:", 2147483647, 10}, {"2147483648:", 2147483647, 10}, {"99999999999999999999:", 2147483647, 20},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const char* p = c.text;
    EXPECT_EQ(ReadLineNumber(p), c.line);
    EXPECT_EQ(static_cast<std::size_t>(p - c.text), c.read);
  }
}
