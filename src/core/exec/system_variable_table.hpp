// The table of built-in system variables: names, access, type tags, initial values.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace sora {

// Initial values that are computed from the machine or from start-up state
// rather than written in the table.
enum class ComputedValue : std::uint8_t {
  None,
  MenuColor,
  DesktopColor,
  ActiveCaptionColor,
  InactiveCaptionColor,
  HighlightColor,
  ScrollBarColor,
  WindowColor,
  ScreenWidth,
  ScreenHeight,
  CommandLine,
  OsName,
  ProgramFolder,
  RuntimeFolder,
  DesktopFolder,
  DocumentsFolder,
  StartMenuFolder,
  StartupFolder,
  SendToFolder,
  WindowsFolder,
  SystemFolder,
  TempFolder,
  FavoritesFolder,
  RecentFolder,
  FontsFolder,
  MusicFolder,
  PicturesFolder,
};

struct SystemVariableDef {
  std::string_view name;
  bool readOnly;
  std::string_view typeTag;   // "e", "s" or empty
  std::string_view initial;   // used when computed is None
  ComputedValue computed;
  int managementNumber;       // 0..255, unique; checked at registration
};

// All system variables in registration order.
extern const std::span<const SystemVariableDef> kSystemVariables;

}  // namespace sora
