// soramoku: the runtime; uses the desktop when there is a display, else the terminal.
#include "host/backend_modules.hpp"
#include "host/launcher.hpp"

namespace {

#ifdef SORA_HAVE_WX
constexpr sora::DesktopFactory kDesktop = sora::OpenDesktopModule;
#else
constexpr sora::DesktopFactory kDesktop = nullptr;
#endif
#ifdef SORA_HAVE_SDL
constexpr sora::SoundFactory kSound = sora::OpenSoundModule;
#else
constexpr sora::SoundFactory kSound = nullptr;
#endif

}  // namespace

int main(int argc, char** argv) { return sora::Launch(argc, argv, sora::Backend::Automatic, kDesktop, kSound); }
