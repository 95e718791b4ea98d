// CSV reading and writing back.  Cells must read back unchanged when the
// text is well-formed Shift-JIS; a lead byte before a quote or comma hides
// that byte from the reader, so such texts are only read, not compared.
// The reader drops one comma at the end of a line, so a row's trailing
// empty cells are not compared.
#include "base/sjis.hpp"
#include "core/words/csv_table.hpp"
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"

namespace {

std::vector<std::vector<std::string>> Cells(const sora::TCsvDb& table) {
  std::vector<std::vector<std::string>> rows;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    const std::optional<sora::TCsvRow> row = table.RowAt(r);
    std::vector<std::string> cells;
    if (row)
      for (std::string_view cell : row->Cells()) cells.emplace_back(cell);
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    rows.push_back(std::move(cells));
  }
  return rows;
}

// Every lead byte is followed by a valid trail byte (0x40-0xFC, not 0x7F).
bool WellFormed(std::string_view text) {
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (!sora::IsLeadByte(text[i])) continue;
    if (i + 1 >= text.size()) return false;
    const auto trail = static_cast<unsigned char>(text[++i]);
    if (trail < 0x40 || trail > 0xFC || trail == 0x7F) return false;
  }
  return true;
}

}  // namespace

SORA_FUZZ_TARGET(csv) {
  sora::TCsvDb table;
  table.ParseCsv(sora::fuzz::AsText(data, size));
  sora::TCsvDb again;
  again.ParseCsv(table.ToCsv());
  if (WellFormed(sora::fuzz::AsText(data, size)) && Cells(again) != Cells(table)) __builtin_trap();
  table.ToTabText();
  sora::ParseCsvRow(sora::fuzz::AsText(data, size));
  return 0;
}
