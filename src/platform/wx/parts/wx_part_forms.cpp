// Window state, frame style, modal runs, close requests and screen snapshots of forms and the mothership.
#include "platform/wx/parts/wx_part_forms.hpp"

#include <wx/artprov.h>
#include <wx/evtloop.h>
#include <wx/msgdlg.h>
#include <wx/taskbar.h>
#include <wx/utils.h>

#ifdef SORA_HAVE_GTK3
#include <gtk/gtk.h>
#endif

#include "base/sjis.hpp"
#include "platform/wx/main_frame.hpp"
#include "platform/wx/wx_text.hpp"
#include "platform/wx/parts/wx_part_menus.hpp"
#include "platform/wx/wx_look.hpp"
#include "platform/wx/parts/wx_part_toolkit.hpp"
#include "platform/wx/parts/wx_part_windows.hpp"

namespace sora {

WxTopLevelWidget::WxTopLevelWidget(WxPartToolkit& toolkit, wxFrame* frame, wxWindow* client)
    : WxPartWidget(WidgetKind::Form, toolkit, nullptr), client_(client) {
  Attach(frame, kNoticeClick | kNoticeDoubleClick | kNoticeMouse, client);
  frame->Bind(wxEVT_CLOSE_WINDOW, [this, present = Present()](wxCloseEvent& event) {
    if (*present) OnClose(event);
    else event.Skip();
  });
  frame->Bind(wxEVT_SHOW, [this, present = Present()](wxShowEvent& event) {
    if (!*present) return event.Skip();
    if (event.IsShown()) Report(WidgetNotice::Shown);
    else if (modal_loop_ && modal_loop_->IsRunning()) modal_loop_->Exit();
    event.Skip();
  });
  // The window sees a key before the focused part does.
  frame->Bind(wxEVT_CHAR_HOOK, [this, present = Present()](wxKeyEvent& event) {
    if (!*present) return event.Skip();
    WidgetNoticeData data;
    data.key = VirtualKeyOf(event.GetKeyCode());
    data.modifiers = KeyModifiersOf(event);
    Report(WidgetNotice::KeyDown, data);
    event.Skip();
  });
  client->Bind(wxEVT_KEY_UP, [this, present = Present()](wxKeyEvent& event) {
    if (!*present) return event.Skip();
    WidgetNoticeData data;
    data.key = VirtualKeyOf(event.GetKeyCode());
    data.modifiers = KeyModifiersOf(event);
    Report(WidgetNotice::KeyUp, data);
    event.Skip();
  });
  client->Bind(wxEVT_SIZE, [this, present = Present()](wxSizeEvent& event) {
    if (!*present) return event.Skip();
    Report(WidgetNotice::Resized);
    event.Skip();
  });
  toolkit.BindMenuClicks(*frame);
}

void WxTopLevelWidget::OnClose(wxCloseEvent& event) {
  WidgetNoticeData data;
  Report(WidgetNotice::Closed, data);
  if (data.cancel && event.CanVeto()) {
    event.Veto();
    return;
  }
  CloseAccepted(event);
}

int WxTopLevelWidget::ClientWidth() const { return Container() ? Container()->GetClientSize().x : 0; }
int WxTopLevelWidget::ClientHeight() const { return Container() ? Container()->GetClientSize().y : 0; }

void WxTopLevelWidget::SetClientSize(int width, int height) {
  if (wxFrame* frame = FrameWindow()) {
    frame->SetClientSize(width, height);
    frame->Layout();
  }
}

void WxTopLevelWidget::SetVisible(bool shown) {
  WxPartWidget::SetVisible(shown);
  if (!shown && modal_loop_ && modal_loop_->IsRunning()) modal_loop_->Exit();
}

void WxTopLevelWidget::SetBackground(std::uint32_t color) {
  WxPartWidget::SetBackground(color);
  if (wxWindow* client = Container()) {
    client->SetBackgroundColour(ToWxColour(color));
    client->Refresh();
  }
}

// What the window reports wins; without a window manager nothing reports a
// change, so the state last asked for is what is read back.
WindowState WxTopLevelWidget::State() const {
  const wxFrame* frame = FrameWindow();
  if (frame) {
    if (frame->IsFullScreen()) return WindowState::FullScreen;
    if (frame->IsIconized()) return WindowState::Minimized;
    if (frame->IsMaximized()) return WindowState::Maximized;
  }
  return PartWidget::State();
}

void WxTopLevelWidget::SetState(WindowState state) {
  PartWidget::SetState(state);
  wxFrame* frame = FrameWindow();
  if (!frame) return;
  if (frame->IsFullScreen() && state != WindowState::FullScreen) frame->ShowFullScreen(false);
  switch (state) {
    case WindowState::Normal:
      frame->Iconize(false);
      frame->Maximize(false);
      break;
    case WindowState::Maximized: frame->Maximize(true); break;
    case WindowState::Minimized: frame->Iconize(true); break;
    case WindowState::FullScreen: frame->ShowFullScreen(true); break;
  }
}

void WxTopLevelWidget::SetFrame(FrameStyle style) {
  PartWidget::SetFrame(style);
  wxFrame* frame = FrameWindow();
  if (!frame) return;
  long flags = wxDEFAULT_FRAME_STYLE;
  switch (style) {
    case FrameStyle::None: flags = wxBORDER_NONE; break;
    case FrameStyle::Fixed: flags = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX | wxMINIMIZE_BOX; break;
    case FrameStyle::Sizeable: flags = wxDEFAULT_FRAME_STYLE; break;
    case FrameStyle::Dialog: flags = wxCAPTION | wxSYSTEM_MENU | wxCLOSE_BOX; break;
  }
  if (StayOnTop()) flags |= wxSTAY_ON_TOP;
  frame->SetWindowStyleFlag(flags);
  frame->Refresh();
}

void WxTopLevelWidget::SetStayOnTop(bool on) {
  PartWidget::SetStayOnTop(on);
  wxFrame* frame = FrameWindow();
  if (!frame) return;
  const long flags = frame->GetWindowStyleFlag();
  frame->SetWindowStyleFlag(on ? flags | wxSTAY_ON_TOP : flags & ~wxSTAY_ON_TOP);
}

void WxTopLevelWidget::Raise() {
  if (wxFrame* frame = FrameWindow()) {
    frame->Show(true);
    frame->Raise();
  }
}

// Read back from the screen over the window's outer rectangle, so the
// frame the window manager draws is in the picture too.  The toolkit's
// screen device context reads nothing under GTK 3, so the root window is
// read through GDK; without GTK there is no snapshot.
bool WxTopLevelWidget::Snapshot(WindowPicture& picture) const {
#ifdef SORA_HAVE_GTK3
  wxFrame* frame = FrameWindow();
  if (!frame || !frame->IsShown()) return false;
  frame->Update();  // what is waiting to be painted is on the screen first
  const wxRect outer = frame->GetScreenRect();
  if (outer.width <= 0 || outer.height <= 0) return false;
  GdkPixbuf* pixbuf =
      gdk_pixbuf_get_from_window(gdk_get_default_root_window(), outer.x, outer.y, outer.width, outer.height);
  if (!pixbuf) return false;
  picture.width = gdk_pixbuf_get_width(pixbuf);
  picture.height = gdk_pixbuf_get_height(pixbuf);
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height));
  const int channels = gdk_pixbuf_get_n_channels(pixbuf), stride = gdk_pixbuf_get_rowstride(pixbuf);
  const guchar* data = gdk_pixbuf_read_pixels(pixbuf);
  for (int y = 0; y < picture.height; ++y)
    for (int x = 0; x < picture.width; ++x) {
      const guchar* rgb = data + static_cast<std::ptrdiff_t>(y) * stride + x * channels;
      picture.pixels[static_cast<std::size_t>(y) * picture.width + x] =
          0xFF000000u | (static_cast<std::uint32_t>(rgb[0]) << 16) | (static_cast<std::uint32_t>(rgb[1]) << 8) | rgb[2];
    }
  g_object_unref(pixbuf);
  return true;
