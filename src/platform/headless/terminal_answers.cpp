// Reading the answers typed at the terminal.
#include "platform/headless/terminal_answers.hpp"

#include <algorithm>
#include <charconv>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "base/sjis.hpp"
#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

// Empty text is rejected, so every caller that goes on to from_chars has at least one digit to
// read.
bool IsAsciiDigits(std::string_view text) {
  if (text.empty()) return false;
  for (char c : text)
    if (c < '0' || c > '9') return false;
  return true;
}

// The pieces between "|" or "｜", cut at character starts only.
std::vector<std::string_view> SplitAtBars(std::string_view text) {
  constexpr std::string_view kWideBar = "｜"_sj;
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    // Stepping by the whole character's length means a Shift-JIS trail byte that happens to equal
    // '|' is never taken for a bar.
    const std::size_t length = CharLengthAt(text, i);
    const std::string_view character = text.substr(i, length);
    if (character == "|" || character == kWideBar) {
      pieces.push_back(text.substr(start, i - start));
      start = i + length;
    }
    i += length;
  }
  // The text after the last bar is always added, so the result is never empty: "a|" gives "a" and
  // "", and text without a bar gives one piece.
  pieces.push_back(text.substr(start));
  return pieces;
}

// Reads the style words of a font answer; false when something else is there.
bool ReadFontStyles(std::string_view text, FontChoice& font) {
  // Each pass removes one whole style word from the front, so words may repeat or come in any
  // order, e.g. 太字下線 sets bold and underline; an empty piece sets nothing and still returns true.
  while (!text.empty()) {
    if (text.starts_with(msg::kFontStyleBold)) {
      font.bold = true;
      text.remove_prefix(msg::kFontStyleBold.size());
    } else if (text.starts_with(msg::kFontStyleItalic)) {
      font.italic = true;
      text.remove_prefix(msg::kFontStyleItalic.size());
    } else if (text.starts_with(msg::kFontStyleUnderline)) {
      font.underline = true;
      text.remove_prefix(msg::kFontStyleUnderline.size());
    } else {
      return false;
    }
  }
  return true;
}

// ASCII letters compared without regard to case; other bytes exactly.
bool SameIgnoringAsciiCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    char x = a[i], y = b[i];
    // Only 'A' to 'Z' are lowered, so Shift-JIS bytes above 0x7F compare exactly.
    if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
    if (x != y) return false;
  }
  return true;
}

}  // namespace

// Every byte up to 0x20 is cut, including tabs, CR and NUL, so an all-blank answer becomes empty.
std::string_view TrimAnswer(std::string_view answer) {
  while (!answer.empty() && static_cast<unsigned char>(answer.front()) <= 0x20) answer.remove_prefix(1);
  while (!answer.empty() && static_cast<unsigned char>(answer.back()) <= 0x20) answer.remove_suffix(1);
  return answer;
}

std::optional<YesNoAnswer> ParseYesNo(std::string_view answer, bool with_cancel) {
  // Trimming first lets " y " or "y\r" count as yes.
  answer = TrimAnswer(answer);
  if (answer == msg::kAnswerYes || answer == "y" || answer == "Y" || answer == "1") return YesNoAnswer::Yes;
  if (answer == msg::kAnswerNo || answer == "n" || answer == "N" || answer == "0") return YesNoAnswer::No;
  if (with_cancel && (answer == msg::kAnswerCancel || answer == "c" || answer == "C" || answer == "2"))
    return YesNoAnswer::Cancel;
  return std::nullopt;
}

std::optional<std::size_t> ParseItemNumber(std::string_view answer, std::size_t count) {
  answer = TrimAnswer(answer);
  // At most nine digits keeps the value below 10^9, so it fits std::size_t; e.g. "3" with count 5
  // gives index 2, while "0" or "6" give nullopt.
  if (!IsAsciiDigits(answer) || answer.size() > 9) return std::nullopt;
  std::size_t number = 0;
  std::from_chars(answer.data(), answer.data() + answer.size(), number);
  if (number < 1 || number > count) return std::nullopt;
  return number - 1;
}

