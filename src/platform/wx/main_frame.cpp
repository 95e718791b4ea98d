// The mothership window: a hidden frame, a white drawing area, the close request handed to the host.
#include "platform/wx/main_frame.hpp"

#include <wx/bitmap.h>
#include <wx/dcclient.h>
#include <wx/icon.h>
#include <wx/image.h>
#include <wx/settings.h>
#include <wx/sizer.h>

#include "core/exec/messages.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {
namespace {
const wxSize kCanvasSize(633, 447);
}  // namespace

MainFrame::MainFrame() : wxFrame(nullptr, wxID_ANY, ToWx(msg::kApplicationTitle)) {
  canvas_ = new wxWindow(this, wxID_ANY, wxDefaultPosition, kCanvasSize, wxFULL_REPAINT_ON_RESIZE);
  canvas_->SetBackgroundColour(*wxWHITE);
  canvas_->Bind(wxEVT_PAINT, &MainFrame::OnPaint, this);
  auto* sizer = new wxBoxSizer(wxVERTICAL);
  sizer->Add(canvas_, 1, wxEXPAND);
  SetSizer(sizer);
  SetClientSize(kCanvasSize);
  Centre(wxBOTH);
  Bind(wxEVT_CLOSE_WINDOW, &MainFrame::OnClose, this);
}


void MainFrame::AddOutputLine(const wxString& line) {
  output_.push_back(line);
  canvas_->Refresh();
}

// The frame is never destroyed here: the platform owns it to the end of the
// process.  A close the host allows only hides it.
void MainFrame::OnClose(wxCloseEvent& event) {
  if (closing_) {
    // The close sequence is already running (its end processing may wait for
    // events); a second request changes nothing.
    if (event.CanVeto()) event.Veto();
    return;
  }
  closing_ = true;
  const bool allowed = !close_handler_ || close_handler_();
  closing_ = false;
  if (!allowed && event.CanVeto()) {
    event.Veto();
    return;
  }
  wxFrame::Show(false);
}

void MainFrame::SetPicture(int width, int height, const std::uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) {
    picture_ = wxBitmap();
  } else {
    wxImage image(width, height, false);
    unsigned char* rgb = image.GetData();
    for (std::size_t i = 0, count = static_cast<std::size_t>(width) * static_cast<std::size_t>(height); i < count; ++i) {
      rgb[i * 3] = static_cast<unsigned char>(argb[i] >> 16);
      rgb[i * 3 + 1] = static_cast<unsigned char>(argb[i] >> 8);
      rgb[i * 3 + 2] = static_cast<unsigned char>(argb[i]);
    }
    picture_ = wxBitmap(image);
  }
  canvas_->Refresh(false);
}

// The program's picture once it has one; before that the output lines top
// down from the corner.
void MainFrame::OnPaint(wxPaintEvent&) {
  wxPaintDC dc(canvas_);
  if (picture_.IsOk()) {
    dc.DrawBitmap(picture_, 0, 0);
    return;
  }
  dc.SetTextForeground(*wxBLACK);
  dc.SetFont(wxSystemSettings::GetFont(wxSYS_DEFAULT_GUI_FONT));
  int y = 10;
  for (const wxString& line : output_) {
    dc.DrawText(line, 10, y);
    y += dc.GetCharHeight() + 2;
  }
}

void FrameWindow::Show() {
  frame_.Show(true);
  frame_.Raise();
}

void FrameWindow::SetCaption(std::string_view caption) { frame_.SetTitle(ToWx(caption)); }

// The icon's pixels become a wxImage with its alpha channel, then the
// frame's icon.
void FrameWindow::SetIcon(int width, int height, const std::uint32_t* argb) {
  if (width <= 0 || height <= 0 || argb == nullptr) return;
  wxImage image(width, height, false);
  image.InitAlpha();
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const std::uint32_t pixel = argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
      image.SetRGB(x, y, (pixel >> 16) & 0xFF, (pixel >> 8) & 0xFF, pixel & 0xFF);
      image.SetAlpha(x, y, static_cast<unsigned char>((pixel >> 24) & 0xFF));
    }
  }
  wxIcon icon;
  icon.CopyFromBitmap(wxBitmap(image));
  frame_.SetIcon(icon);
}

}  // namespace sora
