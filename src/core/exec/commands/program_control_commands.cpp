// Program-control commands: ending the program and setting the end-processing label.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"

namespace sora {

namespace {

// おわり: the running code stops and the program is asked to close.
void cmd_end(TfrmSora& form) {
  TSoraBase& base = form.Base();
  base.ControlStack.ClearFrame();
  base.CurPos = nullptr;
  CloseProgram(form);
}

// 終了処理設定: a label to run once when the program is about to close.
void cmd_set_end_handler(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name = UnquoteName(PopRaw(form));
  if (THashNode* label = base.Words.FindScoped(name)) {
    base.EndLabel = label;
    if (base.CannotCloseWord) base.CannotCloseWord->SetValue("1");
    return;
  }
  if (!EvalText(form, name).empty()) RaiseScriptError(base, msg::kUndefinedJumpLabel, name);
  base.EndLabel = nullptr;
  if (base.CannotCloseWord) base.CannotCloseWord->SetValue("0");
}

const CommandDef kRows[] = {
    {"おわり"_sj, ""_sj, CmdId::End, cmd_end},
    {"終わり"_sj, ""_sj, CmdId::End, cmd_end},
    {"おわる"_sj, ""_sj, CmdId::End, cmd_end},
    {"終了処理設定"_sj, "?に"_sj, CmdId::SetEndHandler, cmd_set_end_handler},
};

}  // namespace

extern const CommandFamily kProgramControlFamily;
const CommandFamily kProgramControlFamily{"プログラム制御"_sj, kRows};

}  // namespace sora
