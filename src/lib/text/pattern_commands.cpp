// Registration table of the pattern commands: wildcard matching and regular expressions.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"マッチ"_sj, "?を,?で"_sj, CmdId::WildcardMatch, nullptr},
    {"正規表現マッチ"_sj, "?を,?で"_sj, CmdId::RegexMatch, nullptr},
    {"RE"_sj, "?,?"_sj, CmdId::RegexMatch, nullptr},
    {"正規表現区切る"_sj, "?を,?で"_sj, CmdId::RegexSplit, nullptr},
    {"正規表現置換"_sj, "?を,?で"_sj, CmdId::RegexReplace, nullptr},
    {"正規表現入換"_sj, "?を,?で"_sj, CmdId::RegexTranslate, nullptr},
};

}  // namespace

extern const CommandFamily kPatternFamily;
const CommandFamily kPatternFamily{"パターン"_sj, kRows};

}  // namespace sora
