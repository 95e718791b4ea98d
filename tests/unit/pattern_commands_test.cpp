// Wildcards, the simple mask and regular expressions, alone and through their commands.
#include <gtest/gtest.h>
#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "host/command_families.hpp"
#include "lib/text/regex_frontend.hpp"
#include "lib/text/wildcard.hpp"
#include "platform/platform.hpp"

using namespace sora;
using ::testing::HasSubstr;

namespace {

// Cases are written in UTF-8 and converted to and from Shift-JIS.
std::string J(std::string_view utf8) { return Utf8ToSjis(utf8); }
// Converts results back to UTF-8 so they compare directly with the UTF-8 expected strings in the
// cases.
std::string U(std::string_view sjis) { return SjisToUtf8(sjis); }

// Joins items with "|" after converting each to UTF-8, so {"b", ""} gives "b|". No items and one
// empty item both give "", so a case expecting "" covers either.
std::string Joined(const std::vector<std::string>& items) {
  std::string out;
  for (std::size_t i = 0; i < items.size(); ++i) out += (i ? "|" : "") + U(items[i]);
  return out;
}

}  // namespace

// Matching is anchored at the start of the subject, and a star takes the shortest run that lets
// the rest match. For "a*c" on "abcabc", the star takes only "b", the part is "abc" and the rest
// is "abc". An empty pattern matches nothing and leaves the whole subject as the rest.
TEST(Wildcard, MatchesFromTheStartWithShortestRuns) {
  struct Case { const char* pattern; const char* subject; bool matched; const char* part; const char* rest; const char* captures; };
  const Case cases[] = {
      {"a*c", "abcabc", true, "abc", "abc", ""},
      {"(#*)/(#*)/", "2004/04/06", true, "2004/04/", "06", "2004|04"},
      {"ab?", "ab", true, "ab", "", ""},
      {"[+0-9]円", "120円です", true, "120円", "です", ""},
      {"[+0-9]円", "円", false, "", "", ""},
      {"[*0-9]円", "円", true, "円", "", ""},
      {"[=東京|東京都]都", "東京都都", true, "東京都", "都", ""},
      {"[!a-c]x", "dxy", true, "dx", "y", ""},
      {"[!a-c]x", "ax", false, "", "", ""},
      {"[ぁ-ん]*", "ひらがなカナ", true, "ひらがなカナ", "", ""},
      {"[+ぁ-ん]カ", "ひらカナ", true, "ひらカ", "ナ", ""},
      {"#?", "5", true, "5", "", ""},
      {"#", "x", false, "", "", ""},
      {"a\\*b", "a*bc", true, "a*b", "c", ""},
      {"a\\nb", "a\r\nb", true, "a\r\nb", "", ""},
      {"[\\n]x", "\nx", true, "\nx", "", ""},
      {"(a)(b)", "abc", true, "ab", "c", "a|b"},
      {"x(*)", "xyz", true, "xyz", "", "yz"},
      {"*ソ", "表ソ", true, "表ソ", "", ""},
      {"*\\\\", "ソ表", false, "", "", ""},
      {"*\\\\", "ソ\\x", true, "ソ\\", "x", ""},
      {"*]", "[a]b", true, "[a]", "b", ""},
      {"", "abc", true, "", "abc", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.pattern) + " / " + c.subject);
    // WildcardMatch takes the pattern first and the subject second, which is the opposite order to
    // WildcardEquals below.
    const WildcardResult result = WildcardMatch(J(c.pattern), J(c.subject));
    EXPECT_EQ(result.matched, c.matched);
    // After a failed match, the part, rest and captures are not compared.
    if (!c.matched) continue;
    EXPECT_EQ(U(result.matchedPart), c.part);
    EXPECT_EQ(U(result.rest), c.rest);
    EXPECT_EQ(Joined(result.captures), c.captures);
  }
}

