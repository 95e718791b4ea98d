// Index reads through a word's table view.
#include "core/eval/index_access.hpp"

#include <cstdint>
#include <vector>

#include "core/words/word.hpp"

namespace sora {

// Spaces and tabs are trimmed from both ends first, so " 12 " gives 12.
int IndexFromText(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) text.remove_suffix(1);
  if (text.empty()) return -1;
  if (text[0] == '$') {
    // Allows one to eight hex digits, so the value fits in 32 bits; "$1F" gives 31.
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
  // At most ten digits after the sign means the int64 accumulation cannot overflow before the
  // range check.
  if (pos == text.size() || text.size() - pos > 10) return -1;
  std::int64_t value = 0;
  for (; pos < text.size(); ++pos) {
    if (text[pos] < '0' || text[pos] > '9') return -1;
    value = value * 10 + (text[pos] - '0');
  }
  // The sign is applied after all digits are read. With the range check, "-2147483648" is accepted
  // and "2147483648" gives -1.
  if (text[0] == '-') value = -value;
  if (value > INT32_MAX || value < INT32_MIN) return -1;
  return static_cast<int>(value);
}

// This function and the three below pass straight through to the word's own row and cell methods.
std::string ReadTableRow(THashNode& word, int row) { return word.ReadRow(row); }

std::string ReadTableCell(THashNode& word, int column, int row) { return word.ReadCell(column, row); }

void WriteTableRow(THashNode& word, int row, std::string_view text) { word.WriteRow(row, text); }

void WriteTableCell(THashNode& word, int column, int row, std::string_view text) { word.WriteCell(column, row, text); }

}  // namespace sora

