// Detection of and conversion between Shift-JIS, EUC-JP and JIS.
#include "lib/text/jis_codes.hpp"

#include <cstdint>

#include "lib/text/width_tables.hpp"

namespace sora {
namespace {

constexpr char kEsc = '\x1B';
constexpr std::string_view kKanjiIn = "\x1B$B";
constexpr std::string_view kKanjiOut = "\x1B(J";
constexpr unsigned char kEucKana = 0x8E;   // EUC-JP: half-width katakana follows
constexpr unsigned char kEucPlane2 = 0x8F; // EUC-JP: a JIS X 0212 pair follows

// 〓, the mark put where the target encoding has no room for a character.
constexpr unsigned char kGetaRow = 0x22, kGetaCell = 0x2E;

unsigned char ByteAt(std::string_view text, std::size_t pos) {
  return pos < text.size() ? static_cast<unsigned char>(text[pos]) : 0;
}

bool InRange(unsigned value, unsigned low, unsigned high) { return value >= low && value <= high; }

bool IsSjisLead(unsigned char byte) { return InRange(byte, 0x81, 0x9F) || InRange(byte, 0xE0, 0xFC); }
bool IsSjisTrail(unsigned char byte) { return InRange(byte, 0x40, 0x7E) || InRange(byte, 0x80, 0xFC); }
bool IsHalfKana(unsigned char byte) { return InRange(byte, 0xA1, 0xDF); }
bool IsEucByte(unsigned char byte) { return InRange(byte, 0xA1, 0xFE); }
bool IsJisByte(unsigned char byte) { return InRange(byte, 0x21, 0x7E); }

// A JIS X 0208 character as its row and cell bytes (0x21..0x7E each).
struct JisPair {
  unsigned char row;
  unsigned char cell;
};

// The arithmetic mapping between Shift-JIS pairs and JIS X 0208.  Lead bytes
// from 0xF0 lie beyond row 94 (user-defined and vendor rows) and have no JIS
// form; the caller checks with SjisHasJisForm.
bool SjisHasJisForm(unsigned char lead, unsigned char trail) {
  return (InRange(lead, 0x81, 0x9F) || InRange(lead, 0xE0, 0xEF)) && IsSjisTrail(trail);
}

JisPair SjisToJisPair(unsigned char lead, unsigned char trail) {
  unsigned row = ((lead >= 0xE0 ? lead - 0x40u : lead) - 0x81u) * 2 + 0x21;
  unsigned cell;
  if (trail >= 0x9F) {
    ++row;
    cell = trail - 0x7Eu;
  } else {
    cell = trail - (trail >= 0x80 ? 0x20u : 0x1Fu);
  }
  return {static_cast<unsigned char>(row), static_cast<unsigned char>(cell)};
}

void AppendSjisOfJis(std::string& out, JisPair jis) {
  unsigned lead = ((jis.row - 0x21u) >> 1) + 0x81;
  if (lead > 0x9F) lead += 0x40;
  unsigned trail;
  if (jis.row & 1)
    trail = jis.cell + (jis.cell >= 0x60 ? 0x20u : 0x1Fu);
  else
    trail = jis.cell + 0x7Eu;
  out.push_back(static_cast<char>(lead));
  out.push_back(static_cast<char>(trail));
}

void AppendEucOfJis(std::string& out, JisPair jis) {
  out.push_back(static_cast<char>(jis.row | 0x80));
  out.push_back(static_cast<char>(jis.cell | 0x80));
}

JisPair JisOfSjisCode(std::uint16_t code) { return SjisToJisPair(code >> 8, code & 0xFF); }

// The full-width JIS pair of a half-width katakana; a voiced or semi-voiced
// mark after it merges where the combined letter exists.
JisPair FullKanaPair(unsigned char kana, unsigned char mark, bool& mark_merged) {
  return JisOfSjisCode(FullWidthKanaCode(kana, mark, mark_merged));
}

// Writes ISO-2022-JP: double-byte runs between ESC $ B and ESC ( J.
class JisWriter {
 public:
  void Double(JisPair jis) {
    if (!kanji_) out_.append(kKanjiIn);
    kanji_ = true;
    out_.push_back(static_cast<char>(jis.row));
    out_.push_back(static_cast<char>(jis.cell));
  }
  void Single(char byte) {
    if (kanji_) out_.append(kKanjiOut);
    kanji_ = false;
    out_.push_back(byte);
  }
  std::string Finish() {
    if (kanji_) out_.append(kKanjiOut);
    return std::move(out_);
  }