#else
  (void)picture;
  return false;
#endif
}

// Runs a loop of its own, with every other window disabled, until the form
// is hidden or closed.
void WxTopLevelWidget::ShowModal() {
  wxFrame* frame = FrameWindow();
  if (!frame || modal_loop_) return;
  wxWindowDisabler disabler(frame);
  wxGUIEventLoop loop;
  modal_loop_ = &loop;
  frame->Show(true);
  frame->Raise();
  if (frame->IsShown()) loop.Run();
  modal_loop_ = nullptr;
}

void WxTopLevelWidget::Close() {
  if (wxFrame* frame = FrameWindow()) frame->Close();
}

// A frame's only child fills its client area.
WxFormWidget::Windows WxFormWidget::MakeWindows(WxPartToolkit& toolkit) {
  auto* frame = new wxFrame(nullptr, wxID_ANY, wxString());
  auto* picture = new PictureWindow(frame);
  picture->SetBackgroundColour(frame->GetBackgroundColour());
  frame->SetClientSize(320, 240);
  toolkit.AddTopLevel(frame);
  return {frame, picture};
}

WxFormWidget::WxFormWidget(WxPartToolkit& toolkit) : WxFormWidget(toolkit, MakeWindows(toolkit)) {}

WxFormWidget::WxFormWidget(WxPartToolkit& toolkit, Windows windows)
    : WxTopLevelWidget(toolkit, windows.frame, windows.picture), picture_(windows.picture) {}

