// The one module that converts between Shift-JIS (code page 932) and UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Shift-JIS to UTF-8.  The five single bytes code page 932 leaves undefined
// are kept reversible (0x80 -> U+0080, 0xA0 -> U+F8F0, 0xFD..0xFF ->
// U+F8F1..U+F8F3); anything undecodable becomes U+30FB.
std::string SjisToUtf8(std::string_view sjis);

// UTF-8 to Shift-JIS.  Characters code page 932 cannot hold, and malformed
// UTF-8, become "?".
std::string Utf8ToSjis(std::string_view utf8);

// True when the bytes are well-formed UTF-8 with at least one multi-byte
// sequence: such a script file is taken as UTF-8 rather than Shift-JIS.
bool LooksLikeUtf8(std::string_view bytes);

// A script file's bytes as Shift-JIS: UTF-8 (with or without BOM) is
// converted, anything else is taken as Shift-JIS unchanged.
std::string ScriptBytesToSjis(std::string_view bytes);

}  // namespace sora
