// Registration table of the XML commands: reading and writing XML text.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"XMLテキストデータ取得"_sj, "?の,?を"_sj, CmdId::XmlGetText, nullptr},
    {"XMLテキストデータ設定"_sj, "?の,?に,?を"_sj, CmdId::XmlSetText, nullptr},
    {"XML属性データ取得"_sj, "?の,?を"_sj, CmdId::XmlGetAttribute, nullptr},
    {"XML属性データ設定"_sj, "?の,?に,?を"_sj, CmdId::XmlSetAttribute, nullptr},
    {"XML切り出し"_sj, "?から,?の"_sj, CmdId::XmlExtract, nullptr},
    {"XMLパス形式で取得"_sj, "?を"_sj, CmdId::XmlGetByPath, nullptr},
};

}  // namespace

extern const CommandFamily kXmlFamily;
const CommandFamily kXmlFamily{"XML"_sj, kRows};

}  // namespace sora
