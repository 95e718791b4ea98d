// Registration table of the registry and INI commands: the registry, file associations and INI files.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"レジストリ開く"_sj, "?の,?を"_sj, CmdId::RegistryOpen, nullptr},
    {"レジストリ閉じる"_sj, ""_sj, CmdId::RegistryClose, nullptr},
    {"レジストリ読む"_sj, "?を"_sj, CmdId::RegistryRead, nullptr},
    {"レジストリ書く"_sj, "?に"_sj, CmdId::RegistryWrite, nullptr},
    {"レジストリのバイナリを読む"_sj, "?を,?つ"_sj, CmdId::RegistryReadBinary, nullptr},
    {"レジストリにバイナリを書く"_sj, "?を,?に,?つ"_sj, CmdId::RegistryWriteBinary, nullptr},
    {"レジストリのDWORDを読む"_sj, "?を"_sj, CmdId::RegistryReadDword, nullptr},
    {"レジストリにDWORDを書く"_sj, "?を,?に"_sj, CmdId::RegistryWriteDword, nullptr},
    {"レジストリ値削除"_sj, "?を"_sj, CmdId::RegistryDeleteValue, nullptr},
    {"レジストリキー削除"_sj, "?を"_sj, CmdId::RegistryDeleteKey, nullptr},
    {"レジストリサブキー取得"_sj, ""_sj, CmdId::RegistrySubKeys, nullptr},
    {"関連付ける"_sj, "?を,?に,?として"_sj, CmdId::Associate, nullptr},
    {"関連付けを削除"_sj, "?の"_sj, CmdId::RemoveAssociation, nullptr},
    {"INIファイル開く"_sj, "?の"_sj, CmdId::IniOpen, nullptr},
    {"INIファイル閉じる"_sj, ""_sj, CmdId::IniClose, nullptr},
    {"INIファイル書く"_sj, "?を,?の,?へ"_sj, CmdId::IniWrite, nullptr},
    {"INIファイル読む"_sj, "?に,?の,?を"_sj, CmdId::IniRead, nullptr},
    {"フォームの位置記録"_sj, "へ"_sj, CmdId::SaveFormPosition, nullptr},
    {"フォームの位置復元"_sj, "から"_sj, CmdId::RestoreFormPosition, nullptr},
};

}  // namespace

extern const CommandFamily kRegistryIniFamily;
const CommandFamily kRegistryIniFamily{"レジストリとINI"_sj, kRows};

}  // namespace sora
