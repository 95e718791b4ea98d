// The key-string reader: items, key names with repeat counts, modifiers and groups.
#include "platform/desktop/key_strings.hpp"

#include <array>
#include <utility>

#include "base/sjis.hpp"

namespace sora {

namespace {

struct NamedKey {
  std::string_view name;
  std::uint32_t keysym;
};

// The key names of the language.  IME is the key that switches the input
// method on Japanese keyboards (半角/全角).
constexpr std::array<NamedKey, 42> kNamedKeys{{
    {"CAPSLOCK", keysym::kCapsLock}, {"NUMLOCK", keysym::kNumLock},     {"SCROLLOCK", keysym::kScrollLock},
    {"ESCAPE", keysym::kEscape},     {"ESC", keysym::kEscape},          {"ENTER", keysym::kReturn},
    {"HELP", keysym::kHelp},         {"PRTSC", keysym::kPrint},         {"TAB", keysym::kTab},
    {"BREAK", keysym::kBreak},       {"CLEAR", keysym::kClear},         {"BACKSPACE", keysym::kBackSpace},
    {"BS", keysym::kBackSpace},      {"BKSP", keysym::kBackSpace},      {"DELETE", keysym::kDelete},
    {"DEL", keysym::kDelete},        {"INSERT", keysym::kInsert},       {"LEFT", keysym::kLeft},
    {"RIGHT", keysym::kRight},       {"UP", keysym::kUp},               {"DOWN", keysym::kDown},
    {"PGUP", keysym::kPageUp},       {"PGDN", keysym::kPageDown},       {"HOME", keysym::kHome},
    {"END", keysym::kEnd},           {"F1", keysym::kF1},               {"F2", keysym::kF1 + 1},
    {"F3", keysym::kF1 + 2},         {"F4", keysym::kF1 + 3},           {"F5", keysym::kF1 + 4},
    {"F6", keysym::kF1 + 5},         {"F7", keysym::kF1 + 6},           {"F8", keysym::kF1 + 7},
    {"F9", keysym::kF1 + 8},         {"F10", keysym::kF1 + 9},          {"F11", keysym::kF1 + 10},
    {"F12", keysym::kF1 + 11},       {"F13", keysym::kF1 + 12},         {"F14", keysym::kF1 + 13},
    {"F15", keysym::kF1 + 14},       {"F16", keysym::kF1 + 15},         {"IME", keysym::kZenkakuHankaku},
}};

// Only ASCII letters are folded: a Shift-JIS name never equals a table name.
bool SameNameIgnoringCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const auto fold = [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; };
    if (fold(a[i]) != fold(b[i])) return false;
  }
  return true;
}

// Counts beyond this are taken as this: the keys would take hours to type.
constexpr int kMaxRepeat = 100000;

class KeyStringReader {
 public:
  explicit KeyStringReader(std::string_view keys) : keys_(keys) {}

  std::vector<KeyStroke> ReadAll() {
    std::vector<KeyStroke> strokes;
    while (pos_ < keys_.size())
      if (!ReadItem(strokes)) break;
    return strokes;
  }

 private:
  // Reads one item and appends its strokes; false when the item was cut
  // off by the end of the text (nothing of it is appended).
  bool ReadItem(std::vector<KeyStroke>& out) {
    if (pos_ >= keys_.size()) return false;
    const char c = keys_[pos_];
    switch (c) {
      case '{': return ReadKeyName(out);
      case '~': ++pos_; Append(out, Tap(keysym::kReturn)); return true;
      case '+': return ReadHeld(out, keysym::kShift);
      case '^': return ReadHeld(out, keysym::kControl);
      case '%': return ReadHeld(out, keysym::kAlt);
      case '(': return ReadGroup(out);
      default: return ReadCharacter(out);
    }
  }

  bool ReadHeld(std::vector<KeyStroke>& out, std::uint32_t modifier) {
    ++pos_;
    std::vector<KeyStroke> held;
    if (!ReadItem(held)) return false;
    out.push_back({KeyStroke::Kind::Press, modifier, {}});
    for (KeyStroke& stroke : held) Append(out, std::move(stroke));
    out.push_back({KeyStroke::Kind::Release, modifier, {}});
    return true;
  }

