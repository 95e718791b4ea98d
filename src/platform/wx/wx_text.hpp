// Text at the edge to wx: Shift-JIS to wxString and back, always through UTF-8.
#pragma once

#include <string>
#include <string_view>

#include <wx/string.h>

#include "base/encoding.hpp"

namespace sora {

// wxString is never built from a char* directly: that conversion follows the
// user's locale and empties or mangles Japanese text.
inline wxString ToWx(std::string_view sjis) { return wxString::FromUTF8(SjisToUtf8(sjis)); }

// For labels and message boxes: CR LF and lone CR become the toolkit's LF.
inline wxString ToWxLines(std::string_view sjis) {
  std::string text;
  text.reserve(sjis.size());
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    if (sjis[i] == '\r') {
      text += '\n';
      if (i + 1 < sjis.size() && sjis[i + 1] == '\n') ++i;
    } else {
      text += sjis[i];
    }
  }
  return ToWx(text);
}

inline std::string FromWx(const wxString& text) { return Utf8ToSjis(text.utf8_string()); }

// For edit boxes: the toolkit's LF becomes CR LF.
inline std::string FromWxLines(const wxString& text) {
  const std::string sjis = FromWx(text);
  std::string lines;
  lines.reserve(sjis.size());
  for (std::size_t i = 0; i < sjis.size(); ++i) {
    if (sjis[i] == '\n' && (i == 0 || sjis[i - 1] != '\r')) lines += '\r';
    lines += sjis[i];
  }
  return lines;
}

}  // namespace sora
