// Index reads through a word's table view.
#include "core/eval/index_access.hpp"

#include <cstdint>
#include <vector>

#include "core/words/word.hpp"

namespace sora {

int IndexFromText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return -1;
  if (text[0] == '$') {
    if (text.size() == 1 || text.size() > 9) return -1;
    std::uint32_t value = 0;
    for (char c : text.substr(1)) {
      int digit;
      if (c >= '0' && c <= '9') digit = c - '0';
      else if (c >= 'a' && c <= 'f') digit = c - 'a' + 10;
      else if (c >= 'A' && c <= 'F') digit = c - 'A' + 10;
      else return -1;
      value = value * 16 + static_cast<std::uint32_t>(digit);
    }
    return static_cast<std::int32_t>(value);
  }
  std::size_t pos = (text[0] == '-' || text[0] == '+') ? 1 : 0;
  if (pos == text.size() || text.size() - pos > 10) return -1;
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return -1;
    value = value * 10 + (text[pos] - '0');
  }
  if (text[0] == '-') value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return -1;
  return static_cast<int>(value);
}

namespace {

// FIXME: reads the value's lines and comma fields directly until the CSV
// table view (quoting, trimming) is in place.
std::string_view LineOf(std::string_view text, int row) {
  if (row < 0) return {};
  for (int r = 0; r < row; ++r) {
    const std::size_t end = text.find("\r\n");
    if (end == std::string_view::npos) return {};
    text.remove_prefix(end + 2);
  }
  return text.substr(0, text.find("\r\n"));
}

std::string_view Trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  return text;
}

}  // namespace

std::string ReadTableRow(THashNode& word, int row) {
  const std::string value = word.GetValue();
  return std::string(Trimmed(LineOf(value, row)));
}

std::string ReadTableCell(THashNode& word, int column, int row) {
  const std::string value = word.GetValue();
  std::string_view line = LineOf(value, row);
  if (column < 0) return {};
  for (int c = 0; c < column; ++c) {
    const std::size_t comma = line.find(',');
    if (comma == std::string_view::npos) return {};
    line.remove_prefix(comma + 1);
  }
  return std::string(Trimmed(line.substr(0, line.find(','))));
}

}  // namespace sora

namespace sora {
namespace {

std::vector<std::string> SplitRows(std::string_view text) {
  std::vector<std::string> rows;
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    rows.emplace_back(text.substr(0, end));
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
  return rows;
}

void StoreRows(THashNode& word, const std::vector<std::string>& rows) {
  std::string text;
  for (const std::string& row : rows) text.append(row).append("\r\n");
  word.SetValue(std::move(text));
}

}  // namespace

void WriteTableRow(THashNode& word, int row, std::string_view text) {
  std::vector<std::string> rows = SplitRows(word.GetValue());
  if (static_cast<std::size_t>(row) >= rows.size()) rows.resize(static_cast<std::size_t>(row) + 1);
  rows[static_cast<std::size_t>(row)] = text;
  StoreRows(word, rows);
}

void WriteTableCell(THashNode& word, int column, int row, std::string_view text) {
  std::vector<std::string> rows = SplitRows(word.GetValue());
  if (static_cast<std::size_t>(row) >= rows.size()) rows.resize(static_cast<std::size_t>(row) + 1);
  std::vector<std::string> cells;
  std::string_view line = rows[static_cast<std::size_t>(row)];
  while (!line.empty()) {
    const std::size_t comma = line.find(',');
    cells.emplace_back(line.substr(0, comma));
    if (comma == std::string_view::npos) break;
    line.remove_prefix(comma + 1);
  }
  if (static_cast<std::size_t>(column) >= cells.size()) cells.resize(static_cast<std::size_t>(column) + 1);
  cells[static_cast<std::size_t>(column)] = text;
  std::string joined;
  for (std::size_t i = 0; i < cells.size(); ++i) joined.append(i ? "," : "").append(cells[i]);
  rows[static_cast<std::size_t>(row)] = std::move(joined);
  StoreRows(word, rows);
}

}  // namespace sora
