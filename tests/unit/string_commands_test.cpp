// String commands and the character-aware scanning operations beneath them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/registry.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/value.hpp"
#include "host/command_families.hpp"
#include "lib/text/text_scan.hpp"

using namespace sora;
using namespace std::string_view_literals;

namespace {

// ソ and 表 end in the byte 0x5C ("\"): a byte-wise scan finds "\" inside them.
constexpr std::string_view kSo = "ソ"_sj;

// Wraps text with QuoteLiteral so Run's arguments are read as literal values. A bare token such as
// "V" or "N" is read as a variable name instead.
std::string Lit(std::string_view text) { return QuoteLiteral(text); }

}  // namespace

// --- The shared scanning operations ---------------------------------------

TEST(TextScan, FindFromTestsCharacterStartsOnly) {
  // FindFrom returns a 1-based byte position, or 0 when there is no match. start is 1-based and
  // inclusive: "い" in "あい" from 2 is found at 3, but a start that falls inside "あ" moves past it
  // and finds nothing.
  struct Case { const char* name; std::string_view needle, text; std::int64_t start; std::size_t found; };
  const Case cases[] = {
      {"double-byte position", "う"_sj, "あいう"_sj, 0, 5},
      {"lead byte alone is no match", "\x82", "あ"_sj, 0, 0},
      {"trail byte 0x5C is no backslash", "\\", std::string_view("ソ\\"_sj), 0, 3},
      {"start skips whole characters", "い"_sj, "あい"_sj, 2, 3},
      {"start inside a character moves on", "あ"_sj, "あい"_sj, 2, 0},
      {"start at the match", "c", "abc", 3, 3},
      {"text shorter than start", "a", "abc", 4, 0},
      {"negative start", "a", "abc", -5, 1},
      {"empty needle", "", "abc", 2, 2},
      {"empty text", "", "", 0, 0},
      {"NUL ends the text", "b", "a\0b"sv, 0, 0},
  };
  // A start below 1 acts as 1. An empty needle returns the start itself, and text after a NUL is
  // never searched.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(FindFrom(c.needle, c.text, c.start), c.found);
  }
  // CharPos counts characters, not bytes: in "aいう", う is the third character although it begins at
  // byte 4.
  EXPECT_EQ(CharPos("う"_sj, "aいう"_sj), 3u);
  EXPECT_EQ(CharPos("\\", kSo), 0u);
}

