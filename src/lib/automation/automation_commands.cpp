// Registration table of the automation commands: office automation, the desktop agent and databases.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"エクセル起動"_sj, ""_sj, CmdId::ExcelStart, nullptr},
    {"エクセル開く"_sj, "?を"_sj, CmdId::ExcelOpen, nullptr},
    {"エクセル保存"_sj, "?へ"_sj, CmdId::ExcelSave, nullptr},
    {"エクセルCSV形式保存"_sj, "?へ"_sj, CmdId::ExcelSaveCsv, nullptr},
    {"エクセル終了"_sj, ""_sj, CmdId::ExcelQuit, nullptr},
    {"エクセル設定"_sj, "?を,?に"_sj, CmdId::ExcelSet, nullptr},
    {"エクセル得る"_sj, "?を,?に"_sj, CmdId::ExcelGet, nullptr},
    {"エクセルマクロ実行"_sj, "?を"_sj, CmdId::ExcelRunMacro, nullptr},
    {"エクセル印刷"_sj, ""_sj, CmdId::ExcelPrint, nullptr},
    {"エクセルアクティブ"_sj, "?の,?を"_sj, CmdId::ExcelActivate, nullptr},
    {"エクセルシートアクティブ"_sj, "?を"_sj, CmdId::ExcelActivateSheet, nullptr},
    {"エクセルセル選択"_sj, "?から,?を"_sj, CmdId::ExcelSelectCells, nullptr},
    {"エクセル貼り付け"_sj, ""_sj, CmdId::ExcelPaste, nullptr},
    {"エクセル印刷プレビュー"_sj, ""_sj, CmdId::ExcelPrintPreview, nullptr},
    {"エクセル一括設定"_sj, "?を,?へ"_sj, CmdId::ExcelSetRange, nullptr},
    {"エクセル一括取得"_sj, "?から,?を"_sj, CmdId::ExcelGetRange, nullptr},
    {"エクセルブック閉じる"_sj, "?で"_sj, CmdId::ExcelCloseBook, nullptr},
    {"ワード起動"_sj, ""_sj, CmdId::WordStart, nullptr},
    {"ワード開く"_sj, "?を"_sj, CmdId::WordOpen, nullptr},
    {"ワード保存"_sj, "?へ"_sj, CmdId::WordSave, nullptr},
    {"ワード終了"_sj, ""_sj, CmdId::WordQuit, nullptr},
    {"ワードブックマーク設定"_sj, "?を,?に"_sj, CmdId::WordSetBookmark, nullptr},
    {"ワード文字挿入"_sj, "?を"_sj, CmdId::WordInsertText, nullptr},
    {"ワード本文を得る"_sj, ""_sj, CmdId::WordGetBody, nullptr},
    {"ワードマクロ実行"_sj, "?を"_sj, CmdId::WordRunMacro, nullptr},
    {"ワード印刷"_sj, ""_sj, CmdId::WordPrint, nullptr},
    {"エージェントマーリンを呼ぶ"_sj, ""_sj, CmdId::AgentCallMerlin, nullptr},
    {"エージェント終了"_sj, ""_sj, CmdId::AgentQuit, nullptr},
    {"エージェントロード"_sj, "?を,?で"_sj, CmdId::AgentLoad, nullptr},
    {"エージェントアンロード"_sj, ""_sj, CmdId::AgentUnload, nullptr},
    {"エージェント表示"_sj, ""_sj, CmdId::AgentShow, nullptr},
    {"エージェント非表示"_sj, ""_sj, CmdId::AgentHide, nullptr},
    {"エージェント動作"_sj, "?の"_sj, CmdId::AgentPlay, nullptr},
    {"エージェント言う"_sj, "?と"_sj, CmdId::AgentSpeak, nullptr},
    {"エージェント移動"_sj, "?へ"_sj, CmdId::AgentMove, nullptr},
    {"エージェント言語変更"_sj, "?に"_sj, CmdId::AgentSetLanguage, nullptr},
    {"エージェント止める"_sj, ""_sj, CmdId::AgentStop, nullptr},
    {"エージェント待つ"_sj, ""_sj, CmdId::AgentWait, nullptr},
    {"エージェントサイズ変更"_sj, "?に"_sj, CmdId::AgentSetSize, nullptr},
    {"エージェントピッチ変更"_sj, "?に"_sj, CmdId::AgentSetPitch, nullptr},
    {"エージェント速度変更"_sj, "?に"_sj, CmdId::AgentSetSpeed, nullptr},
    {"エージェント情報取得"_sj, ""_sj, CmdId::AgentInfo, nullptr},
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
    {"CLSID存在するか"_sj, "?の"_sj, CmdId::ClsidExists, nullptr},
};

}  // namespace

// A const object at namespace scope has internal linkage by default. The prior extern declaration
// gives this definition external linkage, so other files can name kAutomationFamily.
extern const CommandFamily kAutomationFamily;
// Pairs the family name with the table above. The table is in an unnamed namespace but has static
// storage duration, so it stays valid for as long as the family does. "DBSQL" and "DB問い合わせ" are
// two names for the same CmdId::DbQuery. The agent rows repeat the names, argument patterns and
// ids of kAgentFamily's table.
const CommandFamily kAutomationFamily{"オートメーション"_sj, kRows};

}  // namespace sora
