// Registration table of the encoding and digest commands: Base64, digests and encryption.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"BASE64エンコード"_sj, "?を"_sj, CmdId::Base64Encode, nullptr},
    {"BASE64デコード"_sj, "?を"_sj, CmdId::Base64Decode, nullptr},
    {"MD5取得"_sj, "?の"_sj, CmdId::Md5, nullptr},
    {"CRC16取得"_sj, "?の"_sj, CmdId::Crc16, nullptr},
    {"CRC32取得"_sj, "?の"_sj, CmdId::Crc32, nullptr},
    {"暗号化"_sj, "?を,?で"_sj, CmdId::Encrypt, nullptr},
    {"復号化"_sj, "?を,?で"_sj, CmdId::Decrypt, nullptr},
    {"暗号化して保存"_sj, "?を,?へ"_sj, CmdId::SaveEncrypted, nullptr},
    {"暗号解除して読込"_sj, "?に,?を"_sj, CmdId::LoadDecrypted, nullptr},
};

}  // namespace

extern const CommandFamily kDigestFamily;
const CommandFamily kDigestFamily{"符号化と暗号"_sj, kRows};

}  // namespace sora
