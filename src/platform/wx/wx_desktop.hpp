// WxDesktop: screen size and theme colours from wx, folders from the system.
#pragma once

#include "platform/platform.hpp"

namespace sora {

class WxDesktop final : public DesktopInfo {
 public:
  int ScreenWidth() override;
  int ScreenHeight() override;
  std::uint32_t SystemColor(int index) override;
  std::string FolderPath(SpecialFolder folder) override;
  std::string OsName() override;
  void ShowMouseCursor(bool shown) override;
};

}  // namespace sora
