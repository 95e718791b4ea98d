// Array texts: lines, sorting, shuffling and statistics.
#include "lib/data/array_operations.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "core/words/value.hpp"
#include "lib/data/random_numbers.hpp"
#include "lib/text/letter_case.hpp"
#include "lib/text/text_scan.hpp"
#include "lib/text/width_tables.hpp"

namespace sora {

// Example: "a\r\nb\rc\n" gives {"a","b","c"}, while "\n\n" gives {"",""} because each break ends
// one line.
std::vector<std::string> SplitArrayLines(std::string_view text) {
  std::vector<std::string> lines;
  // CR and LF are never trail bytes, so a byte scan is safe.
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // CR LF is one break: the LF is skipped so it does not end a second, empty line.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

// Two extra bytes per line are reserved for CR LF. Joining split lines turns every break into CR
// LF and ends the text with one.
std::string JoinArrayLines(const std::vector<std::string>& lines) {
  std::size_t size = 0;
  for (const std::string& line : lines) size += line.size() + 2;
  std::string out;
  out.reserve(size);
  for (const std::string& line : lines) out.append(line).append("\r\n");
  return out;
}

namespace {

// Each key is computed once per line and paired with its index. Ties keep their input order, and
// lines are then moved out by index, each exactly once.
template <typename Key, typename MakeKey, typename Less>
void SortByKey(std::vector<std::string>& lines, MakeKey makeKey, Less less) {
  std::vector<std::pair<Key, std::size_t>> keyed;
  keyed.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) keyed.emplace_back(makeKey(lines[i]), i);
  // A merge sort stays well-defined even when the order is not transitive
  // in its ties, as the numeric order is not.
  std::stable_sort(keyed.begin(), keyed.end(), [&](const auto& a, const auto& b) { return less(a.first, b.first); });
  std::vector<std::string> sorted;
  sorted.reserve(lines.size());
  for (const auto& entry : keyed) sorted.push_back(std::move(lines[entry.second]));
  lines = std::move(sorted);
}

}  // namespace

void SortLinesAsText(std::vector<std::string>& lines) {
  SortByKey<std::string>(
      lines, [](const std::string& line) { return ToLowerText(line); },
      [](const std::string& a, const std::string& b) { return a < b; });
}

// Example: 1.2 and 1.9 give trunc(-0.7) = 0, a tie kept in input order. 1 and 2.5 give trunc(-1.5)
// = -1, so 1 comes first.
void SortLinesAsNumbers(std::vector<std::string>& lines) {
  SortByKey<long double>(
      lines, [](const std::string& line) { return StrToValue(line); },
      [](long double a, long double b) { return std::trunc(a - b) < 0; });
}

// An empty list returns before any position is drawn; a swap may pick the same position twice.
void ShuffleLines(std::vector<std::string>& lines) {
  const auto count = static_cast<std::uint32_t>(lines.size());
  if (count == 0) return;
  for (std::uint32_t k = 0; k <= count; ++k) {
    const std::uint32_t a = RandomBelow(count);
    const std::uint32_t b = RandomBelow(count);
    std::swap(lines[a], lines[b]);
  }
}

// Example: {"a"} with index 3 is padded to {"a","",""}, then the value is appended at index 3. An
// index equal to the size simply appends.
void InsertLine(std::vector<std::string>& lines, std::size_t index, std::string value) {
  if (index < lines.size()) {
    lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(index), std::move(value));
    return;
  }
  lines.resize(index);
  lines.push_back(std::move(value));
}

// A line that is blank after folding and trimming is dropped. Because of the default 0, the
// statistics always receive at least one value from here.
std::vector<long double> ArrayNumbers(std::string_view text) {
  std::vector<long double> values;
  for (const std::string& line : SplitArrayLines(text)) {
    const std::string folded = ToHalfWidth(line);
    const std::string_view trimmed = TrimBlanks(folded);
    if (!trimmed.empty()) values.push_back(StrToValue(trimmed));
  }
  if (values.empty()) values.push_back(0);
  return values;
}

long double ArraySum(const std::vector<long double>& values) {
  long double sum = 0;
  for (long double value : values) sum += value;
  return sum;
}

long double ArrayMean(const std::vector<long double>& values) {
  return values.empty() ? 0 : ArraySum(values) / static_cast<long double>(values.size());
}

namespace {

// The mean is taken first and deviations are summed around it. Example: {1,3} has mean 2 and gives
// 1 + 1 = 2.
long double SquaredDeviations(const std::vector<long double>& values) {
  const long double mean = ArrayMean(values);
  long double sum = 0;
  for (long double value : values) sum += (value - mean) * (value - mean);
  return sum;
}

}  // namespace

// {1,3} gives 2 / 2 = 1.
long double ArrayVariance(const std::vector<long double>& values) {
  return values.empty() ? 0 : SquaredDeviations(values) / static_cast<long double>(values.size());
}

long double ArrayStandardDeviation(const std::vector<long double>& values) {
  // Fewer than two values would divide by zero, so they give 0; {1,3} gives sqrt(2 / 1) ≈ 1.414.
  if (values.size() < 2) return 0;
  return std::sqrt(SquaredDeviations(values) / static_cast<long double>(values.size() - 1));
}

}  // namespace sora
