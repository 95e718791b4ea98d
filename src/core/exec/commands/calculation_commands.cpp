// Calculation commands: evaluating an expression given as text.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"
#include "core/eval/expression.hpp"
#include "core/exec/handler_api.hpp"
#include "core/words/half_width.hpp"

namespace sora {

namespace {

// 計算: the argument evaluated, folded to half-width and computed; any error
// gives empty text.  The result is always tagged as a number.
void cmd_calculate(TfrmSora& form) {
  std::string result;
  // A failed expression leaves no trace in the collected error text either.
  const std::size_t collected = CollectedErrorText().size();
  try {
    const std::string text = PopArg(form);
    if (!text.empty()) result = EvaluateExpression(form, TConvToHalf::ToHalfText(text));
  } catch (const std::exception&) {
    result.clear();
    CollectedErrorText().resize(collected);
  }
  form.SetResult(std::move(result), "e");
}

const CommandDef kRows[] = {
    {"計算"_sj, "?を"_sj, CmdId::Calculate, cmd_calculate},
};

}  // namespace

extern const CommandFamily kCalculationFamily;
const CommandFamily kCalculationFamily{"計算"_sj, kRows};

}  // namespace sora
