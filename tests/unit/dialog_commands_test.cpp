// The standard dialogs: their text rules, the terminal answers, and the commands run against typed input.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "base/encoding.hpp"
#include "base/paths.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/script_error.hpp"
#include "core/words/value.hpp"
#include "gui/parts/dialog_settings.hpp"
#include "gui/parts/dialog_text.hpp"
#include "host/command_families.hpp"
#include "platform/headless/headless_platform.hpp"
#include "platform/headless/terminal_answers.hpp"

using namespace sora;

namespace {

// Sj turns UTF-8 literals into Shift-JIS, the encoding that script words and the text rules work
// in. U8 turns results back, so expectations stay readable as UTF-8.
std::string Sj(std::string_view utf8) { return Utf8ToSjis(utf8); }
std::string U8(std::string_view sjis) { return SjisToUtf8(sjis); }

// Converts each item in order, so a whole split result compares against one UTF-8 list.
std::vector<std::string> U8(const std::vector<std::string>& sjis) {
  std::vector<std::string> out;
  for (const std::string& s : sjis) out.push_back(SjisToUtf8(s));
  return out;
}

}  // namespace

// ---------------------------------------------------------------------------
// Text rules

TEST(DialogText, PrepareMessageExpandsTabsAndLineEnds) {
  // Each input is converted to Shift-JIS before PrepareMessage, so a double-byte character counts
  // as two columns. In the 日本 case the two characters fill columns 0 to 3, so the tab pads to
  // column 8 with four spaces.
  struct Case {
    const char* name;
    const char* in;  // UTF-8
    long tab;
    const char* out;
  };
  const Case cases[] = {
      {"plain text unchanged", "abc", 8, "abc"},
      {"tab at column 3 pads to 8", "abc\td", 8, "abc     d"},
      {"double-byte counts two columns", "日本\tx", 8, "日本    x"},
      {"tab at a stop takes a whole width", "12345678\tx", 4, "12345678    x"},
      {"LF restarts the count", "ab\n\tx", 4, "ab\r\n    x"},
      {"CR, CR LF and LF CR each one line end", "a\rb\r\nc\n\rd", 8, "a\r\nb\r\nc\r\nd"},
      {"doubled LF is two line ends", "a\n\nb", 8, "a\r\n\r\nb"},
      {"tab width 0 does not divide by zero", "a\tb", 0, "a b"},
      {"negative tab width counts as 1", "a\tb", -3, "a b"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The output is turned back to UTF-8, so CR LF line ends show up literally in the expected
    // strings.
    EXPECT_EQ(U8(PrepareMessage(Sj(c.in), c.tab)), c.out);
  }
}

TEST(DialogText, PrepareMessageCutsLongTexts) {
  // Exactly 4095 bytes pass untouched, while 5000 are cut to 4095 and then followed by "...", so
  // 4095 is the most text kept before the marker.
  EXPECT_EQ(PrepareMessage(std::string(4095, 'a'), 8), std::string(4095, 'a'));
  EXPECT_EQ(PrepareMessage(std::string(5000, 'a'), 8), std::string(4095, 'a') + "...");
  // A double-byte character across the limit is dropped whole, never halved.
  const std::string straddling = std::string(4094, 'a') + Sj("表") + "b";
  // The two-byte character would take bytes 4095 and 4096, one past the limit, so the cut falls
  // back to 4094 bytes before "...".
  EXPECT_EQ(PrepareMessage(straddling, 8), std::string(4094, 'a') + "...");
  // A huge tab width is capped instead of producing gigabytes.
  EXPECT_LE(PrepareMessage(std::string(100, '\t'), 1L << 40).size(), 100u * 1024u);
}

TEST(DialogText, SplitChoices) {
  struct Case {
    const char* name;
    const char* in;
    std::vector<std::string> out;
  };
  // Full-width and ASCII bars both separate items, and so do CR LF, LF and CR. The ポ case shows
  // the splitter steps over double-byte characters whole, so a trail byte equal to the bar is
  // never taken as one.
  const Case cases[] = {
      {"both bars", "赤｜青|黄", {"赤", "青", "黄"}},
      {"line breaks", "a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"trailing separator adds nothing", "a|b|", {"a", "b"}},
      {"inner empty item stays", "a||b", {"a", "", "b"}},
      {"trail byte 0x7C of ポ is no separator", "ポ|ト", {"ポ", "ト"}},
      {"empty text has no items", "", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U8(SplitChoices(Sj(c.in))), c.out);
  }
}

TEST(DialogText, SplitButtonCaptions) {
  // Lines that are blank or hold only spaces are dropped, and the rest keep their order.
  EXPECT_EQ(SplitButtonCaptions(" \r\nはい\r\nいいえ\r\n\r\n"_sj),
            (std::vector<std::string>{Sj("はい"), Sj("いいえ")}));
  std::string sixty;
  for (int i = 1; i <= 60; ++i) sixty += std::to_string(i) + "\r\n";
  const std::vector<std::string> captions = SplitButtonCaptions(sixty);
  // Captions are capped at 50, so of sixty lines the last one kept is "50".
  ASSERT_EQ(captions.size(), 50u);
  EXPECT_EQ(captions.back(), "50");
  EXPECT_TRUE(SplitButtonCaptions("  \r\n ").empty());
}

TEST(DialogText, AnswerTag) {
  struct Case {
    const char* answer;
    const char* tag;
  };
  // In these cases, text led by an ASCII digit or "$" is tagged "e", even "1a". A sign or
  // full-width digits give "s", and an empty answer returns the fallback tag that is passed in.
  const Case cases[] = {{"123", "e"}, {"1a", "e"}, {"$1F", "e"}, {"abc", "s"}, {"-5", "s"}, {"１２", "s"}, {"", "hs"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(AnswerTag(Sj(c.answer), "hs"), c.tag);
  }
}

TEST(DialogText, ParseItemForm) {
  // A first line starting with ";" gives the two column titles, and blank lines are skipped.
  // "?(list)", "?f", "?c", "?s" and "?e" choose the cell kind. An unknown marker such as "?x"
  // stays in the value as text, a line splits only at its first "=", and a line with no "=" gets
  // an empty value.
  const ItemForm form = ParseItemForm(Sj(
      ";名前=内容\r\n"
      "氏名= 太郎 \r\n"
      "\r\n"
      "色=?(赤|ポ|青)青\r\n"
      "画像=?f(画像|*.png)a.png\r\n"
      "文書=?fb.txt\r\n"
      "背景=?c255\r\n"
      "かな=?sあ\r\n"
      "数=?e12\r\n"
      "式=a=b\r\n"
      "印=?x\r\n"
      "空"));
  EXPECT_EQ(U8(form.keyTitle), "名前");
  EXPECT_EQ(U8(form.valueTitle), "内容");
  struct Row {
    const char* key;
    const char* value;
    ItemCellKind kind;
  };
  const Row rows[] = {
      {"氏名", "太郎", ItemCellKind::Text},     {"色", "青", ItemCellKind::PickList},
      {"画像", "a.png", ItemCellKind::File},   {"文書", "b.txt", ItemCellKind::File},
      {"背景", "255", ItemCellKind::Color},    {"かな", "あ", ItemCellKind::TextIme},
      {"数", "12", ItemCellKind::Number},      {"式", "a=b", ItemCellKind::Text},
      {"印", "?x", ItemCellKind::Text},        {"空", "", ItemCellKind::Text},
  };
  // The twelve lines, minus the title line and the blank line, leave ten rows in source order.
  ASSERT_EQ(form.rows.size(), std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(rows[i].key);
    // The key and value are trimmed, which is why " 太郎 " comes back as "太郎".
    EXPECT_EQ(U8(form.rows[i].key), rows[i].key);
    EXPECT_EQ(U8(form.rows[i].value), rows[i].value);
    EXPECT_EQ(form.rows[i].kind, rows[i].kind);
  }
  EXPECT_EQ(U8(form.rows[1].choices), (std::vector<std::string>{"赤", "ポ", "青"}));
  EXPECT_EQ(U8(form.rows[2].filter), "画像|*.png");
  // A file cell written without "(filter)" gets the all-files filter.
  EXPECT_EQ(U8(form.rows[3].filter), "全てのファイル(*.*)|*.*");

  const ItemForm plain = ParseItemForm("a=1"_sj);
  // Without a ";" line the key title defaults to 項目. FormatItemForm writes key=value with CR LF
  // after every row, the last one included.
  EXPECT_EQ(U8(plain.keyTitle), "項目");
  EXPECT_EQ(FormatItemForm(plain), "a=1\r\n");
}

TEST(DialogText, FormatFontChoice) {
  struct Case {
    const char* name;
    FontChoice font;
    const char* out;
  };
  // The format is the face, then "|" and the style words in the fixed order 太字, 傾斜, 下線, then "|"
  // and the size only when it is nonzero. A size with no style leaves an empty middle field, as in
  // "Sans||10".
  const Case cases[] = {
      {"bold 12 point", {Sj("ＭＳ 明朝"), true, false, false, 12}, "ＭＳ 明朝|太字|12"},
      {"size without style", {"Sans", false, false, false, 10}, "Sans||10"},
      {"styles in fixed order", {"Sans", true, true, true, 0}, "Sans|太字傾斜下線"},
      {"face alone", {"Sans", false, false, false, 0}, "Sans"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(U8(FormatFontChoice(c.font)), c.out);
  }
}

TEST(DialogText, FileFilters) {
  struct Case {
    const char* name;
    const char* in;
    std::vector<std::string> descriptions;
    std::vector<std::string> patterns;
    const char* default_extension;
  };
  // A bare extension, with or without a leading dot, becomes a "形式" entry plus an all-files entry.
  // Text with bars is read as description|pattern pairs. The default extension comes from the
  // first pattern, so "*.png;*.jpg" gives "png" and "*.*" gives none.
  const Case cases[] = {
      {"extension", "txt", {"txt 形式(*.txt)", "全て(*.*)"}, {"*.txt", "*.*"}, "txt"},
      {"extension with dot", ".csv", {"csv 形式(*.csv)", "全て(*.*)"}, {"*.csv", "*.*"}, "csv"},
      {"pairs used unchanged", "画像|*.png;*.jpg|全部|*.*", {"画像", "全部"}, {"*.png;*.jpg", "*.*"}, "png"},
      {"wildcard first gives no extension", "全て|*.*", {"全て"}, {"*.*"}, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<FileFilter> filters = FileFiltersOf(Sj(c.in));
    std::vector<std::string> descriptions, patterns;
    for (const FileFilter& filter : filters) {
      descriptions.push_back(U8(filter.description));
      patterns.push_back(U8(filter.pattern));
    }
    EXPECT_EQ(descriptions, c.descriptions);
    EXPECT_EQ(patterns, c.patterns);
    EXPECT_EQ(DefaultExtensionOf(filters), c.default_extension);
  }
}

// ---------------------------------------------------------------------------
// Answers typed at the terminal

TEST(TerminalAnswers, YesNo) {
  struct Case {
    const char* in;
    bool with_cancel;
    std::optional<YesNoAnswer> out;
  };
  // Answers are trimmed and compared without case. 1 and 0 mean yes and no, and 2 means cancel.
  // Cancel words are understood only when with_cancel is set, otherwise "c" is not understood
  // (nullopt). "yes" is never accepted.
  const Case cases[] = {
      {"はい", false, YesNoAnswer::Yes},   {"y", false, YesNoAnswer::Yes},    {" Y ", false, YesNoAnswer::Yes},
      {"1", false, YesNoAnswer::Yes},      {"いいえ", false, YesNoAnswer::No}, {"n", false, YesNoAnswer::No},
      {"0", false, YesNoAnswer::No},       {"c", false, std::nullopt},        {"キャンセル", true, YesNoAnswer::Cancel},
      {"C", true, YesNoAnswer::Cancel},    {"2", true, YesNoAnswer::Cancel},  {"yes", true, std::nullopt},
      {"", true, std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ParseYesNo(Sj(c.in), c.with_cancel), c.out);
  }
}

TEST(TerminalAnswers, ItemNumbers) {
  // A one-based number is turned into a zero-based index, so "1" of 3 gives 0.
  EXPECT_EQ(ParseItemNumber("1", 3), 0u);
  EXPECT_EQ(ParseItemNumber(" 3 ", 3), 2u);
  // Zero, numbers past the count, signs, trailing text, empty text and numbers that overflow are
  // all refused.
  for (const char* bad : {"0", "4", "-1", "1a", "", "99999999999999999999"}) {
    SCOPED_TRACE(bad);
    EXPECT_EQ(ParseItemNumber(bad, 3), std::nullopt);
  }
}

TEST(TerminalAnswers, Colors) {
  struct Case {
    const char* in;
    std::optional<std::uint32_t> out;
  };
  // "#RRGGBB" is stored with red in the low byte, so #0000ff gives 0xFF0000, which is 16711680.
  // Decimal is accepted up to 0xFFFFFF. Short or non-hex codes, names and negatives are refused.
  const Case cases[] = {{"#FF0000", 255u},     {"#0000ff", 16711680u}, {"#00FF00", 65280u}, {"255", 255u},
                        {"16777215", 0xFFFFFFu}, {"16777216", std::nullopt}, {"#FFF", std::nullopt},
                        {"#GG0000", std::nullopt}, {"red", std::nullopt},    {"-1", std::nullopt}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    EXPECT_EQ(ParseColorAnswer(c.in), c.out);
  }
}

TEST(TerminalAnswers, Fonts) {
  struct Case {
    const char* in;
    bool ok;
    const char* face;
    bool bold, italic, underline;
    int size;
  };
  // Either bar separates the fields, and style words may come in any order. An unknown style word,
  // or an empty face, makes the whole answer invalid.
  const Case cases[] = {
      {"ＭＳ 明朝|太字|12", true, "ＭＳ 明朝", true, false, false, 12},
      {"Sans｜下線傾斜", true, "Sans", false, true, true, 0},
      {"Sans||10", true, "Sans", false, false, false, 10},
      {"Sans", true, "Sans", false, false, false, 0},
      {"Sans|大きい", false, "", false, false, false, 0},
      {"|太字", false, "", false, false, false, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    const std::optional<FontChoice> font = ParseFontAnswer(Sj(c.in));
    ASSERT_EQ(font.has_value(), c.ok);
    if (!font) continue;
    EXPECT_EQ(U8(font->face), c.face);
    EXPECT_EQ(font->bold, c.bold);
    EXPECT_EQ(font->italic, c.italic);
    EXPECT_EQ(font->underline, c.underline);
    EXPECT_EQ(font->size, c.size);
  }
}

// ---------------------------------------------------------------------------
// The commands, answered through injected terminal streams

namespace {

// The fixture registers every command family on a TfrmSora built over the headless platform. That
// platform reads answers from in, writes said text to out and writes prompts to err. The streams
// are declared before platform, and platform before f, so each exists before the next is built.
class DialogCommands : public ::testing::Test {
 protected:
  DialogCommands() {
    RegisterAll(f, AllCommandFamilies());
    // Clears the shared collected error text, so every case starts from empty.
    CollectedErrorText().clear();
  }

  // The text typed at the terminal (UTF-8); the end of it is the end of input.
  void Type(std::string_view utf8) {
    // clear() drops the end-of-file state left by the last read. Without it, the new text set by
    // str() would never be read.
    in.clear();
    in.str(std::string(utf8));
  }
  // Runs a command with its arguments in template order (UTF-8 texts).
  void Run(CmdId id, std::initializer_list<std::string_view> arguments = {}, bool omitted = false) {
    for (std::string_view argument : arguments) f.Base().ArgStack.Push(QuoteLiteral(Sj(argument)));
    f.Base().ArgOmitted = omitted;
    f.HandlerOf(id)(f);
    EXPECT_TRUE(f.Base().ArgStack.Empty());
  }
  // The word must already exist, so the fixture can only change words that registration created.
  // Both the value and the type tag are replaced.
  void Set(std::string_view name, std::string_view utf8_value, std::string_view tag = "s") {
    THashNode* word = f.Base().Words.Find(Sj(name));
    ASSERT_NE(word, nullptr);
    word->SetValue(Sj(utf8_value));
    word->TypeTag = tag;
  }
  // The cases compare the result word with values set on それ, so Result and Tag read what a command
  // leaves there.
  std::string Result() { return U8(f.Base().ResultWord->Value()); }
  std::string Tag() { return f.Base().ResultWord->TypeTag; }
  std::string Prompts() const { return err.str(); }

  std::istringstream in;
  std::ostringstream out;
  std::ostringstream err;
  std::unique_ptr<Platform> platform = CreateHeadlessPlatform({in, out, err});
  TfrmSora f{*platform};
};

}  // namespace

TEST_F(DialogCommands, SayWritesPreparedTextAndKeepsSore) {
  Set("それ", "前", "s");
  // Tabs expand at width 8 and each line end becomes "\n" on out. Nothing goes to err, and それ
  // keeps "前".
  Run(CmdId::Say, {"a\tb\r\n表\r終"});
  EXPECT_EQ(out.str(), "a       b\n表\n終\n");
  EXPECT_EQ(Prompts(), "");
  EXPECT_EQ(Result(), "前");
}

TEST_F(DialogCommands, AskTypesTheAnswer) {
  struct Case {
    const char* typed;
    const char* result;
    const char* tag;
  };
  const Case cases[] = {
      {"123\n", "123", "e"}, {"$1F\n", "$1F", "e"}, {"abc\n", "abc", "s"}, {"日本\r\n", "日本", "s"},
      {"\n", "", "hs"},  // an empty answer keeps the tag それ had
  };
  // Before each case, それ is reset to "x" tagged "hs", so only an answer's own tag can replace
  // that.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Set("それ", "x", "hs");
    Type(c.typed);
    Run(CmdId::Ask, {"名前は？"});
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(Tag(), c.tag);
  }
  // The prompt goes to err, followed by a newline.
  EXPECT_NE(Prompts().find("名前は？\n"), std::string::npos);
}

TEST_F(DialogCommands, AskCancelledAtEndOfInputGivesTheCancelValue) {
  Set("ダイアログキャンセルの値", "-1", "e");
  // A read that meets end of input counts as cancel. Both commands then copy the value and the "e"
  // tag of ダイアログキャンセルの値.
  for (CmdId id : {CmdId::Ask, CmdId::EnterPassword}) {
    Set("それ", "x", "s");
    Type("");
    Run(id, {"?"});
    EXPECT_EQ(Result(), "-1");
    EXPECT_EQ(Tag(), "e");
  }
}

TEST_F(DialogCommands, AskPromptDefaultsAndInitialValue) {
  struct Case {
    CmdId id;
    const char* sore;
    bool omitted;
    const char* prompt;
  };
  // With the argument omitted, an empty それ gives each command's default prompt, and a non-empty それ
  // gives its value. An explicit empty prompt is printed as a bare newline.
  const Case cases[] = {
      {CmdId::Ask, "", true, "文字列の入力\n"},
      {CmdId::EnterPassword, "", true, "パスワードの入力\n"},
      {CmdId::Ask, "前の値", true, "前の値\n"},
      {CmdId::Ask, "", false, "\n"},  // an empty prompt written out is kept
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.prompt);
    err.str("");
    Set("それ", c.sore);
    Type("a\n");
    // The argument is pushed by hand because Run would quote それ as a literal, while the omitted
    // case needs the bare word name.
    f.Base().ArgStack.Push(c.omitted ? std::string("それ"_sj) : QuoteLiteral(""));
    f.Base().ArgOmitted = c.omitted;
    f.HandlerOf(c.id)(f);
    EXPECT_EQ(Prompts(), c.prompt);
  }

  // ダイアログ初期値 becomes the answer to an empty line, and it is shown in the prompt.
  Set("ダイアログ初期値", "太郎");
  Type("\n");
  Run(CmdId::Ask, {"名前"});
  EXPECT_EQ(Result(), "太郎");
  EXPECT_NE(Prompts().find("太郎"), std::string::npos);
  // A password's initial value is never shown.
  err.str("");
  Set("ダイアログ初期値", "秘密");
  Type("\n");
  Run(CmdId::EnterPassword, {"鍵"});
  EXPECT_EQ(Result(), "秘密");
  EXPECT_EQ(Prompts().find("秘密"), std::string::npos);
}

TEST_F(DialogCommands, YesNoQuestions) {
  struct Case {
    CmdId id;
    const char* typed;
    const char* result;
  };
  // Without cancel, answers that are not understood are asked again until one is understood, and
  // end of input gives 0. With cancel, end of input gives 2. Every result is tagged "e".
  const Case cases[] = {
      {CmdId::AskYesNo, "y\n", "1"},        {CmdId::AskYesNo, "いいえ\n", "0"},
      {CmdId::AskYesNo, "", "0"},           {CmdId::AskYesNo, "c\nmaybe\n1\n", "1"},  // no cancel: asked again
      {CmdId::AskYesNoCancel, "2\n", "2"},  {CmdId::AskYesNoCancel, "キャンセル\n", "2"},
      {CmdId::AskYesNoCancel, "", "2"},     {CmdId::AskYesNoCancel, "N\n", "0"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    Type(c.typed);
    Run(c.id, {"続けますか"});
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(Tag(), "e");
  }
}

TEST_F(DialogCommands, ChoiceLists) {
  struct Case {
    const char* name;
    CmdId id;
    const char* typed;
    const char* result;
  };
  // AskChoice accepts a number, free text, or an empty line that picks the first item.
  // SelectFromList takes only an item's number or text and asks again otherwise.
  const Case cases[] = {
      {"number picks", CmdId::AskChoice, "2\n", "青"},
      {"empty line takes the first item", CmdId::AskChoice, "\n", "赤"},
      {"typed text is the answer", CmdId::AskChoice, "紫\n", "紫"},
      {"list accepts an item's text", CmdId::SelectFromList, "黄\n", "黄"},
      {"list asks again for other text", CmdId::SelectFromList, "紫\n3\n", "黄"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.typed);
    Run(c.id, {"色は", "赤｜青|黄"});
    EXPECT_EQ(Result(), c.result);
    EXPECT_EQ(Tag(), "s");
  }
  // Items are listed on err as two spaces, the one-based number, ": " and the text.
  EXPECT_NE(Prompts().find("  3: 黄\n"), std::string::npos);
}

TEST_F(DialogCommands, ChoiceListWithoutItemsStartsFromTheInitialValue) {
  // With no items, an empty line falls back to ダイアログ初期値.
  Set("ダイアログ初期値", "既定");
  Type("\n");
  Run(CmdId::AskChoice, {"何", ""});
  EXPECT_EQ(Result(), "既定");
}

TEST_F(DialogCommands, ChoiceListCancelSetsTheValueOnly) {
  // Unlike Ask, cancel here copies only the cancel value, and それ keeps its "hs" tag.
  Set("ダイアログキャンセルの値", "取消", "e");
  Set("それ", "x", "hs");
  Type("");
  Run(CmdId::AskChoice, {"色は", "赤|青"});
  EXPECT_EQ(Result(), "取消");
  EXPECT_EQ(Tag(), "hs");
}

TEST_F(DialogCommands, ButtonChoice) {
  Type("いいえ\n");
  Run(CmdId::SelectByButton, {"保存しますか", "はい\r\nいいえ"});
  EXPECT_EQ(Result(), "いいえ");

  std::string sixty;
  // Of sixty captions only fifty are offered. "b51" is neither listed nor accepted, so the next
  // line "50" picks by number.
  for (int i = 1; i <= 60; ++i) sixty += "b" + std::to_string(i) + "\r\n";
  err.str("");
  Type("b51\n50\n");
  Run(CmdId::SelectByButton, {"選択", sixty});
  EXPECT_EQ(Result(), "b50");
  EXPECT_NE(Prompts().find("  50: b50\n"), std::string::npos);
  EXPECT_EQ(Prompts().find("b51\n"), std::string::npos);

  // The cancel value "0" arrives tagged "s", not with the "e" it was set with.
  Set("ダイアログキャンセルの値", "0", "e");
  Type("");
  Run(CmdId::SelectByButton, {"選択", "A\r\nB"});
  EXPECT_EQ(Result(), "0");
  EXPECT_EQ(Tag(), "s");
}

TEST_F(DialogCommands, ButtonChoiceWithoutChoicesSaysThePrompt) {
  // Once the blank line is dropped there are no captions, so the prompt is said on out and the
  // result is an empty string tagged "s".
  Set("それ", "x");
  Run(CmdId::SelectByButton, {"お知らせ", " \r\n"});
  EXPECT_EQ(out.str(), "お知らせ\n");
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(Tag(), "s");
}

TEST_F(DialogCommands, MemoReadsToTheEndOfInput) {
  // Lines are read until end of input and joined with CR LF, with no line end after the last. The
  // starting text is shown on err with its CR LF as newlines.
  Type("一行目\n二行目\n");
  Run(CmdId::EnterMemo, {"元の\r\nメモ"});
  EXPECT_EQ(Result(), "一行目\r\n二行目");
  EXPECT_NE(Prompts().find("元の\nメモ\n"), std::string::npos);

  // Only input that is empty from the start cancels. The cancel value then comes back tagged "s".
  Set("ダイアログキャンセルの値", "5", "e");
  Type("");
  Run(CmdId::EnterMemo, {"x"});
  EXPECT_EQ(Result(), "5");
  EXPECT_EQ(Tag(), "s");
}

TEST_F(DialogCommands, ItemFormEditsValuesByKey) {
  // Each typed "key=value" replaces the value of an existing key, keys the form lacks are ignored,
  // and the rows keep their form order.
  Type("色=青\n無い=1\n名前=花子\n");
  Run(CmdId::EnterItems, {";項目=設定\r\n名前=太郎\r\n色=?(赤|青)赤\r\n数=?e3"});
  EXPECT_EQ(Result(), "名前=花子\r\n色=青\r\n数=3\r\n");
  // The prompt prints the titles in brackets, then each row, then the choices of a list cell on an
  // indented line.
  EXPECT_NE(Prompts().find("[項目=設定]\n名前=太郎\n色=赤\n    （選択肢: 赤|青）\n数=3\n"), std::string::npos);

  // An empty line ends the input at once.
  Type("\n");  // an empty line keeps every value
  Run(CmdId::EnterItems, {"a=1"});
  EXPECT_EQ(Result(), "a=1\r\n");

  Set("ダイアログキャンセルの値", "", "e");
  Type("");
  Run(CmdId::EnterItems, {"a=1"});
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(Tag(), "s");
}

TEST_F(DialogCommands, ColorAndFontChoosers) {
  // "blue" is not understood, so the chooser asks again. #0000FF then gives 16711680, tagged "e".
  Type("blue\n#0000FF\n");
  Run(CmdId::ChooseColor);
  EXPECT_EQ(Result(), "16711680");
  EXPECT_EQ(Tag(), "e");

  // The font answer comes back formatted and tagged "s".
  Type("ＭＳ 明朝|太字|12\n");
  Run(CmdId::ChooseFont);
  EXPECT_EQ(Result(), "ＭＳ 明朝|太字|12");
  EXPECT_EQ(Tag(), "s");

  Set("ダイアログキャンセルの値", "なし", "s");
  // An empty line cancels either chooser with ダイアログキャンセルの値.
  for (CmdId id : {CmdId::ChooseColor, CmdId::ChooseFont}) {
    Type("\n");
    Run(id);
    EXPECT_EQ(Result(), "なし");
  }
}

namespace {

// A scratch folder that is the current folder while a test runs.
class ChooserFolder {
 public:
  // The folder is named by process id, with a "sub" folder and an "old.txt" file. remove_all first
  // deletes anything left under the same name. The destructor restores the saved current folder
  // before removing the tree.
  ChooserFolder() : saved_(std::filesystem::current_path()) {
    root_ = std::filesystem::temp_directory_path() / ("dialogs-test-" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    std::filesystem::create_directories(root_ / "sub");
    std::ofstream(root_ / "old.txt") << "x";
    std::filesystem::current_path(root_);
  }
  ~ChooserFolder() {
    std::filesystem::current_path(saved_);
    std::filesystem::remove_all(root_);
  }
  // Gives the Shift-JIS path form that the result word holds, for direct comparison.
  std::string Path(std::string_view name) const { return FromNativePath((root_ / name).string()); }

 private:
  std::filesystem::path saved_;
  std::filesystem::path root_;
};

}  // namespace

TEST_F(DialogCommands, FileChoosers) {
  const ChooserFolder folder;
  struct Case {
    const char* name;
    CmdId id;
    const char* filter;
    const char* typed;
    std::string result;  // Shift-JIS
  };
  // The read chooser asks again for missing files and for folders. The write chooser adds the
  // default extension to a name without one, and asks before overwriting: "n" asks for a new name.
  // In the end-of-input case, the overwrite question meets end of input, which cancels.
  const Case cases[] = {
      {"existing file to read", CmdId::ChooseFileToRead, "txt", "old.txt\n", folder.Path("old.txt")},
      {"missing file asked again", CmdId::ChooseFileToRead, "txt", "none.txt\nold.txt\n", folder.Path("old.txt")},
      {"a folder is no file", CmdId::ChooseFileToRead, "txt", "sub\nold.txt\n", folder.Path("old.txt")},
      {"default extension added", CmdId::ChooseFileToWrite, "csv", "new\n", folder.Path("new.csv")},
      {"overwrite refused, other name", CmdId::ChooseFileToWrite, "txt", "old\nn\nnew.txt\n", folder.Path("new.txt")},
      {"overwrite allowed", CmdId::ChooseFileToWrite, "txt", "old.txt\ny\n", folder.Path("old.txt")},
      {"cancel at end of input", CmdId::ChooseFileToWrite, "txt", "old.txt\n", Sj("キャンセル")},
      {"empty line cancels", CmdId::ChooseFileToRead, "txt", "\nold.txt\n", Sj("キャンセル")},
  };
  Set("ダイアログキャンセルの値", "キャンセル");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Type(c.typed);
    Run(c.id, {c.filter});
    EXPECT_EQ(f.Base().ResultWord->Value(), c.result);
  }
  // The filter descriptions are listed on one line joined by "|".
  EXPECT_NE(Prompts().find("txt 形式(*.txt)|全て(*.*)"), std::string::npos);

  // The initial value answers an empty line and is resolved against the current folder.
  Set("ダイアログ初期値", "old.txt");
  Type("\n");
  Run(CmdId::ChooseFileToRead, {"txt"});
  EXPECT_EQ(f.Base().ResultWord->Value(), folder.Path("old.txt"));
}

TEST_F(DialogCommands, FolderChoosers) {
  const ChooserFolder folder;
  // A missing folder is asked again, and the chosen folder comes back with a trailing "/".
  Type("nothing\nsub\n");
  Run(CmdId::ChooseFolder);
  EXPECT_EQ(f.Base().ResultWord->Value(), folder.Path("sub/"));

  // Rooted at the argument: a way out through ".." is refused.
  Type("..\n.\n");
  // "." picks the root folder, and the prompts carry the default caption そらもく.
  Run(CmdId::ChooseFolderEx, {U8(folder.Path("sub"))});
  EXPECT_EQ(f.Base().ResultWord->Value(), folder.Path("sub/"));
  EXPECT_NE(Prompts().find("そらもく\n"), std::string::npos);
}

TEST_F(DialogCommands, DialogSizeSetsTheRectangle) {
  struct Case {
    const char* in;
    DialogRect rect;
  };
  // Either full-width or ASCII parentheses and commas work, and each field is an expression.
  // Missing fields are 0, 7.9 truncates to 7, and negatives stay. An empty argument gives all
  // zeros.
  const Case cases[] = {
      {"(10,20)", {10, 20, 0, 0}},
      {"（１０，２０，３０，４０）", {10, 20, 30, 40}},
      {"(1+1,(2*3),7.9,-1)", {2, 6, 7, -1}},
      {"", {0, 0, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.in);
    Run(CmdId::SetDialogSize, {c.in});
    // The rectangle lands on the platform's dialogs, and MakeDialogFrame reads the same value
    // back.
    const DialogRect rect = platform->Dialogs().Rectangle;
    EXPECT_EQ(rect.left, c.rect.left);
    EXPECT_EQ(rect.top, c.rect.top);
    EXPECT_EQ(rect.right, c.rect.right);
    EXPECT_EQ(rect.bottom, c.rect.bottom);
    EXPECT_EQ(MakeDialogFrame(f).rect.left, c.rect.left);
  }
  // Five values throw a runtime_error whose message quotes the text inside the parentheses.
  f.Base().ArgStack.Push(QuoteLiteral("(1,2,3,4,5)"));
  try {
    f.HandlerOf(CmdId::SetDialogSize)(f);
    ADD_FAILURE() << "five values were accepted";
  } catch (const std::runtime_error& error) {
    EXPECT_EQ(U8(error.what()), "座標の指定エラー。引数が多すぎます。\"1,2,3,4,5\"");
  }
}

TEST_F(DialogCommands, FrameTakesTitleAndInputMethod) {
  // The caption falls back to そらもく, then 母艦 overrides that, and ダイアログタイトル overrides both.
  EXPECT_EQ(U8(MakeDialogFrame(f).caption), "そらもく");
  Set("母艦", "私の窓");
  EXPECT_EQ(U8(MakeDialogFrame(f).caption), "私の窓");
  Set("ダイアログタイトル", "質問");
  Set("ダイアログIMEの状態", "2", "e");
  const DialogFrame frame = MakeDialogFrame(f);
  EXPECT_EQ(U8(frame.caption), "質問");
  EXPECT_EQ(frame.imeMode, 2);
  // ダイアログIMEの状態 sets the input method mode, but passing true forces mode 0.
  EXPECT_EQ(MakeDialogFrame(f, true).imeMode, 0);
}

// The dialogs' font is the canvas font: installed face, style words, the
// size in 文字書体 winning over 文字サイズ, the colour of 文字色.
TEST_F(DialogCommands, FrameTakesTheScriptFont) {
  struct Case {
    const char* field;
    const char* size;
    const char* color;
    const char* face;
    int expectedSize;
    bool bold, italic, underline;
    std::uint32_t expectedColor;
  };
  // The face is mapped to an installed face, the style words may use either bar, a size in the
  // field wins over 文字サイズ, and 文字色 passes through unchanged.
  const Case cases[] = {
      {"ＭＳ 明朝｜太字｜20", "12", "255", "IPAMincho", 20, true, false, false, 255},
      {"ＭＳ ゴシック", "15", "65280", "IPAGothic", 15, false, false, false, 65280},
      {"ＭＳ ゴシック|下線斜体", "9", "0", "IPAGothic", 9, false, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    Set("文字書体", c.field);
    Set("文字サイズ", c.size, "e");
    Set("文字色", c.color, "e");
    const WidgetFont font = MakeDialogFrame(f).font;
    EXPECT_EQ(U8(font.face), c.face);
    EXPECT_EQ(font.size, c.expectedSize);
    EXPECT_EQ(font.bold, c.bold);
    EXPECT_EQ(font.italic, c.italic);
    EXPECT_EQ(font.underline, c.underline);
    EXPECT_EQ(font.color, c.expectedColor);
  }
}

// The terminal's clipboard keeps text for the run; the mouse cursor switch
// is remembered, any number but 0 showing it.
TEST_F(DialogCommands, ClipboardTextAndCursorSwitch) {
  // The clipboard starts empty and gives text back byte for byte, CR LF included, tagged "s".
  Run(CmdId::GetClipboard);
  EXPECT_EQ(Result(), "");
  EXPECT_EQ(Tag(), "s");
  Run(CmdId::CopyToClipboard, {"一行目\r\n表ソ"});
  Run(CmdId::GetClipboard);
  EXPECT_EQ(Result(), "一行目\r\n表ソ");
  EXPECT_EQ(Tag(), "s");
  struct Case {
    const char* value;
    bool shown;
  };
  // "abc" reads as 0 and hides the cursor, while "0.5" is nonzero and shows it.
  const Case cases[] = {{"0", false}, {"1", true}, {"abc", false}, {"-1", true}, {"0.5", true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.value);
    Run(CmdId::ShowCursor, {c.value});
    EXPECT_EQ(platform->Desktop().MouseCursorShown(), c.shown);
  }
}

TEST(TerminalProgress, DrawsOnlyOnAnInteractiveStream) {
  std::istringstream in;
  std::ostringstream out, err;
  bool stopped = false;
  {
    // With the last flag false, nothing is drawn on err, and the progress cannot stop even though
    // stopping was requested at open.
    TerminalDialogs quiet({in, out, err, false, false});
    auto progress = quiet.OpenProgress(true, nullptr);
    progress->SetMessage("転送中"_sj);
    EXPECT_FALSE(progress->CanStop());
  }
  EXPECT_EQ(err.str(), "");
  {
    TerminalDialogs shown({in, out, err, false, true});
    auto progress = shown.OpenProgress(true, [&] { stopped = true; });
    // With the last flag true, the message starts as "---". Stop runs the callback and sets
    // StopRequested.
    EXPECT_EQ(progress->Message(), "---");
    progress->SetMessage("転送中"_sj);
    progress->SetMaximum(200);
    progress->SetPosition(50);
    progress->Stop();
    EXPECT_TRUE(progress->StopRequested());
  }
  EXPECT_TRUE(stopped);
  // The line is redrawn after "\r", and the percentage is position over maximum: 50 of 200 gives
  // 25%. Once the progress object goes out of scope, err ends with a newline.
  EXPECT_NE(err.str().find("\r進行度表示: 転送中 25%"), std::string::npos);
  EXPECT_TRUE(err.str().ends_with("\n"));
}
