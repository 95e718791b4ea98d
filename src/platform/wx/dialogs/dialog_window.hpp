// What the desktop's own dialog windows share: fonts, the OK/cancel panel, caption and placement.
#pragma once

#include <string_view>

#include <wx/font.h>
#include <wx/gdicmn.h>

#include "platform/platform.hpp"
#include "platform/wx/wx_look.hpp"

class wxDialog;
class wxPanel;
class wxStaticText;
class wxWindow;

namespace sora {

// Spacing between a dialog's edge and its controls, and between controls.
inline constexpr int kDialogMargin = 8;

// The prompt label at (8, 8) in the dialog font and colour.
wxStaticText* AddPrompt(wxDialog& dialog, const DialogFrame& frame, std::string_view prompt);

// Sizes a label to its text in its current font.
void FitLabel(wxStaticText& label);

// A borderless panel holding an OK and a cancel button (81 x 25 each, 7
// apart).  The buttons carry wxID_OK and wxID_CANCEL, so Enter in a one-line
// field (OK is the default button) and Escape answer the dialog.
wxPanel* AddOkCancelPanel(wxDialog& dialog, std::string_view ok_label, std::string_view cancel_label);
inline constexpr int kOkCancelPanelWidth = 81 * 2 + 7;
inline constexpr int kOkCancelPanelHeight = 25;

// Sets the client size, centres the dialog on the screen and then applies
// the dialog rectangle: a fixed top-left corner, and a fixed size when its
// right and bottom are positive.
void PlaceDialog(wxDialog& dialog, wxSize client_size, const DialogRect& rect);
// The dialog rectangle alone, for a dialog already sized and centred.
void ApplyDialogRect(wxDialog& dialog, const DialogRect& rect);

}  // namespace sora
