// Rich text (RTF) of a rich editor's contents: the text with its fonts, written for code page 932.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/part_widget.hpp"

namespace sora {

// The document in rich-text form: text (Shift-JIS, CR LF lines) in the
// control's font, with the runs in theirs.  Japanese characters are written
// as their code-page-932 bytes, so every reader of the format shows them.
std::string ToRichText(std::string_view text, const WidgetFont& base, const std::vector<TextStyleRun>& runs);

}  // namespace sora