std::optional<std::uint32_t> ParseColorAnswer(std::string_view answer) {
  answer = TrimAnswer(answer);
  std::uint32_t value = 0;
  if (answer.starts_with('#')) {
    const std::string_view hex = answer.substr(1);
    if (hex.size() != 6) return std::nullopt;
    // The hex text is read as one number 0xRRGGBB, and end must reach the last character, so
    // "#12345G" is refused.
    const auto [end, error] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
    if (error != std::errc() || end != hex.data() + hex.size()) return std::nullopt;
    // The bytes are reordered into the decimal form: #FF8000 gives red 255, green 128, blue 0, so
    // 255 + 128 * 256 = 33023.
    const std::uint32_t red = value >> 16, green = (value >> 8) & 0xFF, blue = value & 0xFF;
    return red + green * 256 + blue * 65536;
  }
  // Eight digits always fit std::uint32_t, and the range check that follows keeps only 0 to
  // 0xFFFFFF.
  if (!IsAsciiDigits(answer) || answer.size() > 8) return std::nullopt;
  std::from_chars(answer.data(), answer.data() + answer.size(), value);
  if (value > 0xFFFFFF) return std::nullopt;
  return value;
}

std::optional<FontChoice> ParseFontAnswer(std::string_view answer) {
  const std::vector<std::string_view> pieces = SplitAtBars(TrimAnswer(answer));
  FontChoice font;
  // pieces is never empty, so front is the face; an answer that starts with a bar has an empty
  // face and is refused.
  font.face = TrimAnswer(pieces.front());
  if (font.face.empty()) return std::nullopt;
  for (std::size_t i = 1; i < pieces.size(); ++i) {
    const std::string_view piece = TrimAnswer(pieces[i]);
    // A piece of up to four digits is the size, and a later size replaces an earlier one; anything
    // else must be style words, e.g. "明朝|太字傾斜|14".
    if (IsAsciiDigits(piece) && piece.size() <= 4) {
      std::from_chars(piece.data(), piece.data() + piece.size(), font.size);
    } else if (!ReadFontStyles(piece, font)) {
      return std::nullopt;
    }
  }
  return font;
}

std::optional<PrintSettings> ParsePrinterAnswer(std::string_view answer, std::span<const Paper> papers,
                                                const PrintSettings& settings) {
  // Starting from a copy of settings is what keeps omitted pieces unchanged; empty pieces, as in
  // "A4||2", are skipped.
  PrintSettings chosen = settings;
  for (std::string_view piece : SplitAtBars(TrimAnswer(answer))) {
    piece = TrimAnswer(piece);
    if (piece.empty()) continue;
    if (IsAsciiDigits(piece)) {
      // Refusing more than three digits before reading keeps the int in range; "2" sets two copies
      // and "0" is refused.
      if (piece.size() > 3) return std::nullopt;
      int copies = 0;
      std::from_chars(piece.data(), piece.data() + piece.size(), copies);
      if (copies < 1 || copies > kMaxCopies) return std::nullopt;
      chosen.copies = copies;
    } else if (piece == msg::kPortrait) {
      chosen.orientation = Orientation::Portrait;
    } else if (piece == msg::kLandscape) {
      chosen.orientation = Orientation::Landscape;
    } else {
      // Paper names are ASCII, the same in Shift-JIS as in UTF-8.
      const auto paper = std::find_if(papers.begin(), papers.end(), [&](const Paper& p) {
        return SameIgnoringAsciiCase(piece, p.label) || SameIgnoringAsciiCase(piece, p.name);
      });
      if (paper == papers.end()) return std::nullopt;
      // The service name is stored whether the label or the name matched.
      chosen.paper = paper->name;
    }
  }
  return chosen;
}

std::string DescribePrintSettings(const PrintSettings& settings, std::span<const Paper> papers) {
  // A paper missing from the list is shown by its stored name; if several papers share that name,
  // the last one's label is used.
  std::string paper = settings.paper;
  for (const Paper& listed : papers)
    if (listed.name == settings.paper) paper = Utf8ToSjis(listed.label);
  const std::string_view orientation =
      settings.orientation == Orientation::Landscape ? msg::kLandscape : msg::kPortrait;
  return paper + "|" + std::string(orientation) + "|" + std::to_string(settings.copies);
}

}  // namespace sora