void WxFormWidget::SetPicture(int width, int height, const std::uint32_t* argb) {
  if (picture_) picture_->SetPicture(width, height, argb);
}

void WxFormWidget::CloseAccepted(wxCloseEvent&) { SetVisible(false); }

WxMothershipWidget::WxMothershipWidget(WxPartToolkit& toolkit, MainFrame& frame)
    : WxTopLevelWidget(toolkit, &frame, frame.Canvas()), frame_(frame) {
  KeepWindow();
}

void WxMothershipWidget::SetPicture(int width, int height, const std::uint32_t* argb) {
  frame_.SetPicture(width, height, argb);
}

WxMothershipWidget::~WxMothershipWidget() { SetTrayIcon(false); }

namespace {

// The tray's tip: the window's caption cut to 63 bytes of Shift-JIS, never
// inside a double-byte character.
wxString TrayTip(const wxFrame& frame) {
  const std::string caption = FromWx(frame.GetTitle());
  std::size_t end = 0;
  while (end < caption.size() && end + CharLengthAt(caption, end) <= 63) end += CharLengthAt(caption, end);
  return ToWx(std::string_view(caption).substr(0, end));
}

}  // namespace

void WxMothershipWidget::SetTrayIcon(bool shown) {
  PartWidget::SetTrayIcon(shown);
  if (!shown) {
    if (tray_) {
      tray_->RemoveIcon();
      tray_->Destroy();
      tray_ = nullptr;
    }
    return;
  }
  if (tray_ || !wxTaskBarIcon::IsAvailable()) return;
  tray_ = new wxTaskBarIcon();
  wxIcon icon = frame_.GetIcon();
  if (!icon.IsOk()) icon = wxArtProvider::GetIcon(wxART_EXECUTABLE_FILE, wxART_OTHER, wxSize(16, 16));
  tray_->SetIcon(icon, TrayTip(frame_));
  tray_->Bind(wxEVT_TASKBAR_LEFT_DOWN, [this, present = Present()](wxTaskBarIconEvent&) {
    if (*present) OnTrayLeftDown();
  });
  tray_->Bind(wxEVT_TASKBAR_RIGHT_DOWN, [this, present = Present()](wxTaskBarIconEvent&) {
    if (*present) OnTrayRightDown();
  });
  // The items of a menu opened from the tray report to the icon; the frame
  // knows which part each item is.
  tray_->Bind(wxEVT_MENU, [this, present = Present()](wxCommandEvent& event) {
    if (*present) frame_.GetEventHandler()->ProcessEvent(event);
  });
}

// A left press brings the program to the front and is a click of the
// mothership.
void WxMothershipWidget::OnTrayLeftDown() {
  Raise();
  Report(WidgetNotice::Click);
}

// A right press brings the program to the front and opens the mothership's
// pop-up menu; without one it offers to end the program.
void WxMothershipWidget::OnTrayRightDown() {
  Raise();
  if (auto* menu = dynamic_cast<WxMenuWidget*>(PopupMenu()); menu && menu->Menu()) {
    tray_->PopupMenu(menu->Menu());
    return;
  }
  if (wxMessageBox(wxString::FromUTF8("終了しますか？"), frame_.GetTitle(), wxYES_NO | wxICON_QUESTION, &frame_) == wxYES)
    frame_.Close();
}

}  // namespace sora
