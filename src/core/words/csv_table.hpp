// The table view of a word's value (rows and cells of CSV or TAB text).
#pragma once

#include <string>

namespace sora {

// FIXME: rows, cells, parsing and serialising arrive with the CSV tables;
// until then no word builds a table view, so words always read as their text.
class TCsvDb {
 public:
  std::string ToText() const { return {}; }
};

}  // namespace sora
