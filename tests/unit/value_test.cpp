// Numbers as text and back, type tags, literal quoting, number literals.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "core/eval/literal.hpp"
#include "core/words/preparation.hpp"
#include "core/words/value.hpp"

using namespace sora;

// Up to 15 significant digits are kept, so 1/3 gives fifteen 3s, 2/3 rounds its last digit up to
// 7, and 0.1+0.2 rounds back to 0.3. Magnitudes from 1E15 upward and below 0.0001 switch to E
// notation, with no plus sign and no leading zeros in the exponent. Negative zero prints as 0.
TEST(NumberToText, FormatsLikeTheLanguage) {
  struct Case { long double in; const char* out; };
  const Case cases[] = {
      {3, "3"}, {2.5L, "2.5"}, {10.0L / 4, "2.5"}, {1.0L / 3, "0.333333333333333"}, {2.0L / 3, "0.666666666666667"},
      {0.1L + 0.2L, "0.3"}, {1e14L, "100000000000000"}, {999999999999999.0L, "999999999999999"}, {1e15L, "1E15"},
      {1.5e20L, "1.5E20"}, {0.0001L, "0.0001"}, {0.00001L, "1E-5"}, {-0.5L, "-0.5"}, {-0.0L, "0"},
      {1e-300L, "1E-300"}, {-123456789.125L, "-123456789.125"}, {1e4000L, "1E4000"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.out);
    EXPECT_EQ(NumberToText(c.in), c.out);
  }
}

// Infinities and NaN come out as words instead of digits.
TEST(NumberToText, NonFiniteValuesDoNotCrash) {
  EXPECT_EQ(NumberToText(std::numeric_limits<long double>::infinity()), "INF");
  EXPECT_EQ(NumberToText(-std::numeric_limits<long double>::infinity()), "-INF");
  EXPECT_EQ(NumberToText(std::nanl("")), "NAN");
}

// The whole-number helpers round to nearest and correct toward zero; they
// must agree with std::trunc on both sides of every half and at the limits.
TEST(WholeNumbers, AgreeWithTruncation) {
  const long double values[] = {0.0L, -0.0L, 0.4L, 0.5L, 0.6L, 1, 1.5L, 2.5L, -0.5L, -1.5L, -2.5L, -2.6L,
                                0.999999999999L, -0.999999999999L, 7, -7, 1e15L - 1, 1e15L - 0.5L, 1e15L, -1e15L,
                                123456789.75L, -123456789.25L, 9.1e18L, -9.1e18L, 9.1e18L + 0.5L, 1e-300L};
  for (const long double value : values) {
    SCOPED_TRACE(NumberToText(value));
    const long double cut = std::trunc(value);
    EXPECT_EQ(static_cast<long double>(TruncatedWhole(value)), cut);
    // IsPlainWhole is true only for a whole value under 1e15 in magnitude: 1e15 - 1 qualifies,
    // while 1e15 and 9.1e18 do not.
    EXPECT_EQ(IsPlainWhole(value), std::fabs(value) < 1e15L && value == cut);
    EXPECT_EQ(TruncatesToZero(value), cut == 0);
  }
  EXPECT_FALSE(IsPlainWhole(std::nanl("")));
  EXPECT_FALSE(TruncatesToZero(std::nanl("")));
  EXPECT_FALSE(TruncatesToZero(std::numeric_limits<long double>::infinity()));
}

// Full-width digits and signs are folded and commas skipped before reading. "$" reads hex, so
// $FFFFFFFF is -1, while nine hex digits or a non-hex letter give 0. A lowercase e needs a sign to
// start an exponent ("1e3" is 1, "1e+3" is 1000); an uppercase E does not. Text with no numeric
// start gives 0.
TEST(StrToValue, ReadsTheLongestNumericPrefix) {
  struct Case { std::string_view in; long double out; };
  const Case cases[] = {
      {"１２３"_sj, 123}, {"1,234.5", 1234.5L}, {"$1F", 31}, {"$1G", 0}, {"$FFFFFFFF", -1}, {"$123456789", 0},
      {"-12abc", -12}, {"1e+3", 1000}, {"1e3", 1}, {"1E15", 1e15L}, {"1E-5", 1e-5L}, {"", 0}, {" 7 ", 7},
      {"12円"_sj, 12}, {"3.5kg", 3.5L}, {"abc", 0}, {"－５"_sj, -5}, {".5", 0.5L}, {"1.", 1},
      {"999999999999999999", 999999999999999999.0L},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(StrToValue(c.in), c.out);
  }
}

// A point with no digit on either side throws, instead of yielding 0 as "abc" does.
TEST(StrToValue, ALoneDecimalPointFails) {
  EXPECT_THROW(StrToValue("."), std::invalid_argument);
  EXPECT_THROW(StrToValue("-.x"), std::invalid_argument);
}

