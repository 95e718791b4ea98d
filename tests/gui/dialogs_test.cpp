// The desktop's message box of 言う and the error dialog, answered the way a user would.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include <wx/app.h>
#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/stattext.h>
#include <wx/textctrl.h>

#include "base/sjis_literal.hpp"
#include "core/exec/messages.hpp"
#include "desktop_environment.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

wxDialog* ModalDialog() {
  for (wxWindow* window : wxTopLevelWindows) {
    auto* dialog = dynamic_cast<wxDialog*>(window);
    if (dialog && dialog->IsModal()) return dialog;
  }
  return nullptr;
}

// Runs act on the modal dialog once it is up (the dialog's own loop runs
// the queued call).
void WhenDialogShows(std::function<void(wxDialog&)> act) {
  wxTheApp->CallAfter([act] {
    wxDialog* dialog = ModalDialog();
    ASSERT_NE(dialog, nullptr);
    act(*dialog);
  });
}

void Click(wxDialog& dialog, std::string_view sjis_label) {
  auto* button = dynamic_cast<wxButton*>(wxWindow::FindWindowByLabel(ToWx(sjis_label), &dialog));
  ASSERT_NE(button, nullptr) << FromWx(ToWx(sjis_label));
  wxCommandEvent click(wxEVT_BUTTON, button->GetId());
  click.SetEventObject(button);
  button->ProcessWindowEvent(click);
}

TEST(WxDialogs, ErrorDialogButtonsGiveTheirChoices) {
  struct Case {
    const char* name;
    bool debugButton;
    std::string_view button;  // empty: the dialog is closed instead
    ErrorChoice expected;
  };
  const Case cases[] = {
      {"continue", false, msg::kErrorDialogContinueButton, ErrorChoice::Continue},
      {"quit", false, msg::kErrorDialogQuitButton, ErrorChoice::Quit},
      {"debug", true, msg::kErrorDialogDebugButton, ErrorChoice::Debug},
      {"closed", true, {}, ErrorChoice::Quit},
  };
  const std::string_view text = "[エラー] a.smk(1行目): 一行目\r\n二行目\r\n"_sj;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    bool has_debug = false;
    wxString shown;
    WhenDialogShows([&](wxDialog& dialog) {
      has_debug = wxWindow::FindWindowByLabel(ToWx(msg::kErrorDialogDebugButton), &dialog) != nullptr;
      for (wxWindow* child : dialog.GetChildren())
        if (auto* memo = dynamic_cast<wxTextCtrl*>(child)) shown = memo->GetValue();
      if (c.button.empty())
        dialog.Close();
      else
        Click(dialog, c.button);
    });
    EXPECT_EQ(DesktopPlatform().Dialogs().ErrorDialog(text, c.debugButton), c.expected);
    EXPECT_EQ(has_debug, c.debugButton);
    EXPECT_EQ(FromWx(shown), "[エラー] a.smk(1行目): 一行目\n二行目\n"_sj);
  }
}

// The message of 言う keeps its Japanese text through the toolkit,
// including characters whose second byte is "\" and line breaks.
TEST(WxDialogs, MessageBoxShowsTheTextAndCaption) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string_view shown;
  };
  const Case cases[] = {
      {"plain", "こんにちは"_sj, "こんにちは"_sj},
      {"backslash trail bytes", "表示ソフト能力"_sj, "表示ソフト能力"_sj},
      {"line breaks", "一\r\n二\r三"_sj, "一\n二\n三"_sj},
      {"empty", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    wxString caption;
    wxString label;
    WhenDialogShows([&](wxDialog& dialog) {
      caption = dialog.GetTitle();
      for (wxWindow* child : dialog.GetChildren())
        if (auto* text = dynamic_cast<wxStaticText*>(child)) label = text->GetLabel();
      Click(dialog, msg::kOkButton);
    });
    DialogFrame frame;
    frame.caption = "題名"_sj;
    DesktopPlatform().Dialogs().ShowMessage(frame, c.text);
    EXPECT_EQ(FromWx(caption), "題名"_sj);
    EXPECT_EQ(FromWx(label), c.shown);
  }
}

}  // namespace
}  // namespace sora
