// The key-string language of キー送信, read into a sequence of key strokes named by X keysyms.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// Keys are named by their X keysym values: they are the one naming of keys
// shared by the X server, XTest and the xkb keymaps of Wayland desktops.
// Printable ASCII characters are their own keysyms.
namespace keysym {
inline constexpr std::uint32_t kBackSpace = 0xff08;
inline constexpr std::uint32_t kTab = 0xff09;
inline constexpr std::uint32_t kClear = 0xff0b;
inline constexpr std::uint32_t kReturn = 0xff0d;
inline constexpr std::uint32_t kScrollLock = 0xff14;
inline constexpr std::uint32_t kEscape = 0xff1b;
inline constexpr std::uint32_t kZenkakuHankaku = 0xff2a;
inline constexpr std::uint32_t kHome = 0xff50;
inline constexpr std::uint32_t kLeft = 0xff51;
inline constexpr std::uint32_t kUp = 0xff52;
inline constexpr std::uint32_t kRight = 0xff53;
inline constexpr std::uint32_t kDown = 0xff54;
inline constexpr std::uint32_t kPageUp = 0xff55;
inline constexpr std::uint32_t kPageDown = 0xff56;
inline constexpr std::uint32_t kEnd = 0xff57;
inline constexpr std::uint32_t kPrint = 0xff61;
inline constexpr std::uint32_t kInsert = 0xff63;
inline constexpr std::uint32_t kHelp = 0xff6a;
inline constexpr std::uint32_t kBreak = 0xff6b;
inline constexpr std::uint32_t kNumLock = 0xff7f;
inline constexpr std::uint32_t kF1 = 0xffbe;  // F2 … F16 follow one apart
inline constexpr std::uint32_t kShift = 0xffe1;
inline constexpr std::uint32_t kControl = 0xffe3;
inline constexpr std::uint32_t kCapsLock = 0xffe5;
inline constexpr std::uint32_t kAlt = 0xffe9;
inline constexpr std::uint32_t kDelete = 0xffff;
}  // namespace keysym

struct KeyStroke {
  enum class Kind {
    Press,    // hold a modifier key down
    Release,  // let it go
    Tap,      // press and release a key, with Shift when the keyboard layout needs it
    Text,     // characters no key types (double-byte, half-width kana): delivered as text
  };
  Kind kind = Kind::Tap;
  std::uint32_t keysym = 0;
  std::string text;  // Shift-JIS, for Text

  friend bool operator==(const KeyStroke&, const KeyStroke&) = default;
};

// Reads a key string left to right: {NAME} and {NAME count} keys, ~ for
// Enter, + ^ % holding Shift, Ctrl or Alt around the next item, ( … ) groups,
// and characters typed by their keys.  Neighbouring characters without a
// key are joined into one Text stroke.  An item cut off by the end of the
// text ends the key string; what was read before it is kept.
std::vector<KeyStroke> ParseKeyString(std::string_view keys);

}  // namespace sora
