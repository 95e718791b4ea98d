// Registration table of the office commands: spreadsheets and word-processor documents driven as another program.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// FIXME: the handlers of this family are not built yet: every row has a null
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
    {"CLSID存在するか"_sj, "?の"_sj, CmdId::ClsidExists, nullptr},
};

}  // namespace

extern const CommandFamily kOfficeFamily;
const CommandFamily kOfficeFamily{"オートメーション"_sj, kRows};

}  // namespace sora
