// Code page 932 conversion, script-encoding detection and character stepping.
#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"

using namespace sora;

TEST(Encoding, ConvertsTrickyCharactersBothWays) {
  struct Case { const char* utf8; std::string_view sjis; };
  const Case cases[] = {
      {"～", "\x81\x60"}, {"∥", "\x81\x61"}, {"－", "\x81\x7C"}, {"￢", "\x81\xCA"}, {"＼", "\x81\x5F"},
      {"①", "\x87\x40"},  {"Ⅰ", "\x87\x54"},  {"㈱", "\x87\x8A"}, {"ｶﾞ", "\xB6\xDE"}, {"ソ表", "\x83\x5C\x95\x5C"},
      {"a\\~", "a\\~"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
  }
}

TEST(Encoding, KeepsTheFiveSingleBytesIconvRejects) {
  struct Case { std::string_view sjis; const char* utf8; };
  const Case cases[] = {{"\x80", "\u0080"}, {"\xA0", "\uF8F0"}, {"\xFD", "\uF8F1"}, {"\xFE", "\uF8F2"},
                        {"\xFF", "\uF8F3"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(SjisToUtf8(c.sjis), c.utf8);
    EXPECT_EQ(Utf8ToSjis(c.utf8), c.sjis);
  }
}

TEST(Encoding, RoundTripsEveryDoubleByteCodeIconvKnows) {
  for (unsigned lead = 0x81; lead <= 0xFC; ++lead) {
    if (lead > 0x9F && lead < 0xE0) continue;
    for (unsigned trail = 0x40; trail <= 0xFC; ++trail) {
      if (trail == 0x7F) continue;
      const std::string sjis{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = SjisToUtf8(sjis);
      if (utf8 == "\u30FB" && sjis != "\x81\x45") continue;  // undefined code
      const std::string back = Utf8ToSjis(utf8);
      // Duplicated codes (NEC and IBM rows) come back as their preferred twin.
      EXPECT_EQ(SjisToUtf8(back), utf8) << std::hex << lead << trail;
    }
  }
}

TEST(Encoding, ReplacesWhatCannotBeConverted) {
  EXPECT_EQ(SjisToUtf8("a\x81"), "a\u30FB");          // lone lead byte at the end
  EXPECT_EQ(SjisToUtf8("\x85\x40x"), "\u30FBx");      // unassigned code
  EXPECT_EQ(Utf8ToSjis("a😀b"), "a?b");               // outside code page 932
  EXPECT_EQ(Utf8ToSjis("a\xC3"), "a?");               // malformed UTF-8
}

TEST(Encoding, DetectsUtf8Scripts) {
  struct Case { std::string_view bytes; std::string_view sjis; };
  const Case cases[] = {
      {"\xEF\xBB\xBF" "abc", "abc"},                 // BOM alone decides
      {"「こ」", "「こ」"_sj},                         // valid UTF-8 with multi-byte sequences
      {"plain ascii", "plain ascii"},                 // nothing to convert
      {"\x82\xB1\x82\xF1", "\x82\xB1\x82\xF1"},       // Shift-JIS stays as it is
      {"\x83\x5C\x95\x5C", "\x83\x5C\x95\x5C"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bytes);
    EXPECT_EQ(ScriptBytesToSjis(c.bytes), c.sjis);
  }
}

// Finding where characters start by counting backwards, and counting them
// several at a time, must agree with stepping through from the start,
// whatever the bytes.
TEST(Sjis, CharacterStartsAndCountsAgreeWithSteppingFromTheStart) {
  const unsigned char alphabet[] = {0x41, 0x5C, 0x81, 0x82, 0x9F, 0xA0, 0xDF, 0xE0, 0xFC, 0xFD, 0x00};
  std::string text;
  std::uint32_t random = 1;
  for (unsigned seed = 1; seed < 5000; ++seed) {
    text.clear();
    // Short texts hold every mix of four bytes; longer ones reach past the
    // eight bytes counted at once, and the longest over several blocks of 64
    // bytes (runs of lead bytes across a block's end among them).
    if (seed < 2000) {
      for (unsigned x = seed; x > 0; x /= 11) text += static_cast<char>(alphabet[x % 11]);
    } else if (seed >= 4000) {
      random = random * 1103515245u + 12345u;
      const unsigned leads_only = (random >> 16) % 3;  // a third of them leads only: the longest runs
      for (unsigned length = 60 + seed % 140; length > 0; --length) {
        random = random * 1103515245u + 12345u;
        text += static_cast<char>(alphabet[leads_only == 0 ? 2 + (random >> 16) % 2 : (random >> 16) % 11]);
      }
    } else {
      for (unsigned length = seed % 21; length > 0; --length) {
        random = random * 1103515245u + 12345u;
        text += static_cast<char>(alphabet[(random >> 16) % 11]);
      }
    }
    std::vector<bool> starts(text.size(), false);
    std::size_t count = 0;
    for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
      starts[i] = true;
      ++count;
    }
    SCOPED_TRACE(::testing::Message() << "seed " << seed);
    EXPECT_EQ(CountChars(text), count);
    for (std::size_t pos = 0; pos < text.size(); ++pos) {
      SCOPED_TRACE(::testing::Message() << "byte " << pos);
      EXPECT_EQ(StartsCharAt(text, pos), starts[pos]);
    }
  }
}
