// Picking, searching, sorting, joining and reshaping the rows and columns of tables.
#include "lib/data/table_operations.hpp"

#include <algorithm>
#include <stdexcept>
#include <unordered_map>
#include <unordered_set>

#include "base/encoding.hpp"
#include "base/sjis.hpp"
#include "base/text_format.hpp"
#include "core/exec/messages.hpp"
#include "core/words/value.hpp"
#include "lib/data/calendar.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/wildcard.hpp"

namespace sora {

// An empty value matches every text. Otherwise the value counts as found whenever FindFrom,
// searching the text from position 1, returns anything but 0.
bool ContainsAtCharStart(std::string_view text, std::string_view value) {
  return value.empty() || FindFrom(value, text, 1) != 0;
}

// Result keeps the Header flag and, when present, row 0 unchanged, so a picked table can be picked
// again. A negative column returns after that copy with no data rows.
TCsvDb PickRows(const TCsvDb& table, int column, std::string_view value, bool exact) {
  TCsvDb result;
  result.Header = table.Header;
  if (table.Header && table.RowCount() > 0) result.AppendRow(table.RowAt(0));
  if (column < 0) return result;
  const auto c = static_cast<std::size_t>(column);
  // Only here is "[" a wildcard character; FindNext looks for "*" and "?" alone. The pattern is
  // built once, before the loop, rather than for each row.
  const bool wildcard = HasWildcardChars(value, "*?[");
  std::optional<WildcardPattern> pattern;
  if (wildcard) pattern.emplace(value);
  // The loop starts after the header row, so field names are never tested against the value.
  for (std::size_t r = FirstDataRow(table); r < table.RowCount(); ++r) {
    const std::string_view cell = table.Cell(c, r);
    // A wildcard value wins over exact. With "ab*", "abc" matches even when exact is set; without
    // a wildcard, "b" matches "abc" only when exact is off.
    const bool match = wildcard ? pattern->MatchesWhole(cell) : exact ? cell == value : ContainsAtCharStart(cell, value);
    if (match) result.AppendRow(table.RowAt(r));
  }
  return result;
}

// --- Sorting ---------------------------------------------------------------

namespace {

// Sorts a permutation of row indices by precomputed keys, with exactly the
// selection-sort and merge steps the table sorts are defined by, so that
// equal keys end up in the defined order.  less is the strict key order;
// takeLeftOnEqual and pickLastOfEqual choose the tie behaviour.
template <typename Key>
class RowSorter {
 public:
  // keys_ is a reference indexed by row number, not by position in order, so the keys must outlive
  // the sorter and stay unchanged while it sorts.
  RowSorter(const std::vector<Key>& keys, bool takeLeftOnEqual, bool pickLastOfEqual)
      : keys_(keys), takeLeftOnEqual_(takeLeftOnEqual), pickLastOfEqual_(pickLastOfEqual) {}

  // buffer_ spans the whole order so Merge can write at the same indices it reads. first and last
  // are inclusive, and first must not exceed last or the length in SortRange wraps round.
  void Sort(std::vector<std::size_t>& order, std::size_t first, std::size_t last) {
    buffer_.resize(order.size());
    SortRange(order, first, last);
  }

 private:
  bool Less(std::size_t a, std::size_t b) const { return keys_[a] < keys_[b]; }

  void SortRange(std::vector<std::size_t>& order, std::size_t first, std::size_t last) {
    // Ranges of fewer than 20 indices go to the selection sort. For example, first 1 and last 19
    // give 19 indices.
    if (last - first + 1 < 20) {
      SelectionSort(order, first, last);
      return;
    }
    // Halving each bound apart cannot overflow, and it differs from (first+last)/2 when both are
    // odd. For example, first 1 and last 39 give 0+19 = 19, so the halves are 1..19 and 20..39.
    const std::size_t middle = first / 2 + last / 2;
    SortRange(order, first, middle);
    SortRange(order, middle + 1, last);
    Merge(order, first, middle, last);
  }

