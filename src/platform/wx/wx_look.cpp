// Face names, font building, and the key-code and modifier mapping of the desktop controls.
#include "platform/wx/wx_look.hpp"

#include <wx/defs.h>
#include <wx/event.h>

#include "base/sjis_literal.hpp"
#include "platform/wx/wx_text.hpp"

namespace sora {

// Scripts name the faces of Japanese Windows; the IPA faces stand in for
// them (gothic for sans faces, mincho for serif ones, the proportional
// variant for a "P" face).  Any other name is passed on as it is, so an
// installed face is used and an unknown one falls back to the toolkit's.
wxString InstalledFace(std::string_view sjis_face) {
  const wxString face = ToWx(sjis_face);
  const bool proportional = face.Contains(wxString::FromUTF8("Ｐ")) || face.Contains("P ");
  if (face.Contains(wxString::FromUTF8("明朝")) || face.Contains("Mincho"))
    return proportional ? "IPAPMincho" : "IPAMincho";
  if (face.Contains(wxString::FromUTF8("ゴシック")) || face.Contains("Gothic") ||
      face.Contains(wxString::FromUTF8("メイリオ")) || face.Contains("Meiryo"))
    return proportional || face.Contains("UI") ? "IPAPGothic" : "IPAGothic";
  return face;
}

wxFont ToWxFont(const WidgetFont& font) {
  wxFontInfo info(font.size > 0 ? font.size : 9);
  info.FaceName(InstalledFace(font.face)).Bold(font.bold).Italic(font.italic).Underlined(font.underline);
  wxFont made(info);
  return made.IsOk() ? made : *wxNORMAL_FONT;
}

wxColour ToWxColour(std::uint32_t color) {
  return wxColour(static_cast<unsigned char>(color & 0xFF), static_cast<unsigned char>((color >> 8) & 0xFF),
                  static_cast<unsigned char>((color >> 16) & 0xFF));
}

std::uint32_t FromWxColour(const wxColour& colour) {
  return colour.Red() + colour.Green() * 256u + colour.Blue() * 65536u;
}

// wx codes letters and digits by their ASCII capitals, as VK_ does; the
// rest is this table.  Punctuation keys are named by the US layout's
// VK_OEM_ numbers.
int VirtualKeyOf(int wx_key) {
  if ((wx_key >= 'A' && wx_key <= 'Z') || (wx_key >= '0' && wx_key <= '9')) return wx_key;
  if (wx_key >= 'a' && wx_key <= 'z') return wx_key - 'a' + 'A';
  if (wx_key >= WXK_F1 && wx_key <= WXK_F24) return 112 + (wx_key - WXK_F1);
  if (wx_key >= WXK_NUMPAD0 && wx_key <= WXK_NUMPAD9) return 96 + (wx_key - WXK_NUMPAD0);
  struct Pair {
    int wx;
    int vk;
  };
  static constexpr Pair kKeys[] = {
      {WXK_BACK, 8},          {WXK_TAB, 9},            {WXK_RETURN, 13},          {WXK_NUMPAD_ENTER, 13},
      {WXK_SHIFT, 16},        {WXK_CONTROL, 17},       {WXK_ALT, 18},             {WXK_PAUSE, 19},
      {WXK_CAPITAL, 20},      {WXK_ESCAPE, 27},        {WXK_SPACE, 32},           {WXK_NUMPAD_SPACE, 32},
      {WXK_PAGEUP, 33},       {WXK_NUMPAD_PAGEUP, 33}, {WXK_PAGEDOWN, 34},        {WXK_NUMPAD_PAGEDOWN, 34},
      {WXK_END, 35},          {WXK_NUMPAD_END, 35},    {WXK_HOME, 36},            {WXK_NUMPAD_HOME, 36},
      {WXK_LEFT, 37},         {WXK_NUMPAD_LEFT, 37},   {WXK_UP, 38},              {WXK_NUMPAD_UP, 38},
      {WXK_RIGHT, 39},        {WXK_NUMPAD_RIGHT, 39},  {WXK_DOWN, 40},            {WXK_NUMPAD_DOWN, 40},
      {WXK_PRINT, 42},        {WXK_SNAPSHOT, 44},      {WXK_INSERT, 45},          {WXK_NUMPAD_INSERT, 45},
      {WXK_DELETE, 46},       {WXK_NUMPAD_DELETE, 46}, {WXK_WINDOWS_LEFT, 91},    {WXK_WINDOWS_RIGHT, 92},
      {WXK_WINDOWS_MENU, 93}, {WXK_MULTIPLY, 106},     {WXK_NUMPAD_MULTIPLY, 106}, {WXK_ADD, 107},
      {WXK_NUMPAD_ADD, 107},  {WXK_SEPARATOR, 108},    {WXK_NUMPAD_SEPARATOR, 108}, {WXK_SUBTRACT, 109},
      {WXK_NUMPAD_SUBTRACT, 109}, {WXK_DECIMAL, 110},  {WXK_NUMPAD_DECIMAL, 110}, {WXK_DIVIDE, 111},
      {WXK_NUMPAD_DIVIDE, 111}, {WXK_NUMLOCK, 144},    {WXK_SCROLL, 145},         {';', 186},
      {':', 186},             {'=', 187},              {'+', 187},                {',', 188},
      {'<', 188},             {'-', 189},              {'_', 189},                {'.', 190},
      {'>', 190},             {'/', 191},              {'?', 191},                {'`', 192},
      {'~', 192},             {'[', 219},              {'{', 219},                {'\\', 220},
      {'|', 220},             {']', 221},              {'}', 221},                {'\'', 222},
      {'"', 222},
  };
  for (const Pair& pair : kKeys)
    if (pair.wx == wx_key) return pair.vk;
  return 0;
}

unsigned KeyModifiersOf(const wxKeyboardState& state) {
  unsigned bits = 0;
  if (state.ShiftDown()) bits |= kWidgetShift;
  if (state.AltDown()) bits |= kWidgetAlt;
  if (state.RawControlDown()) bits |= kWidgetCtrl;
  return bits;
}

// The button an event is about counts as held, as it does for the classic
// mouse-down message.
unsigned MouseModifiersOf(const wxMouseEvent& event) {
  unsigned bits = KeyModifiersOf(event);
  if (event.LeftIsDown() || event.LeftDown() || event.LeftDClick()) bits |= kWidgetLeft;
  if (event.RightIsDown() || event.RightDown()) bits |= kWidgetRight;
  if (event.MiddleIsDown() || event.MiddleDown()) bits |= kWidgetMiddle;
  if (event.ButtonDClick()) bits |= kWidgetDouble;
  return bits;
}

}  // namespace sora
