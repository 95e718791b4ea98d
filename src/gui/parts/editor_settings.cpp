// The syntax-colouring editor's settings: one "|"-separated line for files, rows of the key/value dialog for the user.
#include "gui/parts/editor_settings.hpp"

#include <limits>
#include <optional>
#include <vector>

#include "base/sjis.hpp"
#include "core/exec/messages.hpp"
#include "gui/parts/part_model.hpp"

namespace sora {

namespace {

// The enumerator order is both the field order in the "|" line and the row order of kRows;
// kFieldCount sizes kRows.
enum Field { kFace, kSize, kColor, kBackground, kTabWidth, kLineNumbers, kWrap, kSpaces, kFieldCount };

// Splits at "|" found at character starts (a trail byte may be 0x7C).
std::vector<std::string> SplitBars(std::string_view text) {
  std::vector<std::string> fields;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); i += CharLengthAt(text, i)) {
    if (text[i] != '|') continue;
    fields.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  // Always at least one field, so an empty text gives a single empty field and the face rule in
  // ApplyFields sees it.
  fields.emplace_back(text.substr(start));
  return fields;
}

std::optional<int> NumberField(const std::vector<std::string>& fields, Field field) {
  if (static_cast<std::size_t>(field) >= fields.size()) return std::nullopt;
  // The minimum int is used as the "not a number" marker for IntOr, so a field that literally
  // holds that value is also treated as missing.
  constexpr int kNotNumber = std::numeric_limits<int>::min();
  const int value = IntOr(fields[static_cast<std::size_t>(field)], kNotNumber);
  if (value == kNotNumber) return std::nullopt;
  return value;
}

// The settings by field, as texts.
std::vector<std::string> Fields(const PartWidget& editor) {
  const WidgetFont font = editor.Font();
  const EditorOptions options = editor.Options();
  // This order must match Field, because ApplyFields and the form rows index the result by Field.
  return {font.face,
          std::to_string(font.size),
          std::to_string(font.color),
          std::to_string(editor.Background()),
          std::to_string(options.tab_width),
          options.line_numbers ? "1" : "0",
          options.wrap ? "1" : "0",
          options.show_spaces ? "1" : "0"};
}

void ApplyFields(PartWidget& editor, const std::vector<std::string>& fields) {
  WidgetFont font = editor.Font();
  EditorOptions options = editor.Options();
  // An empty face field leaves the current face unchanged.
  if (!fields.empty() && !fields[kFace].empty()) font.face = fields[kFace];
  // Size and tab width must be positive, and colour and background non-negative; any other value
  // leaves the setting as it is.
  if (auto size = NumberField(fields, kSize); size && *size > 0) font.size = *size;
  if (auto color = NumberField(fields, kColor); color && *color >= 0) font.color = static_cast<std::uint32_t>(*color);
  if (auto tab = NumberField(fields, kTabWidth); tab && *tab > 0) options.tab_width = *tab;
  if (auto numbers = NumberField(fields, kLineNumbers)) options.line_numbers = *numbers != 0;
  if (auto wrap = NumberField(fields, kWrap)) options.wrap = *wrap != 0;
  if (auto spaces = NumberField(fields, kSpaces)) options.show_spaces = *spaces != 0;
  // SetFont is called only when face, size or colour actually differ from the editor's current
  // font.
  if (!(font.face == editor.Font().face && font.size == editor.Font().size && font.color == editor.Font().color))
    editor.SetFont(font);
  if (auto background = NumberField(fields, kBackground); background && *background >= 0)
    editor.SetBackground(static_cast<std::uint32_t>(*background));
  // The options are set only when at least one of the three flags or the tab width changed.
  if (!(options == editor.Options())) editor.SetOptions(options);
}

struct DialogRow {
  std::string_view key;
  ItemCellKind kind;
  bool on_off;
};
// Indexed by Field, so entries must stay in enumerator order. Only the three on/off rows get the
// on/off choice list.
constexpr DialogRow kRows[kFieldCount] = {
    {msg::kEditorSettingFace, ItemCellKind::Text, false},
    {msg::kEditorSettingSize, ItemCellKind::Number, false},
    {msg::kEditorSettingColor, ItemCellKind::Color, false},
    {msg::kEditorSettingBackground, ItemCellKind::Color, false},
    {msg::kEditorSettingTabWidth, ItemCellKind::Number, false},
    {msg::kEditorSettingLineNumbers, ItemCellKind::PickList, true},
    {msg::kEditorSettingWrap, ItemCellKind::PickList, true},
    {msg::kEditorSettingSpaces, ItemCellKind::PickList, true},
};

}  // namespace

std::string EditorSettingsText(const PartWidget& editor) {
  std::string text;
  for (const std::string& field : Fields(editor)) {
    if (!text.empty()) text += '|';
    text += field;
  }
  return text;
}

void ApplyEditorSettingsText(PartWidget& editor, std::string_view text) { ApplyFields(editor, SplitBars(text)); }

ItemForm EditorSettingsForm(const PartWidget& editor) {
  ItemForm form;
  form.keyTitle = msg::kEditorSettingsKey;
  form.valueTitle = msg::kEditorSettingsValue;
  const std::vector<std::string> fields = Fields(editor);
  for (int i = 0; i < kFieldCount; ++i) {
    const DialogRow& row = kRows[i];
    ItemRow item;
    item.key = row.key;
    item.kind = row.kind;
    item.value = fields[static_cast<std::size_t>(i)];
    if (row.on_off) {
      item.choices = {std::string(msg::kSettingOn), std::string(msg::kSettingOff)};
      // "1" is shown as the on text, and every other value is shown as the off text.
      item.value = item.value == "1" ? msg::kSettingOn : msg::kSettingOff;
    }
    form.rows.push_back(std::move(item));
  }
  return form;
}

void ApplyEditorSettingsForm(PartWidget& editor, const ItemForm& form) {
  // Starts from the current values, so a row missing from the form leaves its setting untouched.
  std::vector<std::string> fields = Fields(editor);
  for (const ItemRow& item : form.rows) {
    for (int i = 0; i < kFieldCount; ++i) {
      // Rows are matched by key text: unknown keys are ignored, and when a key appears twice the
      // later row wins.
      if (item.key != kRows[i].key) continue;
      std::string value = item.value;
      // The on text or "1" becomes "1", and any other value becomes "0".
      if (kRows[i].on_off) value = value == msg::kSettingOn || value == "1" ? "1" : "0";
      fields[static_cast<std::size_t>(i)] = value;
    }
  }
  ApplyFields(editor, fields);
}

}  // namespace sora
