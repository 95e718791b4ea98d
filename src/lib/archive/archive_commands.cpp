// Registration table of the archive commands: compressing, extracting and self-extracting archives.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"圧縮"_sj, "?を,?へ"_sj, CmdId::Compress, nullptr},
    {"解凍"_sj, "?を,?へ"_sj, CmdId::Decompress, nullptr},
    {"自己解凍書庫作成"_sj, "?を,?へ"_sj, CmdId::CreateSelfExtractingArchive, nullptr},
};

}  // namespace

extern const CommandFamily kArchiveFamily;
const CommandFamily kArchiveFamily{"圧縮"_sj, kRows};

}  // namespace sora
