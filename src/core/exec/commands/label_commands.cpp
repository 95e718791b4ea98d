// Label commands: jumps, subroutines, function arguments, local scopes, running text and including files.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include <stdexcept>

#include "base/paths.hpp"
#include "base/script_file.hpp"
#include "base/sjis.hpp"
#include "core/exec/block_ends.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/label_calls.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/particles.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/half_width.hpp"
#include "core/words/okurigana.hpp"
#include "core/words/preparation.hpp"

namespace sora {

namespace {

bool IsQuoted(std::string_view text) { return !text.empty() && (text[0] == '"' || text[0] == '`'); }

// 飛ぶ: to a label inside the code being run first, then anywhere.
void cmd_jump(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name = UnquoteName(PopRaw(form));
  const std::string marker = "*" + name + "\r";
  TRunControl record;
  while (base.ControlStack.Pop(record)) {
    if (!record.Body) {
      base.ControlStack.Push(record);
      break;
    }
    const std::size_t found = std::string_view(record.Start, record.End - record.Start).find(marker);
    if (found != std::string_view::npos) {
      base.ControlStack.Push(record);
      base.CurPos = base.ControlStack.Top()->BodyStart() + found;
      return;
    }
  }
  THashNode* label = base.Words.FindScoped(name);
  if (!label || label->Kind != kLabelWord) RaiseScriptError(base, msg::kUndefinedJumpLabel, name);
  base.CurPos = label->Ref.position;
  base.ScriptPath = label->TypeTag;
}

// 呼ぶ: a label as a subroutine.
void cmd_call(TfrmSora& form) {
  TSoraBase& base = form.Base();
  std::string name = PopRaw(form);
  if (IsQuoted(name)) name = TConvToHalf::ToHalfText(EvalText(form, name));
  THashNode* label = base.Words.FindScoped(name);
  if (!label) throw std::runtime_error(Format(msg::kNoSuchLabel, name));
  EnterLabel(form, *label);
}

// 戻る: back to the caller of the innermost call or event.
void cmd_return(TfrmSora& form) {
  TSoraBase& base = form.Base();
  if (base.ControlStack.Depth() == 0) {
    base.CurPos = nullptr;
    return;
  }
  // The blocks and loops inside the call end with it.
  for (const TRunControl* top = base.ControlStack.Top(); top && top->Kind != kCallRecord && top->Kind != kEventRecord;
       top = base.ControlStack.Top())
    base.ControlStack.Drop();
  TRunControl record;
  if (!base.ControlStack.Pop(record)) RaiseScriptError(base, msg::kNowhereToReturn);
  base.CurPos = record.Start;
  base.Words.PopScope();
  base.ScriptPath.swap(record.File);
  KeepPathText(std::move(record.File));
}

// ここから: a local block up to the matching ここまで.
void cmd_block_begin(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const char* pos = base.CurPos;
  // Run as a value there is no program text after it to hold a block.
  if (pos == nullptr) throw std::runtime_error(std::string(msg::kBlockEndMissing));
  const char* after = LocalBlockEnd(base, pos);
  if (after == nullptr) throw std::runtime_error(std::string(msg::kBlockEndMissing));
  TRunControl record;
  record.Kind = kLocalBlock;
  record.Start = base.CurPos;
  record.After = after;
  record.File = base.ScriptPath;
  base.ControlStack.Push(record);
  base.Words.PushScope();
}

void cmd_block_end(TfrmSora& form) {
  TSoraBase& base = form.Base();
  TRunControl record;
  if (!base.ControlStack.Pop(record)) return;
  if (record.Kind != kLocalBlock) throw std::runtime_error(std::string(msg::kBlockMismatch));
  base.Words.PopScope();
}

// ローカル変数: names declared in the innermost scope.
void cmd_local_variable(TfrmSora& form) {
  TSoraBase& base = form.Base();
  std::string argument = PopRaw(form);
  if (argument == "それ"_sj || base.ArgOmitted) throw std::runtime_error(std::string(msg::kSoreNotLocal));
  if (!IsQuoted(argument)) {
    // One name as written: nothing is evaluated, no list is needed.
    const auto level = static_cast<std::int32_t>(base.ControlStack.Depth()) - 1;
    base.Words.AddLocal(base.Words.NewLocalWord(std::move(argument), level));
    return;
  }
  // A quoted text holds names one a line.
  std::vector<std::string> names;
  const std::string text = EvalText(form, argument);
  std::string_view rest = text;
  while (!rest.empty()) {
    const std::size_t end = rest.find("\r\n");
    const std::string_view line = TrimControl(rest.substr(0, end));
    if (!line.empty()) names.emplace_back(line);
    if (end == std::string_view::npos) break;
    rest.remove_prefix(end + 2);
  }
  const auto level = static_cast<std::int32_t>(base.ControlStack.Depth()) - 1;
  for (std::string& name : names) base.Words.AddLocal(base.Words.NewLocalWord(std::move(name), level));
}

// そらもくする: a text run as a program, errors naming the calling line.
void cmd_run_text(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string text = PopArg(form);
  const std::string saved_path = base.ScriptPath;
  const char* saved_pos = base.CurPos;
  const int line = LineOf(base, base.CurPos);
  base.ScriptPath = Format(msg::kRunTextPath, saved_path, line);
  try {
    const std::string prepared = Prepare(base, text);
    base.CurPos = prepared.c_str();
    base.ControlStack.OpenFrame();
    RunLoop(form);
    base.ControlStack.CloseFrame();
  } catch (...) {
    base.ScriptPath = saved_path;
    base.CurPos = saved_pos;
    throw;
  }
  base.ScriptPath = saved_path;
  base.CurPos = saved_pos;
}

// 取り込む: another script file prepared, its labels added, its top level run.
void cmd_include(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string name(TrimControl(PopArg(form)));
  std::string path = name;
  std::string text;
  bool read = ReadScriptFile(ToNativePath(path), text);
  if (!read && !name.starts_with('/')) {
    path = base.ProgramFolder + name;
    read = ReadScriptFile(ToNativePath(path), text);
  }
  if (!read) RaiseScriptError(base, msg::kFileMissing, name);
  if (base.PreparedTexts.size() >= TSoraBase::kMaxTexts) throw std::out_of_range("Range check error");
  const std::string& kept = base.KeepText(Prepare(base, text));
  ScanLabels(base, kept, path);
  CollectParticles(base);
  const std::string saved_path = base.ScriptPath;
  const char* saved_pos = base.CurPos;
  base.ScriptPath = path;
  base.CurPos = kept.c_str();
  base.ControlStack.OpenFrame();
  RunLoop(form);
  base.ControlStack.CloseFrame();
  base.ScriptPath = saved_path;
  base.CurPos = saved_pos;
}

// 関数定義: a parameter list for a label.
void cmd_define_function(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string parameters = TConvToHalf::ToHalfText(PopArg(form));
  const std::string name = UnquoteName(PopRaw(form));
  THashNode* label = base.Words.FindScoped(name);
  if (!label) RaiseScriptError(base, msg::kPartNotFound, name);
  label->Template = parameters;
  const std::string stem = StripOkurigana(name);
  if (stem != name) {
    auto copy = std::make_unique<THashNode>(stem, std::string(), 0, false);
    copy->CopyAttributes(*label);
    base.Words.Add(std::move(copy));
  }
  CollectParticles(base);
}

THashNode* ArgumentTarget(TfrmSora& form) {
  if (form.Base().ArgOmitted) {
    PopRaw(form);
    return form.Base().ResultWord;
  }
  return PopVariable(form, true);
}

// 引数取得: every argument of the running function, joined by CR.
void cmd_get_arguments(TfrmSora& form) {
  TSoraBase& base = form.Base();
  THashNode* target = ArgumentTarget(form);
  if (base.ResultWord) base.ResultWord->TypeTag = "s";
  if (base.FunctionArgs.empty()) return;
  std::string joined;
  for (std::size_t i = 0; i < base.FunctionArgs.size(); ++i) {
    if (i > 0) joined += '\r';
    joined += TrimControl(base.FunctionArgs[i]);
  }
  target->SetValue(std::move(joined));
  base.FunctionArgs.clear();
}

// 引数得る: argument n (from 1), or empty text.
void cmd_get_argument(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // The position is mostly written as a number, kept with its sentence.
  const long double n = PopNumber(form);
  THashNode* target = ArgumentTarget(form);
  // n counts from 1; its fraction is cut.
  const bool inside = n >= 1 && n < static_cast<long double>(base.FunctionArgs.size() + 1);
  target->SetValue(inside ? base.FunctionArgs[static_cast<std::size_t>(TruncatedWhole(n)) - 1] : std::string());
}

const CommandDef kRows[] = {
    {"飛ぶ"_sj, "?へ"_sj, CmdId::Jump, cmd_jump},
    {"呼ぶ"_sj, "?を"_sj, CmdId::Call, cmd_call},
    {"戻る"_sj, ""_sj, CmdId::Return, cmd_return},
    {"ここから"_sj, ""_sj, CmdId::LocalBlockBegin, cmd_block_begin},
    {"ここまで"_sj, ""_sj, CmdId::LocalBlockEnd, cmd_block_end},
    {"そらもくする"_sj, "?を"_sj, CmdId::RunText, cmd_run_text},
    {"取り込む"_sj, "?を"_sj, CmdId::Include, cmd_include},
    {"ローカル変数"_sj, "?を"_sj, CmdId::LocalVariable, cmd_local_variable},
    {"関数定義"_sj, "?を,?で"_sj, CmdId::DefineFunction, cmd_define_function},
    {"引数取得"_sj, "?に"_sj, CmdId::GetArguments, cmd_get_arguments},
    {"引数得る"_sj, "?に,?番目の"_sj, CmdId::GetArgument, cmd_get_argument},
};

}  // namespace

extern const CommandFamily kLabelFamily;
const CommandFamily kLabelFamily{"ラベルと関数"_sj, kRows};

}  // namespace sora
