// Reducing a verb written with kana endings to its stem (言う -> 言).
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Drops every run of hiragana that follows a non-hiragana double-byte
// character, so 言う, 言え and 言って all become 言 and 書き込む becomes 書込.
// Leading kana stay (おわり stays おわり); an all-dropped result gives the
// name back unchanged.  The result ends at the first NUL byte.
std::string StripOkurigana(std::string_view name);
// The same into a caller's buffer (no allocation once it has grown).
void StripOkuriganaInto(std::string_view name, std::string& result);

// The stem of a name whose kana runs are dropped as StripOkurigana drops
// them, except a run inside the name (more characters follow it) that is a
// sentence particle (を, に, として …): ハンドルを閉じる gives ハンドルを閉.
// A name written with a particle inside is then told from a command spelled
// without one (メニューとして作成 is not a spelling of メニュー作成).
std::string ParticleKeptStem(std::string_view name);

// A quick test that StripOkurigana gives the name back unchanged: no NUL and
// no byte that could start a hiragana character (0x82, or 0x83 before a
// byte up to 0x3E).  False means only that the name must be stripped.
inline bool KeepsItsName(std::string_view name) {
  for (std::size_t i = 0; i < name.size(); ++i) {
    const auto byte = static_cast<unsigned char>(name[i]);
    if (byte == 0 || byte == 0x82) return false;
    if (byte == 0x83 && i + 1 < name.size() && static_cast<unsigned char>(name[i + 1]) <= 0x3E) return false;
  }
  return true;
}

// The stem of a name that KeepsItsName cannot vouch for, when it differs
// from the name, or null.  Valid until the next call: recent stems are kept
// in a small per-thread table, so a repeated name is not stripped again.
const std::string* StemIfChanged(std::string_view name);

// The stem of a name when it differs from the name, or null (inline: most
// names are settled by the quick test).
inline const std::string* DifferentStem(std::string_view name) {
  return KeepsItsName(name) ? nullptr : StemIfChanged(name);
}

}  // namespace sora