 private:
  std::string out_;
  bool kanji_ = false;
};

std::string SjisToJis(std::string_view text) {
  JisWriter out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (IsHalfKana(byte)) {
      bool merged = false;
      out.Double(FullKanaPair(byte, ByteAt(text, i + 1), merged));
      i += merged ? 2 : 1;
    } else if (IsSjisLead(byte) && i + 1 < text.size()) {
      const unsigned char trail = ByteAt(text, i + 1);
      if (SjisHasJisForm(byte, trail)) {
        out.Double(SjisToJisPair(byte, trail));
        i += 2;
      } else {
        // A vendor or user-defined character, or a broken pair: the trail
        // byte is kept only when it belongs to the character.
        out.Double({kGetaRow, kGetaCell});
        i += IsSjisTrail(trail) ? 2 : 1;
      }
    } else {
      out.Single(static_cast<char>(byte));
      ++i;
    }
  }
  return out.Finish();
}

std::string SjisToEuc(std::string_view text) {
  std::string out;
  out.reserve(text.size() + text.size() / 4);
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (IsHalfKana(byte)) {
      out.push_back(static_cast<char>(kEucKana));
      out.push_back(static_cast<char>(byte));
      ++i;
    } else if (IsSjisLead(byte) && i + 1 < text.size()) {
      const unsigned char trail = ByteAt(text, i + 1);
      const bool has_form = SjisHasJisForm(byte, trail);
      AppendEucOfJis(out, has_form ? SjisToJisPair(byte, trail) : JisPair{kGetaRow, kGetaCell});
      i += has_form || IsSjisTrail(trail) ? 2 : 1;
    } else {
      out.push_back(static_cast<char>(byte));
      ++i;
    }
  }
  return out;
}

std::string EucToSjis(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (byte == kEucKana && IsHalfKana(ByteAt(text, i + 1))) {
      out.push_back(text[i + 1]);
      i += 2;
    } else if (IsEucByte(byte) && IsEucByte(ByteAt(text, i + 1))) {
      AppendSjisOfJis(out, {static_cast<unsigned char>(byte & 0x7F), static_cast<unsigned char>(ByteAt(text, i + 1) & 0x7F)});
      i += 2;
    } else if (byte == kEucPlane2 && IsEucByte(ByteAt(text, i + 1)) && IsEucByte(ByteAt(text, i + 2))) {
      AppendSjisOfJis(out, {kGetaRow, kGetaCell});
      i += 3;
    } else if (byte <= 0x80 || byte == 0xFF) {
      out.push_back(static_cast<char>(byte));
      ++i;
    } else {
      // A stray high byte would turn into an unrelated Shift-JIS character.
      AppendSjisOfJis(out, {kGetaRow, kGetaCell});
      ++i;
    }
  }
  return out;
}

std::string EucToJis(std::string_view text) {
  JisWriter out;
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (byte == kEucKana && IsHalfKana(ByteAt(text, i + 1))) {
      // A mark after the letter has its own 0x8E.
      const unsigned char mark = ByteAt(text, i + 2) == kEucKana ? ByteAt(text, i + 3) : 0;
      bool merged = false;
      out.Double(FullKanaPair(ByteAt(text, i + 1), mark, merged));
      i += merged ? 4 : 2;
    } else if (IsEucByte(byte) && IsEucByte(ByteAt(text, i + 1))) {
      out.Double({static_cast<unsigned char>(byte & 0x7F), static_cast<unsigned char>(ByteAt(text, i + 1) & 0x7F)});
      i += 2;
    } else if (byte == kEucPlane2 && IsEucByte(ByteAt(text, i + 1)) && IsEucByte(ByteAt(text, i + 2))) {
      out.Double({kGetaRow, kGetaCell});
      i += 3;
    } else if (byte < 0x80) {
      out.Single(static_cast<char>(byte));
      ++i;
    } else {
      out.Double({kGetaRow, kGetaCell});
      ++i;
    }
  }
  return out.Finish();
}