// Patterns with many stars are answered without retrying the same place
// over and over: each of these took longer than any test allows before.
TEST(Wildcard, ManyStarsEndQuickly) {
  // Twenty-five "*a" pairs give a fifty-character pattern.
  std::string stars_and_a;
  for (int i = 0; i < 25; ++i) stars_and_a += "*a";
  struct Case { std::string pattern; std::string subject; bool matched; std::size_t part; };
  // In the last case every star takes an empty run and each "a" takes one letter, so the matched
  // part is exactly 25 characters, and the trailing "b" stays in the rest.
  const Case cases[] = {
      {std::string(40, '*'), "", true, 0},
      {std::string(40, '*') + "b", std::string(60, 'a'), false, 0},
      {stars_and_a + "b", std::string(60, 'a'), false, 0},
      {stars_and_a, std::string(60, 'a') + "b", true, 25},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    const WildcardResult result = WildcardMatch(c.pattern, c.subject);
    EXPECT_EQ(result.matched, c.matched);
    EXPECT_EQ(result.matchedPart.size(), c.part);
  }
}

// A [*...] or [+...] class may not be followed by another wildcard, even across an empty group as
// in "[*a-z]()?". A following literal inside a group, as in "[*a-z](1)", is accepted. Inside
// brackets, only \t and \n are allowed as escapes.
TEST(Wildcard, RejectsMalformedClasses) {
  struct Case { const char* pattern; const char* message; };
  const Case cases[] = {
      {"[*a-z]*", "ワイルドカード[*...]に続けてワイルドカードを書くことは出来ません。"},
      {"[+a-z]", "ワイルドカード[*...]に続けてワイルドカードを書くことは出来ません。"},
      {"[*a-z]()?", "ワイルドカード[*...]に続けてワイルドカードを書くことは出来ません。"},
      {"[\\x]", "ワイルドカードの[ ]中で\\記号を使うときは、\\t,\\nしか許されていません。"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pattern);
    try {
      // Building the pattern alone raises the error, so no subject is needed.
      WildcardPattern pattern(J(c.pattern));
      ADD_FAILURE() << "no error";
    } catch (const WildcardError& error) {
      EXPECT_EQ(U(error.what()), c.message);
    }
  }
  EXPECT_NO_THROW(WildcardPattern(J("[*a-z](1)")));
}

// WildcardEquals needs the whole subject consumed. "abcabc" with "a*c" fails because the shortest
// star stops at the first "c" and leaves "abc". The cases expect "" with "*" to be false.
TEST(Wildcard, WholeTextMatching) {
  struct Case { const char* subject; const char* pattern; bool equal; };
  const Case cases[] = {
      {"abc", "a*", true},  {"abc", "a?c", true},  {"abcabc", "a*c", false}, {"", "*", false},
      {"山田", "山*", true}, {"田山", "山*", false}, {"ab", "a", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.subject) + " / " + c.pattern);
    EXPECT_EQ(WildcardEquals(J(c.subject), J(c.pattern)), c.equal);
  }
}

// The mask ignores case, and "?" stands for one whole character, whether double-byte like ソ or
// half-width like ｱ. Unlike WildcardEquals, "" matches "*", and "ab" matches "ab?", so a trailing
// "?" may match nothing.
TEST(MaskMatch, StarAndQuestionWithoutCase) {
  struct Case { const char* text; const char* mask; bool match; };
  const Case cases[] = {
      {"abc.TXT", "*.txt", true}, {"abc", "a?c", true},   {"ab", "ab?", true},   {"abc", "ab", false},
      {"ABC", "abc", true},       {"表ソ", "表?", true},  {"", "*", true},       {"abc", "*b", false},
      {"東京都", "東*", true},    {"axbxc", "a*b*c", true}, {"ab", "a??b", false}, {"ｱ", "?", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.text) + " / " + c.mask);
    EXPECT_EQ(MaskMatch(J(c.text), J(c.mask)), c.match);
  }
}

