// The X11 backend of DesktopWindows: windows through Xlib, keys and the mouse through XTest.
#pragma once

#include <memory>

#include "platform/desktop_windows.hpp"

namespace sora {

// Opens its own connection to the display named by DISPLAY; null when there
// is none or the server lacks the XTest extension.
std::unique_ptr<DesktopWindows> OpenX11Windows();

}  // namespace sora
