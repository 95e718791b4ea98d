// Grids and CSV text.
#include "gui/parts/grid_table.hpp"

#include <algorithm>

#include "core/words/csv_table.hpp"
#include "platform/part_widget.hpp"

namespace sora {

void LoadGridCsv(PartWidget& grid, std::string_view csv) {
  TCsvDb table;
  table.ParseCsv(csv);
  // At least one column, plus one empty row after the table's rows: a 3-row table gives 4 grid
  // rows, and an empty table gives 2.
  const std::size_t columns = std::max<std::size_t>(table.ColumnCount(), 1);
  const std::size_t rows = std::max<std::size_t>(table.RowCount() + 1, 2);
  std::vector<std::vector<std::string>> cells(rows, std::vector<std::string>(columns));
  std::vector<int> widths(columns, 0);
  for (std::size_t r = 0; r < table.RowCount(); ++r)
    for (std::size_t c = 0; c < columns; ++c) {
      std::string& cell = cells[r][c];
      cell = table.Cell(c, r);
      // Only non-empty cells widen a column, to their text width + 5.
      if (!cell.empty()) widths[c] = std::max(widths[c], grid.TextWidth(cell) + 5);
    }
  for (int& width : widths)
    if (width == 0) width = kGridDefaultColumnWidth;
  // Every row gets the same height, taken from the grid font's height of "Z" plus 4.
  grid.SetGridCells(std::move(cells), std::move(widths), grid.TextHeight("Z") + 4);
}

std::string GridCsv(const std::vector<std::vector<std::string>>& rows, bool drop_trailing_empty) {
  std::size_t count = rows.size();
  // all_of is true for a row with no cells, so such rows at the end are dropped as well.
  if (drop_trailing_empty)
    while (count > 0 && std::all_of(rows[count - 1].begin(), rows[count - 1].end(),
                                    [](const std::string& cell) { return cell.empty(); }))
      --count;
  TCsvDb table;
  for (std::size_t r = 0; r < count; ++r) table.SetRow(r, TCsvCells(rows[r]));
  return table.ToCsv();
}

}  // namespace sora
