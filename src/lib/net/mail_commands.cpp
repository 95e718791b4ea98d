// Registration table of the mail commands: sending and receiving mail, mail headers and mailbox text.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"メールヘッダエンコード"_sj, "?を"_sj, CmdId::MailHeaderEncode, nullptr},
    {"メールヘッダデコード"_sj, "?を"_sj, CmdId::MailHeaderDecode, nullptr},
    {"MBXメッセージ取得"_sj, "?から"_sj, CmdId::MbxMessage, nullptr},
    {"メール送信"_sj, ""_sj, CmdId::SendMail, nullptr},
    {"メール受信"_sj, "?へ"_sj, CmdId::ReceiveMail, nullptr},
};

}  // namespace

extern const CommandFamily kMailFamily;
const CommandFamily kMailFamily{"メール"_sj, kRows};

}  // namespace sora
