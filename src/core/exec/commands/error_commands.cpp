// Error-handling commands: choosing the error mode and resuming after an error.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"

namespace sora {

namespace {

void cmd_ignore_errors(TfrmSora& form) {
  form.Base().ErrorWarn = false;
  form.Base().ErrorLabel = nullptr;
}

void cmd_warn_errors(TfrmSora& form) {
  form.Base().ErrorWarn = true;
  form.Base().ErrorLabel = nullptr;
}

// The label is named, not evaluated; a name that is no word forgets any
// earlier label before its own error is raised.
void cmd_set_error_handler(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name = UnquoteName(PopRaw(form));
  base.ErrorLabel = base.Words.FindScoped(name);
  if (!base.ErrorLabel) RaiseScriptError(base, msg::kUndefinedJumpLabel, name);
}

void cmd_resume_from_error(TfrmSora& form) {
  form.Base().CurPos = form.Base().ResumePos;
  form.Base().InErrorHandler = false;
}

const CommandDef kRows[] = {
    {"エラーを無視"_sj, ""_sj, CmdId::IgnoreErrors, cmd_ignore_errors},
    {"エラーを警告"_sj, ""_sj, CmdId::WarnErrors, cmd_warn_errors},
    {"エラー処理設定"_sj, "?に"_sj, CmdId::SetErrorHandler, cmd_set_error_handler},
    {"エラーから復帰"_sj, ""_sj, CmdId::ResumeFromError, cmd_resume_from_error},
};

}  // namespace

extern const CommandFamily kErrorFamily;
const CommandFamily kErrorFamily{"エラー処理"_sj, kRows};

}  // namespace sora
