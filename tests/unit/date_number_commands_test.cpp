// Dates, times and numbers: the calendar module, the random generator and the commands through whole statements.
#include <gtest/gtest.h>

#include <string>

#include "base/encoding.hpp"
#include "lib/data/calendar.hpp"
#include "lib/data/random_numbers.hpp"
#include "script_runner.hpp"

using namespace sora;
using sora::testing::RunScript;

namespace {

// The script and the expected output are whole texts. The output must match exactly and no error
// text may appear.
struct ScriptCase {
  const char* name;
  const char* script;  // UTF-8
  const char* output;  // UTF-8
};

// Each case is a separate RunScript call. The script is converted to Shift JIS before it runs, and
// both output and errors are converted back to UTF-8 before comparing.
void CheckScripts(std::initializer_list<ScriptCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const auto result = RunScript(Utf8ToSjis(c.script));
    EXPECT_EQ(SjisToUtf8(result.output), c.output);
    EXPECT_EQ(SjisToUtf8(result.errors), "");
  }
}

struct ErrorCase {
  const char* name;
  const char* script;  // UTF-8
  // Compared as one string, CRLFs and follow-up lines included.
  const char* errors;  // UTF-8, the whole collected error text
};

// Only the error text is checked; whatever the script prints is ignored.
void CheckErrors(std::initializer_list<ErrorCase> cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SjisToUtf8(RunScript(Utf8ToSjis(c.script)).errors), c.errors);
  }
}

// A date-time as "yyyy/mm/dd hh:nn:ss", or "-" when the text was not read.
std::string Reread(const char* utf8) {
  // TextToDateTime yields an optional serial day value. Formatting it back means each case checks
  // both the parsing and the serial-to-calendar conversion.
  const auto value = TextToDateTime(Utf8ToSjis(utf8));
  return value ? FormatDate(*value) + " " + FormatTime(*value) : "-";
}

}  // namespace

TEST(Calendar, ReadsDateAndTimeTexts) {
  struct Case { const char* text; const char* read; };
  // A time with no date lands on day 0, 1899/12/30. 23:59:59.9996 rounds up to midnight of the
  // next day. Full-width digits and separators are read, and surrounding spaces are trimmed.
  // 1900/02/29 is rejected, so 1900 is not a leap year here. Years run from 1 to 9999. A partial
  // date, mixed separators, trailing words, a time before the date, hour 24 and minute or second
  // 60 are all rejected.
  const Case cases[] = {
      {"2004/01/10", "2004/01/10 00:00:00"},
      {"2004/1/9", "2004/01/09 00:00:00"},
      {"2004-01-10", "2004/01/10 00:00:00"},
      {"  2004/01/10 12:34:56 ", "2004/01/10 12:34:56"},
      {"2004/01/10 12:34", "2004/01/10 12:34:00"},
      {"12:34:56", "1899/12/30 12:34:56"},
      {"23:59:59.9996", "1899/12/31 00:00:00"},
      {"２００４／０１／１０", "2004/01/10 00:00:00"},
      {"0001/01/01", "0001/01/01 00:00:00"},
      {"9999/12/31 23:59:59", "9999/12/31 23:59:59"},
      {"2004/02/29", "2004/02/29 00:00:00"},
      {"2003/02/29", "-"},
      {"1900/02/29", "-"},
      {"2004/13/01", "-"},
      {"2004/00/10", "-"},
      {"0/01/01", "-"},
      {"10000/01/01", "-"},
      {"2004/01", "-"},
      {"2004/01-10", "-"},
      {"24:00:00", "-"},
      {"12:60", "-"},
      {"12:30:60", "-"},
      {"2004/01/10 noon", "-"},
      {"12:00 2004/01/10", "-"},
      {"abc", "-"},
      {"", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(Reread(c.text), c.read);
  }
}

TEST(Calendar, DayNumbersAndWeekdays) {
  struct Case { int year, month, day; long days; int weekday; };
  // Day 0 is 1899/12/30, and weekdays run from 1 for Sunday to 7 for Saturday, so day 0 gives 7.
  // 1900/01/01 is day 2, and adding January's 31 days and February's 28 gives day 61 for
  // 1900/03/01. Each case also converts back through CivilFromDays.
  const Case cases[] = {
      {1899, 12, 30, 0, 7},       {1899, 12, 29, -1, 6},     {1900, 3, 1, 61, 5},
      {2000, 1, 1, 36526, 7},     {2024, 2, 29, 45351, 5},   {1800, 1, 1, -36522, 4},
      {1, 1, 1, -693593, 2},      {9999, 12, 31, 2958465, 6},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.days);
    EXPECT_EQ(DaysFromCivil(c.year, c.month, c.day), c.days);
    const CivilDate back = CivilFromDays(c.days);
    EXPECT_EQ(back.year, c.year);
    EXPECT_EQ(back.month, c.month);
    EXPECT_EQ(back.day, c.day);
    EXPECT_EQ(DayOfWeek(c.days), c.weekday);
  }
  // Times before day 0 run on continuously: 1899/12/29 18:00 is -0.25.
  EXPECT_EQ(FormatDate(-0.25L) + " " + FormatTime(-0.25L), "1899/12/29 18:00:00");
}