// The items hold each match's whole text followed by its groups, in match order, and matchCount
// counts those items; with /g, "k1=v1,k2=v2" gives six. A group that took no part still adds an
// empty item. "mail" and "m.a.b" are read as bare patterns, while "m#/y#" is a form using # as its
// delimiter.
TEST(Regex, MatchesOnShiftJisText) {
  struct Case { const char* name; const char* target; const char* expression; const char* items; int count; };
  const Case cases[] = {
      {"bare pattern", "abc123def", "[0-9]+", "123", 1},
      {"groups", "2004/04/06", "m/(\\d+)\\/(\\d+)/", "2004/04|2004|04", 3},
      {"Japanese group", "ソフト表示", "m/表(.)/", "表示|示", 2},
      {"backslash never matches a trail byte", "ソ表", "\\\\", "", 0},
      {"a real backslash matches", "ソ\\表", "\\\\", "\\", 1},
      {"hiragana class", "カタカナとひらがな", "[ぁ-ん]+", "とひらがな", 1},
      {"katakana class", "ひらカタカナ", "[ァ-ヶ]+", "カタカナ", 1},
      {"ignore case", "Hello", "m/hello/i", "Hello", 1},
      {"global", "a1b22c333", "m/\\d+/g", "1|22|333", 3},
      {"global with groups", "k1=v1,k2=v2", "m/(\\w+)=(\\w+)/g", "k1=v1|k1|v1|k2=v2|k2|v2", 6},
      {"back reference", "ああいい", "(.)\\1", "ああ|あ", 2},
      {"group that took no part", "b", "(a)?b", "b|", 2},
      {"slash in a bare pattern", "a/b", "a/b", "a/b", 1},
      {"leading m that is no form", "mail@x", "mail", "mail", 1},
      {"m with a dot that is no form", "m.a.b", "m.a.b", "m.a.b", 1},
      {"other delimiter", "x/y", "m#/y#", "/y", 1},
      {"^ at line starts with m", "a\r\nb", "m/^b/m", "b", 1},
      {"^ only at the start without m", "a\r\nb", "m/^b/", "", 0},
      {"dot and line breaks with s", "a\nb", "m/a.b/s", "a\nb", 1},
      {"no match", "abc", "x", "", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const RegexMatchResult result = RegexMatch(J(c.target), J(c.expression));
    EXPECT_EQ(Joined(result.items), c.items);
    EXPECT_EQ(result.matchCount, c.count);
  }
}

// Empty pieces between, before and after separators are kept, and an empty expression splits
// between characters. A limit of 2 yields at most two pieces, with the remainder left unsplit. An
// empty target yields no pieces at all.
TEST(Regex, Splits) {
  struct Case { const char* target; const char* expression; std::size_t limit; const char* pieces; };
  const Case cases[] = {
      {"a,b,,c", ",", 1000, "a|b||c"},  {"a1b22c", "\\d+", 1000, "a|b|c"}, {"abc", "", 1000, "a|b|c"},
      {",a", ",", 1000, "|a"},          {"a,b,", ",", 1000, "a|b|"},     {"", ",", 1000, ""},
      {"表ソ表", "ソ", 1000, "表|表"},  {"axb", "split/x/", 1000, "a|b"}, {"a,b,c", ",", 2, "a|b,c"},
      {"AxBXc", "m/x/i", 1000, "A|B|c"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.target) + " / " + c.expression);
    EXPECT_EQ(Joined(RegexSplit(J(c.target), J(c.expression), c.limit)), c.pieces);
  }
}

