// Fonts, colours and keys between the script's Windows-era names and numbers and wx (parts and dialogs).
#pragma once

#include <string_view>

#include <wx/colour.h>
#include <wx/font.h>
#include <wx/kbdstate.h>
#include <wx/string.h>

#include "platform/part_widget.hpp"

class wxMouseEvent;

namespace sora {

// The installed face that stands for a face name a script gives.
wxString InstalledFace(std::string_view sjis_face);
wxFont ToWxFont(const WidgetFont& font);

// Colours are red + green * 256 + blue * 65536.
wxColour ToWxColour(std::uint32_t color);
std::uint32_t FromWxColour(const wxColour& colour);

// The virtual-key number (VK_ numbering) of a wx key code; 0 when none.
int VirtualKeyOf(int wx_key);
// WidgetModifier bits of the keys held (and mouse buttons down).
unsigned KeyModifiersOf(const wxKeyboardState& state);
unsigned MouseModifiersOf(const wxMouseEvent& event);

}  // namespace sora
