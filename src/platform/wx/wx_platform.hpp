// The desktop backend's entry: opens the display and builds the wx platform.
#pragma once

#include <memory>

#include "platform/platform.hpp"

namespace sora {

// Starts wx on the X display (GDK_BACKEND is forced to x11: window control
// and the desktop tests speak X11).  Returns null when no display can be
// opened; the caller then uses the terminal.  program_name is argv[0]; the
// program's own arguments never reach the toolkit, so a script argument that
// looks like a toolkit option is left alone.
std::unique_ptr<Platform> CreateDesktopPlatform(const char* program_name);

}  // namespace sora
