// MainWindow: the program's own top-level window as the host drives it.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>

namespace sora {

// The mothership window.  It is created hidden; the host shows it once the
// program is prepared and names it after the program.  Only the desktop
// backend has one.
class MainWindow {
 public:
  virtual ~MainWindow() = default;

  virtual void Show() = 0;
  virtual void Hide() = 0;
  virtual bool IsShown() const = 0;
  // caption is Shift-JIS.
  virtual void SetCaption(std::string_view caption) = 0;

  // Called whenever the window is asked to close (its close box, the window
  // manager); returns whether the close is allowed.  A refused close leaves
  // the window as it was; an allowed one hides it.
  virtual void SetCloseHandler(std::function<bool()> handler) = 0;

  // The application's icon: width × height pixels, 0xAARRGGBB, rows top
  // down.  A window without one ignores it.
  virtual void SetIcon(int /*width*/, int /*height*/, const std::uint32_t* /*argb*/) {}
};

}  // namespace sora
