// Scrambled text files: a length-prefixed text passed through TCipher's scramble under the file key.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "base/sjis_literal.hpp"

namespace sora {

// The key of scrambled files (29 bytes of Shift-JIS).  Files written under
// another key cannot be read back, so it must never change.
inline constexpr std::string_view kScrambledFileKey = "そらもく暗号化ファイルの鍵v01"_sj;
static_assert(kScrambledFileKey.size() == 29);

// The file's bytes: the text's length as a signed 32-bit little-endian
// number, then the text, all scrambled.  An empty text gives no bytes.
// Throws std::length_error for a text longer than the length field holds.
std::string PackScrambledText(std::string_view text);

// The text back from a file's bytes; no bytes give the empty text.  Empty
// when the bytes are too short for the length they announce.
std::optional<std::string> UnpackScrambledText(std::string_view bytes);

}  // namespace sora
