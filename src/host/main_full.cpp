// soramoku: the runtime; uses the desktop when there is a display, else the terminal.
#include "host/launcher.hpp"

#ifdef SORA_HAVE_WX
#include "platform/wx/wx_platform.hpp"
#endif
#ifdef SORA_HAVE_SDL
#include "platform/sdl/sdl_sound.hpp"
#endif
#ifdef SORA_HAVE_X11
#include "platform/x11/x11_windows.hpp"
#endif

namespace {

#ifdef SORA_HAVE_WX
// The desktop, with other programs' windows reached on the same display.
std::unique_ptr<sora::Platform> CreateDesktop(const char* program_name) {
  std::unique_ptr<sora::Platform> platform = sora::CreateDesktopPlatform(program_name);
#ifdef SORA_HAVE_X11
  if (platform) platform->AttachWindows(sora::OpenX11Windows());
#endif
  return platform;
}
constexpr sora::DesktopFactory kDesktop = CreateDesktop;
#else
constexpr sora::DesktopFactory kDesktop = nullptr;
#endif
#ifdef SORA_HAVE_SDL
constexpr sora::SoundFactory kSound = sora::CreateSdlSound;
#else
constexpr sora::SoundFactory kSound = nullptr;
#endif

}  // namespace

int main(int argc, char** argv) { return sora::Launch(argc, argv, sora::Backend::Automatic, kDesktop, kSound); }