  // The sort swaps rather than shifts, so it is not stable. With pickLastOfEqual, a later index
  // with an equal key replaces best; otherwise only a strictly smaller key does.
  void SelectionSort(std::vector<std::size_t>& order, std::size_t first, std::size_t last) {
    for (std::size_t pos = first; pos < last; ++pos) {
      std::size_t best = pos;
      for (std::size_t j = pos + 1; j <= last; ++j) {
        const bool better = pickLastOfEqual_ ? !Less(order[best], order[j]) : Less(order[j], order[best]);
        if (better) best = j;
      }
      std::swap(order[pos], order[best]);
    }
  }

  // With takeLeftOnEqual, an equal pair takes the left one first, which keeps the run order.
  // Otherwise the right one goes first on a tie.
  void Merge(std::vector<std::size_t>& order, std::size_t first, std::size_t middle, std::size_t last) {
    std::size_t left = first;
    std::size_t right = middle + 1;
    std::size_t out = first;
    while (left <= middle && right <= last) {
      const std::size_t a = order[left];
      const std::size_t b = order[right];
      const bool takeLeft = takeLeftOnEqual_ ? !Less(b, a) : Less(a, b);
      buffer_[out++] = takeLeft ? order[left++] : order[right++];
    }
    while (left <= middle) buffer_[out++] = order[left++];
    while (right <= last) buffer_[out++] = order[right++];
    // Only first..last is copied back; the rest of buffer_ may hold stale indices from earlier
    // merges.
    std::copy(buffer_.begin() + static_cast<std::ptrdiff_t>(first),
              buffer_.begin() + static_cast<std::ptrdiff_t>(last + 1),
              order.begin() + static_cast<std::ptrdiff_t>(first));
  }

  const std::vector<Key>& keys_;
  bool takeLeftOnEqual_;
  bool pickLastOfEqual_;
  std::vector<std::size_t> buffer_;
};

// CharLengthAt steps over whole characters, so a byte inside a multi-byte character that lies in
// A..Z is left alone. Only single-byte capitals are lowered.
std::string LowerAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size();) {
    const std::size_t length = CharLengthAt(out, i);
    if (length == 1 && out[i] >= 'A' && out[i] <= 'Z') out[i] = static_cast<char>(out[i] - 'A' + 'a');
    i += length;
  }
  return out;
}

// The header row keeps a default key that is never compared, as the sort covers only
// first..count-1.
template <typename Key, typename MakeKey>
void SortByKeys(TCsvDb& table, std::size_t column, bool dictionary, MakeKey makeKey) {
  const std::size_t first = FirstDataRow(table);
  const std::size_t count = table.RowCount();
  // Fewer than two data rows leave nothing to order. For example, a header plus one row gives
  // count 2 and first 1.
  if (count <= first + 1) return;
  std::vector<Key> keys(count);
  for (std::size_t r = first; r < count; ++r) keys[r] = makeKey(table.Cell(column, r));
  std::vector<std::size_t> order(count);
  for (std::size_t r = 0; r < count; ++r) order[r] = r;
  // Dictionary order takes the right element on ties and picks the last of equals; every other
  // kind takes the left and the first.
  RowSorter<Key>(keys, !dictionary, dictionary).Sort(order, first, count - 1);
  // Row r takes the row at order[r], moved along each cycle of the
  // permutation in place rather than into a second list of rows.
  auto& rows = table.EditRowOrder();
  // For order [0,2,3,1], start 1 holds row 1. Row 1 takes row 2, row 2 takes row 3, and row 3
  // takes the held row. Each order[r] = r marks a slot as done, so a later start skips it.
  for (std::size_t start = 0; start < count; ++start) {
    if (order[start] == start) continue;
    const TCsvDb::RowRef held = rows[start];
    std::size_t r = start;
    while (order[r] != start) {
      const std::size_t from = order[r];
      rows[r] = rows[from];
      order[r] = r;
      r = from;
    }
    rows[r] = held;
    order[r] = r;
  }
}

}  // namespace

// Absent rows count as empty. Counting stops at the first row from the end with content, and the
// row list is shortened only when something was dropped.
void DropTrailingEmptyRows(TCsvDb& table) {
  std::size_t count = table.RowCount();
  while (count > 0) {
    const std::optional<TCsvRow> last = table.RowAt(count - 1);
    if (last && !last->AllCellsEmpty()) break;
    --count;
  }
  if (count < table.RowCount()) table.EditRowOrder().resize(count);
}