TEST(Calendar, RandomGeneratorIsTheLinearCongruence) {
  // Before each draw the 32-bit state becomes state * 134775813 + 1 modulo 2^32. Seeding with 0
  // makes the first state 1, so the fraction is 1/2^32. The next state is 134775814, and
  // RandomBelow(n) keeps the high 32 bits of state * n, which fit in 64 bits.
  SetRandomSeed(0);
  EXPECT_EQ(RandomFraction(), 1.0L / 4294967296.0L);  // seed 1
  EXPECT_EQ(RandomBelow(100), 134775814ull * 100 >> 32);
  SetRandomSeed(0xFFFFFFFFu);
  EXPECT_EQ(RandomBelow(0xFFFFFFFFu), 0xFFFFFFFFull * ((0xFFFFFFFFull * 134775813 + 1) & 0xFFFFFFFF) >> 32);
  // The high 32 bits of state * 6, with state below 2^32, are always below 6.
  for (int i = 0; i < 1000; ++i) ASSERT_LT(RandomBelow(6), 6u);
}

TEST(DateCommands, AddDate) {
  // A month step that lands past a month's end clamps to its last day: 2004/01/31 plus one month
  // gives 2004/02/29. Years are added and clamped first, so 2004/02/29 plus 1/1/0 passes through
  // 2005/02/28 to reach 2005/03/28. A leading minus covers all three parts, and a single number
  // counts as years. Only the date is printed, even after a carried time.
  CheckScripts({
      {"one month from January 31 in a leap year", "「2004/01/31」に「0/1/0」を日付加算して言う。", "2004/02/29\n"},
      {"minus sign covers the days", "「2004/01/31」に「-0/0/31」を日付加算して言う。", "2003/12/31\n"},
      {"one month back from March 31", "「2004/03/31」に「-0/1/0」を日付加算して言う。", "2004/02/29\n"},
      {"a year from February 29", "「2004/02/29」に「1/0/0」を日付加算して言う。", "2005/02/28\n"},
      {"years clamp before months are added", "「2004/02/29」に「1/1/0」を日付加算して言う。", "2005/03/28\n"},
      {"months over a year end", "「2003/11/30」に「0/3/0」を日付加算して言う。", "2004/02/29\n"},
      {"days over a leap day", "「2004/02/28」に「0/0/2」を日付加算して言う。", "2004/03/01\n"},
      {"plus sign and years only", "「2004/01/10」に「+2」を日付加算して言う。", "2006/01/10\n"},
      {"not a number counts as 0", "「2004/01/10」に「x/1/0」を日付加算して言う。", "2004/02/10\n"},
      {"full-width offset", "「2004/01/10」に「０/０/１」を日付加算して言う。", "2004/01/11\n"},
      {"time of day carries into the date", "「2004/01/31 23:00:00」に「0/0/1」を日付加算して言う。", "2004/02/01\n"},
  });
}

