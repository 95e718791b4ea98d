// soramoku-desktop.so: the desktop backend, with other programs' windows
// reached on the same display, loaded by soramoku when a display is named.
#include <type_traits>

#include "host/backend_modules.hpp"
#include "platform/posix/runtime_module.hpp"
#include "platform/wx/wx_platform.hpp"
#ifdef SORA_HAVE_X11
#include "platform/x11/x11_windows.hpp"
#endif

SORA_MODULE_MARK();

extern "C" __attribute__((visibility("default"))) sora::Platform* SoraOpenDesktop(const char* program_name) {
  std::unique_ptr<sora::Platform> platform = sora::CreateDesktopPlatform(program_name);
#ifdef SORA_HAVE_X11
  if (platform) platform->AttachWindows(sora::OpenX11Windows());
#endif
  return platform.release();
}

// The entry point's type is the one the runtime calls it through.
static_assert(std::is_same_v<decltype(&SoraOpenDesktop), sora::DesktopEntry>);
