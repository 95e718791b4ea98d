// The desktop's standard dialogs, one function per dialog; parent is the main window or null.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.hpp"

class wxWindow;

namespace sora {

std::optional<std::string> ShowTextDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                          std::string_view initial, bool password);
YesNoAnswer ShowYesNoDialog(wxWindow* parent, std::string_view question, std::string_view caption,
                            bool cancel_button);
std::optional<std::string> ShowChoiceDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                            std::span<const std::string> items, std::string_view initial,
                                            bool editable);
// main_width is the width of the main window, which decides between a row
// and a column of buttons.
std::optional<std::string> ShowButtonDialog(wxWindow* parent, const DialogFrame& frame, std::string_view prompt,
                                            std::span<const std::string> captions, int main_width);
std::optional<std::string> ShowMemoDialog(wxWindow* parent, const DialogFrame& frame, std::string_view text);
std::optional<DebugChoice> ShowDebuggerWindow(wxWindow* parent, const DebugView& view);
bool ShowItemFormDialog(wxWindow* parent, const DialogFrame& frame, ItemForm& form);

std::optional<std::uint32_t> ShowColorChooser(wxWindow* parent);
std::optional<FontChoice> ShowFontChooser(wxWindow* parent);
std::optional<std::vector<std::string>> ShowFileChooser(wxWindow* parent, const FileRequest& request);
std::optional<std::string> ShowFolderChooser(wxWindow* parent, const FolderRequest& request);
// The printer set-up: one of the destination names (UTF-8) with its paper,
// orientation and copies.
std::optional<PrinterChoice> ShowPrinterChooser(wxWindow* parent, std::span<const std::string> names,
                                                const PrinterChoice& current, const PapersOf& papers_of);

std::unique_ptr<ProgressDialog> OpenProgressWindow(wxWindow* parent, bool shown, std::function<void()> stop_action);

// The filters as a wx wildcard: "description|pattern|description|pattern".
wxString FilterWildcard(const std::vector<FileFilter>& filters);

}  // namespace sora