TEST(DateCommands, AddTime) {
  // Only the time of day is kept, wrapping within 24 hours: 01:00 minus 3 hours is 22:00. Two
  // parts are hours and minutes, and a non-number counts as 0. 65535 seconds is 18 h 12 min 15 s,
  // the largest accepted part.
  CheckScripts({
      {"subtraction below zero wraps", "「01:00:00」に「-3:0:0」を時間加算して言う。", "22:00:00\n"},
      {"past midnight", "「23:30:00」に「1:0:0」を時間加算して言う。", "00:30:00\n"},
      {"seconds carry", "「00:00:00」に「0:0:90」を時間加算して言う。", "00:01:30\n"},
      {"minutes only", "「10:00:00」に「x:30」を時間加算して言う。", "10:30:00\n"},
      {"date part is dropped", "「2004/01/01 00:30:00」に「-1:0:0」を時間加算して言う。", "23:30:00\n"},
      {"largest part", "「00:00:00」に「0:0:65535」を時間加算して言う。", "18:12:15\n"},
  });
}

TEST(DateCommands, Differences) {
  // The second date is subtracted from the first, and days truncate toward zero: 8.75 days give 8,
  // and -8.75 give -8. Seconds round half to even, so 0.5 s gives 0 and 1.5 s gives 2.
  CheckScripts({
      {"days", "「2004/01/10」と「2004/01/01」の日数差を言う。", "9\n"},
      {"days swapped", "「2004/01/01」と「2004/01/10」の日数差を言う。", "-9\n"},
      {"days truncate toward zero", "「2004/01/10 06:00:00」と「2004/01/01 12:00:00」の日数差を言う。", "8\n"},
      {"negative days truncate toward zero", "「2004/01/01 12:00:00」と「2004/01/10 06:00:00」の日数差を言う。", "-8\n"},
      {"days over a leap year", "「2005/01/01」と「2004/01/01」の日数差を言う。", "366\n"},
      {"seconds across a day", "「2004/01/02」と「2004/01/01」の秒差を言う。", "86400\n"},
      {"seconds of times", "「12:00:10」と「12:00:00」の秒差を言う。", "10\n"},
      {"half second to even (down)", "「00:00:00.5」と「00:00:00」の秒差を言う。", "0\n"},
      {"half second to even (up)", "「00:00:01.5」と「00:00:00」の秒差を言う。", "2\n"},
  });
}

// The era is chosen by the year alone, and the list of eras ends with 平成:
// dates after April 2019 still count 平成 years.
TEST(DateCommands, JapaneseEra) {
  // The first year prints as 元年, and 1926/12/24 already counts as 昭和 because only the year is
  // looked at. A date before 1868 prints an empty line rather than raising an error.
  CheckScripts({
      {"first year of 平成 by the year", "「1989/01/07」を和暦に変換して言う。", "平成元年1月7日\n"},
      {"平成 16", "「2004/04/06」を和暦に変換して言う。", "平成16年4月6日\n"},
      {"first day of 明治", "「1868/01/01」を和暦に変換して言う。", "明治元年1月1日\n"},
      {"last year of 明治", "「1911/12/31」を和暦に変換して言う。", "明治44年12月31日\n"},
      {"大正 from the first of January", "「1912/01/01」を和暦に変換して言う。", "大正元年1月1日\n"},
      {"昭和 before its accession day", "「1926/12/24」を和暦に変換して言う。", "昭和元年12月24日\n"},
      {"last year of 昭和", "「1988/12/31」を和暦に変換して言う。", "昭和63年12月31日\n"},
      {"no later era", "「2019/05/01」を和暦に変換して言う。", "平成31年5月1日\n"},
      {"before 明治", "「1867/12/31」を和暦に変換して言う。", "\n"},
  });
}