// The count is the number of items of the match (whole match plus groups), not the number of
// replacements: "s/a/b/g" on "aaa" replaces three times but gives 1, and the three-group date
// gives 4. An undefined $5 inserts nothing, and ${1} keeps the following "1" from joining the
// group number.
TEST(Regex, Substitutes) {
  struct Case { const char* target; const char* expression; const char* result; int count; };
  const Case cases[] = {
      {"aaa", "s/a/b/", "baa", 1},
      {"aaa", "s/a/b/g", "bbb", 1},
      {"2004/04/06", "s/(\\d+)\\/(\\d+)\\/(\\d+)/$3.$2.$1/", "06.04.2004", 4},
      {"abc", "s/b/[$&]/", "a[b]c", 1},
      {"abc", "s/x/y/", "abc", 0},
      {"abc", "s/b*/-/g", "-a--c-", 1},
      {"ソソ", "s/ソ/表/g", "表表", 1},
      {"a\\b", "s/\\\\/\\//g", "a/b", 1},
      {"Hello", "s/hello/bye/i", "bye", 1},
      {"x", "s{x}{y}", "y", 1},
      {"ab", "s/(a)(b)/\\2\\1/", "ba", 3},
      {"ab", "s/(a)/${1}1/", "a1b", 2},
      {"ab", "s/a/$5/", "b", 1},
      {"表", "s/表/ソ\\t/", "ソ\t", 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const RegexReplaceResult result = RegexSubstitute(J(c.target), J(c.expression));
    EXPECT_EQ(U(result.text), c.result);
    EXPECT_EQ(result.matchCount, c.count);
  }
}

// The count is how many characters the list matched, even when they are deleted (/d) or squeezed
// (/s). "aabbcc" squeezed to "abc" still counts 6. A replacement list shorter than the search list
// repeats its last character, so "tr/abc/x/" gives "xxx". "y/" works the same as "tr/".
TEST(Regex, Translates) {
  struct Case { const char* target; const char* expression; const char* result; int count; };
  const Case cases[] = {
      {"hello", "tr/a-z/A-Z/", "HELLO", 5},  {"あいう", "tr/ぁ-ん/ァ-ン/", "アイウ", 3},
      {"hello", "tr/l//d", "heo", 2},        {"aabbcc", "tr/a-c//s", "abc", 6},
      {"abc", "tr/a/X/c", "aXX", 2},         {"ソ表", "tr/ソ/X/", "X表", 1},
      {"abc", "y/abc/xyz/", "xyz", 3},       {"abc", "tr/abc/x/", "xxx", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.expression);
    const RegexReplaceResult result = RegexTranslate(J(c.target), J(c.expression));
    EXPECT_EQ(U(result.text), c.result);
    EXPECT_EQ(result.matchCount, c.count);
  }
}

// Each case carries the function to call, so one loop checks both Substitute and Translate with
// the same target. The expected messages are the English texts the regex front end raises.
TEST(Regex, ReportsBadExpressions) {
  struct Case { const char* name; RegexReplaceResult (*run)(std::string_view, std::string_view); const char* expression; const char* message; };
  const Case cases[] = {
      {"no s form", RegexSubstitute, "abc", "Substitution expression (s/.../.../) expected"},
      {"open pattern", RegexSubstitute, "s/a", "Search pattern not terminated"},
      {"open replacement", RegexSubstitute, "s/a/b", "Substitution replacement not terminated"},
      {"unknown flag", RegexSubstitute, "s/a/b/q", "Unknown regexp modifier \"/q\""},
      {"no tr form", RegexTranslate, "abc", "Translation expression (tr/.../.../) expected"},
      {"open list", RegexTranslate, "tr/a/b", "Transliteration replacement not terminated"},
      {"reversed range", RegexTranslate, "tr/z-a/x/", "Invalid range \"z-a\" in transliteration operator"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    try {
      c.run("abc", c.expression);
      ADD_FAILURE() << "no error";
    } catch (const RegexError& error) {
      EXPECT_EQ(std::string(error.what()), c.message);
    }
  }
  // RegexMatch also raises RegexError, both for an unterminated m form and for an unbalanced
  // parenthesis.
  EXPECT_THROW(RegexMatch("abc", "m/abc"), RegexError);
  EXPECT_THROW(RegexMatch("abc", "("), RegexError);
}

// --- The commands --------------------------------------------------------------

namespace {

// Registering every command family fills the word table, so Run can find commands by name.
class PatternCommands : public ::testing::Test {
 protected:
  PatternCommands() { RegisterAll(form, AllCommandFamilies()); }

  // A back-quoted literal token, as the statement interpreter pushes one.
  static std::string Lit(std::string_view utf8) { return QuoteLiteral(J(utf8)); }

  // Runs a command with argument tokens (first slot first); returns それ.
  std::string Run(std::string_view name, std::vector<std::string> tokens) {
    // Argument tokens are pushed in slot order before the handler runs. RunningCommand is set so
    // the handler can tell which command it serves; the error texts in RegexErrorsNameTheCommand
    // name it.
    THashNode* command = form.Base().Words.Find(J(name), true);
    EXPECT_NE(command, nullptr);
    for (std::string& token : tokens) form.Base().ArgStack.Push(std::move(token));
    form.RunningCommand = command;
    // The handler is looked up through the command word's Number read as a CmdId.
    form.HandlerOf(static_cast<CmdId>(command->Number))(form);
    form.RunningCommand = nullptr;
    // The command's result is read from ResultWord, the word named in the comment above as それ.
    return U(form.Base().ResultWord->GetValue());
  }

  // The message of the script error a command raises.
  std::string ErrorOf(std::string_view name, std::vector<std::string> tokens) {
    // Only ESora script errors become messages; a command that returns normally yields "no error".
    try {
      Run(name, std::move(tokens));
    } catch (const ESora& error) {
      return U(error.what());
    }
    return "no error";
  }

  THashNode& Variable(std::string_view utf8, std::string_view value) {
    // Add takes ownership of the node, so the stored node is looked up again to return a reference
    // to it.
    form.Base().Words.Add(std::make_unique<THashNode>(J(utf8), J(value), 0, false));
    return *form.Base().Words.Find(J(utf8));
  }

  std::string Value(std::string_view utf8) { return U(form.Base().Words.Find(J(utf8))->GetValue()); }

  // Members are built in declaration order, so the platform exists before form is constructed from
  // it.
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform();
  TfrmSora form{*platform};
};

}  // namespace

TEST_F(PatternCommands, MatchLeavesTheRestInTheVariable) {
  Variable("日付", "2004/04/06");
  // Given a variable name, マッチ returns the matched part and then each capture, joined with CRLF,
  // and writes the unmatched rest back into the variable: "2004/04/06" leaves "06".
  EXPECT_EQ(Run("マッチ", {J("日付"), Lit("(#*)/(#*)/")}), "2004/04/\r\n2004\r\n04");
  EXPECT_EQ(Value("日付"), "06");

  // A failed match returns "" and leaves the variable as it was.
  EXPECT_EQ(Run("マッチ", {J("日付"), Lit("x*")}), "");
  EXPECT_EQ(Value("日付"), "06");

  EXPECT_EQ(Run("マッチ", {Lit("abcabc"), Lit("a*c")}), "abc");
  // An empty pattern matches an empty part, so the result is "".
  EXPECT_EQ(Run("マッチ", {Lit("abc"), Lit("")}), "");
}

TEST_F(PatternCommands, MatchErrors) {
  // An empty subject is reported as an argument error of マッチ, while pattern errors are prefixed
  // with マッチでエラー。
  EXPECT_THAT(ErrorOf("マッチ", {Lit(""), Lit("a")}), HasSubstr("\"マッチ\"命令の引数に誤りがあります。"));
  EXPECT_THAT(ErrorOf("マッチ", {Lit("abc"), Lit("[*a]*")}),
              HasSubstr("マッチでエラー。ワイルドカード[*...]に続けてワイルドカードを書くことは出来ません。"));
}

// Every regex command stores its count in the variable マッチ数 with TypeTag "e". Match and split
// results end each line with CRLF, while substitution and translation return the plain text. "RE"
// runs the same matching as 正規表現マッチ.
TEST_F(PatternCommands, RegexCommandsSetTheMatchCount) {
  struct Case { const char* command; const char* target; const char* expression; const char* result; const char* count; };
  const Case cases[] = {
      {"正規表現マッチ", "2004/04/06", "(\\d+)/(\\d+)", "2004/04\r\n2004\r\n04\r\n", "3"},
      {"RE", "表示", "m/示/", "示\r\n", "1"},
      {"正規表現区切る", "a,b,c", ",", "a\r\nb\r\nc\r\n", "3"},
      {"正規表現置換", "ソース", "s/ソ/ハ/", "ハース", "1"},
      {"正規表現入換", "abc", "tr/a-c/A-C/", "ABC", "3"},
      {"正規表現マッチ", "abc", "x", "", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.command) + " " + c.expression);
    EXPECT_EQ(Run(c.command, {Lit(c.target), Lit(c.expression)}), c.result);
    EXPECT_EQ(Value("マッチ数"), c.count);
    EXPECT_EQ(form.Base().Words.Find(J("マッチ数"))->TypeTag, "e");
  }
}

// The error names the command and then appends the regex front end's own message.
TEST_F(PatternCommands, RegexErrorsNameTheCommand) {
  EXPECT_THAT(ErrorOf("正規表現置換", {Lit("abc"), Lit("abc")}),
              HasSubstr("\"正規表現置換\"で、Bregexp.dllのエラー。Substitution expression (s/.../.../) expected"));
  EXPECT_THAT(ErrorOf("正規表現マッチ", {Lit("abc"), Lit("(")}), HasSubstr("\"正規表現マッチ\"で、Bregexp.dllのエラー。"));
}
