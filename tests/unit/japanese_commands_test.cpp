// Japanese text conversion: widths, kana, letter case, encoding detection and conversion, and their commands.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/exec/registry.hpp"
#include "core/words/value.hpp"
#include "host/command_families.hpp"
#include "lib/text/jis_codes.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/width_tables.hpp"

using namespace sora;

namespace {

// The Shift-JIS form of ソ, whose second byte is 0x5C, the ASCII backslash; it checks that
// converters do not treat that trail byte as a backslash.
constexpr std::string_view kSo = "ソ"_sj;  // trail byte 0x5C

// Encodes a code point as 1 to 4 bytes of UTF-8, chosen by its range. For example, U+30BD is below
// 0x10000, so it becomes 0xE3, 0x80|0x02 and 0x80|0x3D, which is E3 82 BD.
std::string Utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | cp >> 6);
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | cp >> 12);
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | cp >> 18);
    out += static_cast<char>(0x80 | (cp >> 12 & 0x3F));
    out += static_cast<char>(0x80 | (cp >> 6 & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return out;
}

// The Shift-JIS form of a code point, or nothing when code page 932 has no
// character for it (or only a look-alike).
std::optional<std::string> SjisOf(char32_t cp) {
  // A round trip through Shift-JIS that does not give back the same UTF-8 means the code page has
  // no character for the code point, or maps it to a look-alike.
  const std::string utf8 = Utf8Of(cp);
  std::string sjis = Utf8ToSjis(utf8);
  if (SjisToUtf8(sjis) != utf8) return std::nullopt;
  return sjis;
}

// The code point of one Shift-JIS character, or nothing when it has none.
std::optional<char32_t> CodePointOf(std::string_view sjis) {
  // Only 1- to 3-byte UTF-8 results are decoded; anything longer, or a lead byte outside the
  // expected range, gives nothing.
  const std::string utf8 = SjisToUtf8(sjis);
  const auto b = [&](std::size_t i) { return static_cast<unsigned char>(utf8[i]) & 0x3Fu; };
  char32_t cp = 0;
  const auto first = static_cast<unsigned char>(utf8[0]);
  if (utf8.size() == 1) cp = first;
  else if (utf8.size() == 2 && first >= 0xC0 && first < 0xE0) cp = (first & 0x1Fu) << 6 | b(1);
  else if (utf8.size() == 3 && first >= 0xE0 && first < 0xF0) cp = (first & 0x0Fu) << 12 | b(1) << 6 | b(2);
  else return std::nullopt;
  // Any pair other than 0x81 0x45 that decodes to U+30FB is treated as having no code point, so
  // only 0x81 0x45 keeps that value.
  if (cp == 0x30FB && sjis != "\x81\x45") return std::nullopt;  // undecodable
  return cp;
}

// Every double-byte character of the code page, as its two bytes.
std::vector<std::string> AllDoubleByteCharacters() {
  // Lead bytes 0x81–0x9F and 0xE0–0xFC (60 of them), each with trail bytes 0x40–0xFC except 0x7F
  // (188 of them), give 11,280 pairs. The list includes pairs that hold no character; callers
  // check them with CodePointOf.
  std::vector<std::string> all;
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead >= 0xA0 && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail)
      if (trail != 0x7F) all.push_back({static_cast<char>(lead), static_cast<char>(trail)});
  }
  return all;
}

// What UnicodeData.txt says about widths and case.
struct UnicodeForms {
  std::map<char32_t, char32_t> narrowOf;  // full-width -> half-width
  std::map<char32_t, char32_t> wideOf;    // half-width -> full-width
  std::map<char32_t, std::pair<char32_t, char32_t>> marked;  // letter with (semi-)voiced mark -> letter, mark
  std::map<char32_t, char32_t> upper, lower;
};