// Trailing empty rows are removed first so they take no part in the sort; with numeric keys they
// would otherwise sort as whatever StrToValue gives for an empty cell.
void SortRows(TCsvDb& table, std::size_t column, SortKind kind) {
  DropTrailingEmptyRows(table);
  switch (kind) {
    case SortKind::Text:
      SortByKeys<std::string_view>(table, column, false, [](std::string_view cell) { return cell; });
      break;
    case SortKind::Numeric:
      SortByKeys<long double>(table, column, false, [](std::string_view cell) { return StrToValue(cell); });
      break;
    case SortKind::Date:
      // A cell that is not a date sorts as 0.
      SortByKeys<long double>(table, column, false,
                              [](std::string_view cell) { return TextToDateTime(cell).value_or(0.0L); });
      break;
    case SortKind::Dictionary:
      // Code point order of the UTF-8 form equals the UTF-16 code unit order
      // here, as every code page 932 character lies in the BMP.
      SortByKeys<std::string>(table, column, true,
                              [](std::string_view cell) { return SjisToUtf8(LowerAscii(cell)); });
      break;
  }
}

// --- Joining and reshaping -------------------------------------------------

void KeyJoin(TCsvDb& left, std::size_t leftKey, const TCsvDb& right, std::size_t rightKey) {
  // The width is read before any cell is appended. Joined cells therefore start at the original
  // column count in every row, even after row 0 has grown.
  const std::size_t width = left.ColumnCount();
  auto appendCells = [&](std::size_t leftRow, TCsvRow cells) {
    std::size_t column = width;
    const std::vector<std::string_view> all = cells.Cells();
    for (std::size_t c = 0; c < all.size(); ++c)
      if (c != rightKey) left.SetCell(column++, leftRow, all[c]);
  };
  // Field names are appended only when both tables have headers, and the right key column is
  // skipped as in every row.
  if (left.Header && right.Header && left.RowCount() > 0)
    if (const std::optional<TCsvRow> names = right.RowAt(0)) appendCells(0, *names);
  // The first right row of each key.
  std::unordered_map<std::string_view, std::size_t> firstRow;
  // emplace keeps the first row for each key. Row 0 is included, so a key equal to right row 0's
  // maps to 0 and is skipped below, even if later right rows hold it. The keys are views into
  // right's cells.
  for (std::size_t r = 0; r < right.RowCount(); ++r) firstRow.emplace(right.Cell(rightKey, r), r);
  for (std::size_t r = FirstDataRow(left); r < left.RowCount(); ++r) {
    const auto found = firstRow.find(left.Cell(leftKey, r));
    if (found == firstRow.end() || found->second == 0) continue;
    if (const std::optional<TCsvRow> cells = right.RowAt(found->second)) appendCells(r, *cells);
  }
}

// min keeps the start inside the list when a table with a header has no rows.
void ReverseRows(TCsvDb& table) {
  auto& rows = table.EditRowOrder();
  const std::size_t first = std::min(FirstDataRow(table), rows.size());
  std::reverse(rows.begin() + static_cast<std::ptrdiff_t>(first), rows.end());
}

// Cell (c, r) becomes cell (r, c). Missing rows and short rows give empty cells, and the column
// count is taken from the table before transposing. Trailing rows left empty by columns that were
// empty everywhere are then dropped.
void Transpose(TCsvDb& table) {
  const std::size_t columns = table.ColumnCount();
  TCsvDb result;
  result.Header = table.Header;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    const std::optional<TCsvRow> row = table.RowAt(r);
    const std::vector<std::string_view> cells = row ? row->Cells() : std::vector<std::string_view>();
    for (std::size_t c = 0; c < columns; ++c) result.SetCell(r, c, c < cells.size() ? cells[c] : std::string_view());
  }
  DropTrailingEmptyRows(result);
  table = std::move(result);
}

void RemoveDuplicates(TCsvDb& table, int column) {
  std::unordered_set<std::string> seen;
  auto& rows = table.EditRowOrder();
  std::vector<TCsvDb::RowRef> kept;
  kept.reserve(rows.size());
  for (std::size_t r = 0; r < rows.size(); ++r) {
    std::string key = column >= 0 ? std::string(table.Cell(static_cast<std::size_t>(column), r)) : table.RowToCsv(r);
    if (seen.insert(std::move(key)).second) kept.push_back(rows[r]);
  }
  rows = std::move(kept);
}