TEST(DateCommands, Weekdays) {
  // As text the weekday is one kanji. As a number it follows DayOfWeek, 1 for Sunday to 7 for
  // Saturday, and a time of day never moves the date.
  CheckScripts({
      {"Saturday", "「2004/01/10」の曜日を言う。", "土\n"},
      {"Sunday", "「2004/01/11」の曜日を言う。", "日\n"},
      {"with a time", "「2004/01/14 23:59:59」の曜日を言う。", "水\n"},
      {"Saturday as a number", "「2004/01/10」の曜日を数値で得る。それを言う。", "7\n"},
      {"Sunday as a number", "「2004/01/11」の曜日を数値で得る。それを言う。", "1\n"},
  });
}

TEST(DateCommands, CurrentDateAndTimeHaveTheirForms) {
  const auto result = RunScript(Utf8ToSjis("今日を言う。今を言う。システム時間を言う。"));
  ASSERT_EQ(result.errors, "");
  const std::string text = SjisToUtf8(result.output);
  // Output lines are split on bare LF. 今日 must be 10 characters (yyyy/mm/dd) and 今 must be 8
  // (hh:nn:ss), both readable again by TextToDateTime. システム時間 only needs to parse as a positive
  // number.
  const std::size_t first = text.find('\n');
  const std::size_t second = text.find('\n', first + 1);
  EXPECT_TRUE(TextToDateTime(text.substr(0, first)).has_value()) << text;
  EXPECT_EQ(first, 10u) << text;
  EXPECT_TRUE(TextToDateTime(text.substr(first + 1, second - first - 1)).has_value()) << text;
  EXPECT_EQ(second - first - 1, 8u) << text;
  EXPECT_GT(std::stod(text.substr(second + 1)), 0.0) << text;
}

TEST(DateCommands, Errors) {
  // Some failures add a second line naming the failing command, while others put the reason on
  // that same line. 9999/12/31 plus one day passes the last supported date and is reported as
  // leaving the integer range.
  CheckErrors({
      {"weekday of a non-date", "「abc」の曜日。",
       "[エラー] test.smk(1行目): \"abc\"命令の引数に誤りがあります。：年月日の取得に失敗\r\n"
       "[エラー] test.smk(1行目): 『曜日』命令の実行中にエラー。\r\n"},
      {"difference of a non-date", "「2004/01/01」と「x」の日数差。",
       "[エラー] test.smk(1行目): 日時の指定が不正です。\r\n"
       "[エラー] test.smk(1行目): 『日数差』命令の実行中にエラー。\r\n"},
      {"era of a non-date", "「2004/02/30」を和暦に変換。",
       "[エラー] test.smk(1行目): \"和暦変換\"命令の引数に誤りがあります。日付に変換出来ません。\r\n"
       "[エラー] test.smk(1行目): 『和暦変換』命令の実行中にエラー。\r\n"},
      {"time offset of a non-time", "「abc」に「1:0:0」を時間加算。",
       "[エラー] test.smk(1行目): 『時間加算』命令の実行中にエラー。理由は、\"abc\"は正しい日付と時刻ではありません。\r\n"},
      {"time offset part above 65535", "「00:00:00」に「0:0:65536」を時間加算。",
       "[エラー] test.smk(1行目): 『時間加算』命令の実行中にエラー。理由は、整数の範囲を超えました。\r\n"},
      {"date beyond the year 9999", "「9999/12/31」に「0/0/1」を日付加算。",
       "[エラー] test.smk(1行目): 『日付加算』命令の実行中にエラー。理由は、整数の範囲を超えました。\r\n"},
  });
}