// Returns nothing when the file is absent, so the tests that need it skip instead of failing.
std::optional<UnicodeForms> LoadUnicodeData() {
  std::ifstream file("/usr/share/unicode/UnicodeData.txt");
  if (!file) return std::nullopt;
  UnicodeForms forms;
  std::string line;
  while (std::getline(file, line)) {
    std::vector<std::string> fields;
    std::stringstream stream(line);
    // std::getline drops an empty field after a final ';', so a line whose last field is empty
    // yields 14 fields. Hence fewer than 14 is the test for a short line.
    for (std::string field; std::getline(stream, field, ';');) fields.push_back(field);
    if (fields.size() < 14) continue;
    // Field 0 is the code point, field 5 the decomposition, and fields 12 and 13 the simple upper-
    // and lowercase mappings, all in hex.
    const auto cp = static_cast<char32_t>(std::stoul(fields[0], nullptr, 16));
    const std::string& decomposition = fields[5];
    auto hex = [](const std::string& text) { return static_cast<char32_t>(std::stoul(text, nullptr, 16)); };
    // The tags "<wide> " and "<narrow> " are 7 and 9 characters long. Both maps are filled from
    // either kind of line, so each pair is found from either end.
    if (decomposition.starts_with("<wide> ")) {
      forms.narrowOf[cp] = hex(decomposition.substr(7));
      forms.wideOf[hex(decomposition.substr(7))] = cp;
    } else if (decomposition.starts_with("<narrow> ")) {
      forms.wideOf[cp] = hex(decomposition.substr(9));
      forms.narrowOf[hex(decomposition.substr(9))] = cp;
    } else if (decomposition.size() == 9 && (decomposition.ends_with(" 3099") || decomposition.ends_with(" 309A"))) {
      forms.marked[cp] = {hex(decomposition.substr(0, 4)), hex(decomposition.substr(5))};
    }
    if (!fields[12].empty()) forms.upper[cp] = hex(fields[12]);
    if (!fields[13].empty()) forms.lower[cp] = hex(fields[13]);
  }
  return forms;
}

// Where this runtime deliberately differs from the Unicode width forms:
// Japanese text writes the ASCII quotes and the backslash as ’ ” ‘ ￥, and
// the half-width marks pair with the spacing marks ゛゜ (Unicode pairs them
// with combining marks, which the code page lacks).
struct WidthPair {
  std::string_view full, half;
};
// The test adds these pairs to the tables it builds from Unicode and lets them win over any
// Unicode entry for the same character.
const WidthPair kLanguageWidthPairs[] = {
    {"’"_sj, "'"}, {"”"_sj, "\""}, {"‘"_sj, "`"}, {"￥"_sj, "\\"}, {"゛"_sj, "ﾞ"_sj}, {"゜"_sj, "ﾟ"_sj},
};

// Runs a command (arguments first slot first) and returns それ.
class JapaneseCommands : public ::testing::Test {
 protected:
  // Every command family is registered on this fixture's own form, so Run can find any command by
  // name.
  JapaneseCommands() { RegisterAll(form_, AllCommandFamilies()); }

  // Finds the command's word, pushes the arguments in slot order onto ArgStack and calls the
  // handler chosen by the word's Number. It returns それ's value, or an empty string (with a failure
  // recorded) when the name is not a command. Each argument is the text the handler reads: a
  // quoted literal from Lit or a variable name from Bytes.
  std::string Run(std::string_view name, std::vector<std::string> args) {
    TSoraBase& base = form_.Base();
    THashNode* word = base.Words.Find(name, true);
    if (!word || word->Kind != kCommandWord) {
      ADD_FAILURE() << "no command " << SjisToUtf8(name);
      return {};
    }
    for (std::string& arg : args) base.ArgStack.Push(std::move(arg));
    form_.RunningCommand = word;
    form_.HandlerOf(static_cast<CmdId>(word->Number))(form_);
    return Result().Value();
  }
  // The word that holds それ, read after a command to see its result and type tag.
  THashNode& Result() { return *form_.Base().ResultWord; }

  // Bytes that are no Shift-JIS text cannot travel as a literal: they go in a
  // variable, whose name is the argument.
  std::string Bytes(std::string value) {
    // Names run V1, V2, … per fixture, so the variables made within one test never clash.
    const std::string name = "V" + std::to_string(++variables_);
    form_.Base().Words.Add(std::make_unique<THashNode>(name, std::move(value), 0, false));
    return name;
  }

