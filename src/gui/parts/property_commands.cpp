// Registration table of the property commands: setting and reading part properties.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"設定"_sj, "?の,?を,?に"_sj, CmdId::SetProperty, nullptr},
    {"得る"_sj, "?の,?を,?に"_sj, CmdId::GetProperty, nullptr},
};

}  // namespace

extern const CommandFamily kPropertyFamily;
const CommandFamily kPropertyFamily{"部品の設定項目"_sj, kRows};

}  // namespace sora
