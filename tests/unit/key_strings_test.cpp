// The key-string language of キー送信: names, counts, modifiers, groups, text without keys, cut-off items.
#include "platform/desktop/key_strings.hpp"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "base/encoding.hpp"
#include "base/sjis_literal.hpp"

using namespace sora;

namespace {

// The strokes written one per word: "a" taps the key of a character,
// "<Left>" a named key, "+Shift"/"-Shift" hold and release a modifier,
// "'…'" text delivered without keys (shown in UTF-8).
std::string Describe(const std::vector<KeyStroke>& strokes) {
  const auto name = [](std::uint32_t key) -> std::string {
    switch (key) {
      case keysym::kShift: return "Shift";
      case keysym::kControl: return "Ctrl";
      case keysym::kAlt: return "Alt";
      case keysym::kReturn: return "<Return>";
      case keysym::kTab: return "<Tab>";
      case keysym::kLeft: return "<Left>";
      case keysym::kEscape: return "<Escape>";
      case keysym::kBackSpace: return "<BackSpace>";
      case keysym::kDelete: return "<Delete>";
      case keysym::kPageDown: return "<Next>";
      case keysym::kF1: return "<F1>";
      case keysym::kF1 + 15: return "<F16>";
      case keysym::kZenkakuHankaku: return "<Zenkaku_Hankaku>";
      case keysym::kScrollLock: return "<Scroll_Lock>";
      default: return key >= 0x20 && key < 0x7f ? std::string(1, static_cast<char>(key)) : "?" + std::to_string(key);
    }
  };
  std::string text;
  for (const KeyStroke& stroke : strokes) {
    if (!text.empty()) text += ' ';
    switch (stroke.kind) {
      case KeyStroke::Kind::Press: text += "+" + name(stroke.keysym); break;
      case KeyStroke::Kind::Release: text += "-" + name(stroke.keysym); break;
      case KeyStroke::Kind::Tap: text += name(stroke.keysym); break;
      case KeyStroke::Kind::Text: text += "'" + SjisToUtf8(stroke.text) + "'"; break;
    }
  }
  return text;
}

struct Case {
  std::string_view keys;  // Shift-JIS
  const char* strokes;
};

void ExpectStrokes(const std::vector<Case>& cases) {
  for (const Case& c : cases) {
    SCOPED_TRACE(SjisToUtf8(c.keys));
    EXPECT_EQ(Describe(ParseKeyString(c.keys)), c.strokes);
  }
}

TEST(KeyStrings, CharactersTypeTheirKeys) {
  ExpectStrokes({
      {"", ""},
      {"aB1 ", "a B 1  "},
      {"~", "<Return>"},
      {"a\r\nb", "a <Return> b"},        // CR LF is one line end
      {"a\nb\n\nc", "a <Return> b <Return> <Return> c"},
      {"\t\b\x1b", "<Tab> <BackSpace> <Escape>"},
      {"x\x01\x7fy", "x y"},  // control bytes without a key type nothing
      {")", ")"},                          // a stray ")" is an ordinary character
  });
}

TEST(KeyStrings, KeyNamesAndCounts) {
  ExpectStrokes({
      {"{LEFT 3}", "<Left> <Left> <Left>"},
      {"{left}{Esc}{bksp}", "<Left> <Escape> <BackSpace>"},
      {"{DEL}{PGDN}{F1}{F16}", "<Delete> <Next> <F1> <F16>"},
      {"{IME}{SCROLLOCK}", "<Zenkaku_Hankaku> <Scroll_Lock>"},
      {"{}}", "}"},
      {"{{}", "{"},
      {"{+}{^}{%}{~}{(}{)}", "+ ^ % ~ ( )"},  // one character stands for its own key
      {"{a 2}", "a a"},
      {"{TAB x}", ""},           // a count that is no number is 0
      {"{TAB 0}x", "x"},
      {"{NOSUCHKEY}x", "x"},     // an unknown name sends nothing
      {"{}x", "x"},
      {"{F99}x", "x"},
  });
}

TEST(KeyStrings, ModifiersHoldTheNextItem) {
  ExpectStrokes({
      {"^c", "+Ctrl c -Ctrl"},
      {"+(abc)", "+Shift a b c -Shift"},
      {"+abc", "+Shift a -Shift b c"},
      {"^+{LEFT}", "+Ctrl +Shift <Left> -Shift -Ctrl"},
      {"%{F1}", "+Alt <F1> -Alt"},
      {"^(a(b)c)d", "+Ctrl a b c -Ctrl d"},  // groups nest
      {"(ab", "a b"},                        // a group may run to the end
      {"^({)})x", "+Ctrl ) -Ctrl x"},        // a brace item inside a group is read whole
      {"+~", "+Shift <Return> -Shift"},
  });
}

TEST(KeyStrings, CharactersWithoutKeysBecomeText) {
  ExpectStrokes({
      {"あいう"_sj, "'あいう'"},
      {"aあbいう"_sj, "a 'あ' b 'いう'"},
      {"ｱｲ"_sj, "'ｱｲ'"},                  // half-width katakana has no key either
      {"ソ表"_sj, "'ソ表'"},              // trail bytes 0x5C stay inside their characters
      {"+あ"_sj, "+Shift 'あ' -Shift"},
      {"{あ 2}"_sj, "'ああ'"},
      {"あ~い"_sj, "'あ' <Return> 'い'"},
  });
}

TEST(KeyStrings, AnItemCutOffByTheEndEndsTheString) {
  ExpectStrokes({
      {"ab{LEFT", "a b"},
      {"ab{LEFT 3", "a b"},
      {"ab+", "a b"},
      {"ab^+", "a b"},
      {"a+(b{x", "a"},
      {"a\x82", "a"},  // a lead byte without its trail byte
  });
}

}  // namespace