  int variables_ = 0;
  // Declared before form_, so the platform already exists when form_ is built from it; reordering
  // these two members would hand the form an empty pointer.
  std::unique_ptr<Platform> platform_ = CreateHeadlessPlatform();
  TfrmSora form_{*platform_};
};

// Quotes text into the literal form a command argument is read from.
std::string Lit(std::string_view text) { return QuoteLiteral(text); }

// Sends the input through nkf via temporary files. A nonzero exit gives a marker text that no
// expected value can equal, so the comparison fails visibly instead of matching an empty output.
std::string RunNkf(const std::string& options, const std::string& input) {
  const std::string in = ::testing::TempDir() + "nkf_in.txt";
  const std::string out = ::testing::TempDir() + "nkf_out.txt";
  std::ofstream(in, std::ios::binary) << input;
  if (std::system(("nkf " + options + " < " + in + " > " + out).c_str()) != 0) return "(nkf failed)";
  std::ifstream result(out, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(result), {});
}

}  // namespace

// --- Widths and kana --------------------------------------------------------

TEST(WidthTables, ConvertsBetweenWidths) {
  struct Case { const char* name; std::string (*convert)(std::string_view); std::string_view in, out; };
  const Case cases[] = {
      {"half: letters and digits", ToHalfWidth, "ＡＢＣ１２３　ｘ"_sj, "ABC123 x"},
      {"half: voiced letters split", ToHalfWidth, "ガパヴ"_sj, "ｶﾞﾊﾟｳﾞ"_sj},
      {"half: punctuation", ToHalfWidth, "「。」、・ー"_sj, "｢｡｣､･ｰ"_sj},
      {"half: quotes and yen", ToHalfWidth, "’”‘￥＼"_sj, "'\"`\\\\"},
      {"half: kana without a half form and kanji stay", ToHalfWidth, "ヵあ表"_sj, "ヵあ表"_sj},
      {"full: backslash is the yen sign", ToFullWidth, "a\\b", "ａ￥ｂ"_sj},
      {"full: marks merge", ToFullWidth, "ｶﾞﾊﾟｳﾞﾄﾞ"_sj, "ガパヴド"_sj},
      {"full: marks stay where nothing merges", ToFullWidth, "ｱﾞﾏﾟﾞ"_sj, "ア゛マ゜゛"_sj},
      {"full: trail byte 0x5C untouched", ToFullWidth, std::string_view(kSo), kSo},
      {"full: controls stay", ToFullWidth, "a\r\n", "ａ\r\n"_sj},
      {"alnum: folds letters and digits", HalfWidthAlnum, "ＡＢＣ１２３"_sj, "ABC123"},
      {"alnum: half-width kana widen one by one", HalfWidthAlnum, "ｱｲｳｶﾞ"_sj, "アイウカ゛"_sj},
      {"alnum: symbols off the list stay", HalfWidthAlnum, "＋＊ア"_sj, "＋＊ア"_sj},
      {"alnum: yen and space", HalfWidthAlnum, "￥　＠"_sj, "\\ @"},
      {"hiragana", ToHiragana, "アイヴヶヽヾｱ"_sj, "あいヴヶゝゞｱ"_sj},
      {"katakana", ToKatakana, "ぁあんゝゞソ"_sj, "ァアンヽヾソ"_sj},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.convert(c.in), c.out);
  }
}

