// The syntax-colouring editor's settings: as one line of text for files, and as the rows of the settings dialog.
#pragma once

#include <string>
#include <string_view>

#include "platform/part_widget.hpp"
#include "platform/platform.hpp"

namespace sora {

// Font face, size, colour, background, tab width, line numbers, wrapping and
// shown spaces, separated by "|":
// "ＭＳ ゴシック|12|0|16777215|8|1|0|0".
std::string EditorSettingsText(const PartWidget& editor);
// Applies a line written by EditorSettingsText; fields that are missing or
// not numbers leave their setting as it is.
void ApplyEditorSettingsText(PartWidget& editor, std::string_view text);

// The settings as rows of the key/value dialog, and back.
ItemForm EditorSettingsForm(const PartWidget& editor);
void ApplyEditorSettingsForm(PartWidget& editor, const ItemForm& form);

}  // namespace sora
