// TCsvDb: rows and cells read from and written to CSV or TAB text; also a word's table view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// One row: an ordered list of cells.  An empty cell is simply empty text;
// cells past the end of the row read as empty text.  The cells are kept in
// one string, each as its length and then its bytes, so that a large table
// costs little more than its text.
class TCsvCells {
 public:
  TCsvCells() = default;
  explicit TCsvCells(const std::vector<std::string>& cells);
  std::size_t Count() const { return count_; }
  std::string_view Cell(std::size_t column) const;
  // Every cell in order; the views last until the row changes.
  std::vector<std::string_view> Cells() const;
  bool AllCellsEmpty() const;
  // The bytes the row takes: a little more than its cells' text.
  std::size_t StoredSize() const { return data_.size(); }

  void Append(std::string_view text);
  // Writing past the end first extends the row with empty cells.
  void SetCell(std::size_t column, std::string_view text);
  // Inserting past the end also extends the row with empty cells first.
  void Insert(std::size_t column, std::string_view text);
  void Erase(std::size_t column);

  bool operator==(const TCsvCells&) const = default;

 private:
  // The byte offset where a cell's length starts (data_.size() past the end).
  std::size_t OffsetOf(std::size_t column) const;
  // Reads the length at pos and moves pos to the cell's first byte.
  std::size_t ReadLength(std::size_t& pos) const;
  static void AppendEncoded(std::string& out, std::string_view text);

  std::string data_;
  std::uint32_t count_ = 0;
};

// A table: an ordered list of rows, each present or absent (an absent row
// reads as a row without cells, and is written as an empty line).
class TCsvDb {
 public:
  using Row = std::optional<TCsvCells>;

  // True when row 0 holds field names.
  bool Header = false;

  std::size_t RowCount() const { return rows_.size(); }
  // The row, or null when it is absent or beyond the end.
  const TCsvCells* RowAt(std::size_t row) const {
    return row < rows_.size() && rows_[row] ? &*rows_[row] : nullptr;
  }
  std::string_view Cell(std::size_t column, std::size_t row) const {
    const TCsvCells* cells = RowAt(row);
    return cells ? cells->Cell(column) : std::string_view();
  }
  // The largest cell count of any row.
  std::size_t ColumnCount() const;

  // Writing beyond the last row first extends the table with absent rows.
  void SetCell(std::size_t column, std::size_t row, std::string_view text);
  void SetRow(std::size_t row, TCsvCells cells);

  const std::vector<Row>& Rows() const { return rows_; }
  // Direct access for operations that rearrange rows.
  std::vector<Row>& EditRows() {
    text_valid_ = false;
    return rows_;
  }
  void Clear() {
    rows_.clear();
    text_valid_ = false;
  }

  // Reads CSV text, replacing the contents.  Any text is accepted.
  void ParseCsv(std::string_view text);
  // Every row as a CSV line followed by CR LF.
  std::string ToCsv() const;
  // One row as a CSV line without a line break; empty for an absent row.
  std::string RowToCsv(std::size_t row) const;

  // Lines split at CR LF, cells at TAB; an empty line leaves its row absent.
  void ParseTabText(std::string_view text);
  // Every row padded to the column count, cells joined by TAB, then CR LF.
  std::string ToTabText() const;

  // "<TABLE options>" with one <TR> per row and one <TD> per column; cell
  // text goes in as it is.
  std::string ToHtmlTable(std::string_view options) const;

  // The table as a word's value reads: ToCsv, kept until the table changes,
  // so reading a large table view again and again does not rebuild the text.
  const std::string& ToText() const;

 private:
  std::vector<Row> rows_;
  mutable std::string text_;
  mutable bool text_valid_ = false;
};

// The first row of a CSV text (used when one row is written through an index).
TCsvCells ParseCsvRow(std::string_view text);

// Appends one row as a CSV line (no line break) to out.
void AppendCsvRow(std::string& out, const TCsvCells& cells);

// The state of 表検索 and 表検索次の値: a private copy of the table searched,
// the key, the column (-1 = whole row), the next row to examine and whether
// cells must equal the key.
struct TFindCsv {
  TCsvDb Table;
  std::string Key;
  int Column = -1;
  std::size_t NextRow = 0;
  bool Exact = false;
};

}  // namespace sora
