// Text rules of the standard dialogs: the message text, choice lists, the key/value form, chooser filters, answers.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

namespace sora {

// A message longer than this many bytes is cut and marked with "...".
inline constexpr std::size_t kMessageLimit = 4095;
// ボタンで選択 shows at most this many buttons.
inline constexpr std::size_t kMaxButtons = 50;

// The text of 言う's box: cut to its first kMessageLimit bytes followed by
// "..." when longer (the cut never splits a double-byte character), tabs
// expanded with spaces to the next multiple of tab_width columns (a column
// is a byte), and every CR, LF, CR LF and LF CR made one CR LF, which starts
// the column count again.  A tab width below 1 counts as 1 and a huge one is
// capped, so a setting cannot make the text explode.
std::string PrepareMessage(std::string_view text, long tab_width);

// Tabs expanded to stops every tab_width columns (a double-byte character
// counts two), and every CR, LF, CR LF and LF CR written as CR LF.
std::string ExpandTabsAndLines(std::string_view text, long tab_width);

// Lines as a list control takes them: CR LF, CR and LF each end a line, and
// a line end at the very end adds no empty line.
std::vector<std::string> SplitListItems(std::string_view text);

// The items of どれか尋ねる and リストから選択: "｜", "|" and line breaks all
// separate them.
std::vector<std::string> SplitChoices(std::string_view text);

// The buttons of ボタンで選択: the text trimmed and split into lines, at most
// kMaxButtons of them.
std::vector<std::string> SplitButtonCaptions(std::string_view text);

// The type tag of a typed answer: a number when it starts with a digit or
// "$", a string otherwise, and the previous tag for an empty answer.
std::string_view AnswerTag(std::string_view answer, std::string_view previous_tag);

// 項目記入's argument as a form: an optional first line ";key-title=value-title",
// then one row per key=value line, the value trimmed and read for its type
// marker ("?(a|b)", "?f(filter)", "?c", "?s", "?e").  Empty lines are skipped.
ItemForm ParseItemForm(std::string_view text);
// The edited rows as key=value lines, each followed by CR LF.
std::string FormatItemForm(const ItemForm& form);

// The font field of フォント選択: face, then "|" and the style words, then
// "|" and the size (with an empty style part when no style is set).
std::string FormatFontChoice(const FontChoice& font);

// The filters of the file choosers: a text with "|" is read as pairs of
// description and pattern; anything else is an extension (a leading "."
// removed) offered with "all files".
std::vector<FileFilter> FileFiltersOf(std::string_view filter_or_extension);
std::vector<FileFilter> ParseFilterPairs(std::string_view text);
// The extension a save chooser adds to a name typed without one: the first
// filter's pattern without its leading "*" and "."; none when that pattern
// is itself a wildcard such as "*.*".
std::string DefaultExtensionOf(const std::vector<FileFilter>& filters);

}  // namespace sora
