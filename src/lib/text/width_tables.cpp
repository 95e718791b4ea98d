// Width and kana tables of Shift-JIS text.
#include "lib/text/width_tables.hpp"

#include <array>

#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"

namespace sora {
namespace {

// The full-width forms of ASCII 0x20..0x7E in order.  The quotes and the
// backslash take the forms Japanese text uses for them (’ ” ‘ ￥) rather than
// the rarely available FF07/FF02/FF3C code points.
constexpr std::string_view kFullAscii =
    "　！”＃＄％＆’（）＊＋，－．／０１２３４５６７８９：；＜＝＞？"
    "＠ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ［￥］＾＿"
    "‘ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ｛｜｝～"_sj;

// The full-width forms of the half-width katakana bytes 0xA1..0xDF in order.
constexpr std::string_view kFullKana =
    "。「」、・ヲァィゥェォャュョッーアイウエオカキクケコサシスセソタチツテトナニヌネノ"
    "ハヒフヘホマミムメモヤユヨラリルレロワン゛゜"_sj;

// Full-width characters that fold to ASCII besides the forms of kFullAscii.
struct ExtraHalf {
  std::uint16_t code;
  char half;
};
constexpr ExtraHalf kExtraHalf[] = {
    {0x815F, '\\'},  // ＼
    {0x814D, '`'},   // ｀
    {0xEEFB, '\''},  // ＇ and ＂, twice in the code page
    {0xEEFC, '"'},
    {0xFA56, '\''},
    {0xFA57, '"'},
};

constexpr unsigned char kVoicedMark = 0xDE;
constexpr unsigned char kSemiVoicedMark = 0xDF;
constexpr std::uint16_t kKatakanaVu = 0x8394;  // ヴ

// A half-width text of at most two bytes (a letter and its mark).
struct Half {
  char bytes[2]{};
  std::uint8_t length = 0;
  std::string_view view() const { return {bytes, length}; }
};

struct Tables {
  // Half-width forms of double-byte characters with lead bytes 0x81..0x83.
  std::array<Half, 3 * 256> halfOf{};
};

std::uint16_t CodeAt(std::string_view text, std::size_t pos) {
  return static_cast<std::uint16_t>(static_cast<unsigned char>(text[pos]) << 8 | static_cast<unsigned char>(text[pos + 1]));
}

std::uint16_t FullKanaCode(unsigned char kana) { return CodeAt(kFullKana, (kana - 0xA1) * 2u); }

// Letters that take the voiced mark (カ..ト, ハ..ホ, ウ) or the semi-voiced
// mark (ハ..ホ): in Shift-JIS the marked letter follows its plain letter.
bool TakesVoicedMark(unsigned char kana) { return (kana >= 0xB6 && kana <= 0xC4) || (kana >= 0xCA && kana <= 0xCE); }
bool TakesSemiVoicedMark(unsigned char kana) { return kana >= 0xCA && kana <= 0xCE; }

const Tables& GetTables() {
  static const Tables tables = [] {
    Tables t;
    auto set = [&t](std::uint16_t code, std::string_view half) {
      const unsigned lead = code >> 8;
      if (lead < 0x81 || lead > 0x83) return;
      Half& entry = t.halfOf[(lead - 0x81) * 256 + (code & 0xFF)];
      entry.length = static_cast<std::uint8_t>(half.size());
      for (std::size_t i = 0; i < half.size(); ++i) entry.bytes[i] = half[i];
    };
    for (unsigned c = 0x20; c <= 0x7E; ++c) {
      const char byte = static_cast<char>(c);
      set(CodeAt(kFullAscii, (c - 0x20) * 2), std::string_view(&byte, 1));
    }
    for (const ExtraHalf& extra : kExtraHalf) set(extra.code, std::string_view(&extra.half, 1));
    for (unsigned kana = 0xA1; kana <= 0xDF; ++kana) {
      const char plain[2] = {static_cast<char>(kana), 0};
      set(FullKanaCode(static_cast<unsigned char>(kana)), std::string_view(plain, 1));
      if (TakesVoicedMark(static_cast<unsigned char>(kana))) {
        const char voiced[2] = {static_cast<char>(kana), static_cast<char>(kVoicedMark)};
        set(FullKanaCode(static_cast<unsigned char>(kana)) + 1, std::string_view(voiced, 2));
      }
      if (TakesSemiVoicedMark(static_cast<unsigned char>(kana))) {
        const char semi[2] = {static_cast<char>(kana), static_cast<char>(kSemiVoicedMark)};
        set(FullKanaCode(static_cast<unsigned char>(kana)) + 2, std::string_view(semi, 2));
      }
    }
    const char vu[2] = {'\xB3', static_cast<char>(kVoicedMark)};
    set(kKatakanaVu, std::string_view(vu, 2));
    return t;
  }();
  return tables;
}

// The half-width form of the double-byte character at pos, or empty.
std::string_view HalfOf(std::string_view text, std::size_t pos) {
  const std::uint16_t code = CodeAt(text, pos);
  const unsigned lead = code >> 8;
  if (lead >= 0x81 && lead <= 0x83) return GetTables().halfOf[(lead - 0x81) * 256 + (code & 0xFF)].view();
  for (const ExtraHalf& extra : kExtraHalf)
    if (extra.code == code) return std::string_view(&extra.half, 1);
  return {};
}

void AppendCode(std::string& out, std::uint16_t code) {
  out.push_back(static_cast<char>(code >> 8));
  out.push_back(static_cast<char>(code & 0xFF));
}

bool IsHalfKana(unsigned char byte) { return byte >= 0xA1 && byte <= 0xDF; }

// Hiragana ぁ..ん (0x829F..0x82F1) and katakana ァ..ン (0x8340..0x8393, which
// skips 0x837F) hold the same 83 syllables in the same order; the iteration
// marks ゝゞ and ヽヾ correspond as well.
int HiraganaIndex(std::uint16_t code) { return code >= 0x829F && code <= 0x82F1 ? code - 0x829F : -1; }
int KatakanaIndex(std::uint16_t code) {
  if (code < 0x8340 || code > 0x8393 || code == 0x837F) return -1;
  return code < 0x837F ? code - 0x8340 : code - 0x8341;
}
std::uint16_t KatakanaOfIndex(int index) {
  return static_cast<std::uint16_t>(index < 0x3F ? 0x8340 + index : 0x8341 + index);
}

template <typename MapChar>
std::string MapDoubleByte(std::string_view text, MapChar map) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (CharLengthAt(text, i) == 2) {
      AppendCode(out, map(CodeAt(text, i)));
      i += 2;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

}  // namespace

std::uint16_t FullWidthKanaCode(unsigned char kana, unsigned char mark, bool& mark_merged) {
  mark_merged = false;
  const std::uint16_t plain = FullKanaCode(kana);
  if (mark == kVoicedMark && kana == 0xB3) {
    mark_merged = true;
    return kKatakanaVu;
  }
  if (mark == kVoicedMark && TakesVoicedMark(kana)) {
    mark_merged = true;
    return plain + 1;
  }
  if (mark == kSemiVoicedMark && TakesSemiVoicedMark(kana)) {
    mark_merged = true;
    return plain + 2;
  }
  return plain;
}

std::string ToHalfWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    if (CharLengthAt(text, i) == 2) {
      const std::string_view half = HalfOf(text, i);
      if (half.empty())
        out.append(text, i, 2);
      else
        out.append(half);
      i += 2;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string ToFullWidth(std::string_view text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (CharLengthAt(text, i) == 2) {
      out.append(text, i, 2);
      i += 2;
    } else if (byte >= 0x20 && byte <= 0x7E) {
      out.append(kFullAscii.substr((byte - 0x20) * 2u, 2));
      ++i;
    } else if (IsHalfKana(byte)) {
      const unsigned char mark = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      bool merged = false;
      AppendCode(out, FullWidthKanaCode(byte, mark, merged));
      i += merged ? 2 : 1;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string HalfWidthAlnum(std::string_view text) {
  // The full-width characters this conversion folds; other symbols (＋, ＊ …) stay.
  static constexpr std::string_view kFolded =
      "０１２３４５６７８９ａｂｃｄｅｆｇｈｉｊｋｌｍｎｏｐｑｒｓｔｕｖｗｘｙｚ"
      "ＡＢＣＤＥＦＧＨＩＪＫＬＭＮＯＰＱＲＳＴＵＶＷＸＹＺ"
      "！”＃＄％＆’（）＝－￥［］｛｝＿／＞＜，．＠‘　"_sj;
  // All of them have the lead byte 0x81 or 0x82.
  static const std::array<bool, 2 * 256> folded = [] {
    std::array<bool, 2 * 256> set{};
    for (std::size_t k = 0; k < kFolded.size(); k += 2) set[(CodeAt(kFolded, k) - 0x8100) & 0x1FF] = true;
    return set;
  }();
  std::string out;
  out.reserve(text.size() * 2);
  for (std::size_t i = 0; i < text.size();) {
    const auto byte = static_cast<unsigned char>(text[i]);
    if (CharLengthAt(text, i) == 2) {
      const unsigned code = CodeAt(text, i);
      if (code >= 0x8100 && code <= 0x82FF && folded[code - 0x8100])
        out.append(HalfOf(text, i));
      else
        out.append(text, i, 2);
      i += 2;
    } else if (IsHalfKana(byte)) {
      AppendCode(out, FullKanaCode(byte));
      ++i;
    } else {
      out.push_back(text[i++]);
    }
  }
  return out;
}

std::string ToHiragana(std::string_view text) {
  return MapDoubleByte(text, [](std::uint16_t code) -> std::uint16_t {
    if (const int index = KatakanaIndex(code); index >= 0) return static_cast<std::uint16_t>(0x829F + index);
    if (code == 0x8152 || code == 0x8153) return code + 2;  // ヽヾ -> ゝゞ
    return code;
  });
}

std::string ToKatakana(std::string_view text) {
  return MapDoubleByte(text, [](std::uint16_t code) -> std::uint16_t {
    if (const int index = HiraganaIndex(code); index >= 0) return KatakanaOfIndex(index);
    if (code == 0x8154 || code == 0x8155) return code - 2;  // ゝゞ -> ヽヾ
    return code;
  });
}

}  // namespace sora
