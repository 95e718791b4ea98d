// Arrays as texts with one element per line: splitting, joining, sorting, shuffling and statistics.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sora {

// The lines of a text, split at CR LF, CR or LF; a line break at the very
// end adds no empty line, an empty text has no lines.
std::vector<std::string> SplitArrayLines(std::string_view text);
// Every line followed by CR LF.
std::string JoinArrayLines(const std::vector<std::string>& lines);

// Case-insensitive order (ASCII and full-width letters fold together).
void SortLinesAsText(std::vector<std::string>& lines);
// Two lines compare by the integer part of the difference of their numbers,
// so numbers less than 1 apart count as equal.
void SortLinesAsNumbers(std::vector<std::string>& lines);

// n + 1 exchanges of two positions drawn uniformly (n = the line count).
void ShuffleLines(std::vector<std::string>& lines);

// Inserts the value before line index, or, past the end, pads with empty
// lines so that the value becomes line index.
void InsertLine(std::vector<std::string>& lines, std::size_t index, std::string value);

// The numbers of an array for the statistics commands: every line folded
// to half-width and trimmed, empty lines dropped; no lines at all give the
// single value 0.
std::vector<long double> ArrayNumbers(std::string_view text);

long double ArraySum(const std::vector<long double>& values);
long double ArrayMean(const std::vector<long double>& values);
// Population variance (divisor n).
long double ArrayVariance(const std::vector<long double>& values);
// Sample standard deviation (divisor n - 1); 0 for a single value.
long double ArrayStandardDeviation(const std::vector<long double>& values);

}  // namespace sora