TEST(NumberCommands, RoundingAndIntegers) {
  // ROUND and 四捨五入 round ties to even, so 2.5 gives 2 and -2.5 gives -2. The place count is digits
  // after the point, and -1 rounds to tens. FRAC drops the sign and prints an empty line for a
  // whole number.
  CheckScripts({
      {"INT truncates toward zero", "INT(-2.7)を言う。INT(2.7)を言う。", "-2\n2\n"},
      {"TRUNC and 整数", "TRUNC(-0.5)を言う。-3.9の整数。それを言う。", "0\n-3\n"},
      {"ROUND ties to even", "ROUND(0.5)を言う。ROUND(1.5)を言う。ROUND(2.5)を言う。ROUND(-2.5)を言う。",
       "0\n2\n2\n-2\n"},
      {"CEIL and FLOOR", "CEIL(1.2)を言う。CEIL(-1.2)を言う。FLOOR(-1.2)を言う。FLOOR(1.8)を言う。", "2\n-1\n-2\n1\n"},
      {"ABS", "ABS(-3.5)を言う。", "3.5\n"},
      {"FRAC keeps the digits after the point", "12.34のFRAC。それを言う。", "0.34\n"},
      {"FRAC loses the sign", "「-1.5」のFRAC。それを言う。", "0.5\n"},
      {"FRAC of a whole number", "「7」のFRAC。それを言う。", "\n"},
      {"FRAC of full-width text", "「１２．５」のFRAC。それを言う。", "0.5\n"},
      {"四捨五入 ties to even", "2.5を0位で四捨五入。それを言う。", "2\n"},
      {"四捨五入 to one place", "1.25を1位で四捨五入。それを言う。", "1.2\n"},
      {"四捨五入 to tens", "1234を-1位で四捨五入。それを言う。", "1230\n"},
      {"切り捨て toward zero", "1.99を1位で切り捨て。それを言う。-1.99を1位で切り捨て。それを言う。", "1.9\n-1.9\n"},
  });
}

TEST(NumberCommands, Mathematics) {
  // Results print with up to 15 significant digits and no trailing zeros, so SQRT(2) shows
  // 1.4142135623731. LOG takes the base first: LOG(2,8) is 3. Turning 3.14159265358979 back into
  // degrees is not exactly 180, which is why the last case adds 0.5 before INT.
  CheckScripts({
      {"square root", "SQRT(2)を言う。", "1.4142135623731\n"},
      {"power", "POWER(2,10)を言う。", "1024\n"},
      {"logarithm to a base given first", "LOG(2,8)を言う。LOG2(1024)を言う。LOG10(0.001)を言う。", "3\n10\n-3\n"},
      {"exp and ln", "LN(EXP(2))を言う。", "2\n"},
      {"hypot", "HYPOT(3,4)を言う。", "5\n"},
      {"trigonometry", "SIN(0)を言う。COS(0)を言う。TAN(0)を言う。A=ARCTAN(1)*4。Aを言う。ARCSIN(1)を言う。ARCCOS(1)を言う。",
       "0\n1\n0\n3.14159265358979\n1.5707963267949\n0\n"},
      {"angles", "180を度からラジアン。それを言う。1をサイクルからラジアン。それを言う。"
                 "200をグラードからラジアン。それを言う。",
       "3.14159265358979\n6.28318530717959\n3.14159265358979\n"},
      {"angles back", "3.14159265358979をラジアンから度。INT(それ+0.5)を言う。", "180\n"},
  });
}

TEST(NumberCommands, RandomNumbers) {
  // The RND value is 1/2^32, the first draw after seed 0. Next, 100の乱数 takes state 134775814:
  // 134775814 * 100 >> 32 is 3, the answer when x falls back to 100.
  CheckScripts({
      {"RND right after seeding with 0", "0で乱数初期化。RNDを言う。", "2.3283064365387E-10\n"},
      {"乱数 right after seeding with 0", "0で乱数初期化。100の乱数を言う。", "0\n"},
      {"same seed, same draws", "5で乱数初期化。1000の乱数を言う。5で乱数初期化。1000の乱数を言う。", "156\n156\n"},
      {"a non-numeric range counts as 100", "0で乱数初期化。RND。「x」の乱数を言う。", "3\n"},
  });
}

