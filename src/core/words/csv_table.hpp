// TCsvDb: rows and cells read from and written to CSV or TAB text; also a word's table view.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// One row's cells as they are stored: each cell as its length and then its
// bytes.  A view: it lasts until the row or its table changes.  An empty cell
// is simply empty text; cells past the end of the row read as empty text.
class TCsvRow {
 public:
  TCsvRow() = default;
  TCsvRow(std::string_view encoded, std::size_t count) : encoded_(encoded), count_(count) {}
  std::size_t Count() const { return count_; }
  std::string_view Cell(std::size_t column) const;
  // Every cell in order.
  std::vector<std::string_view> Cells() const;
  bool AllCellsEmpty() const;
  // The stored bytes: a little more than the cells' text.
  std::string_view Encoded() const { return encoded_; }

 private:
  std::string_view encoded_;
  std::size_t count_ = 0;
};

// A row of its own, built and edited cell by cell, kept in the same packed
// form as a table stores its rows.
class TCsvCells {
 public:
  TCsvCells() = default;
  explicit TCsvCells(const std::vector<std::string>& cells);
  // A copy of a stored row.
  explicit TCsvCells(TCsvRow row) : data_(row.Encoded()), count_(static_cast<std::uint32_t>(row.Count())) {}

  TCsvRow View() const { return TCsvRow(data_, count_); }
  std::size_t Count() const { return count_; }
  std::string_view Cell(std::size_t column) const { return View().Cell(column); }
  // The views last until the row changes.
  std::vector<std::string_view> Cells() const { return View().Cells(); }
  bool AllCellsEmpty() const { return View().AllCellsEmpty(); }

  void Append(std::string_view text);
  // Writing past the end first extends the row with empty cells.
  void SetCell(std::size_t column, std::string_view text);
  // Inserting past the end also extends the row with empty cells first.
  void Insert(std::size_t column, std::string_view text);
  void Erase(std::size_t column);
  // Empties the row, keeping its buffer for the next one.
  void Clear() {
    data_.clear();
    count_ = 0;
  }

  bool operator==(const TCsvCells&) const = default;

 private:
  std::string data_;
  std::uint32_t count_ = 0;
};

// A table: an ordered list of rows, each present or absent (an absent row
// reads as a row without cells, and is written as an empty line).  All rows
// are packed into one store, each behind its cell count and byte size, and
// the table lists where each row starts: a large table costs little more
// than its text.  A changed row is written anew at the end of the store; the
// store is compacted once more of it is stale than in use.
class TCsvDb {
 public:
  // Where a row starts in the store, or kAbsentRow.
  using RowRef = std::uint64_t;
  static constexpr RowRef kAbsentRow = ~RowRef{0};

  // True when row 0 holds field names.
  bool Header = false;

  std::size_t RowCount() const { return rows_.size(); }
  // The row, or nothing when it is absent or beyond the end.
  std::optional<TCsvRow> RowAt(std::size_t row) const;
  std::string_view Cell(std::size_t column, std::size_t row) const {
    const std::optional<TCsvRow> cells = RowAt(row);
    return cells ? cells->Cell(column) : std::string_view();
  }
  // The largest cell count of any row.
  std::size_t ColumnCount() const;

  // Writing beyond the last row first extends the table with absent rows.
  void SetCell(std::size_t column, std::size_t row, std::string_view text);
  void SetRow(std::size_t row, const TCsvCells& cells);
  // Adds a copy of a row of any table (or an absent row) at the end.
  void AppendRow(std::optional<TCsvRow> row);

  // The order of the rows, for operations that reorder or drop them.  Its
  // entries may be moved, swapped and removed, never taken from another
  // table.
  std::vector<RowRef>& EditRowOrder() {
    text_valid_ = false;
    return rows_;
  }
  // Passes every present row to edit (with its index) and stores the result;
  // for operations on columns.  When edit throws, the table stays unchanged.
  void EditEachRow(const std::function<void(std::size_t, TCsvCells&)>& edit);
  void Clear();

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
  // Stores a row at the end of the store and says where it starts.
  RowRef Store(TCsvRow row);
  // Replaces a present or absent row, growing the table as needed.
  void Replace(std::size_t row, RowRef ref);
  // Rewrites the store with only the rows in use, in row order.
  void Compact();

  std::string store_;
  std::vector<RowRef> rows_;
  // Bytes of the store that no row uses any more (rows replaced).
  std::size_t stale_ = 0;
  mutable std::string text_;
  mutable bool text_valid_ = false;
};

// The first row of a CSV text (used when one row is written through an index).
TCsvCells ParseCsvRow(std::string_view text);

// Appends one row as a CSV line (no line break) to out.
void AppendCsvRow(std::string& out, TCsvRow cells);
// The same for a row of one cell.
void AppendCsvCell(std::string& out, std::string_view cell);

}  // namespace sora