// Builds the expected width conversions from UnicodeData.txt plus the language's own pairs, then
// checks every double-byte character and every single byte from 0x20 to 0xDF against them.
TEST(WidthTables, AgreeWithUnicodeWidthForms) {
  const std::optional<UnicodeForms> unicode = LoadUnicodeData();
  if (!unicode) GTEST_SKIP() << "UnicodeData.txt is not installed (package unicode-data)";

  // The expected half-width form of every full-width code point (a
  // character the code page holds twice folds from both of its codes), and
  // the expected full-width form of every half-width text.
  std::map<char32_t, std::string> half_of;
  std::map<std::string, std::string> full_of;
  // Only pairs whose full form is two bytes and whose half form is one byte in Shift-JIS are kept;
  // for example, U+FF21 Ａ pairs with 'A'.
  for (const auto& [wide, narrow] : unicode->narrowOf) {
    const auto wide_sjis = SjisOf(wide), narrow_sjis = SjisOf(narrow);
    if (!wide_sjis || !narrow_sjis || wide_sjis->size() != 2 || narrow_sjis->size() != 1) continue;
    half_of[wide] = *narrow_sjis;
    full_of[*narrow_sjis] = *wide_sjis;
  }
  // This relies on the loop above having filled half_of with the base letters. For example, ガ (カ +
  // U+3099) becomes the half form of カ, 0xB6, followed by 0xDE. Letters whose base has no half
  // form, such as hiragana, are skipped.
  for (const auto& [letter, parts] : unicode->marked) {
    const auto letter_sjis = SjisOf(letter);
    if (!letter_sjis || !half_of.contains(parts.first)) continue;
    const std::string half = half_of[parts.first] + (parts.second == 0x3099 ? "\xDE" : "\xDF");
    half_of[letter] = half;
    full_of[half] = *letter_sjis;
  }
  for (const WidthPair& pair : kLanguageWidthPairs) {
    // Each full-width member of these pairs must have a code point, since the result is
    // dereferenced unchecked.
    half_of[*CodePointOf(pair.full)] = pair.half;
    full_of[std::string(pair.half)] = pair.full;
  }

  for (const std::string& character : AllDoubleByteCharacters()) {
    const std::optional<char32_t> cp = CodePointOf(character);
    const std::string expected = cp && half_of.contains(*cp) ? half_of[*cp] : character;
    ASSERT_EQ(ToHalfWidth(character), expected) << SjisToUtf8(character);
    // Widening a double-byte character must leave it unchanged.
    ASSERT_EQ(ToFullWidth(character), character) << SjisToUtf8(character);
  }
  // Single bytes widen as the table says and never narrow any further.
  for (unsigned byte = 0x20; byte <= 0xDF; ++byte) {
    const std::string single(1, static_cast<char>(byte));
    const auto found = full_of.find(single);
    const std::string expected = found == full_of.end() ? single : found->second;
    ASSERT_EQ(ToFullWidth(single), expected) << byte;
    ASSERT_EQ(ToHalfWidth(single), single) << byte;
  }
  // Two-byte half forms (letter plus mark) must merge back into their single full-width letter.
  for (const auto& [half, full] : full_of) {
    if (half.size() != 2) continue;
    EXPECT_EQ(ToFullWidth(half), full) << SjisToUtf8(full);
  }
}

TEST(WidthTables, KanaAgreeWithUnicode) {
  // Katakana U+30A1..U+30F6 and the iteration marks U+30FD/U+30FE lie 0x60
  // above their hiragana; a partner the code page lacks leaves the character.
  auto is_katakana = [](char32_t cp) { return (cp >= 0x30A1 && cp <= 0x30F6) || cp == 0x30FD || cp == 0x30FE; };
  auto is_hiragana = [](char32_t cp) { return (cp >= 0x3041 && cp <= 0x3096) || cp == 0x309D || cp == 0x309E; };
  for (const std::string& character : AllDoubleByteCharacters()) {
    const std::optional<char32_t> cp = CodePointOf(character);
    std::string hiragana = character, katakana = character;
    // value_or keeps the character when its partner is missing from the code page: ヴ (U+30F4)
    // would become U+3094, which Shift-JIS lacks, so ヴ stays.
    if (cp && is_katakana(*cp)) hiragana = SjisOf(*cp - 0x60).value_or(character);
    if (cp && is_hiragana(*cp)) katakana = SjisOf(*cp + 0x60).value_or(character);
    ASSERT_EQ(ToHiragana(character), hiragana) << SjisToUtf8(character);
    ASSERT_EQ(ToKatakana(character), katakana) << SjisToUtf8(character);
  }
}

