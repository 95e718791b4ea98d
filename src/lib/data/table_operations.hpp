// Operations on CSV tables: picking, searching, sorting, joining and reshaping rows and columns.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/words/csv_table.hpp"

namespace sora {

// Row 1 when row 0 holds field names, else row 0.
inline std::size_t FirstDataRow(const TCsvDb& table) { return table.Header ? 1 : 0; }

// True when the value occurs in the text at a character start.
bool ContainsAtCharStart(std::string_view text, std::string_view value);

// The rows whose cell in the column matches the value: by wildcard when the
// value holds "*", "?" or "[", else by equality (exact) or containment.  The
// header row is copied first when the table has one; a negative column
// gives only that.
TCsvDb PickRows(const TCsvDb& table, int column, std::string_view value, bool exact);

enum class SortKind { Text, Numeric, Date, Dictionary };

// Sorts the data rows by one column after dropping trailing empty rows.
// Short ranges use a selection sort and longer ones a merge sort split at
// (first div 2) + (last div 2); the tie order of every kind is fixed by that.
void SortRows(TCsvDb& table, std::size_t column, SortKind kind);

// Appends to every left row the cells (but the key) of the first right row
// whose key equals the left key; right row 0 never counts as a match.
void KeyJoin(TCsvDb& left, std::size_t leftKey, const TCsvDb& right, std::size_t rightKey);

// Rows in reverse order; the header row stays first.
void ReverseRows(TCsvDb& table);
// Rows become columns; trailing empty rows are dropped afterwards.
void Transpose(TCsvDb& table);
// Drops every later row whose cell in the column (or, for a negative column,
// whose whole line) equals an earlier one's.  Row 0 counts as data.
void RemoveDuplicates(TCsvDb& table, int column);
// Inserts a cell at the column in every present row (short rows are padded
// first); the cell of row i is values[i] when given, else empty.
void InsertColumn(TCsvDb& table, std::size_t column, const std::vector<std::string>* values);
void DeleteColumn(TCsvDb& table, std::size_t column);
// Moves the cell at from to position to in every row; throws
// std::out_of_range when a row is too short for either.
void MoveColumn(TCsvDb& table, std::size_t from, std::size_t to);
// Replaces every occurrence of old in the column of every row.
void ReplaceInColumn(TCsvDb& table, std::size_t column, std::string_view old, std::string_view replacement);
// Drops trailing rows that are absent or hold only empty cells.
void DropTrailingEmptyRows(TCsvDb& table);

// The state of 表検索 and 表検索次の値: a private copy of the table searched,
// the key, the column (-1 = whole row), the next row to examine and whether
// cells must equal the key.  The interpreter state keeps one
// (LibraryState) for the table commands.
struct TFindCsv {
  TCsvDb Table;
  std::string Key;
  int Column = -1;
  std::size_t NextRow = 0;
  bool Exact = false;
};

// Starts a 表検索 and returns the first matching row (-1 for none).
int StartFind(TFindCsv& find, TCsvDb table, std::string key, int column, bool exact);
// The next matching row after the last one found, or -1.
int FindNext(TFindCsv& find);
void ClearFind(TFindCsv& find);

}  // namespace sora
