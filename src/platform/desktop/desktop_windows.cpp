// What every window system's backend shares: walking a window's descendants.
#include "platform/desktop_windows.hpp"

namespace sora {

std::vector<WindowHandle> DesktopWindows::Descendants(WindowHandle window) {
  std::vector<WindowHandle> found;
  for (const WindowHandle child : Children(window)) {
    found.push_back(child);
    const std::vector<WindowHandle> below = Descendants(child);
    found.insert(found.end(), below.begin(), below.end());
  }
  return found;
}

}  // namespace sora
