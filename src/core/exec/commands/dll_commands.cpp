// Registration table of the DLL commands: declaring functions of external shared libraries.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"DLLを利用"_sj, "?の,?を,?の,?として"_sj, CmdId::UseDll, nullptr},
    {"DLL宣言"_sj, "?の,?を,?で"_sj, CmdId::DeclareDll, nullptr},
    {"文字型DLL宣言"_sj, "?の,?を,?で"_sj, CmdId::DeclareTextDll, nullptr},
};

}  // namespace

extern const CommandFamily kDllFamily;
const CommandFamily kDllFamily{"DLL"_sj, kRows};

}  // namespace sora