TEST(LetterCase, AgreesWithUnicodeOnEveryCharacter) {
  const std::optional<UnicodeForms> unicode = LoadUnicodeData();
  if (!unicode) GTEST_SKIP() << "UnicodeData.txt is not installed (package unicode-data)";
  // A character the code page holds twice changes case to the preferred
  // code of its partner.
  auto mapped = [](const std::map<char32_t, char32_t>& map, const std::string& character) {
    const std::optional<char32_t> cp = CodePointOf(character);
    if (!cp || !map.contains(*cp)) return character;
    return SjisOf(map.at(*cp)).value_or(character);
  };
  std::vector<std::string> characters = AllDoubleByteCharacters();
  // Printable ASCII is added so that single-byte letters are checked as well.
  for (unsigned byte = 0x20; byte < 0x7F; ++byte) characters.push_back(std::string(1, static_cast<char>(byte)));
  for (const std::string& character : characters) {
    ASSERT_EQ(ToUpperText(character), mapped(unicode->upper, character)) << SjisToUtf8(character);
    ASSERT_EQ(ToLowerText(character), mapped(unicode->lower, character)) << SjisToUtf8(character);
  }
}

// --- Encodings ----------------------------------------------------------------

TEST(KanjiCodes, DetectsTheEncoding) {
  struct Case { const char* name; std::string text; int code; };
  const Case cases[] = {
      {"plain ASCII", "hello, world", kCodeAscii},
      {"control byte", "ab\x05" "cd", kCodeBinary},
      {"Shift-JIS kanji", std::string("漢字です"_sj), kCodeSjis},
      {"JIS", "\x1B$B4A;z\x1B(B", kCodeJis},
      {"old JIS", "\x1B$@4A;z\x1B(J", kCodeJisOld},
      {"EUC-JP kanji", "\xB4\xC1\xBB\xFA\xA4\xC7\xA4\xB9", kCodeEuc},
      {"EUC-JP with a byte only EUC uses", "\xF0\xA1" "a", kCodeEuc},
      {"either", "\xA4\xA2\xA4\xA4", kCodeEucOrSjis},
      {"half-width kana is either", "\xB1\xB2\xB3", kCodeEucOrSjis},
      {"the last byte is not looked at", "abc\x05", kCodeAscii},
  };
  // DetectKanjiCode returns one of the kCode constants; undecidable bytes give kCodeEucOrSjis.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(DetectKanjiCode(c.text), c.code);
  }
}

TEST(KanjiCodes, Converts) {
  const std::string kanji("漢字"_sj);
  struct Case { const char* name; std::string text; int from, to; std::string out; };
  // An undecided source and an unknown target (7) both leave the text unchanged. JIS output closes
  // each run with ESC ( J before a line end.
  const Case cases[] = {
      {"to EUC", kanji + "a", kCodeSjis, kCodeEuc, "\xB4\xC1\xBB\xFA" "a"},
      {"from EUC", "\xB4\xC1\xBB\xFA" "a", kCodeEuc, kCodeSjis, kanji + "a"},
      {"to JIS closes runs before line ends", kanji + "\r\n" + kanji, kCodeSjis, kCodeJis,
       "\x1B$B4A;z\x1B(J\r\n\x1B$B4A;z\x1B(J"},
      {"half-width kana to JIS merge their marks", std::string("ｶﾞa"_sj), kCodeSjis, kCodeJis, "\x1B$B%,\x1B(Ja"},
      {"half-width kana to EUC stay half-width", std::string("ｶﾞ"_sj), kCodeSjis, kCodeEuc, "\x8E\xB6\x8E\xDE"},
      {"EUC kana back", "\x8E\xB6\x8E\xDE", kCodeEuc, kCodeSjis, std::string("ｶﾞ"_sj)},
      {"EUC kana to JIS", "\x8E\xB6\x8E\xDE", kCodeEuc, kCodeJis, "\x1B$B%,\x1B(J"},
      {"EUC to JIS", "a\xB4\xC1", kCodeEuc, kCodeJis, "a\x1B$B4A\x1B(J"},
      {"JIS to Shift-JIS", "a\x1B$B4A;z\x1B(Bb", kCodeJis, kCodeSjis, "a" + kanji + "b"},
      {"old JIS to EUC", "\x1B$@4A\x1B(J", kCodeJisOld, kCodeEuc, "\xB4\xC1"},
      {"JIS kana set", "\x1B(I6^\x1B(B", kCodeJis, kCodeSjis, std::string("ｶﾞ"_sj)},
      {"JIS line end without closing escape", "\x1B$B4A\r\n", kCodeJis, kCodeSjis, "\x8A\xBF\r\n"},
      {"trail byte 0x5C", std::string(kSo), kCodeSjis, kCodeEuc, "\xA5\xBD"},
      {"vendor character has no JIS form", "\xFA\x40", kCodeSjis, kCodeEuc, "\xA2\xAE"},
      {"broken pair keeps its second byte", "\x81\x0A", kCodeSjis, kCodeJis, "\x1B$B\".\x1B(J\n"},
      {"stray EUC byte", "\xA4", kCodeEuc, kCodeSjis, std::string("〓"_sj)},
      {"undecided source", "\xA4\xA2", kCodeEucOrSjis, kCodeSjis, "\xA4\xA2"},
      {"JIS to JIS", "\x1B$@4A\x1B(J", kCodeJisOld, kCodeJis, "\x1B$@4A\x1B(J"},
      {"unknown target", kanji, kCodeSjis, 7, kanji},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(ConvertKanjiCode(c.text, c.from, c.to), c.out);
  }
}

