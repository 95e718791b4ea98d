// Clipboard text through wxClipboard, converted at the edge between Shift-JIS and the toolkit's text.
#include "platform/wx/wx_clipboard.hpp"

#include <wx/clipbrd.h>
#include <wx/dataobj.h>

#include "platform/wx/wx_text.hpp"

namespace sora {

// Lines go out with the toolkit's LF and come back with the script's CR LF.
void WxClipboard::SetText(std::string_view text) {
  wxClipboardLocker lock;
  if (!lock) return;
  wxTheClipboard->SetData(new wxTextDataObject(ToWxLines(text)));
}

std::string WxClipboard::Text() {
  wxClipboardLocker lock;
  if (!lock || !wxTheClipboard->IsSupported(wxDF_UNICODETEXT)) return {};
  wxTextDataObject data;
  if (!wxTheClipboard->GetData(data)) return {};
  const std::string text = FromWx(data.GetText());
  std::string lines;
  lines.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      lines += "\r\n";
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
    } else if (text[i] == '\n') {
      lines += "\r\n";
    } else {
      lines += text[i];
    }
  }
  return lines;
}

}  // namespace sora
