// Registration table of the error-handling commands: choosing the error mode and resuming after an error.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"エラーを無視"_sj, ""_sj, CmdId::IgnoreErrors, nullptr},
    {"エラーを警告"_sj, ""_sj, CmdId::WarnErrors, nullptr},
    {"エラー処理設定"_sj, "?に"_sj, CmdId::SetErrorHandler, nullptr},
    {"エラーから復帰"_sj, ""_sj, CmdId::ResumeFromError, nullptr},
};

}  // namespace

extern const CommandFamily kErrorFamily;
const CommandFamily kErrorFamily{"エラー処理"_sj, kRows};

}  // namespace sora
