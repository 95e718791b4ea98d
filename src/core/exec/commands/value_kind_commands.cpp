// Registration table of the value-kind commands: changing the kind of a variable (number, string, dictionary).
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"数値として扱う"_sj, "?を"_sj, CmdId::TreatAsNumber, nullptr},
    {"文字列として扱う"_sj, "?を"_sj, CmdId::TreatAsString, nullptr},
    {"辞書として扱う"_sj, "?を"_sj, CmdId::TreatAsDictionary, nullptr},
};

}  // namespace

extern const CommandFamily kValueKindFamily;
const CommandFamily kValueKindFamily{"値の種類"_sj, kRows};

}  // namespace sora
