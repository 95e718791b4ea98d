// The desktop platform shared by the desktop unit tests: wx starts once per process.
#pragma once

#include "platform/platform.hpp"

namespace sora {

// The platform made on the test display (the tests run under xvfb-run).
Platform& DesktopPlatform();

}  // namespace sora
