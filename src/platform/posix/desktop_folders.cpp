// Special folders from the XDG user-dirs file, OS name from uname, a light colour theme.
#include "platform/posix/desktop_folders.hpp"

#include <sys/utsname.h>

#include <cstdlib>
#include <fstream>

namespace sora {
namespace {

// Leaves an empty path empty rather than turning it into "/", so an unset HOME gives an empty
// Favorites folder.
std::string WithSlash(std::string path) {
  if (!path.empty() && !path.ends_with('/')) path += '/';
  return path;
}

// An unset HOME gives "", so the fallbacks below become absolute paths such as "/.config".
std::string Home() {
  const char* home = std::getenv("HOME");
  return home ? home : "";
}

// An empty XDG_CONFIG_HOME counts as unset.
std::string ConfigHome() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  return config && *config ? config : Home() + "/.config";
}

std::string DataHome() {
  const char* data = std::getenv("XDG_DATA_HOME");
  return data && *data ? data : Home() + "/.local/share";
}

// Reads XDG_<key>_DIR from user-dirs.dirs; falls back to $HOME/<fallback>.
std::string UserDir(const std::string& key, const std::string& fallback) {
  // When the file cannot be opened, getline fails at once and the fallback is returned.
  std::ifstream file(ConfigHome() + "/user-dirs.dirs");
  const std::string prefix = "XDG_" + key + "_DIR=";
  for (std::string line; std::getline(file, line);) {
    if (!line.starts_with(prefix)) continue;
    std::string value = line.substr(prefix.size());
    // Strips one pair of surrounding quotes: "\"$HOME/Music\"" becomes "$HOME/Music".
    if (value.size() >= 2 && value.front() == '"' && value.back() == '"') value = value.substr(1, value.size() - 2);
    // substr(5) drops the five characters of "$HOME", so "$HOME/Music" becomes Home() + "/Music".
    if (value.starts_with("$HOME")) value = Home() + value.substr(5);
    // The first matching line wins; later lines with the same key are ignored.
    return value;
  }
  return Home() + "/" + fallback;
}

}  // namespace

std::string PosixFolderPath(SpecialFolder folder) {
  switch (folder) {
    case SpecialFolder::Desktop: return WithSlash(UserDir("DESKTOP", "Desktop"));
    case SpecialFolder::Documents: return WithSlash(UserDir("DOCUMENTS", "Documents"));
    case SpecialFolder::Music: return WithSlash(UserDir("MUSIC", "Music"));
    case SpecialFolder::Pictures: return WithSlash(UserDir("PICTURES", "Pictures"));
    case SpecialFolder::StartMenu: return WithSlash(DataHome() + "/applications");
    case SpecialFolder::Startup: return WithSlash(ConfigHome() + "/autostart");
    case SpecialFolder::SendTo: return WithSlash(DataHome() + "/nautilus/scripts");
    case SpecialFolder::Favorites: return WithSlash(Home());
    case SpecialFolder::Recent: return WithSlash(DataHome());
    case SpecialFolder::Fonts: return WithSlash(DataHome() + "/fonts");
    case SpecialFolder::Temp: {
      const char* tmp = std::getenv("TMPDIR");
      return WithSlash(tmp && *tmp ? tmp : "/tmp");
    }
    case SpecialFolder::Windows:
    case SpecialFolder::System: return {};
  }
  // Reached only for a value outside the listed enumerators.
  return {};
}

std::string PosixOsName() {
  utsname info{};
  // A failed uname still yields a name.
  if (uname(&info) != 0) return "Linux";
  return std::string(info.sysname) + " " + info.release;
}

std::uint32_t LightThemeColor(int index) {
  // Colours as red + green * 256 + blue * 65536.
  auto rgb = [](std::uint32_t r, std::uint32_t g, std::uint32_t b) { return r + g * 256 + b * 65536; };
  switch (index) {
    case 0: return rgb(200, 200, 200);   // scroll bar
    case 1: return rgb(58, 110, 165);    // desktop
    case 2: return rgb(53, 132, 228);    // active caption
    case 3: return rgb(190, 190, 190);   // inactive caption
    case 4: return rgb(240, 240, 240);   // menu
    case 5: return rgb(255, 255, 255);   // window background
    case 13: return rgb(53, 132, 228);   // highlight
    // Every unlisted index, including 6 to 12, gets the menu grey.
    default: return rgb(240, 240, 240);
  }
}

}  // namespace sora