  // A group runs to its matching ")" or to the end of the text.
  bool ReadGroup(std::vector<KeyStroke>& out) {
    ++pos_;
    std::vector<KeyStroke> group;
    while (pos_ < keys_.size() && keys_[pos_] != ')')
      if (!ReadItem(group)) return false;
    if (pos_ < keys_.size()) ++pos_;
    for (KeyStroke& stroke : group) Append(out, std::move(stroke));
    return true;
  }

  bool ReadCharacter(std::vector<KeyStroke>& out) {
    const std::size_t length = CharLengthAt(keys_, pos_);
    if (IsLeadByte(keys_[pos_]) && length == 1) return false;  // a lead byte without its trail byte
    const std::string_view character = keys_.substr(pos_, length);
    const bool after_return = pos_ > 0 && keys_[pos_ - 1] == '\r';
    pos_ += length;
    AppendCharacter(out, character, after_return, 1);
    return true;
  }

  bool ReadKeyName(std::vector<KeyStroke>& out) {
    if (keys_.substr(pos_, 3) == "{}}") {
      pos_ += 3;
      Append(out, Tap('}'));
      return true;
    }
    std::size_t end = pos_ + 1;
    while (end < keys_.size() && keys_[end] != ' ' && keys_[end] != '}') end += CharLengthAt(keys_, end);
    if (end >= keys_.size()) return false;
    const std::string_view name = keys_.substr(pos_ + 1, end - pos_ - 1);
    int count = 1;
    if (keys_[end] == ' ') {
      const std::size_t close = keys_.find('}', end);
      if (close == std::string_view::npos) return false;
      count = LeadingNumber(keys_.substr(end + 1, close - end - 1));
      end = close;
    }
    pos_ = end + 1;
    for (const NamedKey& key : kNamedKeys) {
      if (SameNameIgnoringCase(name, key.name)) {
        for (int i = 0; i < count; ++i) Append(out, Tap(key.keysym));
        return true;
      }
    }
    if (!name.empty() && CharLengthAt(name, 0) == name.size()) AppendCharacter(out, name, false, count);
    return true;
  }

  // The decimal number the text begins with; 0 when it begins otherwise.
  static int LeadingNumber(std::string_view text) {
    int number = 0;
    for (const char c : text) {
      if (c < '0' || c > '9') break;
      number = number * 10 + (c - '0');
      if (number >= kMaxRepeat) return kMaxRepeat;
    }
    return number;
  }

  // One character's key, count times.  Control characters that have a key
  // of their own type it; a line feed right after a carriage return is the
  // same line end and types nothing.  Characters no key types (double-byte
  // characters, half-width katakana) become text.
  static void AppendCharacter(std::vector<KeyStroke>& out, std::string_view character, bool after_return,
                              int count) {
    const auto byte = static_cast<unsigned char>(character[0]);
    std::uint32_t key = 0;
    if (character.size() == 2 || (byte >= 0xA1 && byte <= 0xDF)) {
      for (int i = 0; i < count; ++i) Append(out, {KeyStroke::Kind::Text, 0, std::string(character)});
      return;
    }
    if (byte >= 0x20 && byte <= 0x7E) key = byte;
    else if (byte == '\r' || (byte == '\n' && !after_return)) key = keysym::kReturn;
    else if (byte == '\t') key = keysym::kTab;
    else if (byte == '\b') key = keysym::kBackSpace;
    else if (byte == 0x1B) key = keysym::kEscape;
    if (key == 0) return;
    for (int i = 0; i < count; ++i) Append(out, Tap(key));
  }

  static KeyStroke Tap(std::uint32_t key) { return {KeyStroke::Kind::Tap, key, {}}; }

  static void Append(std::vector<KeyStroke>& out, KeyStroke stroke) {
    if (stroke.kind == KeyStroke::Kind::Text && !out.empty() && out.back().kind == KeyStroke::Kind::Text) {
      out.back().text += stroke.text;
      return;
    }
    out.push_back(std::move(stroke));
  }

  std::string_view keys_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<KeyStroke> ParseKeyString(std::string_view keys) { return KeyStringReader(keys).ReadAll(); }

}  // namespace sora
