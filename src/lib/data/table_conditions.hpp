// The row-selection conditions of 表条件抽出: comparisons of named fields joined by AND, OR and parentheses.
#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

#include "core/words/csv_table.hpp"

namespace sora {

// A condition the reader cannot use; what() is the message without the
// "CSV database" prefix the command puts before it.
class TableConditionError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The condition as the command receives it, brought into the form the
// evaluator reads: half-width, commas as spaces, "または " as "OR " and
// "かつ " as "AND ".
std::string NormaliseCondition(std::string_view condition);

// The rows of the table (row 0 holds the field names and is always kept)
// for which the normalised condition holds.  "A AND B OR C" reads as
// "A AND (B OR C)".  Values: "text" or `text` (the "=" and "<>" operators
// use the simple mask), #date, or a number.
TCsvDb SelectRows(const TCsvDb& table, std::string_view condition);

}  // namespace sora