// A null values or a row past its end gets an empty cell.
void InsertColumn(TCsvDb& table, std::size_t column, const std::vector<std::string>* values) {
  table.EditEachRow([&](std::size_t r, TCsvCells& row) {
    row.Insert(column, values && r < values->size() ? std::string_view((*values)[r]) : std::string_view());
  });
}

void DeleteColumn(TCsvDb& table, std::size_t column) {
  table.EditEachRow([&](std::size_t, TCsvCells& row) { row.Erase(column); });
}

// Every row is checked before any is edited, so a throw leaves the table unchanged. An absent row
// counts as zero cells and throws for any index.
void MoveColumn(TCsvDb& table, std::size_t from, std::size_t to) {
  // Every row, absent ones too, must hold both columns.
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    const std::optional<TCsvRow> row = table.RowAt(r);
    const std::size_t count = row ? row->Count() : 0;
    if (from >= count) throw std::out_of_range(Format(msg::kListIndexOutOfBounds, from));
    if (to >= count) throw std::out_of_range(Format(msg::kListIndexOutOfBounds, to));
  }
  table.EditEachRow([&](std::size_t, TCsvCells& row) {
    // The cell is copied before Erase so its text outlives the removal. For example, from 0 and to
    // 2 turn "a,b,c" into "b,c" and then "b,c,a".
    const std::string cell(row.Cell(from));
    row.Erase(from);
    row.Insert(to, cell);
  });
}

// Row 0 is included even when it holds field names.
void ReplaceInColumn(TCsvDb& table, std::size_t column, std::string_view old, std::string_view replacement) {
  for (std::size_t r = 0; r < table.RowCount(); ++r)
    table.SetCell(column, r, ReplaceText(table.Cell(column, r), old, replacement, true));
}

// --- Searching -------------------------------------------------------------

namespace {

// With no column, an exact search needs one whole cell equal to the key, while any other search
// tests the row's CSV line. An absent row never matches exactly.
bool RowMatches(const TFindCsv& find, std::size_t row, const WildcardPattern* pattern) {
  const TCsvDb& table = find.Table;
  if (find.Column < 0) {
    if (find.Exact) {
      const std::optional<TCsvRow> cells = table.RowAt(row);
      if (!cells) return false;
      const std::vector<std::string_view> all = cells->Cells();
      return std::any_of(all.begin(), all.end(), [&](std::string_view cell) { return cell == find.Key; });
    }
    const std::string line = table.RowToCsv(row);
    return pattern ? pattern->MatchesWhole(line) : ContainsAtCharStart(line, find.Key);
  }
  const std::string_view cell = table.Cell(static_cast<std::size_t>(find.Column), row);
  if (find.Exact) return cell == find.Key;
  return pattern ? pattern->MatchesWhole(cell) : ContainsAtCharStart(cell, find.Key);
}

}  // namespace

// NextRow starts past the header row. The table and key are moved into the state, and FindNext
// reads only this state, not the caller's table.
int StartFind(TFindCsv& find, TCsvDb table, std::string key, int column, bool exact) {
  find.NextRow = table.Header ? 1 : 0;
  find.Table = std::move(table);
  find.Key = std::move(key);
  find.Column = column;
  find.Exact = exact;
  return FindNext(find);
}

// For matches at rows 2 and 5, StartFind returns 2 with NextRow 3, FindNext returns 5 with NextRow
// 6, and then -1 with NextRow at count. An exhausted search keeps returning -1, and "[" is no
// wildcard here.
int FindNext(TFindCsv& find) {
  const std::size_t count = find.Table.RowCount();
  if (count == 0) return -1;
  std::optional<WildcardPattern> pattern;
  if (!find.Exact && HasWildcardChars(find.Key, "*?")) pattern.emplace(find.Key);
  for (std::size_t r = find.NextRow; r < count; ++r) {
    if (RowMatches(find, r, pattern ? &*pattern : nullptr)) {
      find.NextRow = r + 1;
      return static_cast<int>(r);
    }
  }
  find.NextRow = count;
  return -1;
}

// Exact is left as it is; StartFind sets every field before searching again.
void ClearFind(TFindCsv& find) {
  find.Table.Clear();
  find.Key.clear();
  find.Column = -1;
  find.NextRow = 0;
}

}  // namespace sora
