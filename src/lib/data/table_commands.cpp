// Table and array commands: CSV tables (select, search, sort, aggregate, reshape, join) and line arrays.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <optional>
#include <stdexcept>

#include "base/sjis_literal.hpp"
#include "base/text_format.hpp"
#include "core/exec/command_def.hpp"
#include "core/exec/handler_api.hpp"
#include "core/exec/messages.hpp"
#include "core/words/half_width.hpp"
#include "core/words/word_table.hpp"
#include "lib/data/array_operations.hpp"
#include "lib/data/table_conditions.hpp"
#include "lib/data/table_operations.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

namespace {

// --- Shared argument and result helpers --------------------------------------

// 表フィールド名 = "1": row 0 of every table holds field names.
bool HeaderRowSet(TfrmSora& f) {
  // The word must exist and hold exactly "1". A missing word, or any other value such as "01",
  // means row 0 is ordinary data.
  const THashNode* word = f.Base().Words.Find("表フィールド名"_sj);
  return word && word->GetValue() == "1";
}

// ParseCsv runs before Header is set, so the flag cannot change how the text splits into cells. It
// only marks the parsed table for later operations.
TCsvDb ParseTable(std::string_view text, bool header) {
  TCsvDb table;
  table.ParseCsv(text);
  table.Header = header;
  return table;
}

TCsvDb PopTable(TfrmSora& f) { return ParseTable(*PopSharedArg(f), HeaderRowSet(f)); }

// A column or row argument: a number (full-width digits allowed), truncated;
// anything that is not a number is -1.
int IndexArg(std::string_view argument) {
  const std::string folded = FoldFullWidthAscii(argument);
  std::string_view text = TrimBlanks(folded);
  if (text.empty()) return -1;
  std::size_t i = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (text[0] == '$') {
    if (text.size() == 1) return -1;
    for (std::size_t k = 1; k < text.size(); ++k)
      if (!std::isxdigit(static_cast<unsigned char>(text[k]))) return -1;
  } else {
    bool digits = false;
    bool point = false;
    for (; i < text.size(); ++i) {
      if (text[i] >= '0' && text[i] <= '9') digits = true;
      else if (text[i] == '.' && !point) point = true;
      else return -1;
    }
    if (!digits) return -1;
  }
  // Values outside the int range give -1 instead of overflowing the cast; for example,
  // "3000000000" gives -1. A literal "-1" also gives -1, so callers cannot tell it apart from a
  // bad argument.
  const long double value = std::trunc(StrToValue(text));
  if (value > 2147483647.0L || value < -2147483648.0L) return -1;
  return static_cast<int>(value);
}

int PopIndex(TfrmSora& f) { return IndexArg(PopArg(f)); }

void SetTableResult(TfrmSora& f, const TCsvDb& table) { SetTextResult(f, table.ToCsv()); }

// Max, min and the sorts reject a column that is negative or not a number.
std::size_t CheckedColumn(TfrmSora& f, int column) {
  // A negative column raises a script error that names the running command.
  if (column < 0) RaiseScriptError(f.Base(), msg::kArgumentError, RunningCommandName(f));
  return static_cast<std::size_t>(column);
}

// --- Arrays ----------------------------------------------------------------

template <void (*Sort)(std::vector<std::string>&)>
void cmd_sort_lines(TfrmSora& f) {
  // The sort function is chosen at compile time, so each table row below instantiates its own
  // handler.
  std::vector<std::string> lines = SplitArrayLines(PopArg(f));
  Sort(lines);
  SetTextResult(f, JoinArrayLines(lines));
}

void cmd_reverse(TfrmSora& f) {
  // The CSV is parsed with header off, so a field-name row is reversed along with the rest.
  TCsvDb table = ParseTable(PopArg(f), false);
  auto& rows = table.EditRowOrder();
  std::reverse(rows.begin(), rows.end());
  SetTableResult(f, table);
}

void cmd_shuffle(TfrmSora& f) {
  std::vector<std::string> lines = SplitArrayLines(PopArg(f));
  ShuffleLines(lines);
  // The type tag of それ stays as it was.
  const std::string tag = f.Base().ResultWord ? f.Base().ResultWord->TypeTag : std::string();
  f.SetResult(JoinArrayLines(lines), tag);
}

void cmd_insert_line(TfrmSora& f) {
  // Arguments come off in reverse of the template "?の,?行目へ,?を": first the value, then the index,
  // then the array. When the index is negative, no result is set.
  std::string value = PopArg(f);
  const int index = PopIndex(f);
  std::vector<std::string> lines = SplitArrayLines(PopArg(f));
  if (index < 0) return;
  InsertLine(lines, static_cast<std::size_t>(index), std::move(value));
  SetTextResult(f, JoinArrayLines(lines));
}

void cmd_delete_line(TfrmSora& f) {
  const int index = PopIndex(f);
  std::vector<std::string> lines = SplitArrayLines(PopArg(f));
  // An index at or past the end sets no result. For example, with three lines an index of 3 does
  // nothing.
  if (index < 0 || static_cast<std::size_t>(index) >= lines.size()) return;
  lines.erase(lines.begin() + index);
  SetTextResult(f, JoinArrayLines(lines));
}

// The statistic function is fixed per instantiation. The same handler serves both the Japanese
// name and its English alias.
template <long double (*Statistic)(const std::vector<long double>&)>
void cmd_array_statistic(TfrmSora& f) {
  SetNumberResult(f, Statistic(ArrayNumbers(PopArg(f))));
}

long double ArrayLargest(const std::vector<long double>& values) { return *std::max_element(values.begin(), values.end()); }
long double ArraySmallest(const std::vector<long double>& values) { return *std::min_element(values.begin(), values.end()); }

// Each name line is assigned the value on the same line, and missing values become empty. For
// example, values "a,b" and names "x,y,z" give x=a, y=b and z="". Names are trimmed and made
// half-width, and blank names are skipped. A word visible in scope is overwritten. Otherwise a new
// local is added at the current control-stack depth.
void cmd_array_slice(TfrmSora& f) {
  const std::vector<std::string> names = SplitArrayLines(PopArg(f));
  const std::vector<std::string> values = SplitArrayLines(PopArg(f));
  TSoraBase& base = f.Base();
  for (std::size_t i = 0; i < names.size(); ++i) {
    const std::string name = TConvToHalf::ToHalfText(TrimBlanks(names[i]));
    if (name.empty()) continue;
    std::string value = i < values.size() ? values[i] : std::string();
    if (THashNode* word = base.Words.FindScoped(name)) {
      word->SetValue(std::move(value));
      continue;
    }
    const auto level = static_cast<std::int32_t>(base.ControlStack.Depth());
    base.Words.AddLocal(std::make_unique<THashNode>(name, std::move(value), level, false));
  }
}

// --- Selecting and searching -------------------------------------------------

void cmd_table_filter(TfrmSora& f) {
  // The condition is popped before the table. A TableConditionError becomes a script error
  // prefixed with the CSV parse message.
  const std::string condition = PopArg(f);
  const TCsvDb table = PopTable(f);
  try {
    SetTableResult(f, SelectRows(table, NormaliseCondition(condition)));
  } catch (const TableConditionError& error) {
    RaiseScriptError(f.Base(), std::string(msg::kCsvParseError) + error.what());
  }
}

// Column -1: the lines themselves, without reading them as CSV.
std::string PickLines(std::string_view text, std::string_view value, bool header) {
  const std::vector<std::string> lines = SplitArrayLines(text);
  const bool wildcard = HasWildcardChars(value, "*?[");
  std::optional<WildcardPattern> pattern;
  if (wildcard) pattern.emplace(value);
  std::string out;
  for (std::size_t i = header ? 1 : 0; i < lines.size(); ++i)
    if (wildcard ? pattern->MatchesWhole(lines[i]) : ContainsAtCharStart(lines[i], value)) out.append(lines[i]).append("\r\n");
  return out;
}

void cmd_table_pick(TfrmSora& f) {
  const std::string value = PopArg(f);
  const int column = PopIndex(f);
  const std::string text = PopArg(f);
  // An empty search value sets no result.
  if (value.empty()) return;
  if (column < 0) {
    SetTextResult(f, PickLines(text, value, HeaderRowSet(f)));
    return;
  }
  // The last argument to PickRows is false here and true in the exact-match command.
  SetTableResult(f, PickRows(ParseTable(text, HeaderRowSet(f)), column, value, false));
}

// The result becomes それ's table view directly, so a large selection is
// not written out as text only to be read again when それ is indexed.
void cmd_table_pick_exact(TfrmSora& f) {
  // The value is trimmed. A negative column raises an error before any table is read.
  const std::string value(TrimBlanks(PopArg(f)));
  const int column = PopIndex(f);
  // The raw argument is taken first. If it names a word that already has a table view, that table
  // is copied and no CSV is parsed.
  const std::string raw = PopRaw(f);
  TSoraBase& base = f.Base();
  if (column < 0)
    RaiseScriptError(base, Format(msg::kArgumentError, RunningCommandName(f)) + std::string(msg::kColumnMustBeNonNegative));
  TCsvDb table;
  const THashNode* word = base.Words.FindScoped(raw);
  if (word && word->Table) {
    table = *word->Table;
  } else {
    // Otherwise the raw argument is pushed back, so PopArg evaluates it as an ordinary argument.
    base.ArgStack.Push(raw);
    table.ParseCsv(PopArg(f));
  }
  table.Header = HeaderRowSet(f);
  TCsvDb result = PickRows(table, column, value, true);
  // The result is set to empty text tagged "s", and the picked table is then attached to それ.
  f.SetResult(std::string(), "s");
  if (base.ResultWord) base.ResultWord->SetTable(std::move(result));
}

template <bool Exact>
void cmd_table_find(TfrmSora& f) {
  // The search state lives in the TFindCsv library object. 表検索次の値 continues it, and 表検索クリア resets
  // it. Exact is true for 表検索 and false for 表曖昧検索.
  std::string key = PopArg(f);
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  SetNumberResult(f, StartFind(f.Base().Library.Get<TFindCsv>(), std::move(table), std::move(key), column, Exact));
}

void cmd_table_find_next(TfrmSora& f) { SetNumberResult(f, FindNext(f.Base().Library.Get<TFindCsv>())); }

void cmd_table_find_clear(TfrmSora& f) { ClearFind(f.Base().Library.Get<TFindCsv>()); }

// --- Aggregates ---------------------------------------------------------------

enum class Aggregate { Max, Min, Sum, Average };

template <Aggregate Kind>
void cmd_table_aggregate(TfrmSora& f) {
  // Max and Min reject a negative column. Sum and Average instead treat one as summing nothing,
  // which gives 0.
  const int column = PopIndex(f);
  const TCsvDb table = PopTable(f);
  const std::size_t first = FirstDataRow(table);
  const std::size_t count = table.RowCount();
  if constexpr (Kind == Aggregate::Max || Kind == Aggregate::Min) {
    const std::size_t c = CheckedColumn(f, column);
    // The first data row's cell seeds best. Under Min, an empty cell is skipped only for the rows
    // after it.
    long double best = StrToValue(table.Cell(c, first));
    for (std::size_t r = first + 1; r < count; ++r) {
      const std::string_view cell = table.Cell(c, r);
      if (Kind == Aggregate::Min && cell.empty()) continue;
      const long double value = StrToValue(cell);
      best = Kind == Aggregate::Max ? std::max(best, value) : std::min(best, value);
    }
    SetNumberResult(f, best);
  } else {
    long double sum = 0;
    if (column >= 0)
      for (std::size_t r = first; r < count; ++r) sum += StrToValue(table.Cell(static_cast<std::size_t>(column), r));
    if constexpr (Kind == Aggregate::Sum) {
      SetNumberResult(f, sum);
    } else {
      // For example, if FirstDataRow gives 1 and the table has three rows holding 2 and 4 below
      // the header, the average is 6 / 2 = 3.
      if (count == 0) return SetNumberResult(f, 0);
      // Only a header row: the division has nothing to divide by.
      if (count <= first) throw std::runtime_error(std::string(msg::kFloatInvalid));
      SetNumberResult(f, sum / static_cast<long double>(count - first));
    }
  }
}

// --- Sorting and reshaping ------------------------------------------------------

template <SortKind Kind>
void cmd_table_sort(TfrmSora& f) {
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  // A negative column raises a script error through CheckedColumn before any sorting happens.
  SortRows(table, CheckedColumn(f, column), Kind);
  SetTableResult(f, table);
}

void cmd_table_reverse(TfrmSora& f) {
  TCsvDb table = PopTable(f);
  ReverseRows(table);
  SetTableResult(f, table);
}

void cmd_table_transpose(TfrmSora& f) {
  TCsvDb table = PopTable(f);
  Transpose(table);
  SetTableResult(f, table);
}

void cmd_table_insert_column(TfrmSora& f) {
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  if (column < 0) return;
  // Passing nullptr supplies no values for the new column. The paste command passes its lines
  // instead.
  InsertColumn(table, static_cast<std::size_t>(column), nullptr);
  SetTableResult(f, table);
}

void cmd_table_paste_column(TfrmSora& f) {
  // The pasted lines are popped first, then the column, then the table.
  const std::vector<std::string> values = SplitArrayLines(PopArg(f));
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  if (column < 0) return;
  InsertColumn(table, static_cast<std::size_t>(column), &values);
  SetTableResult(f, table);
}

void cmd_table_delete_column(TfrmSora& f) {
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  if (column < 0) return;
  DeleteColumn(table, static_cast<std::size_t>(column));
  SetTableResult(f, table);
}

void cmd_table_copy_column(TfrmSora& f) {
  const int column = PopIndex(f);
  const TCsvDb table = PopTable(f);
  if (column < 0) return;
  std::string out;
  // Every row is copied, including row 0 when it holds field names. Each cell is followed by CRLF.
  for (std::size_t r = 0; r < table.RowCount(); ++r) out.append(table.Cell(static_cast<std::size_t>(column), r)).append("\r\n");
  SetTextResult(f, std::move(out));
}

void cmd_table_replace_in_column(TfrmSora& f) {
  // The arguments are popped in reverse of "?の,?列目にある,?を,?に": replacement, old text, column,
  // table.
  const std::string replacement = PopArg(f);
  const std::string old = PopArg(f);
  const int column = PopIndex(f);
  TCsvDb table = PopTable(f);
  if (column < 0) return;
  ReplaceInColumn(table, static_cast<std::size_t>(column), old, replacement);
  SetTableResult(f, table);
}

void cmd_table_move_column(TfrmSora& f) {
  const int to = PopIndex(f);
  const int from = PopIndex(f);
  TCsvDb table = PopTable(f);
  // The error reports the smaller index, which is the negative one. For example, from 2 and to -1
  // reports -1.
  if (from < 0 || to < 0) throw std::out_of_range(Format(msg::kListIndexOutOfBounds, std::min(from, to)));
  MoveColumn(table, static_cast<std::size_t>(from), static_cast<std::size_t>(to));
  SetTableResult(f, table);
}

void cmd_table_remove_duplicates(TfrmSora& f) {
  const int column = PopIndex(f);
  // The table is parsed with header off, and the column is passed on even when it is -1.
  TCsvDb table = ParseTable(PopArg(f), false);
  RemoveDuplicates(table, column);
  SetTableResult(f, table);
}

void cmd_table_join(TfrmSora& f) {
  // The pop order is right key, right table, left key, then left table. A negative key, or any
  // exception from KeyJoin, yields empty text.
  const int rightKey = PopIndex(f);
  const TCsvDb right = PopTable(f);
  const int leftKey = PopIndex(f);
  TCsvDb left = PopTable(f);
  if (leftKey < 0 || rightKey < 0) return SetTextResult(f, std::string());
  try {
    KeyJoin(left, static_cast<std::size_t>(leftKey), right, static_cast<std::size_t>(rightKey));
    SetTableResult(f, left);
  } catch (const std::exception&) {
    SetTextResult(f, std::string());
  }
}

void cmd_table_row_count(TfrmSora& f) {
  const TCsvDb table = PopTable(f);
  const std::size_t rows = table.RowCount();
  // An empty table has no rows even when row 0 would be the header.
  SetNumberResult(f, static_cast<long double>(rows - std::min(rows, FirstDataRow(table))));
}

void cmd_table_column_count(TfrmSora& f) {
  // The table is parsed with header off, so the count does not depend on 表フィールド名.
  SetNumberResult(f, static_cast<long double>(ParseTable(PopArg(f), false).ColumnCount()));
}

void cmd_to_tab_text(TfrmSora& f) { SetTextResult(f, ParseTable(PopArg(f), false).ToTabText()); }

void cmd_to_csv_text(TfrmSora& f) {
  TCsvDb table;
  table.ParseTabText(PopArg(f));
  SetTableResult(f, table);
}

// Each row gives the command name, its argument template, its id and its handler. Aliases such as
// SUM share both handler and id with their Japanese name. 要素数 and 表行数 share a handler but keep
// distinct ids.
const CommandDef kRows[] = {
    {"要素数"_sj, "?の"_sj, CmdId::ElementCount, cmd_table_row_count},
    {"ソート"_sj, "?を"_sj, CmdId::Sort, cmd_sort_lines<SortLinesAsText>},
    {"数値ソート"_sj, "?を"_sj, CmdId::NumericSort, cmd_sort_lines<SortLinesAsNumbers>},
    {"逆にする"_sj, "?を"_sj, CmdId::Reverse, cmd_reverse},
    {"配列シャッフル"_sj, "?を"_sj, CmdId::Shuffle, cmd_shuffle},
    {"行挿入"_sj, "?の,?行目へ,?を"_sj, CmdId::InsertLine, cmd_insert_line},
    {"行削除"_sj, "?の,?行目を"_sj, CmdId::DeleteLine, cmd_delete_line},
    {"配列合計値"_sj, "?の"_sj, CmdId::ArraySum, cmd_array_statistic<ArraySum>},
    {"SUM"_sj, "?"_sj, CmdId::ArraySum, cmd_array_statistic<ArraySum>},
    {"配列平均値"_sj, "?の"_sj, CmdId::ArrayAverage, cmd_array_statistic<ArrayMean>},
    {"AVERAGE"_sj, "?"_sj, CmdId::ArrayAverage, cmd_array_statistic<ArrayMean>},
    {"配列分散値"_sj, "?の"_sj, CmdId::ArrayVariance, cmd_array_statistic<ArrayVariance>},
    {"VAR"_sj, "?"_sj, CmdId::ArrayVariance, cmd_array_statistic<ArrayVariance>},
    {"標準偏差値"_sj, "?の"_sj, CmdId::StandardDeviation, cmd_array_statistic<ArrayStandardDeviation>},
    {"STDEV"_sj, "?"_sj, CmdId::StandardDeviation, cmd_array_statistic<ArrayStandardDeviation>},
    {"配列最大値"_sj, "?の"_sj, CmdId::ArrayMax, cmd_array_statistic<ArrayLargest>},
    {"配列最小値"_sj, "?の"_sj, CmdId::ArrayMin, cmd_array_statistic<ArraySmallest>},
    {"配列スライス"_sj, "?を,?へ"_sj, CmdId::ArraySlice, cmd_array_slice},
    {"表条件抽出"_sj, "?を,?で"_sj, CmdId::TableFilter, cmd_table_filter},
    {"表ピックアップ"_sj, "?の,?列目から,?を"_sj, CmdId::TablePickUp, cmd_table_pick},
    {"表完全一致ピックアップ"_sj, "?の,?列目から,?を"_sj, CmdId::TablePickUpExact, cmd_table_pick_exact},
    {"表検索"_sj, "?の,?列目から,?を"_sj, CmdId::TableFind, cmd_table_find<true>},
    {"表曖昧検索"_sj, "?の,?列目から,?を"_sj, CmdId::TableFindFuzzy, cmd_table_find<false>},
    {"表検索次の値"_sj, ""_sj, CmdId::TableFindNext, cmd_table_find_next},
    {"表検索クリア"_sj, ""_sj, CmdId::TableFindClear, cmd_table_find_clear},
    {"表最大値"_sj, "?の,?列目の"_sj, CmdId::TableMax, cmd_table_aggregate<Aggregate::Max>},
    {"表最小値"_sj, "?の,?列目の"_sj, CmdId::TableMin, cmd_table_aggregate<Aggregate::Min>},
    {"表平均値"_sj, "?の,?列目の"_sj, CmdId::TableAverage, cmd_table_aggregate<Aggregate::Average>},
    {"表合計"_sj, "?の,?列目の"_sj, CmdId::TableSum, cmd_table_aggregate<Aggregate::Sum>},
    {"表ソート"_sj, "?の,?列目を"_sj, CmdId::TableSort, cmd_table_sort<SortKind::Text>},
    {"表数値ソート"_sj, "?の,?列目を"_sj, CmdId::TableNumericSort, cmd_table_sort<SortKind::Numeric>},
    {"表日付ソート"_sj, "?の,?列目を"_sj, CmdId::TableDateSort, cmd_table_sort<SortKind::Date>},
    {"表辞書順ソート"_sj, "?の,?列目を"_sj, CmdId::TableDictionarySort, cmd_table_sort<SortKind::Dictionary>},
    {"表反転"_sj, "?の"_sj, CmdId::TableReverse, cmd_table_reverse},
    {"表列挿入"_sj, "?の,?列目へ"_sj, CmdId::TableInsertColumn, cmd_table_insert_column},
    {"表列削除"_sj, "?の,?列目を"_sj, CmdId::TableDeleteColumn, cmd_table_delete_column},
    {"表重複項目削除"_sj, "?の,?列目をキーに"_sj, CmdId::TableRemoveDuplicates, cmd_table_remove_duplicates},
    {"表列コピー"_sj, "?の,?列目を"_sj, CmdId::TableCopyColumn, cmd_table_copy_column},
    {"表列貼付け"_sj, "?の,?列目に,?を"_sj, CmdId::TablePasteColumn, cmd_table_paste_column},
    {"表キー合成"_sj, "?の,?列目と,?の,?列目で"_sj, CmdId::TableJoin, cmd_table_join},
    {"表行列交換"_sj, "?の"_sj, CmdId::TableTranspose, cmd_table_transpose},
    {"表列指定置換"_sj, "?の,?列目にある,?を,?に"_sj, CmdId::TableReplaceInColumn, cmd_table_replace_in_column},
    {"表列移動"_sj, "?の,?列目と,?列目を"_sj, CmdId::TableMoveColumn, cmd_table_move_column},
    {"表行数"_sj, "?の"_sj, CmdId::TableRowCount, cmd_table_row_count},
    {"表列数"_sj, "?の"_sj, CmdId::TableColumnCount, cmd_table_column_count},
    {"タブ区切りに変換"_sj, "?を"_sj, CmdId::ToTabSeparated, cmd_to_tab_text},
    {"カンマ区切りに変換"_sj, "?を"_sj, CmdId::ToCommaSeparated, cmd_to_csv_text},
};

}  // namespace

// A const object at namespace scope has internal linkage by default. The extern declaration lets
// other files reach this family.
extern const CommandFamily kTableFamily;
const CommandFamily kTableFamily{"表と配列"_sj, kRows};

}  // namespace sora
