// Temporary: replaced by the real interpreter.
#include <stdexcept>
#include "core/exec/statement.hpp"
#include "core/exec/frm_sora.hpp"
#include "core/eval/value_reader.hpp"
#include "core/eval/expression.hpp"
#include "core/words/value.hpp"
namespace sora {
// Every entry point here is a stub: InterpretToken throws at once, the void ones do nothing, and
// the text-returning ones give an empty string, so evaluation has no output until these bodies
// exist.
void InterpretToken(TfrmSora&, const char*&) { throw std::runtime_error("interpreter not built"); }
void ExecutePending(TfrmSora&) {}
void Dispatch(TfrmSora&, THashNode&) {}
void TfrmSora::RunCommandWord(THashNode&) {}
void TfrmSora::RunLabelAsValue(THashNode&) {}
void TfrmSora::CallFunctionWord(THashNode&) {}
std::string TfrmSora::PartValue(THashNode&) { return {}; }
std::string TfrmSora::PartProperty(THashNode&, std::string_view) { return {}; }
void TfrmSora::PassLineBreak(const char*&) {}
// Pops the top of the base's argument stack, and PopNumber reads that same popped text as a number
// through StrToValue.
std::string PopArg(EvalContext& c) { return c.Base().ArgStack.Pop(); }
long double PopNumber(EvalContext& c) { return StrToValue(PopArg(c)); }
std::string EvaluateExpression(EvalContext&, std::string_view) { return {}; }
}