// Every character of JIS X 0208 rows 1 to 84, and half-width kana, against
// nkf.  nkf closes a JIS run with ESC ( B; this runtime writes ESC ( J, the
// form its scripts have always produced, so the closing escapes are compared
// apart.
TEST(KanjiCodes, AgreeWithNkf) {
  // Skips rather than fails when nkf is not on the path.
  if (std::system("command -v nkf > /dev/null 2>&1") != 0) GTEST_SKIP() << "nkf is not installed";
  std::string pairs;
  // Rows 1–84 with cells 1–94 give 7,896 pairs of bytes 0x21–0x7E, unassigned cells included.
  for (int row = 1; row <= 84; ++row)
    for (int cell = 1; cell <= 94; ++cell) {
      pairs += static_cast<char>(0x20 + row);
      pairs += static_cast<char>(0x20 + cell);
    }
  const std::string jis = "\x1B$B" + pairs + "\x1B(B";
  const std::string sjis = RunNkf("-J -s", jis);
  const std::string euc = RunNkf("-J -e", jis);
  // Every cell must come back as two bytes of Shift-JIS; otherwise the comparisons below would
  // mismatch everywhere, so the test stops here.
  ASSERT_EQ(sjis.size(), pairs.size());
  EXPECT_EQ(ConvertKanjiCode(jis, kCodeJis, kCodeSjis), sjis);
  EXPECT_EQ(ConvertKanjiCode(jis, kCodeJis, kCodeEuc), euc);
  EXPECT_EQ(ConvertKanjiCode(sjis, kCodeSjis, kCodeEuc), euc);
  EXPECT_EQ(ConvertKanjiCode(euc, kCodeEuc, kCodeSjis), sjis);
  EXPECT_EQ(ConvertKanjiCode(sjis, kCodeSjis, kCodeJis), "\x1B$B" + pairs + "\x1B(J");
  EXPECT_EQ(ConvertKanjiCode(euc, kCodeEuc, kCodeJis), "\x1B$B" + pairs + "\x1B(J");

  // Rewrites every ESC ( B as ESC ( J. Each search starts again from the beginning, and it ends
  // because a rewritten escape no longer matches.
  auto with_closing_j = [](std::string text) {
    for (std::size_t at; (at = text.find("\x1B(B")) != std::string::npos;) text[at + 2] = 'J';
    return text;
  };
  std::string kana;
  // All 63 half-width kana bytes from 0xA1 to 0xDF. After them come the voiced and semi-voiced
  // pairs, ｱﾞ, ｳﾞﾞ with a doubled mark, ASCII, CRLF and a kanji before a kana.
  for (int byte = 0xA1; byte <= 0xDF; ++byte) kana += static_cast<char>(byte);
  kana += std::string("ｶﾞｷﾞﾊﾟﾎﾟｱﾞｳﾞﾞa\r\n漢ｶ"_sj);
  EXPECT_EQ(ConvertKanjiCode(kana, kCodeSjis, kCodeJis), with_closing_j(RunNkf("-S -j", kana)));
  // The -x option keeps half-width kana half-width in EUC. The round trip back to Shift-JIS must
  // give back the original bytes.
  const std::string kana_euc = RunNkf("-S -e -x", kana);
  EXPECT_EQ(ConvertKanjiCode(kana, kCodeSjis, kCodeEuc), kana_euc);
  EXPECT_EQ(ConvertKanjiCode(kana_euc, kCodeEuc, kCodeSjis), kana);
  EXPECT_EQ(ConvertKanjiCode(kana_euc, kCodeEuc, kCodeJis), with_closing_j(RunNkf("-E -j", kana_euc)));
}

