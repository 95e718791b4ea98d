// Rich text (RTF) of a rich editor's contents: font and colour tables, then the runs of text with their formats.
#include "gui/parts/rich_text_file.hpp"

#include <algorithm>
#include <cstdio>

#include "base/sjis.hpp"

namespace sora {

namespace {

// Index of a value in a table that grows as values are met.
template <typename T>
int IndexIn(std::vector<T>& table, const T& value) {
  // Writes a rich editor's text and style runs as an RTF document. ToRichText cuts the text into
  // pieces, each in one font, and collects each distinct face and colour into tables with IndexIn.
  // It then writes the font table, the colour table and one group per piece carrying that piece's
  // face index, colour index, size and style flags. AppendText escapes both the face names and the
  // body text.
  const auto found = std::find(table.begin(), table.end(), value);
  if (found != table.end()) return static_cast<int>(found - table.begin());
  table.push_back(value);
  return static_cast<int>(table.size()) - 1;
}

void AppendHex(std::string& out, unsigned char byte) {
  char hex[8];
  // "\'xx" is four characters plus the terminator, so eight bytes always fit.
  std::snprintf(hex, sizeof hex, "\\'%02x", byte);
  out += hex;
}

// Text of one run: braces and backslashes escaped, bytes above 0x7F as
// hexadecimal escapes, line ends as paragraph marks.
void AppendText(std::string& out, std::string_view text) {
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // Both bytes of a double-byte character are escaped because a Shift JIS trail byte can be a
    // backslash or brace.
    if (CharLengthAt(text, i) == 2) {
      AppendHex(out, byte);
      AppendHex(out, static_cast<unsigned char>(text[i + 1]));
    } else if (text[i] == '\r') {
      // A CRLF pair gives one paragraph mark; after ++i, the loop step moves past the '\n'.
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      out += "\\par\r\n";
    } else if (text[i] == '\n') {
      out += "\\par\r\n";
    } else if (text[i] == '\\' || text[i] == '{' || text[i] == '}') {
      out += '\\';
      out += text[i];
    } else if (byte >= 0x80 || byte < 0x20) {
      AppendHex(out, byte);
    } else {
      out += text[i];
    }
  }
}

}  // namespace

std::string ToRichText(std::string_view text, const WidgetFont& base, const std::vector<TextStyleRun>& runs) {
  // The text cut into pieces, each in one font.
  struct Piece {
    std::string_view text;
    const WidgetFont* font;
  };
  std::vector<Piece> pieces;
  int at = 0;
  const auto size = static_cast<int>(text.size());
  for (const TextStyleRun& run : runs) {
    // Each run is clamped to start no earlier than where the previous one ended, and gaps are
    // filled with the base font. For example, with size 10 and runs {2,3} and {4,4}, the pieces
    // are base [0,2), [2,5), [5,8) and base [8,10).
    const int start = std::clamp(run.start, at, size);
    const int end = std::clamp(run.start + run.length, start, size);
    if (start > at) pieces.push_back({text.substr(static_cast<std::size_t>(at), static_cast<std::size_t>(start - at)), &base});
    if (end > start)
      pieces.push_back({text.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(end - start)), &run.font});
    at = end;
  }
  if (at < size) pieces.push_back({text.substr(static_cast<std::size_t>(at)), &base});

  std::vector<std::string> faces;
  std::vector<std::uint32_t> colors;
  // The base face and colour are added first so they get index 0, which \deff0 then makes the
  // default font.
  IndexIn(faces, base.face);
  IndexIn(colors, base.color);
  for (const Piece& piece : pieces) {
    IndexIn(faces, piece.font->face);
    IndexIn(colors, piece.font->color);
  }

  std::string out = "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl";
  for (std::size_t i = 0; i < faces.size(); ++i) {
    out += "{\\f" + std::to_string(i) + "\\fnil\\fcharset128 ";
    AppendText(out, faces[i]);
    out += ";}";
  }
  // The colour table opens with an empty entry, so a colour's table index plus one is its \cf
  // number.
  out += "}\r\n{\\colortbl;";
  for (const std::uint32_t color : colors)
    out += "\\red" + std::to_string(color & 0xFF) + "\\green" + std::to_string((color >> 8) & 0xFF) + "\\blue" +
           std::to_string((color >> 16) & 0xFF) + ";";
  out += "}\r\n";
  for (const Piece& piece : pieces) {
    const WidgetFont& font = *piece.font;
    out += "{\\f" + std::to_string(IndexIn(faces, font.face)) + "\\cf" + std::to_string(IndexIn(colors, font.color) + 1) +
           "\\fs" + std::to_string(std::max(font.size, 1) * 2);
    if (font.bold) out += "\\b";
    if (font.italic) out += "\\i";
    if (font.underline) out += "\\ul";
    out += ' ';
    AppendText(out, piece.text);
    out += '}';
  }
  out += "\\par\r\n}\r\n";
  return out;
}

}  // namespace sora
