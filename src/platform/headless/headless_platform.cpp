// The headless backend: dialogs in the terminal, a fixed desktop for a machine without a display.
#include "platform/headless/terminal.hpp"
#include "platform/platform.hpp"
#include "platform/posix/desktop_folders.hpp"

namespace sora {
namespace {

class TerminalDialogs final : public DialogService {
 public:
  // Ordinary messages are program output; warnings and errors go to standard
  // error so that a script's output stays clean.
  void MessageBox(std::string_view text, std::string_view, MessageIcon icon) override {
    const bool problem = icon == MessageIcon::Warning || icon == MessageIcon::Error;
    WriteTerminalLine(problem ? stderr : stdout, text);
  }

  // In a terminal the error dialog prints the collected text and stops the
  // program, as if its quit button were chosen.
  ErrorChoice ErrorDialog(std::string_view collected_text, bool) override {
    std::string_view text = collected_text;
    while (text.ends_with("\r\n")) text.remove_suffix(2);
    WriteTerminalLine(stderr, text);
    return ErrorChoice::Quit;
  }
};

class HeadlessDesktop final : public DesktopInfo {
 public:
  int ScreenWidth() override { return 1024; }
  int ScreenHeight() override { return 768; }
  std::uint32_t SystemColor(int index) override { return LightThemeColor(index); }
  std::string FolderPath(SpecialFolder folder) override { return PosixFolderPath(folder); }
  std::string OsName() override { return PosixOsName(); }
};

class HeadlessPlatform final : public Platform {
 public:
  DialogService& Dialogs() override { return dialogs_; }
  DesktopInfo& Desktop() override { return desktop_; }
  bool IsHeadless() const override { return true; }

 private:
  TerminalDialogs dialogs_;
  HeadlessDesktop desktop_;
};

}  // namespace

std::unique_ptr<Platform> CreateHeadlessPlatform() { return std::make_unique<HeadlessPlatform>(); }

}  // namespace sora
