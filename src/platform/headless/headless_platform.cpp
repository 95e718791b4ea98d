// The headless backend: dialogs in the terminal, a fixed desktop for a machine without a display.
#include "platform/headless/headless_platform.hpp"

#include "platform/headless/headless_event_loop.hpp"
#include "platform/posix/desktop_folders.hpp"

namespace sora {
namespace {

class HeadlessDesktop final : public DesktopInfo {
 public:
  // A fixed screen size: Platform::Parts centres the 640×480 mothership on it, at x = (1024 − 640)
  // / 2 = 192 and y = (768 − 480) / 2 = 144.
  int ScreenWidth() override { return 1024; }
  int ScreenHeight() override { return 768; }
  std::uint32_t SystemColor(int index) override { return LightThemeColor(index); }
  std::string FolderPath(SpecialFolder folder) override { return PosixFolderPath(folder); }
  std::string OsName() override { return PosixOsName(); }
};

class HeadlessPlatform final : public Platform {
 public:
  explicit HeadlessPlatform(TerminalStreams streams) : dialogs_(streams) {}
  DialogService& Dialogs() override { return dialogs_; }
  DesktopInfo& Desktop() override { return desktop_; }
  EventLoop& Events() override { return events_; }
  bool IsHeadless() const override { return true; }

 private:
  TerminalDialogs dialogs_;
  HeadlessDesktop desktop_;
  // Its constructor opens the wake pipe and throws std::system_error when pipe2 fails, so
  // constructing this platform can throw.
  HeadlessEventLoop events_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform(TerminalStreams streams) {
  return std::make_unique<HeadlessPlatform>(streams);
}

// Passes the streams of the running process, so prompts and answers go through its own terminal.
std::unique_ptr<Platform> CreateHeadlessPlatform() { return CreateHeadlessPlatform(ProcessTerminalStreams()); }

}  // namespace sora
