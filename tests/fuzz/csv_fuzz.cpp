// CSV reading; what is written back must read back to the same cells.  The
// reader drops one comma at the end of a line, so a row's trailing empty
// cells are not compared.
#include "core/words/csv_table.hpp"
#include "fuzz_support.hpp"
#include "fuzz_target.hpp"

namespace {

std::vector<std::vector<std::string>> Cells(const sora::TCsvDb& table) {
  std::vector<std::vector<std::string>> rows;
  for (const auto& row : table.Rows()) {
    std::vector<std::string> cells = row ? row->Cells() : std::vector<std::string>();
    while (!cells.empty() && cells.back().empty()) cells.pop_back();
    rows.push_back(std::move(cells));
  }
  return rows;
}

}  // namespace

SORA_FUZZ_TARGET(csv) {
  sora::TCsvDb table;
  table.ParseCsv(sora::fuzz::AsText(data, size));
  sora::TCsvDb again;
  again.ParseCsv(table.ToCsv());
  if (Cells(again) != Cells(table)) __builtin_trap();
  table.ToTabText();
  sora::ParseCsvRow(sora::fuzz::AsText(data, size));
  return 0;
}
