// Registration table of the calculation commands: evaluating an expression given as text.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"計算"_sj, "?を"_sj, CmdId::Calculate, nullptr},
};

}  // namespace

extern const CommandFamily kCalculationFamily;
const CommandFamily kCalculationFamily{"計算"_sj, kRows};

}  // namespace sora
