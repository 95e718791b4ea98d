// The line layout of 表示 and the text drawing commands: tab expansion, line splitting, line height.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "gui/graphics/painter.hpp"

namespace sora {

// The text with tabs expanded and every line end written as CR LF; a text
// longer than 4096 bytes is cut to that length and keeps its tabs.
std::string ExpandDisplayText(std::string_view text, long tab_width);

// The lines of a text: CR LF, LF CR, CR and LF each end a line; a line end
// at the very end adds no empty line.
std::vector<std::string> SplitTextLines(std::string_view text);

// The distance between two lines: 1.2 times the height of "あ", truncated.
int LineHeight(const FontSpec& font);

}  // namespace sora
