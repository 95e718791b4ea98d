// Japanese mail header text: encoded words in ISO-2022-JP with Base64, and splitting mailbox text.
#pragma once

#include <string>
#include <string_view>

namespace sora {

// Each run of double-byte characters becomes one encoded word
// "=?ISO-2022-JP?B?…?=" of its JIS bytes; single-byte runs stay as they
// are.  No line folding.
std::string EncodeMailHeader(std::string_view sjis_text);

// Replaces every ISO-2022-JP Base64 encoded word (its prefix in any letter
// case) by its bytes, converts the whole from its detected Japanese encoding
// to Shift-JIS, and cuts the result at the first byte that is neither part
// of a double-byte character nor TAB, LF, CR or printable ASCII.  Encoded
// words of other character sets stay as they are.
std::string DecodeMailHeader(std::string_view text);

// One message of a mailbox text: the lines up to and including the first
// line that is exactly "." (lines end at CR LF or at the end of the text),
// each followed by CR LF.  The rest, after that line, is left in rest
// (empty when no "." line came).
std::string TakeMailboxMessage(std::string_view text, std::string& rest);

}  // namespace sora
