// soramoku: the runtime; uses the desktop when there is a display, else the terminal.
#include "host/launcher.hpp"

#ifdef SORA_HAVE_WX
#include "platform/wx/wx_platform.hpp"
#endif

int main(int argc, char** argv) {
#ifdef SORA_HAVE_WX
  return sora::Launch(argc, argv, sora::Backend::Automatic, sora::CreateDesktopPlatform);
#else
  return sora::Launch(argc, argv, sora::Backend::Automatic);
#endif
}
