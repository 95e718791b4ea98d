// The platform seam: what differs between the terminal and the desktop, chosen once at start-up.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace sora {

enum class MessageIcon { None, Information, Warning, Error };

// How the user left the error dialog.
enum class ErrorChoice { Continue, Debug, Quit };

// Standard dialogs.  All texts are Shift-JIS.
class DialogService {
 public:
  virtual ~DialogService() = default;
  virtual void MessageBox(std::string_view text, std::string_view caption, MessageIcon icon) = 0;
  // Shows the collected error text; debug_button offers the debug choice.
  virtual ErrorChoice ErrorDialog(std::string_view collected_text, bool debug_button) = 0;
};

// Special folders a script can ask for by name.
enum class SpecialFolder {
  Desktop, Documents, StartMenu, Startup, SendTo, Favorites, Recent, Fonts, Music, Pictures, Windows, System, Temp,
};

// Facts about the machine and its desktop.
class DesktopInfo {
 public:
  virtual ~DesktopInfo() = default;
  virtual int ScreenWidth() = 0;
  virtual int ScreenHeight() = 0;
  // A colour of the desktop theme as the decimal colour value scripts use
  // (red + green * 256 + blue * 65536), by the classic system-colour index.
  virtual std::uint32_t SystemColor(int index) = 0;
  // A native (UTF-8) folder path ending in "/", or empty when the system has
  // no such folder.
  virtual std::string FolderPath(SpecialFolder folder) = 0;
  virtual std::string OsName() = 0;
};

class Platform {
 public:
  virtual ~Platform() = default;
  virtual DialogService& Dialogs() = 0;
  virtual DesktopInfo& Desktop() = 0;
  virtual bool IsHeadless() const = 0;
};

// The terminal backend: dialogs on standard input and output.
std::unique_ptr<Platform> CreateHeadlessPlatform();

}  // namespace sora
