// MainFrame: the mothership as a wx top-level window with its drawing area.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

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

  // A line of program output, drawn on the drawing area.
  void AddOutputLine(const wxString& line);

 private:
  void OnClose(wxCloseEvent& event);
  void OnPaint(wxPaintEvent& event);

  wxWindow* canvas_;
  std::function<bool()> close_handler_;
  std::vector<wxString> output_;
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
