// The desktop's facts as wx reports them: the first display's size and the theme's colours.
#include "platform/wx/wx_desktop.hpp"

#include <wx/cursor.h>
#include <wx/display.h>
#include <wx/settings.h>

#include "platform/posix/desktop_folders.hpp"

namespace sora {

int WxDesktop::ScreenWidth() { return wxDisplay(0u).GetGeometry().GetWidth(); }

int WxDesktop::ScreenHeight() { return wxDisplay(0u).GetGeometry().GetHeight(); }

// wx numbers its system colours as the classic indexes do (0 scroll bar …
// 30 menu bar), so an index maps straight across; one the theme does not
// know keeps the light theme's colour.
std::uint32_t WxDesktop::SystemColor(int index) {
  if (index >= 0 && index < wxSYS_COLOUR_MAX) {
    const wxColour colour = wxSystemSettings::GetColour(static_cast<wxSystemColour>(index));
    if (colour.IsOk()) return colour.Red() + colour.Green() * 256u + colour.Blue() * 65536u;
  }
  return LightThemeColor(index);
}

std::string WxDesktop::FolderPath(SpecialFolder folder) { return PosixFolderPath(folder); }

std::string WxDesktop::OsName() { return PosixOsName(); }

// A blank cursor over every window of the program hides it; the null cursor
// gives each window its own again.
void WxDesktop::ShowMouseCursor(bool shown) {
  DesktopInfo::ShowMouseCursor(shown);
  wxSetCursor(shown ? wxNullCursor : wxCursor(wxCURSOR_BLANK));
}

}  // namespace sora