TEST(TextScan, CharCopyCutsTheRangeToTheText) {
  // from is a 1-based character index. The range is cut to the text, so from -1 with count 3
  // covers characters -1 to 1 and keeps only "a". A count of INT64_MAX still gives the whole text.
  struct Case { std::string_view text; std::int64_t from, count; std::string_view out; };
  const Case cases[] = {
      {"あいう"_sj, 2, 1, "い"_sj}, {"あいう"_sj, 2, 5, "いう"_sj}, {"abc", -1, 3, "a"}, {"abc", 0, 0, ""},
      {"abc", 2, -1, ""},          {"abc", 5, 1, ""},             {"abc", 1, INT64_MAX, "abc"},
      {"ab\0cd"sv, 1, 5, "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.text) + " " + std::to_string(c.from) + " " + std::to_string(c.count));
    EXPECT_EQ(CharCopy(c.text, c.from, c.count), c.out);
  }
  // The count stops at the NUL, so only "a" and "あ" are counted.
  EXPECT_EQ(CharCount("aあ\0い"_sj), 2u);
}

TEST(TextScan, ReplacingNeverRescansOrMatchesInsideCharacters) {
  // Inserted text is never searched again, so each of the three "a"s becomes "aa", giving six.
  // With the last flag false, only the first match is replaced.
  EXPECT_EQ(ReplaceText("aaa", "a", "aa", true), "aaaaaa");
  EXPECT_EQ(ReplaceText("a-a-a", "-", "+", false), "a+a-a");
  EXPECT_EQ(ReplaceText(std::string(kSo) + "\\", "\\", "/", true), std::string(kSo) + "/");
  EXPECT_EQ(ReplaceText("abc", "", "x", true), "abc");
  EXPECT_EQ(ReplaceNth("abcabc", "b", "X", 2), "abcaXc");
  // Matches do not overlap. In "aaaa" the pairs are bytes 1–2 and 3–4, so the second pair becomes
  // X. An n of 0, or one past the last match, leaves the text unchanged.
  EXPECT_EQ(ReplaceNth("aaaa", "aa", "X", 2), "aaX");
  EXPECT_EQ(ReplaceNth("abcabc", "b", "X", 3), "abcabc");
  EXPECT_EQ(ReplaceNth("abc", "b", "X", 0), "abc");
  // "aaaaa" holds two matches of "aa" that do not overlap, and the fifth "a" is left over.
  EXPECT_EQ(CountOccurrences("aaaaa", "aa"), 2u);
  EXPECT_EQ(CountOccurrences(std::string(kSo) + std::string(kSo), "\\"), 0u);
  EXPECT_EQ(CountOccurrences("abc", ""), 0u);
}

TEST(TextScan, SplitAndCut) {
  using Pieces = std::vector<std::string_view>;
  // Inner empty pieces are kept, but a trailing delimiter adds no final empty piece. Empty text
  // gives no pieces, and an empty delimiter gives the whole text.
  EXPECT_EQ(SplitAt("a,b,,c,", ","), (Pieces{"a", "b", "", "c"}));
  EXPECT_EQ(SplitAt("", ","), Pieces{});
  EXPECT_EQ(SplitAt("abc", ""), Pieces{"abc"});
  EXPECT_EQ(SplitAt(std::string(kSo) + "\\x", "\\"), (Pieces{kSo, "x"}));

  // When there is no match, head takes the whole text and rest is empty. An escape character makes
  // the next whole character literal, even a double-byte one, and an escape at the very end stays
  // in head.
  struct Case { const char* name; Cut cut; std::string_view head, rest; };
  const std::string so_comma = std::string(kSo) + ",x";
  const Case cases[] = {
      {"found", CutAt(",", "a,b,c"), "a", "b,c"},
      {"not found", CutAt(";", "a,b,c"), "a,b,c", ""},
      {"escaped delimiter is skipped", CutAtEscaped(",", "a\\,b,c", '\\'), "a\\,b", "c"},
      {"escape takes a double-byte character", CutAtEscaped(",", "\\あ,b"_sj, '\\'), "\\あ"_sj, "b"},
      {"trail byte 0x5C is no escape", CutAtEscaped(",", so_comma, '\\'), kSo, "x"},
      {"escape at the end", CutAtEscaped(",", "ab\\", '\\'), "ab\\", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.cut.head, c.head);
    EXPECT_EQ(c.cut.rest, c.rest);
  }
}

// Blanks are ASCII spaces and control characters plus the full-width space. The scan goes
// character by character, so bytes that only look like a full-width space across a character
// boundary are kept.
TEST(TextScan, TrimBlanksKeepsCharactersThatMerelyEndLikeBlanks) {
  struct Case { const char* name; std::string_view in, out; };
  const Case cases[] = {
      {"control and blanks", " \t a b \r\n", "a b"},
      {"full-width spaces", "　　x　y　"_sj, "x　y"_sj},
      {"＝ then @ is not a full-width space", "＝@"_sj, "＝@"_sj},
      {"only blanks", " 　\r\n"_sj, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(TrimBlanks(c.in), c.out);
  }
}

// Width is counted in bytes, and double-byte characters are never split: with width 5, あい uses 4
// bytes and う would reach 6. A tab adds the whole tab width of 8, so "a\tbc" reaches 9 at b and 10
// at c, and the break comes before c.
TEST(TextScan, WrapLines) {
  const std::string_view forbidden = "、。）"_sj;
  struct Case { const char* name; std::string_view in; std::int64_t width; std::string_view out; };
  const Case cases[] = {
      {"single bytes", "abcdef", 4, "abcd\r\nef"},
      {"double-byte never split", "あいう"_sj, 5, "あい\r\nう"_sj},
      {"forbidden character joins the full line", "あいう。"_sj, 6, "あいう。\r\n"_sj},
      {"forbidden character after a line end is pulled up", "あ\r\n。い"_sj, 10, "あ。\r\nい"_sj},
      {"line ends become CR LF", "a\nb\rc\n\rd\r\n\r\ne", 10, "a\r\nb\r\nc\r\nd\r\n\r\ne"},
      {"a full line ending in CR LF gains no empty line", "abcd\r\nef", 4, "abcd\r\nef"},
      {"tab advances the tab width", "a\tbc", 10, "a\tb\r\nc"},
      {"zero width leaves the text", "abc\n", 0, "abc\n"},
  };
  // A width of 0 returns the text exactly as given, without even turning its line ends into CR LF.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WrapLines(c.in, c.width, 8, forbidden), c.out);
  }
}

// --- The commands ---------------------------------------------------------

class StringCommands : public ::testing::Test {
 protected:
  // Registers every command family on the headless form so that Run can find any command word by
  // name.
  StringCommands() { RegisterAll(form_, AllCommandFamilies()); }

  // Runs a command on argument tokens given first slot first, as binding
  // leaves them, and returns それ.
  std::string Run(std::string_view name, std::vector<std::string> args) {
    TSoraBase& base = form_.Base();
    // Only a word of kind kCommandWord can be run. The handler is then chosen by the word's
    // Number.
    THashNode* word = base.Words.Find(name, true);
    if (!word || word->Kind != kCommandWord) {
      ADD_FAILURE() << "no command " << SjisToUtf8(name);
      return {};
    }
    // The arguments are pushed first slot first. After the handler runs, the stack must be empty,
    // so every handler has to take all the arguments it was given.
    for (std::string& arg : args) base.ArgStack.Push(std::move(arg));
    form_.RunningCommand = word;
    form_.HandlerOf(static_cast<CmdId>(word->Number))(form_);
    EXPECT_TRUE(base.ArgStack.Empty()) << SjisToUtf8(name) << " left arguments";
    // The answer is read from the base's ResultWord, whose TypeTag the tests check separately.
    return Result().Value();
  }

  // The message of the error a command raises, or "(none)".
  std::string ErrorOf(std::string_view name, std::vector<std::string> args) {
    try {
      Run(name, std::move(args));
    } catch (const std::exception& e) {
      // A handler that throws can leave arguments on the stack. Clearing them here stops the next
      // Run from reporting that arguments were left over.
      form_.Base().ArgStack.Clear();
      return e.what();
    }
    return "(none)";
  }

  THashNode& Result() { return *form_.Base().ResultWord; }

  // Adds a word holding the given value, which may include NUL bytes, and returns the node found
  // under that name.
  THashNode& Variable(std::string_view name, std::string value) {
    form_.Base().Words.Add(std::make_unique<THashNode>(std::string(name), std::move(value), 0, false));
    return *form_.Base().Words.Find(name);
  }

  // Lets a test give それ a known value and tag, so it can check whether a command leaves either of
  // them alone.
  void SetResult(std::string value, std::string tag) {
    Result().SetValue(std::move(value));
    Result().TypeTag = std::move(tag);
  }

  std::unique_ptr<Platform> platform_ = CreateHeadlessPlatform();
  TfrmSora form_{*platform_};
};

// One row for RUN_CASES: a trace name, the command word, its argument tokens, and the result and
// type tag the command must leave.
struct CommandCase {
  const char* name;
  std::string_view command;
  std::vector<std::string> args;
  std::string_view result;
  std::string_view tag;
};

// This is a macro rather than a function so it can run Run and Result inside the fixture's test
// body. It works on any array of structs with these five fields.
#define RUN_CASES(cases)                                  \
  for (const auto& c : cases) {                           \
    SCOPED_TRACE(c.name);                                 \
    EXPECT_EQ(Run(c.command, c.args), c.result);          \
    EXPECT_EQ(Result().TypeTag, c.tag);                   \
  }

TEST_F(StringCommands, LengthAndPosition) {
  // The NUL byte in N separates the counts: LEN stops at it and gives 2, while LENB counts all 5
  // bytes.
  Variable("N", std::string("ab\0cd"sv));
  const CommandCase cases[] = {
      {"文字数", "文字数"_sj, {Lit("あいう"_sj)}, "3", "e"},
      {"LEN ends at NUL", "LEN", {"N"}, "2", "e"},
      {"バイト数", "バイト数"_sj, {Lit("あいう"_sj)}, "6", "e"},
      {"LENB counts NUL", "LENB", {"N"}, "5", "e"},
      {"何バイト目", "何バイト目"_sj, {Lit("あいう"_sj), Lit("う"_sj)}, "5", "e"},
      {"POS of a trail byte", "POS", {Lit(kSo), Lit("\\")}, "0", "e"},
      {"何文字目", "何文字目"_sj, {Lit("あいう"_sj), Lit("う"_sj)}, "3", "e"},
      {"何文字目 needle longer", "何文字目"_sj, {Lit("a"), Lit("ab")}, "0", "e"},
      {"出現回数", "出現回数"_sj, {Lit("aaaaa"), Lit("aa")}, "2", "e"},
      {"出現回数 empty word", "出現回数"_sj, {Lit("abc"), Lit("")}, "0", "e"},
      {"行数 empty", "行数"_sj, {Lit("")}, "0", "e"},
      {"行数 final break adds nothing", "行数"_sj, {Lit("a\r\n")}, "1", "e"},
      {"行数 mixed breaks", "行数"_sj, {Lit("a\rb\nc\r\nd")}, "4", "e"},
      {"行数 empty lines", "行数"_sj, {Lit("\r\n\r\n")}, "2", "e"},
  };
  RUN_CASES(cases);
}

// Positions and counts are 1-based and in characters, except for MIDB. A count that is not a
// number gives "". A paragraph keeps its own line breaks, so paragraph 1 ends with "\r\n\r\n".
TEST_F(StringCommands, Extraction) {
  const CommandCase cases[] = {
      {"切り出す", "切り出す"_sj, {Lit("あいうえ"_sj), Lit("2"), Lit("2")}, "いう"_sj, "s"},
      {"MID from before the start", "MID", {Lit("abc"), Lit("-1"), Lit("3")}, "a", "s"},
      {"MID non-numeric count", "MID", {Lit("abc"), Lit("1"), Lit("x")}, "", "s"},
      {"MIDB", "MIDB", {Lit("abcdef"), Lit("0"), Lit("3")}, "abc", "s"},
      {"MIDB past the end", "MIDB", {Lit("abcdef"), Lit("5"), Lit("9")}, "ef", "s"},
      {"LEFT", "LEFT", {Lit("あいう"_sj), Lit("2")}, "あい"_sj, "s"},
      {"LEFT negative", "LEFT", {Lit("abc"), Lit("-2")}, "", "s"},
      {"RIGHT", "RIGHT", {Lit("あいう"_sj), Lit("2")}, "いう"_sj, "s"},
      {"RIGHT more than the text", "RIGHT", {Lit("abc"), Lit("9")}, "abc", "s"},
      {"右端削除", "右端削除"_sj, {Lit("あいう"_sj), Lit("1")}, "あい"_sj, "s"},
      {"右端削除 all", "右端削除"_sj, {Lit("abc"), Lit("5")}, "", "s"},
      {"左端削除", "左端削除"_sj, {Lit("あいう"_sj), Lit("1")}, "いう"_sj, "s"},
      {"段落 1", "段落を切り出す"_sj, {Lit("a\r\nb\r\n\r\nc"), Lit("1")}, "a\r\nb\r\n\r\n", "s"},
      {"段落 2", "段落を切り出す"_sj, {Lit("a\r\nb\r\n\r\nc"), Lit("2")}, "c", "s"},
      {"段落 missing", "段落を切り出す"_sj, {Lit("a\r\n\r\nc"), Lit("3")}, "", "s"},
      {"段落 zero", "段落を切り出す"_sj, {Lit("a"), Lit("0")}, "", "s"},
      {"段落 empty", "段落を切り出す"_sj, {Lit("\r\n\r\nc"), Lit("1")}, "", "s"},
  };
  RUN_CASES(cases);
}

TEST_F(StringCommands, CutUntilDelimiterWritesTheRestBack) {
  // The first argument is a variable name. The command returns the piece it cut off and writes
  // what is left back into the variable.
  struct Case { const char* name; std::string_view command; std::string_view value; std::vector<std::string> more;
                std::string_view result, rest; };
  const std::string so_comma = std::string(kSo) + ",c";
  const Case cases[] = {
      {"found", "切り取る"_sj, "a,b,c", {Lit(",")}, "a", "b,c"},
      {"not found", "切り取る"_sj, "a,b,c", {Lit(";")}, "a,b,c", ""},
      {"empty delimiter changes nothing", "切り取る"_sj, "a,b", {Lit("")}, "", "a,b"},
      {"escaped", "判別して切り取る"_sj, "a\\,b,c", {Lit(","), Lit("\\")}, "a\\,b", "c"},
      {"trail 0x5C is no escape", "判別して切り取る"_sj, so_comma, {Lit(","), Lit("\\")}, kSo, "c"},
      {"range", "範囲を切り取る"_sj, "xx<b>yy</b>zz", {Lit("<b>"), Lit("</b>")}, "<b>yy</b>", "xxzz"},
      {"range without end", "範囲を切り取る"_sj, "xx<b>yy", {Lit("<b>"), Lit("</b>")}, "<b>yy", "xx"},
      {"range without start", "範囲を切り取る"_sj, "xxyy", {Lit("<b>"), Lit("</b>")}, "", "xxyy"},
      {"left end", "左端を切り取る"_sj, "あいう"_sj, {Lit("2")}, "あい"_sj, "う"_sj},
      {"right end", "右端を切り取る"_sj, "あいう"_sj, {Lit("2")}, "いう"_sj, "あ"_sj},
      {"right end more than the text", "右端を切り取る"_sj, "ab", {Lit("5")}, "ab", ""},
      {"left end of zero", "左端を切り取る"_sj, "abc", {Lit("0")}, "", "abc"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // V is added again in each case with that case's starting value, and the node returned is the
    // one the command must write back into.
    THashNode& variable = Variable("V", std::string(c.value));
    std::vector<std::string> args{"V"};
    args.insert(args.end(), c.more.begin(), c.more.end());
    EXPECT_EQ(Run(c.command, args), c.result);
    EXPECT_EQ(variable.Value(), c.rest);
  }
}

TEST_F(StringCommands, CuttingFromSoreOrAValue) {
  SetResult("a,b", "s");
  // The name それ works as the variable to cut from, and it holds "a,b" here.
  EXPECT_EQ(Run("切り取る"_sj, {std::string("それ"_sj), Lit(",")}), "a");
  // Not a variable: the argument is read as a value and nothing is written.
  EXPECT_EQ(Run("切り取る"_sj, {Lit("x;y"), Lit(";")}), "x");
  // A literal value cannot take back what is left, so only the piece cut off is checked.
  EXPECT_EQ(Run("左端を切り取る"_sj, {Lit("abc"), Lit("1")}), "a");
}

TEST_F(StringCommands, ArgumentErrors) {
  // Messages name the command as registered, without its okurigana.
  auto argument = [](std::string_view command) { return Format(msg::kArgumentError, StripOkurigana(command)); };
  auto syntax = [](std::string_view command) { return Format(msg::kBadSyntax, StripOkurigana(command)); };
  struct Case { const char* name; std::string_view command; std::vector<std::string> args; std::string message; };
  // Some cases expect a fixed message text, and others the argument or syntax message filled in
  // with the command's name as built by the lambdas above.
  const Case cases[] = {
      {"cut from an empty value", "切り取る"_sj, {Lit(""), Lit(",")}, argument("切り取る"_sj)},
      {"escape of two bytes", "判別して切り取る"_sj, {Lit("a,b"), Lit(","), Lit("\\\\")},
       std::string("\"判別切取\"命令の引数に誤りがあります。判別文字は \\などの半角１文字で指定。"_sj)},
      {"range needs a variable", "範囲を切り取る"_sj, {"Missing", Lit("<"), Lit(">")},
       std::string("\"範囲切取\"命令の引数に誤りがあります。１番目の引数は、変数である必要があります。"_sj)},
      {"code below 0", "文字"_sj, {Lit("-1")}, argument("文字"_sj)},
      {"code not a number", "CHR", {Lit("abc")}, argument("CHR")},
      {"code too large", "CHR", {Lit("65536")}, argument("CHR")},
      {"code of nothing", "ASC", {Lit("")}, argument("ASC")},
      {"format with two directives", "指定形式に変換"_sj, {Lit("5"), Lit("%d %d")}, syntax("指定形式に変換"_sj)},
      {"format type that does not fit", "指定形式に変換"_sj, {Lit("5"), Lit("%s d")}, syntax("指定形式に変換"_sj)},
      {"unknown binary variable", "バイナリ取得"_sj, {"Missing", Lit("1"), Lit("BYTE")},
       std::string("部品\"Missing\"が特定できません。"_sj)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string error = ErrorOf(c.command, c.args);
    EXPECT_NE(error.find(c.message), std::string::npos) << SjisToUtf8(error);
  }
}

TEST_F(StringCommands, ReplacementAndBuilding) {
  const std::string so_slash = std::string(kSo) + "/";
  // In 区切る, each piece is followed by CR LF, including the last. Pieces are quoted as the cases
  // show, with an inner quote written twice.
  const CommandCase cases[] = {
      {"置換 does not rescan", "置換"_sj, {Lit("aaa"), Lit("a"), Lit("aa")}, "aaaaaa", "s"},
      {"置換 skips trail bytes", "置換"_sj, {Lit(std::string(kSo) + "\\"), Lit("\\"), Lit("/")}, so_slash, "s"},
      {"単置換", "単置換"_sj, {Lit("abcabc"), Lit("2"), Lit("b"), Lit("X")}, "abcaXc", "s"},
      {"リフレイン", "リフレイン"_sj, {Lit("ab"), Lit("3")}, "ababab", "s"},
      {"リフレイン none", "リフレイン"_sj, {Lit("ab"), Lit("x")}, "", "s"},
      {"区切る", "区切る"_sj, {Lit("a;b;;c;"), Lit(";")}, "a\r\nb\r\n\r\nc\r\n", "s"},
      {"区切る quotes like CSV", "区切る"_sj, {Lit("x,y;ID;q\""), Lit(";")}, "\"x,y\"\r\n\"ID\"\r\n\"q\"\"\"\r\n", "s"},
      {"文比較 equal", "文比較"_sj, {Lit("ab"), Lit("ab")}, "1", "e"},
      {"文比較 differs", "文比較"_sj, {Lit("ab"), Lit("aB")}, "0", "e"},
  };
  RUN_CASES(cases);

  SetResult("kept", "s");
  // 確保 gives Buffer four NUL bytes and leaves それ and its value untouched.
  Run("確保"_sj, {"Buffer", Lit("4")});
  EXPECT_EQ(form_.Base().Words.Find("Buffer")->Value(), std::string(4, '\0'));
  EXPECT_EQ(Result().Value(), "kept");
}

TEST_F(StringCommands, TrimCaseAndFormatting) {
  // The expected text is put together from parts because part of it is written as raw bytes.
  const std::string small_letters = std::string("abcｚαя"_sj) + "\xFA\x40" + std::string("ソ"_sj);
  // The 指定形式 cases show that %.2f rounds 2.125 up to 2.13, that a plain %f gives two decimals, and
  // that %.3s keeps only whole characters: three bytes would split い, so only あ remains.
  const CommandCase cases[] = {
      {"トリム", "トリム"_sj, {Lit("　 a b \r\n"_sj)}, "a b", "s"},
      {"大文字変換", "大文字変換"_sj, {Lit("abcｚαяⅰ"_sj)}, "ABCＺΑЯⅠ"_sj, "s"},
      {"小文字変換 to the preferred ⅰ", "小文字変換"_sj, {Lit("ABCＺΑЯⅠソ"_sj)}, small_letters, "s"},
      {"送り仮名削除", "送り仮名削除"_sj, {Lit("書き込む"_sj)}, "書込"_sj, "s"},
      {"右寄せ counts bytes", "右寄せ"_sj, {Lit("あ"_sj), Lit("5")}, "   あ"_sj, "s"},
      {"右寄せ wide enough", "右寄せ"_sj, {Lit("abc"), Lit("2")}, "abc", "s"},
      {"指定形式 %5d", "指定形式に変換"_sj, {Lit("42.9"), Lit("[%5d]")}, "[   42]", "s"},
      {"指定形式 %.3d", "指定形式に変換"_sj, {Lit("-7"), Lit("%.3d")}, "-007", "s"},
      {"指定形式 %.2f rounds half away", "指定形式に変換"_sj, {Lit("2.125"), Lit("%.2f")}, "2.13", "s"},
      {"指定形式 %f default", "指定形式に変換"_sj, {Lit("3"), Lit("%f")}, "3.00", "s"},
      {"指定形式 %n", "指定形式に変換"_sj, {Lit("1234567.5"), Lit("%.1n f")}, "1,234,567.5 f", "s"},
      {"指定形式 %e", "指定形式に変換"_sj, {Lit("1234.5"), Lit("%.2e%%f")}, "1.23E+003%f", "s"},
      {"指定形式 %g", "指定形式に変換"_sj, {Lit("0.5"), Lit("%g m")}, "0.5 m", "s"},
      {"指定形式 %-4s", "指定形式に変換"_sj, {Lit("ab"), Lit("[%-4s]")}, "[ab  ]", "s"},
      {"指定形式 %.3s keeps characters whole", "指定形式に変換"_sj, {Lit("あいう"_sj), Lit("%.3s")}, "あ"_sj, "s"},
      {"指定形式 trail byte 0x66 is no f", "指定形式に変換"_sj, {Lit("x"), Lit("%sデ"_sj)}, "xデ"_sj, "s"},
  };
  RUN_CASES(cases);
}

TEST_F(StringCommands, FormattingKeepsTheTypeTagWhereItShould) {
  struct Case { std::string_view command; std::vector<std::string> args; std::string_view result; };
  // These two commands set the value but leave the tag as it was before, checked here against the
  // "x" that SetResult puts in first. -0.001 rounds to "0.00" without a minus sign.
  const Case cases[] = {
      {"通貨形式に変換"_sj, {Lit("1234567")}, "1,234,567"},
      {"通貨形式に変換"_sj, {Lit("1234.5")}, "1,234.50"},
      {"通貨形式に変換"_sj, {Lit("-1234.125")}, "-1,234.13"},
      {"通貨形式に変換"_sj, {Lit("-0.001")}, "0.00"},
      {"通貨形式に変換"_sj, {Lit("2.5")}, "2.50"},
      {"通貨形式に変換"_sj, {Lit("2.50001")}, "2.50"},
      {"ゼロで埋める"_sj, {Lit("12"), Lit("5")}, "00012"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.result));
    SetResult("", "x");
    EXPECT_EQ(Run(c.command, c.args), c.result);
    EXPECT_EQ(Result().TypeTag, "x");
  }
}

TEST_F(StringCommands, WrapLinesReadsTheSettingsVariables) {
  // 行揃え reads the tab width and the forbidden line-start characters from these variables. With a
  // tab width of 4 and width 6, a reaches 1, the tab 5 and b 6, so c goes to the next line.
  form_.Base().Words.Find("タブ文字の個数"_sj)->SetValue("4");
  EXPECT_EQ(Run("行揃え"_sj, {Lit("a\tbc"), Lit("6")}), "a\tb\r\nc");
  EXPECT_EQ(Run("行揃え"_sj, {Lit("あいう。"_sj), Lit("6")}), "あいう。\r\n"_sj);
  // With the forbidden list empty, 。 no longer joins the full line and moves to the next one.
  form_.Base().Words.Find("禁則処理の行頭禁止文字"_sj)->SetValue("");
  EXPECT_EQ(Run("行揃え"_sj, {Lit("あいう。"_sj), Lit("6")}), "あいう\r\n。"_sj);
}

TEST_F(StringCommands, CharactersAndTests) {
  // A character code is the character's bytes read as one number: キーコード of あ gives 33440, and CHR
  // of 33440 gives あ back. 数列か gives 0 for a text that starts with a sign.
  const CommandCase cases[] = {
      {"文字 one byte", "文字"_sj, {Lit("65")}, "A", "s"},
      {"文字 two bytes", "CHR", {Lit("33440")}, "あ"_sj, "s"},
      {"文字 zero", "CHR", {Lit("0")}, std::string_view("\0", 1), "s"},
      {"キーコード double-byte", "キーコード"_sj, {Lit("あ"_sj)}, "33440", "e"},
      {"ASC one byte", "ASC", {Lit("ab")}, "97", "e"},
      {"大文字か full-width", "大文字か"_sj, {Lit("Ｑx"_sj)}, "1", "e"},
      {"大文字か small", "大文字か"_sj, {Lit("q")}, "0", "e"},
      {"大文字か empty", "大文字か"_sj, {Lit("")}, "0", "e"},
      {"数字か full-width", "数字か"_sj, {Lit("５"_sj)}, "1", "e"},
      {"数字か kana", "数字か"_sj, {Lit("ア"_sj)}, "0", "e"},
      {"数列か", "数列か"_sj, {Lit("1.5E+3")}, "1", "e"},
      {"数列か letter", "数列か"_sj, {Lit("15a")}, "0", "e"},
      {"数列か sign first", "数列か"_sj, {Lit("-1")}, "0", "e"},
      {"全角か", "全角か"_sj, {Lit("あa"_sj)}, "1", "e"},
      {"全角か half-width kana", "全角か"_sj, {Lit("ｱ"_sj)}, "0", "e"},
      {"ひらがなか ぁ", "ひらがなか"_sj, {Lit("ぁ"_sj)}, "0", "e"},
      {"ひらがなか あ", "ひらがなか"_sj, {Lit("あ"_sj)}, "1", "e"},
      {"カタカナか ヴ", "カタカナか"_sj, {Lit("ヴ"_sj)}, "1", "e"},
      {"カタカナか half-width", "カタカナか"_sj, {Lit("ｱｲ"_sj)}, "0", "e"},
  };
  RUN_CASES(cases);
}

TEST_F(StringCommands, Html) {
  // The quoted ">" inside the attribute does not end the tag. The nested DIV is kept inside the
  // outer one, and the unclosed last div runs to the end of the text.
  const std::string page = "<p>a<div class=\"x>y\">1<DIV>2</div>3</div><div>b</Div>"
                           "<div>open";
  const CommandCase cases[] = {
      {"タグ削除", "タグ削除"_sj, {Lit(" <b>太<i>字</i></b>\r\n"_sj)}, "太字"_sj, "s"},
      {"タグ削除 unclosed", "タグ削除"_sj, {Lit("a<b")}, "a", "s"},
      {"タグ切り出し nested, quoted, any case", "タグ切り出し"_sj, {Lit(page), Lit("<div>")},
       "<div class=\"x>y\">1<DIV>2</div>3</div>\r\n<div>b</Div>\r\n<div>open\r\n", "s"},
      {"タグ切り出し none", "タグ切り出し"_sj, {Lit("<a>x</a>"), Lit("b")}, "", "s"},
      {"URL展開", "URL展開"_sj, {Lit("../c.html"), Lit("http://x/a/b/")}, "http://x/a/c.html", "s"},
      {"URL展開 dot", "URL展開"_sj, {Lit("./d/e.html"), Lit("http://x/a")}, "http://x/a/d/e.html", "s"},
      {"URL展開 absolute", "URL展開"_sj, {Lit("http://y/z"), Lit("http://x/a/")}, "http://y/z", "s"},
      {"URL展開 relative runs out", "URL展開"_sj, {Lit(".."), Lit("http://x/a/b/")}, "http://x/a", "s"},
      {"テーブルタグで囲む", "テーブルタグで囲む"_sj, {Lit("a,b\r\nc\r\n"), Lit("border=1")},
       "<TABLE border=1>\r\n<TR><TD>a</TD><TD>b</TD></TR>\r\n<TR><TD>c</TD><TD></TD></TR>\r\n</TABLE>", "s"},
  };
  RUN_CASES(cases);
}

TEST_F(StringCommands, BinaryBuffers) {
  // Offsets are 1-based. Each case reads back right after its own write, because later writes
  // overlap earlier ones. BYTE keeps 300 modulo 256, which is 44.
  THashNode& buffer = Variable("B", std::string(8, '\0'));
  struct Case { const char* type; std::string value; std::string_view offset; std::string_view read; };
  const Case cases[] = {
      {"BYTE", "300", "1", "44"},        {"WORD", "4660", "2", "4660"},    {"DWORD", "4294967295", "3", "4294967295"},
      {"INT", "-2", "5", "-2"},          {"CHAR", "xyz", "1", "x"},        {"CHAR*", "ab", "3", "ab"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.type);
    Run("バイナリ設定"_sj, {Lit(c.value), "B", Lit(c.offset), Lit(c.type)});
    EXPECT_EQ(Run("バイナリ取得"_sj, {"B", Lit(c.offset), Lit(c.type)}), c.read);
  }
  EXPECT_EQ(buffer.Value().size(), 8u);
  // The CHAR* write of "ab" at 3 is read back as a little-endian WORD: 97 + 98 × 256 = 25185.
  EXPECT_EQ(Run("バイナリ取得"_sj, {"B", Lit("3"), Lit("word")}), "25185");  // "ab" little-endian

  // A write past the end grows the buffer; a read past it sees zero bytes.
  Run("バイナリ設定"_sj, {Lit("513"), "B", Lit("9"), Lit("WORD")});
  EXPECT_EQ(buffer.Value().size(), 10u);
  EXPECT_EQ(Run("バイナリ取得"_sj, {"B", Lit("10"), Lit("DWORD")}), "2");
  EXPECT_EQ(Run("バイナリ取得"_sj, {"B", Lit("20"), Lit("CHAR*")}), "");

  SetResult("same", "s");
  // An unknown type name leaves それ as it was, and the test does not expect an error.
  Run("バイナリ取得"_sj, {"B", Lit("1"), Lit("QWORD")});
  EXPECT_EQ(Result().Value(), "same");
}
