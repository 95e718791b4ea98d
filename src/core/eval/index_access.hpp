// Rows and cells of a word's value read through the index forms X#r and X#c#r.
#pragma once

#include <string>
#include <string_view>

namespace sora {

class THashNode;

// An index text as an integer: decimal with an optional sign, or "$" hex;
// anything else is -1.
int IndexFromText(std::string_view text);

// Row r as one CSV line; empty outside the table.
std::string ReadTableRow(THashNode& word, int row);
// The cell in column c of row r; empty outside the table.
std::string ReadTableCell(THashNode& word, int column, int row);

// Replaces row r (the text taken as one row) or one cell; rows and cells
// are added as needed.
void WriteTableRow(THashNode& word, int row, std::string_view text);
void WriteTableCell(THashNode& word, int column, int row, std::string_view text);

}  // namespace sora
