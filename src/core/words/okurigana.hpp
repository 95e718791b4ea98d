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

}  // namespace sora
