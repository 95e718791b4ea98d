// DesktopWindows: other programs' windows, the keyboard and the mouse of the desktop.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/desktop/key_strings.hpp"
#include "platform/part_widget.hpp"

namespace sora {

// A window of the window system as scripts see it: a number, 0 for none.
using WindowHandle = std::uint64_t;

// Screen rectangle: right and bottom lie just outside the window.
struct ScreenRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
};

struct ScreenPoint {
  int x = 0;
  int y = 0;
};

// Texts are Shift-JIS.  This default is what a machine without a window
// system has: no window is ever found, and what would act on one does
// nothing.  A handle that names no window makes every call find nothing.
class DesktopWindows {
 public:
  virtual ~DesktopWindows() = default;

  virtual bool Available() const { return false; }
  // The whole screen's window (the desktop).
  virtual WindowHandle Root() { return 0; }
  // Programs' top-level windows in the window manager's order (the order
  // they were mapped), or the root's children when no manager lists them.
  virtual std::vector<WindowHandle> TopLevelWindows() { return {}; }
  // The direct children, bottom of the stack first.
  virtual std::vector<WindowHandle> Children(WindowHandle /*window*/) { return {}; }
  // Every descendant, each followed by its own descendants.
  std::vector<WindowHandle> Descendants(WindowHandle window);
  // 0 for a top-level window.
  virtual WindowHandle Parent(WindowHandle /*window*/) { return 0; }

  virtual std::string Title(WindowHandle /*window*/) { return {}; }
  // Sets the title; false when the window is gone.
  virtual bool SetTitle(WindowHandle /*window*/, std::string_view /*title*/) { return false; }
  // The class and the instance name the program gave the window.
  virtual std::string ClassName(WindowHandle /*window*/) { return {}; }
  virtual std::string InstanceName(WindowHandle /*window*/) { return {}; }
  virtual bool IsVisible(WindowHandle /*window*/) { return false; }

  virtual std::optional<ScreenRect> Rectangle(WindowHandle /*window*/) { return std::nullopt; }
  // Moves the window; a size given also resizes it.  The stacking order stays.
  virtual void Place(WindowHandle /*window*/, ScreenPoint /*position*/, std::optional<ScreenPoint> /*size*/) {}

  // The window's area as the screen shows it (the whole screen for the
  // root); false when it cannot be read.
  virtual bool Capture(WindowHandle /*window*/, WindowPicture& /*picture*/) { return false; }

  // The top-level window at a screen point.
  virtual WindowHandle TopLevelAt(ScreenPoint /*point*/) { return 0; }
  // The direct child of window that lies under the screen point.
  virtual WindowHandle ChildAt(WindowHandle /*window*/, ScreenPoint /*point*/) { return 0; }

  // The top-level window that has the keyboard.
  virtual WindowHandle ActiveWindow() { return 0; }
  // Asks for the window to be raised and given the keyboard.
  virtual void Activate(WindowHandle /*window*/) {}

  // The left button pressed and released at a point inside the window
  // (relative to its top-left corner); the pointer returns afterwards.
  virtual void ClickWindow(WindowHandle /*window*/, ScreenPoint /*point*/) {}
  // Types the strokes into whatever has the keyboard.  Text strokes travel
  // through the clipboard (set, then Ctrl+V), so a program may have to
  // answer this one: wait_step lets pending events of this process run
  // while the backend waits for the pasting program.
  virtual void SendKeys(std::span<const KeyStroke> /*strokes*/, const std::function<void()>& /*wait_step*/) {}

  virtual void MoveMouse(ScreenPoint /*point*/) {}
  // The left button pressed and released where the pointer is.
  virtual void ClickMouse() {}
  virtual std::optional<ScreenPoint> MousePosition() { return std::nullopt; }
};

}  // namespace sora
