// The progress window of long transfers: a bar, a message and a stop button.
#include <algorithm>

#include <wx/button.h>
#include <wx/dialog.h>
#include <wx/gauge.h>
#include <wx/stattext.h>

#include "core/exec/messages.hpp"
#include "platform/wx/dialogs/dialogs.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {

// The bar's range is an int; larger totals are shown on a scale of 10000.
constexpr int kBarScale = 10000;

class WxProgress final : public ProgressDialog {
 public:
  WxProgress(wxWindow* parent, bool shown, std::function<void()> stop_action)
      : ProgressDialog(shown, std::move(stop_action)) {
    if (!shown) return;
    window_ = new wxDialog(parent, wxID_ANY, ToWx(msg::kProgressCaption), wxDefaultPosition, wxDefaultSize,
                           wxCAPTION);
    window_->SetClientSize(320, 96);
    bar_ = new wxGauge(window_, wxID_ANY, kBarScale, wxPoint(8, 8), wxSize(304, 20));
    label_ = new wxStaticText(window_, wxID_ANY, ToWx(Message()), wxPoint(8, 36), wxSize(304, -1),
                                wxST_NO_AUTORESIZE | wxST_ELLIPSIZE_END);
    stop_ = new wxButton(window_, wxID_ANY, ToWx(msg::kProgressStopButton), wxPoint(120, 62), wxSize(81, 25));
    stop_->Enable(CanStop());
    stop_->Bind(wxEVT_BUTTON, [this](wxCommandEvent&) {
      stop_->Enable(false);
      Stop();
    });
    window_->CentreOnScreen();
    window_->Show();
    window_->Update();
  }
  ~WxProgress() override {
    if (!window_) return;
    // The button goes at once (a child is deleted immediately), so no click
    // can reach this object after it is gone; the window itself goes later.
    stop_->Destroy();
    window_->Hide();
    window_->Destroy();
  }

 protected:
  void Changed() override {
    if (!window_) return;
    const std::int64_t maximum = std::max<std::int64_t>(Maximum(), 1);
    const std::int64_t position = std::clamp<std::int64_t>(Position(), 0, maximum);
    bar_->SetValue(static_cast<int>(position * kBarScale / maximum));
    const wxString text = ToWx(Message());
    if (label_->GetLabel() != text) label_->SetLabel(text);
    window_->Update();
  }

 private:
  wxDialog* window_ = nullptr;  // owned by wx
  wxGauge* bar_ = nullptr;
  wxStaticText* label_ = nullptr;
  wxButton* stop_ = nullptr;
};

}  // namespace

std::unique_ptr<ProgressDialog> OpenProgressWindow(wxWindow* parent, bool shown, std::function<void()> stop_action) {
  return std::make_unique<WxProgress>(parent, shown, std::move(stop_action));
}

}  // namespace sora
