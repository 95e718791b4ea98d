// The line layout of 表示 and the text drawing commands.
#include "gui/graphics/text_lines.hpp"

#include "gui/parts/dialog_text.hpp"

namespace sora {

namespace {
constexpr std::size_t kDisplayLimit = 4096;
}

std::string ExpandDisplayText(std::string_view text, long tab_width) {
  return text.size() > kDisplayLimit ? ExpandTabsAndLines(text.substr(0, kDisplayLimit), 0)
                                     : ExpandTabsAndLines(text, tab_width);
}

std::vector<std::string> SplitTextLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    const char c = text[i];
    if (c != '\r' && c != '\n') {
      ++i;
      continue;
    }
    lines.emplace_back(text.substr(start, i - start));
    // A pair of different line-end bytes is one line end.
    i += (i + 1 < text.size() && (text[i + 1] == '\r' || text[i + 1] == '\n') && text[i + 1] != c) ? 2 : 1;
    start = i;
  }
  if (start < text.size() || lines.empty()) lines.emplace_back(text.substr(start));
  return lines;
}

int LineHeight(const FontSpec& font) { return MeasureText("\xE3\x81\x82", font).height * 12 / 10; }

}  // namespace sora