// ISO-2022-JP to Shift-JIS or EUC-JP.  ESC $ x switches to double-byte
// pairs, ESC ( x back to single bytes; ESC ( I selects half-width katakana
// written as 0x21..0x5F.  Control bytes pass through in every mode, so a
// text that lost its closing escape keeps its line ends.
template <bool ToEuc>
std::string JisToEightBit(std::string_view text) {
  enum class Mode { Single, Double, Kana } mode = Mode::Single;
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char byte = ByteAt(text, i);
    if (byte == static_cast<unsigned char>(kEsc) && i + 2 < text.size() && (text[i + 1] == '$' || text[i + 1] == '(')) {
      if (text[i + 1] == '$')
        mode = Mode::Double;
      else
        mode = text[i + 2] == 'I' ? Mode::Kana : Mode::Single;
      i += 3;
    } else if (mode == Mode::Double && IsJisByte(byte) && IsJisByte(ByteAt(text, i + 1))) {
      const JisPair jis{byte, ByteAt(text, i + 1)};
      if (ToEuc)
        AppendEucOfJis(out, jis);
      else
        AppendSjisOfJis(out, jis);
      i += 2;
    } else if (mode == Mode::Kana && InRange(byte, 0x21, 0x5F)) {
      if (ToEuc) out.push_back(static_cast<char>(kEucKana));
      out.push_back(static_cast<char>(byte | 0x80));
      ++i;
    } else {
      out.push_back(static_cast<char>(byte));
      ++i;
    }
  }
  return out;
}

}  // namespace

int DetectKanjiCode(std::string_view text) {
  const std::size_t length = text.size();
  // Control bytes near the start mark a binary text.  Like the scan below,
  // this looks at every byte but the last.
  for (std::size_t i = 0; i < 512 && i + 1 < length; ++i) {
    const unsigned char byte = ByteAt(text, i);
    if (byte < 8 || byte == 255) return kCodeBinary;
  }
  int result = kCodeAscii;
  for (std::size_t j = 0; (result == kCodeAscii || result == kCodeEucOrSjis) && j + 1 < length; ++j) {
    const unsigned char a = ByteAt(text, j);
    if (a <= 7 || a == 255) {
      result = kCodeBinary;
    } else if (a == static_cast<unsigned char>(kEsc)) {
      if (ByteAt(text, j + 1) == '$') {
        const unsigned char set = ByteAt(text, j + 2);
        if (set == 'B') result = kCodeJis;
        if (set == '@') result = kCodeJisOld;
        j += 2;
      } else {
        ++j;
      }
    } else if (a < 128 || a == 128 || a == 160) {
      // ASCII and the two bytes neither encoding uses decide nothing.
    } else if (InRange(a, 129, 141) || InRange(a, 143, 159)) {
      result = kCodeSjis;
    } else if (a == 142) {
      const unsigned char b = ByteAt(text, ++j);
      if (InRange(b, 64, 126) || InRange(b, 128, 160) || InRange(b, 224, 252)) result = kCodeSjis;
      else if (InRange(b, 161, 223)) result = kCodeEucOrSjis;
    } else if (InRange(a, 240, 254)) {
      result = kCodeEuc;
    } else if (InRange(a, 224, 239)) {
      const unsigned char b = ByteAt(text, ++j);
      if (InRange(b, 64, 126) || InRange(b, 128, 160)) result = kCodeSjis;
      else if (b == 253 || b == 254) result = kCodeEuc;
      else if (InRange(b, 161, 252)) result = kCodeEucOrSjis;
    } else {  // 161..223
      unsigned char c = ByteAt(text, j + 1);
      if (InRange(c, 240, 254)) {
        result = kCodeEuc;
        ++j;
      } else if (InRange(c, 161, 223)) {
        result = kCodeEucOrSjis;
        ++j;
      } else if (InRange(c, 224, 239)) {
        result = kCodeEucOrSjis;
        ++j;
        while (c >= 64 && j + 1 < length && result == kCodeEucOrSjis) {
          c = ByteAt(text, j + 1);
          if (InRange(c, 129, 141) || InRange(c, 143, 156)) {
            result = kCodeSjis;
          } else if (c == 253 || c == 254) {
            result = kCodeEuc;
          } else {
            ++j;
            if (c < 160) result = kCodeSjis;
          }
        }
      }
    }
  }
  return result;
}

std::string ConvertKanjiCode(std::string_view text, int from, int to) {
  const bool from_jis = from == kCodeJis || from == kCodeJisOld;
  if (from == kCodeAscii || from == kCodeBinary || from == kCodeEucOrSjis || from == to) return std::string(text);
  if (from == kCodeSjis && to == kCodeJis) return SjisToJis(text);
  if (from == kCodeSjis && to == kCodeEuc) return SjisToEuc(text);
  if (from == kCodeEuc && to == kCodeJis) return EucToJis(text);
  if (from == kCodeEuc && to == kCodeSjis) return EucToSjis(text);
  if (from_jis && to == kCodeSjis) return JisToEightBit<false>(text);
  if (from_jis && to == kCodeEuc) return JisToEightBit<true>(text);
  return std::string(text);
}

}  // namespace sora
