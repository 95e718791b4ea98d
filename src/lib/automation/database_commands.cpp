// Registration table of the database commands.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// FIXME: the handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"DB接続"_sj, ""_sj, CmdId::DbConnect, nullptr},
    {"DB詳細接続"_sj, "?で"_sj, CmdId::DbConnectDetailed, nullptr},
    {"DB切断"_sj, ""_sj, CmdId::DbDisconnect, nullptr},
    {"DBSQL"_sj, "?と"_sj, CmdId::DbQuery, nullptr},
    {"DB問い合わせ"_sj, "?と"_sj, CmdId::DbQuery, nullptr},
    {"DB全部取得"_sj, ""_sj, CmdId::DbFetchAll, nullptr},
    {"DBタブ区切りで全部取得"_sj, ""_sj, CmdId::DbFetchAllTabbed, nullptr},
    {"DBレコード取得"_sj, ""_sj, CmdId::DbFetchRecord, nullptr},
    {"DBタブ区切りでレコード取得"_sj, ""_sj, CmdId::DbFetchRecordTabbed, nullptr},
    {"DBフィールド取得"_sj, "?番目の"_sj, CmdId::DbGetField, nullptr},
    {"DB先頭"_sj, ""_sj, CmdId::DbFirst, nullptr},
    {"DB最後"_sj, ""_sj, CmdId::DbLast, nullptr},
    {"DB次"_sj, ""_sj, CmdId::DbNext, nullptr},
    {"DB前"_sj, ""_sj, CmdId::DbPrevious, nullptr},
    {"DB最後判定"_sj, ""_sj, CmdId::DbIsLast, nullptr},
    {"DB先頭判定"_sj, ""_sj, CmdId::DbIsFirst, nullptr},
    {"DB検索"_sj, "?の,?から,?で"_sj, CmdId::DbFind, nullptr},
    {"DBフィールド数取得"_sj, ""_sj, CmdId::DbFieldCount, nullptr},
};

}  // namespace

extern const CommandFamily kDatabaseFamily;
const CommandFamily kDatabaseFamily{"データベース"_sj, kRows};

}  // namespace sora
