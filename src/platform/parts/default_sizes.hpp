// The size a new control of each kind starts with, the same in the terminal and on the desktop.
#pragma once

#include <array>
#include <cstddef>

#include "platform/part_widget.hpp"

namespace sora {

// Outer sizes by kind, close to what the desktop shows for a new control
// (docs/platform.md lists them); a form's is its client area.  Menu items
// and pop-up menus have none.
struct DefaultSize {
  int width;
  int height;
};

inline constexpr std::array<DefaultSize, kWidgetKindCount> kDefaultSizes = {{
    {75, 25},    // button
    {121, 21},   // editor
    {105, 105},  // image
    {121, 16},   // bar
    {145, 21},   // combo
    {121, 97},   // list
    {185, 89},   // memo
    {320, 240},  // form (client area)
    {320, 120},  // grid
    {65, 17},    // label
    {97, 17},    // check
    {150, 45},   // track
    {105, 105},  // anime
    {0, 0},      // menu item
    {320, 240},  // browser
    {185, 41},   // panel
    {320, 240},  // syntax-colouring editor
    {185, 105},  // radio group
    {300, 200},  // scroll box
    {289, 193},  // tab page
    {121, 97},   // tree
    {185, 89},   // rich editor
    {5, 5},      // splitter
    {0, 0},      // pop-up menu
}};

constexpr DefaultSize DefaultSizeOf(WidgetKind kind) { return kDefaultSizes[static_cast<std::size_t>(kind)]; }

}  // namespace sora