TEST(NumberCommands, Int32Operations) {
  // Operands are signed 32-bit integers. MOD keeps the dividend's sign, and -2147483648 MOD -1
  // gives 0. SHR shifts in zeros, so -1 shifted by 28 is 15. The shift count is taken modulo 32,
  // so 33 acts as 1. NOT gives 1 only for 0. HEX pads to two digits and shows -1 as its 32-bit
  // pattern.
  CheckScripts({
      {"and or xor", "12と10のAND。それを言う。12と10のOR。それを言う。12と10のXOR。それを言う。", "8\n14\n6\n"},
      {"not", "0のNOT。それを言う。5のNOT。それを言う。", "1\n0\n"},
      {"remainder takes the dividend's sign", "7と3のMOD。それを言う。-7と3の余り。それを言う。7と-3のMOD。それを言う。",
       "1\n-1\n1\n"},
      {"smallest value by -1", "-2147483648と-1のMOD。それを言う。", "0\n"},
      {"SHR is unsigned", "-1を28ビットSHR。それを言う。", "15\n"},
      {"SHL counts bits modulo 32", "1を33ビットSHL。それを言う。", "2\n"},
      {"SHL gives a signed result", "1を31ビットSHL。それを言う。", "-2147483648\n"},
      {"HEX", "10のHEX。それを言う。255のHEX。それを言う。4096のHEX。それを言う。-1のHEX。それを言う。",
       "0A\nFF\n1000\nFFFFFFFF\n"},
      {"HEX as a value is text", "HEX(10)を言う。", "0A\n"},
  });
}

TEST(NumberCommands, Errors) {
  // Floating-point failures are named by kind: SQRT(-1) and ARCSIN(2) are invalid, LN(0) is
  // division by zero, and EXP(100000) is overflow. INT fails as invalid beyond 64 bits. CEIL and
  // the bit operations report leaving the integer range for values, such as 4294967295, that do
  // not fit a signed 32-bit integer.
  CheckErrors({
      {"square root of a negative number", "A=SQRT(-1)。",
       "[エラー] test.smk(1行目): 『SQRT』命令の実行中にエラー。理由は、浮動小数点演算が不正です。\r\n"},
      {"logarithm of 0", "A=LN(0)。",
       "[エラー] test.smk(1行目): 『LN』命令の実行中にエラー。理由は、浮動小数点数を0で除算しました。\r\n"},
      {"overflowing exponent", "A=EXP(100000)。",
       "[エラー] test.smk(1行目): 『EXP』命令の実行中にエラー。理由は、浮動小数点演算でオーバーフローしました。\r\n"},
      {"arcsine outside -1 to 1", "A=ARCSIN(2)。",
       "[エラー] test.smk(1行目): 『ARCSIN』命令の実行中にエラー。理由は、浮動小数点演算が不正です。\r\n"},
      {"integer beyond 64 bits", "A=INT(100000000000000000000)。",
       "[エラー] test.smk(1行目): 『INT』命令の実行中にエラー。理由は、浮動小数点演算が不正です。\r\n"},
      {"CEIL beyond 32 bits", "A=CEIL(3000000000)。",
       "[エラー] test.smk(1行目): 『CEIL』命令の実行中にエラー。理由は、整数の範囲を超えました。\r\n"},
      {"bit operation beyond 32 bits", "4294967295と1のAND。",
       "[エラー] test.smk(1行目): 『AND』命令の実行中にエラー。理由は、整数の範囲を超えました。\r\n"},
      {"remainder by 0", "7と0のMOD。",
       "[エラー] test.smk(1行目): 『MOD』命令の実行中にエラー。理由は、0で除算しました。\r\n"},
  });
}
