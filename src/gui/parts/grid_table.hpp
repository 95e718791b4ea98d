// Grids and CSV text: loading a table into a grid's cells and writing the cells back out.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace sora {

class PartWidget;

// The width a grid column has when none of its cells holds text.
inline constexpr int kGridDefaultColumnWidth = 64;

// Replaces the grid's cells by the CSV table: the table's first line is the
// heading row, one empty row follows the table's rows (an empty table gives
// a heading and one empty row), every row has the table's column count
// (at least one); each column is as wide as its widest cell text in the
// grid's font + 5 pixels, and rows are as high as "Z" + 4.
void LoadGridCsv(PartWidget& grid, std::string_view csv);

// The grid's cells as CSV, every row followed by CR LF; with
// drop_trailing_empty, rows at the end whose cells are all empty are left
// out.
std::string GridCsv(const std::vector<std::vector<std::string>>& rows, bool drop_trailing_empty);

}  // namespace sora
