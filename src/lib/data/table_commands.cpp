// Registration table of the table and array commands: arrays and CSV tables.
#include "base/sjis_literal.hpp"
#include "core/exec/command_def.hpp"

namespace sora {

namespace {

// The handlers of this family are not built yet: every row has a null
// handler, so calling one of these commands raises the not-implemented error.
const CommandDef kRows[] = {
    {"要素数"_sj, "?の"_sj, CmdId::ElementCount, nullptr},
    {"ソート"_sj, "?を"_sj, CmdId::Sort, nullptr},
    {"数値ソート"_sj, "?を"_sj, CmdId::NumericSort, nullptr},
    {"逆にする"_sj, "?を"_sj, CmdId::Reverse, nullptr},
    {"配列シャッフル"_sj, "?を"_sj, CmdId::Shuffle, nullptr},
    {"行挿入"_sj, "?の,?行目へ,?を"_sj, CmdId::InsertLine, nullptr},
    {"行削除"_sj, "?の,?行目を"_sj, CmdId::DeleteLine, nullptr},
    {"配列合計値"_sj, "?の"_sj, CmdId::ArraySum, nullptr},
    {"SUM"_sj, "?"_sj, CmdId::ArraySum, nullptr},
    {"配列平均値"_sj, "?の"_sj, CmdId::ArrayAverage, nullptr},
    {"AVERAGE"_sj, "?"_sj, CmdId::ArrayAverage, nullptr},
    {"配列分散値"_sj, "?の"_sj, CmdId::ArrayVariance, nullptr},
    {"VAR"_sj, "?"_sj, CmdId::ArrayVariance, nullptr},
    {"標準偏差値"_sj, "?の"_sj, CmdId::StandardDeviation, nullptr},
    {"STDEV"_sj, "?"_sj, CmdId::StandardDeviation, nullptr},
    {"配列最大値"_sj, "?の"_sj, CmdId::ArrayMax, nullptr},
    {"配列最小値"_sj, "?の"_sj, CmdId::ArrayMin, nullptr},
    {"配列スライス"_sj, "?を,?へ"_sj, CmdId::ArraySlice, nullptr},
    {"表条件抽出"_sj, "?を,?で"_sj, CmdId::TableFilter, nullptr},
    {"表ピックアップ"_sj, "?の,?列目から,?を"_sj, CmdId::TablePickUp, nullptr},
    {"表完全一致ピックアップ"_sj, "?の,?列目から,?を"_sj, CmdId::TablePickUpExact, nullptr},
    {"表検索"_sj, "?の,?列目から,?を"_sj, CmdId::TableFind, nullptr},
    {"表曖昧検索"_sj, "?の,?列目から,?を"_sj, CmdId::TableFindFuzzy, nullptr},
    {"表検索次の値"_sj, ""_sj, CmdId::TableFindNext, nullptr},
    {"表検索クリア"_sj, ""_sj, CmdId::TableFindClear, nullptr},
    {"表最大値"_sj, "?の,?列目の"_sj, CmdId::TableMax, nullptr},
    {"表最小値"_sj, "?の,?列目の"_sj, CmdId::TableMin, nullptr},
    {"表平均値"_sj, "?の,?列目の"_sj, CmdId::TableAverage, nullptr},
    {"表合計"_sj, "?の,?列目の"_sj, CmdId::TableSum, nullptr},
    {"表ソート"_sj, "?の,?列目を"_sj, CmdId::TableSort, nullptr},
    {"表数値ソート"_sj, "?の,?列目を"_sj, CmdId::TableNumericSort, nullptr},
    {"表日付ソート"_sj, "?の,?列目を"_sj, CmdId::TableDateSort, nullptr},
    {"表辞書順ソート"_sj, "?の,?列目を"_sj, CmdId::TableDictionarySort, nullptr},
    {"表反転"_sj, "?の"_sj, CmdId::TableReverse, nullptr},
    {"表列挿入"_sj, "?の,?列目へ"_sj, CmdId::TableInsertColumn, nullptr},
    {"表列削除"_sj, "?の,?列目を"_sj, CmdId::TableDeleteColumn, nullptr},
    {"表重複項目削除"_sj, "?の,?列目をキーに"_sj, CmdId::TableRemoveDuplicates, nullptr},
    {"表列コピー"_sj, "?の,?列目を"_sj, CmdId::TableCopyColumn, nullptr},
    {"表列貼付け"_sj, "?の,?列目に,?を"_sj, CmdId::TablePasteColumn, nullptr},
    {"表キー合成"_sj, "?の,?列目と,?の,?列目で"_sj, CmdId::TableJoin, nullptr},
    {"表行列交換"_sj, "?の"_sj, CmdId::TableTranspose, nullptr},
    {"表列指定置換"_sj, "?の,?列目にある,?を,?に"_sj, CmdId::TableReplaceInColumn, nullptr},
    {"表列移動"_sj, "?の,?列目と,?列目を"_sj, CmdId::TableMoveColumn, nullptr},
    {"表行数"_sj, "?の"_sj, CmdId::TableRowCount, nullptr},
    {"表列数"_sj, "?の"_sj, CmdId::TableColumnCount, nullptr},
    {"タブ区切りに変換"_sj, "?を"_sj, CmdId::ToTabSeparated, nullptr},
    {"カンマ区切りに変換"_sj, "?を"_sj, CmdId::ToCommaSeparated, nullptr},
};

}  // namespace

extern const CommandFamily kTableFamily;
const CommandFamily kTableFamily{"表と配列"_sj, kRows};

}  // namespace sora