// --- The commands -------------------------------------------------------------

TEST_F(JapaneseCommands, ConvertEncodings) {
  const std::string kanji("漢字"_sj);
  struct Case { const char* name; std::string_view command; std::vector<std::string> args; std::string out; };
  const Case cases[] = {
      {"to EUC", "文字コードをEUCに変換"_sj, {Lit(kanji)}, "\xB4\xC1\xBB\xFA"},
      {"undecided text stays", "文字コードをEUCに変換"_sj, {Bytes("\xA4\xA2\xA4\xA4")}, "\xA4\xA2\xA4\xA4"},
      {"to JIS", "文字コードをJISに変換"_sj, {Lit(kanji)}, "\x1B$B4A;z\x1B(J"},
      {"from EUC to SJIS", "文字コードをSJISに変換"_sj, {Bytes("\xB4\xC1\xBB\xFA")}, kanji},
      {"names compared in upper case", "文字コード変換"_sj, {Lit(kanji), Lit("sjis"), Lit("SJIS")}, kanji},
      {"unknown name is Shift-JIS", "文字コード変換"_sj, {Lit(kanji), Lit("XYZ"), Lit("jis")}, "\x1B$B4A;z\x1B(J"},
      {"EUC to SJIS by name", "文字コード変換"_sj, {Bytes("\xB4\xC1"), Lit("euc"), Lit("sjis")}, "\x8A\xBF"},
      {"to UTF-8", "SJISからUTF8に変換"_sj, {Lit(kanji + "a")}, "漢字a"},
      {"from UTF-8", "UTF8からSJISに変換"_sj, {Bytes("漢字a")}, kanji + "a"},
      {"from UTF-8 without a mark", "UTF8からSJISに変換"_sj, {Bytes("\xEF\xBB\xBFx")}, "x"},
      {"from UTF-8, no mapping", "UTF8からSJISに変換"_sj, {Bytes("\xF0\x9F\x98\x80")}, "?"},
      {"width command", "全角変換"_sj, {Lit("a\\b")}, std::string("ａ￥ｂ"_sj)},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Run(c.command, c.args), c.out);
    // Every conversion leaves それ tagged "s".
    EXPECT_EQ(Result().TypeTag, "s");
  }
}

TEST_F(JapaneseCommands, EmptyTextOnlyRetagsSore) {
  Result().SetValue("12");
  Result().TypeTag = "e";
  // With empty input, それ keeps its earlier value "12"; only its tag changes from "e" to "s".
  EXPECT_EQ(Run("文字コードをJISに変換"_sj, {Lit("")}), "12");
  EXPECT_EQ(Result().TypeTag, "s");
}

TEST_F(JapaneseCommands, MalformedUtf8Fails) {
  try {
    // E6 BC is a three-byte UTF-8 sequence cut short. The command must throw, and the test fails
    // if control reaches the next line.
    Run("UTF8からSJISに変換"_sj, {Bytes("\xE6\xBC")});
    ADD_FAILURE() << "no error";
  } catch (const std::runtime_error& e) {
    EXPECT_EQ(std::string(e.what()), "UTF8の文字列変換に失敗しました."_sj);
  }
}
