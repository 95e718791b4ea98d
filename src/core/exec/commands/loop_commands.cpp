// Conditional and loop commands: conditionals, case branches, loops and loop exits.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include <cmath>
#include <memory>

#include "base/sjis.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/control_flow.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/exec/run_loop.hpp"
#include "core/words/half_width.hpp"
#include "core/words/preparation.hpp"

namespace sora {

namespace {

// 抜ける and 続ける pop these if and case branch records on their way to the loop, block or call they
// act on.
constexpr bool IsSkippedOnExit(std::uint8_t kind) {
  return kind == kIfTrueBranch || kind == kIfFalseBranch || kind == kCaseBranch;
}

// ならば, なら, 違えば and でなければ are read by もし and "?"; as statements
// of their own they do nothing.
void cmd_nothing(TfrmSora&) {}

void cmd_if(TfrmSora& form) { RunIf(form); }

// The popped text is kept as the selector that later case branches are compared against.
void cmd_switch(TfrmSora& form) { form.Base().CaseSelector = PopArg(form); }

// Bounds are truncated toward zero. Script errors pass through unchanged; any other failure to
// read a number becomes the need-number error naming the running command.
long double LoopBound(TfrmSora& form) {
  try {
    return std::trunc(PopNumber(form));
  } catch (const ESora&) {
    throw;
  } catch (const std::exception&) {
    RaiseScriptError(form.Base(), msg::kNeedNumber, RunningCommandName(form));
  }
}

// 繰り返す: a counter variable from one bound to the other.
void cmd_counter_loop(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // Popped in reverse of "?を,?から,?まで": the upper bound, the lower bound, then the counter's name.
  const long double to = LoopBound(form);
  const long double from = LoopBound(form);
  const std::string name = UnquoteName(PopRaw(form));
  THashNode* counter = base.Words.FindScoped(name);
  // An unknown name becomes a new variable tagged "e"; an existing word that is not a variable is
  // refused.
  if (!counter) {
    auto word = std::make_unique<THashNode>(name, std::string(), std::string(), std::string("e"), kVariableWord, 0,
                                            WordRef{}, false);
    counter = word.get();
    base.Words.Add(std::move(word));
  } else if (counter->Kind != kVariableWord) {
    RaiseScriptError(base, msg::kNeedCounterVariable, RunningCommandName(form));
  }
  // The block is read before the range is checked. So from 5 to 3 leaves a counter word that
  // exists but is unset, and the body is not started.
  TRunControl record = ReadBlock(form, base.CurPos);
  record.Kind = kCounterLoop;
  record.After = base.CurPos;
  record.Counter = counter;
  if (to < from) return;
  // For 1 to 3 the counter is set to "1" with Count 1 and Limit 3; both bounds are narrowed to 32
  // bits.
  record.Count = static_cast<std::int32_t>(from);
  record.Limit = static_cast<std::int32_t>(to);
  counter->SetValue(NumberToText(from));
  StartBody(form, record);
}

// CR, LF and CRLF each end one line. Multibyte characters are stepped over whole. "a\r\n\r\nb"
// gives "a", "" and "b", while "a\r\n" gives only "a" and empty text gives no lines.
std::vector<std::string> SplitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size();) {
    if (text[i] == '\r' || text[i] == '\n') {
      lines.emplace_back(text.substr(start, i - start));
      i += (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      start = i;
    } else {
      i += CharLengthAt(text, i);
    }
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// 反復: the lines of an array, or the keys of a dictionary, one by one.
void cmd_each(TfrmSora& form) {
  TSoraBase& base = form.Base();
  const std::string argument = PopRaw(form);
  std::string text;
  // A dictionary word yields its key names, and any other word its value. Text that names no word
  // is evaluated instead.
  if (THashNode* word = base.Words.FindScoped(UnquoteName(argument))) {
    text = (word->Kind == kDictionaryWord && word->Ref.dictionary) ? word->Ref.dictionary->NamesText() : word->GetValue();
  } else {
    text = EvalText(form, argument);
  }
  TRunControl record = ReadBlock(form, base.CurPos);
  record.Kind = kEachLoop;
  record.After = base.CurPos;
  auto lines = std::make_shared<std::vector<std::string>>(SplitLines(text));
  // With no lines the body is not started. Otherwise the first line goes into それ as text and the
  // loop count is 1.
  if (lines->empty()) return;
  record.Count = 1;
  record.Items = lines;
  form.SetResult(lines->front(), "s");
  SetLoopCount(form, 1);
  StartBody(form, record);
}

// ループ: while the condition, prepared like source text, holds.
void cmd_while(TfrmSora& form) {
  TSoraBase& base = form.Base();
  std::string condition = Prepare(base, TConvToHalf::ToHalfText(PopRaw(form)));
  TRunControl record = ReadBlock(form, base.CurPos);
  record.Kind = kWhileLoop;
  record.After = base.CurPos;
  // An empty condition, or two back quotes alone, skips the body.
  if (condition.empty() || condition == "``") return;
  // The outer quotes are cut and each doubled back quote becomes one, so "`a``b`" becomes "a`b".
  if (condition.front() == '`' && condition.size() >= 2) {
    // A back-quoted condition loses its quotes; a doubled quote is one.
    std::string unquoted;
    const std::string_view inner = std::string_view(condition).substr(1, condition.size() - 2);
    for (std::size_t i = 0; i < inner.size(); ++i) {
      unquoted += inner[i];
      if (inner[i] == '`' && i + 1 < inner.size() && inner[i + 1] == '`') ++i;
    }
    condition = std::move(unquoted);
  }
  // The condition is evaluated once here; the body starts only when its value does not truncate to
  // zero.
  if (TruncatesToZero(StrToValue(EvaluateExpression(form, condition)))) return;
  record.Count = 1;
  record.Limit = -1;
  // The unquoted, prepared condition is kept with the record, and Limit is -1 rather than a count.
  record.Cond = condition;
  SetLoopCount(form, 1);
  StartBody(form, record);
}

// 抜ける: leaves the innermost loop, local block or call.
void cmd_break(TfrmSora& form) {
  TSoraBase& base = form.Base();
  TRunControl record;
  // Branch records are discarded as they are popped. If only branch records were on the stack,
  // they are all gone and nothing else changes.
  do {
    if (!base.ControlStack.Pop(record)) return;
  } while (IsSkippedOnExit(record.Kind));
  switch (record.Kind) {
    // Leaving a call or event resumes at its caller's position in its file and drops its scope. A
    // local block also drops its scope; loops only continue after their block.
    case kCallRecord:
    case kEventRecord:
      base.CurPos = record.Start;
      base.ScriptPath = record.File;
      base.Words.PopScope();
      return;
    case kLocalBlock:
      base.CurPos = record.After;
      base.Words.PopScope();
      return;
    default:
      base.CurPos = record.After;
  }
}

// 続ける: the next iteration of the innermost loop.
void cmd_continue(TfrmSora& form) {
  TSoraBase& base = form.Base();
  // With nothing on the control stack, the run stops.
  if (base.ControlStack.Depth() == 0) {
    base.CurPos = nullptr;
    return;
  }
  TRunControl record;
  while (base.ControlStack.Pop(record) && IsSkippedOnExit(record.Kind)) {
  }
  // The loop found is put back on top for CheckRunControl, which acts on it.
  base.ControlStack.Push(record);
  base.ScriptPath = record.File;
  CheckRunControl(form);
}

// Registered in row order. 違えば and でなければ share CmdId::Else, and the connective words run as
// no-ops.
const CommandDef kRows[] = {
    {"抜ける"_sj, ""_sj, CmdId::BreakLoop, cmd_break},
    {"続ける"_sj, ""_sj, CmdId::ContinueLoop, cmd_continue},
    {"もし"_sj, ""_sj, CmdId::If, cmd_if},
    {"ならば"_sj, ""_sj, CmdId::Then, cmd_nothing},
    {"なら"_sj, ""_sj, CmdId::ThenShort, cmd_nothing},
    {"違えば"_sj, ""_sj, CmdId::Else, cmd_nothing},
    {"でなければ"_sj, ""_sj, CmdId::Else, cmd_nothing},
    {"条件分岐"_sj, "?で"_sj, CmdId::Switch, cmd_switch},
    {"繰り返す"_sj, "?を,?から,?まで"_sj, CmdId::CounterLoop, cmd_counter_loop},
    {"反復"_sj, "?を"_sj, CmdId::ForEachLine, cmd_each},
    {"ループ"_sj, "?で"_sj, CmdId::WhileLoop, cmd_while},
};

}  // namespace

// As in the other families, extern gives this const external linkage.
extern const CommandFamily kLoopFamily;
const CommandFamily kLoopFamily{"条件と繰り返し"_sj, kRows};

}  // namespace sora
