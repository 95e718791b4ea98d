// MainFrame: the mothership as a wx top-level window with its drawing area.
#pragma once

#include <cstdint>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include <wx/bitmap.h>
#include <wx/frame.h>

#include "platform/main_window.hpp"

class wxCloseEvent;
class wxPaintEvent;

namespace sora {

class MainFrame final : public wxFrame {
 public:
  // Created hidden, with a 633 x 447 drawing area, centred on the screen.
  MainFrame();

  void SetCloseHandler(std::function<bool()> handler) { close_handler_ = std::move(handler); }

  // The drawing area: the client area that holds the mothership's parts.
  wxWindow* Canvas() const { return canvas_; }

  // A line of program output, drawn on the drawing area until the
  // program's picture arrives (its 表示 lines are drawn into the picture).
  void AddOutputLine(const wxString& line);
  // The program's drawing: width × height pixels, 0xAARRGGBB, rows top
  // down; it fills the drawing area from its top-left corner.
  void SetPicture(int width, int height, const std::uint32_t* argb);

 private:
  void OnClose(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxWindow* canvas_;
  std::function<bool()> close_handler_;
  std::vector<wxString> output_;
  wxBitmap picture_;
  bool closing_ = false;
};

// The host's view of the frame.  The frame lives as long as the platform.
class FrameWindow final : public MainWindow {
 public:
  explicit FrameWindow(MainFrame& frame) : frame_(frame) {}
  void Show() override;
  void Hide() override { frame_.Show(false); }
  bool IsShown() const override { return frame_.IsShown(); }
  void SetCaption(std::string_view caption) override;
  void SetCloseHandler(std::function<bool()> handler) override { frame_.SetCloseHandler(std::move(handler)); }
  void SetIcon(int width, int height, const std::uint32_t* argb) override;

 private:
  MainFrame& frame_;
};

}  // namespace sora