TEST(StrToValue, OnlyTheFirst254BytesCount) {
  std::string text(300, '1');
  text.insert(0, "\x82\x50");  // a full-width 1 forces the folding path: 253 digits remain
  // With 253 digits the value's exponent is 252, and printing keeps 15 significant digits.
  EXPECT_EQ(NumberToText(StrToValue(text)), "1.11111111111111E252");
  // Commas and full-width characters past the first 254 bytes change nothing.
  std::string digits_then_more = "12" + std::string(300, 'a') + ",\x82\x50";
  EXPECT_EQ(StrToValue(digits_then_more), 12);
  std::string long_digits(300, '2');
  long_digits += ",\x82\x50";
  // Three hundred 2s give the same value as exactly 254 of them, so digits past the limit count
  // for nothing.
  EXPECT_EQ(NumberToText(StrToValue(long_digits)), NumberToText(StrToValue(std::string(254, '2'))));
}

// "e" marks unsigned whole numbers, including ones with commas, full-width digits or "$" hex, and
// a bare "$". A sign, a decimal point, an empty text or a bad hex digit gives "s".
TEST(TagOfText, TellsNumbersFromTexts) {
  struct Case { std::string_view in; std::string_view tag; };
  const Case cases[] = {{"123", "e"}, {"1,000", "e"}, {"1.5", "s"}, {"-3", "s"}, {"$ff", "e"}, {"$", "e"},
                        {"", "s"}, {"１２"_sj, "e"}, {"$fg", "s"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(TagOfText(c.in), c.tag);
  }
}

// Each backquote inside is doubled and the whole is wrapped in backquotes, so a trailing backquote
// ends the quoted form with three.
TEST(QuoteLiteral, DoublesBackQuotes) {
  EXPECT_EQ(QuoteLiteral("a`b"), "`a``b`");
  EXPECT_EQ(QuoteLiteral(""), "``");
  EXPECT_EQ(QuoteLiteral("ソ`"_sj), "`ソ```"_sj);
}

// A number written by NumberToText reads back as itself, whether a value is
// converted or the program text is read.
// Every text of up to four bytes drawn from those that matter to quoting:
// whether its quoted form reads back as one literal is told without reading
// it.
TEST(QuoteLiteral, TellsWhenTheQuotedTextIsOneLiteral) {
  const char bytes[] = {'\0', '`', '\x82', '\xE0', 'A', '\\', '"', '@'};
  std::string text;
  const auto check = [&] {
    const std::string quoted = QuoteLiteral(text);
    // QuotesAsOneLiteral must predict, without reading, whether DelimitLiteralAt stops exactly at
    // the end of the quoted form.
    EXPECT_EQ(QuotesAsOneLiteral(text), DelimitLiteralAt(quoted.c_str()) == quoted.size()) << testing::PrintToString(text);
  };
  // A lambda cannot name itself, so grow receives itself as self. Starting from the empty text it
  // checks every text of up to four bytes from the eight listed: 1 + 8 + 64 + 512 + 4096 = 4681
  // texts. pop_back restores the text after each branch.
  const auto grow = [&](const auto& self, std::size_t left) -> void {
    check();
    if (left == 0) return;
    for (char byte : bytes) {
      text.push_back(byte);
      self(self, left - 1);
      text.pop_back();
    }
  };
  grow(grow, 4);
}

// Reading the literal text and then converting it must give the value StrToValue reads from the
// whole string, even where ReadNumber stops early, as with "7E".
TEST(ReadNumber, AgreesWithStrToValueOnExponents) {
  const char* numbers[] = {"1E15", "1E-5", "1e5", "1.0e5", "2.5E+3", "1e-2", "7E"};
  for (const char* number : numbers) {
    SCOPED_TRACE(number);
    const char* cursor = number;
    EXPECT_EQ(StrToValue(ReadNumber(cursor)), StrToValue(number));
  }
}

// ReadNumber returns the digits as written, keeping leading and trailing zeros, but turns "$" hex
// into decimal text, sign included. A lowercase e is taken only with a sign or after a fraction
// ("1e5" stops at e, "1.0e5" does not). A trailing point or a bare E is left unread, and nothing
// is taken from "abc".
TEST(ReadNumber, ReadsNumberLiteralsAsWritten) {
  struct Case { const char* in; const char* out; const char* rest; };
  const Case cases[] = {{"$10", "16", ""},   {"-$10", "-16", ""},   {"007", "007", ""}, {"1.50", "1.50", ""},
                        {".5", ".5", ""},    {"1e5", "1", "e5"},    {"1.0e5x", "1.0e5", "x"},
                        {"0x1F", "0", "x1F"}, {"$FFFFFFFF", "-1", ""}, {"abc", "", "abc"}, {"1.", "1", "."},
                        {"1E15+1", "1E15", "+1"}, {"2E-5", "2E-5", ""}, {"1e+3", "1e+3", ""}, {"3E", "3", "E"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const char* cursor = c.in;
    EXPECT_EQ(ReadNumber(cursor), c.out);
    EXPECT_STREQ(cursor, c.rest);
  }
}
