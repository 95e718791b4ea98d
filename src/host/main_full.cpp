// soramoku: the runtime; uses the desktop when there is a display, else the terminal.
#include "host/launcher.hpp"

#ifdef SORA_HAVE_WX
#include "platform/wx/wx_platform.hpp"
#endif
#ifdef SORA_HAVE_SDL
#include "platform/sdl/sdl_sound.hpp"
#endif

namespace {

#ifdef SORA_HAVE_WX
constexpr sora::DesktopFactory kDesktop = sora::CreateDesktopPlatform;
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
