// Forms and the mothership: top-level windows with a client area that holds parts.
#pragma once

#include <wx/frame.h>

class wxTaskBarIcon;

#include "platform/wx/parts/wx_part_widget.hpp"

class wxGUIEventLoop;

namespace sora {

class MainFrame;
class PictureWindow;

// What forms and the mothership share: the window state, frame style,
// raising, the modal run, the close request through the Closed notice, and
// the notices of the window (keys seen before the focused part, resize,
// show) and of its client area (clicks and the mouse).
class WxTopLevelWidget : public WxPartWidget {
 public:
  wxWindow* Container() const override { return client_.get(); }

  int ClientWidth() const override;
  int ClientHeight() const override;
  void SetClientSize(int width, int height) override;
  bool SetParent(PartWidget* parent) override { return parent == nullptr; }
  void SetVisible(bool shown) override;
  void SetBackground(std::uint32_t color) override;

  WindowState State() const override;
  void SetState(WindowState state) override;
  void SetFrame(FrameStyle style) override;
  void SetStayOnTop(bool on) override;
  void Raise() override;
  void ShowModal() override;
  void Close() override;
  bool Snapshot(WindowPicture& picture) const override;

 protected:
  WxTopLevelWidget(WxPartToolkit& toolkit, wxFrame* frame, wxWindow* client);
  wxFrame* FrameWindow() const { return static_cast<wxFrame*>(Window()); }
  // A close nobody refused: a form hides, the mothership hands it on.
  virtual void CloseAccepted(wxCloseEvent& event) = 0;

 private:
  void OnClose(wxCloseEvent& event);
  wxWeakRef<wxWindow> client_;
  wxGUIEventLoop* modal_loop_ = nullptr;
};

// A form: a frame of its own whose client area is a picture window.
class WxFormWidget final : public WxTopLevelWidget {
 public:
  explicit WxFormWidget(WxPartToolkit& toolkit);
  void SetPicture(int width, int height, const std::uint32_t* argb) override;
  void ClearContent() override { SetVisible(false); }

 private:
  struct Windows {
    wxFrame* frame;
    PictureWindow* picture;
  };
  static Windows MakeWindows(WxPartToolkit& toolkit);
  WxFormWidget(WxPartToolkit& toolkit, Windows windows);
  void CloseAccepted(wxCloseEvent& event) override;
  PictureWindow* picture_;
};

// The program's main frame as the mothership (part number 0); its client area is the drawing area.
class WxMothershipWidget final : public WxTopLevelWidget {
 public:
  WxMothershipWidget(WxPartToolkit& toolkit, MainFrame& frame);
  ~WxMothershipWidget() override;
  // The program's drawing surface is painted by the frame's drawing area.
  void SetPicture(int width, int height, const std::uint32_t* argb) override;
  // A status icon with the frame's icon, where the desktop has a tray.
  void SetTrayIcon(bool shown) override;

 private:
  MainFrame& frame_;
  wxTaskBarIcon* tray_ = nullptr;
  void OnTrayLeftDown();
  void OnTrayRightDown();
  void CloseAccepted(wxCloseEvent& event) override { event.Skip(); }
};

}  // namespace sora
