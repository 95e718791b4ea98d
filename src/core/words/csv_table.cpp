// TCsvDb: the packed row store, and the CSV and TAB readers and writers of tables.
#include "core/words/csv_table.hpp"

#include <algorithm>

#include "base/sjis.hpp"

namespace sora {

namespace {

// A length is stored seven bits to a byte, low bits first; a set high bit
// means more bytes follow.
void AppendLength(std::string& out, std::size_t length) {
  while (length >= 0x80) {
    out += static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  out += static_cast<char>(length);
}

// Reads the length at pos and moves pos past it.
std::size_t ReadLength(std::string_view data, std::size_t& pos) {
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(data[pos++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return length;
  }
}

void AppendEncoded(std::string& out, std::string_view text) {
  AppendLength(out, text.size());
  out += text;
}

// The byte offset where a cell's length starts (data.size() past the end).
std::size_t OffsetOf(std::string_view data, std::size_t count, std::size_t column) {
  if (column >= count) return data.size();
  std::size_t pos = 0;
  for (std::size_t c = 0; c < column; ++c) pos += ReadLength(data, pos);
  return pos;
}

// Appends a row to a table's store, behind its cell count and byte size,
// and says where it starts.  The row may view the store itself.
TCsvDb::RowRef StoreRow(std::string& store, TCsvRow row) {
  std::string_view encoded = row.Encoded();
  const std::less_equal<const char*> not_after;
  const bool inside = not_after(store.data(), encoded.data()) && not_after(encoded.data(), store.data() + store.size());
  const std::size_t offset = inside ? static_cast<std::size_t>(encoded.data() - store.data()) : 0;
  const auto ref = static_cast<TCsvDb::RowRef>(store.size());
  store.reserve(store.size() + 2 * sizeof(std::size_t) + encoded.size());
  if (inside) encoded = std::string_view(store).substr(offset, encoded.size());
  AppendLength(store, row.Count());
  AppendLength(store, encoded.size());
  store += encoded;
  return ref;
}

// The bytes a stored row takes, its count and size included.
std::size_t StoredBytes(std::string_view store, TCsvDb::RowRef ref) {
  auto pos = static_cast<std::size_t>(ref);
  ReadLength(store, pos);
  const std::size_t size = ReadLength(store, pos);
  return pos + size - static_cast<std::size_t>(ref);
}

}  // namespace

std::string_view TCsvRow::Cell(std::size_t column) const {
  if (column >= count_) return {};
  std::size_t pos = OffsetOf(encoded_, count_, column);
  const std::size_t length = ReadLength(encoded_, pos);
  return encoded_.substr(pos, length);
}

std::vector<std::string_view> TCsvRow::Cells() const {
  std::vector<std::string_view> cells;
  cells.reserve(count_);
  for (std::size_t pos = 0; pos < encoded_.size();) {
    const std::size_t length = ReadLength(encoded_, pos);
    cells.push_back(encoded_.substr(pos, length));
    pos += length;
  }
  return cells;
}

bool TCsvRow::AllCellsEmpty() const {
  // Only empty cells leave nothing but zero lengths.
  return std::all_of(encoded_.begin(), encoded_.end(), [](char c) { return c == '\0'; });
}

TCsvCells::TCsvCells(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) Append(cell);
}

void TCsvCells::Append(std::string_view text) {
  AppendEncoded(data_, text);
  ++count_;
}

void TCsvCells::SetCell(std::size_t column, std::string_view text) {
  // Encoded first: text may view this row's own cells.
  std::string encoded;
  AppendEncoded(encoded, text);
  if (column >= count_) {
    data_.append(column - count_, '\0');  // empty cells up to the column
    data_ += encoded;
    count_ = static_cast<std::uint32_t>(column + 1);
    return;
  }
  const std::size_t start = OffsetOf(data_, count_, column);
  std::size_t pos = start;
  const std::size_t length = ReadLength(data_, pos);
  data_.replace(start, pos - start + length, encoded);
}

void TCsvCells::Insert(std::size_t column, std::string_view text) {
  if (column >= count_) {
    SetCell(column, text);
    return;
  }
  std::string encoded;
  AppendEncoded(encoded, text);
  data_.insert(OffsetOf(data_, count_, column), encoded);
  ++count_;
}

void TCsvCells::Erase(std::size_t column) {
  if (column >= count_) return;
  const std::size_t start = OffsetOf(data_, count_, column);
  std::size_t pos = start;
  const std::size_t length = ReadLength(data_, pos);
  data_.erase(start, pos + length - start);
  --count_;
}

std::optional<TCsvRow> TCsvDb::RowAt(std::size_t row) const {
  if (row >= rows_.size() || rows_[row] == kAbsentRow) return std::nullopt;
  auto pos = static_cast<std::size_t>(rows_[row]);
  const std::size_t count = ReadLength(store_, pos);
  const std::size_t size = ReadLength(store_, pos);
  return TCsvRow(std::string_view(store_).substr(pos, size), count);
}

std::size_t TCsvDb::ColumnCount() const {
  std::size_t count = 0;
  for (RowRef ref : rows_) {
    if (ref == kAbsentRow) continue;
    auto pos = static_cast<std::size_t>(ref);
    count = std::max(count, ReadLength(store_, pos));
  }
  return count;
}

void TCsvDb::Replace(std::size_t row, RowRef ref) {
  if (row >= rows_.size()) rows_.resize(row + 1, kAbsentRow);
  if (rows_[row] != kAbsentRow) stale_ += StoredBytes(store_, rows_[row]);
  rows_[row] = ref;
  text_valid_ = false;
  if (stale_ > 4096 && stale_ > store_.size() / 2) Compact();
}

void TCsvDb::Compact() {
  std::string store;
  store.reserve(store_.size() - std::min(stale_, store_.size()));
  for (std::size_t r = 0; r < rows_.size(); ++r)
    if (const std::optional<TCsvRow> row = RowAt(r)) rows_[r] = StoreRow(store, *row);
  store_.swap(store);
  stale_ = 0;
}

void TCsvDb::SetCell(std::size_t column, std::size_t row, std::string_view text) {
  // The row is copied, and text with it, before the store can move.
  TCsvCells cells;
  if (const std::optional<TCsvRow> current = RowAt(row)) cells = TCsvCells(*current);
  cells.SetCell(column, text);
  Replace(row, StoreRow(store_, cells.View()));
}

void TCsvDb::SetRow(std::size_t row, const TCsvCells& cells) { Replace(row, StoreRow(store_, cells.View())); }

void TCsvDb::AppendRow(std::optional<TCsvRow> row) {
  rows_.push_back(row ? StoreRow(store_, *row) : kAbsentRow);
  text_valid_ = false;
}

void TCsvDb::EditEachRow(const std::function<void(std::size_t, TCsvCells&)>& edit) {
  std::string store;
  store.reserve(store_.size());
  std::vector<RowRef> rows(rows_.size(), kAbsentRow);
  TCsvCells cells;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    const std::optional<TCsvRow> row = RowAt(r);
    if (!row) continue;
    cells = TCsvCells(*row);
    edit(r, cells);
    rows[r] = StoreRow(store, cells.View());
  }
  store_.swap(store);
  rows_.swap(rows);
  stale_ = 0;
  text_valid_ = false;
}

void TCsvDb::Clear() {
  // A cleared table gives its memory back: it may have held a large text.
  std::string().swap(store_);
  std::vector<RowRef>().swap(rows_);
  stale_ = 0;
  text_valid_ = false;
}

namespace {

// The CSV reader.  It is deliberately more lenient than RFC 4180: blanks
// around every field are trimmed (quoted ones too), a quote inside a field is
// taken literally unless it ends the field, and a comma at the end of a line
// adds no empty cell.  A NUL byte ends the text.
class CsvReader {
 public:
  explicit CsvReader(std::string_view text) : text_(text) {}

  bool AtEnd() const { return Byte() == 0; }

  // Reads one row's cells into row (emptied first).
  void ReadRow(TCsvCells& row) {
    row.Clear();
    while (!AtEnd()) {
      ReadField();
      row.Append(Trimmed(field_));
      if (Byte() == '\r' || Byte() == '\n') break;
    }
  }

  void SkipLineBreak() {
    if (Byte() == '\r') ++pos_;
    if (Byte() == '\n') ++pos_;
  }

 private:
  unsigned char Byte(std::size_t offset = 0) const {
    const std::size_t at = pos_ + offset;
    return at < text_.size() ? static_cast<unsigned char>(text_[at]) : 0;
  }

  static std::string_view Trimmed(std::string_view field) {
    std::size_t begin = 0;
    std::size_t end = field.size();
    while (begin < end && static_cast<unsigned char>(field[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(field[end - 1]) <= 0x20) --end;
    return field.substr(begin, end - begin);
  }

  // Reads the next field, unquoted, into field_.
  void ReadField() {
    while (Byte() == ' ') ++pos_;
    const bool quoted = Byte() == '"';
    if (quoted) ++pos_;
    std::string& field = field_;
    field.clear();
    for (;;) {
      const unsigned char byte = Byte();
      if (byte == 0) break;
      if (IsLeadByte(byte)) {
        const std::size_t length = Byte(1) != 0 ? 2 : 1;
        field.append(text_, pos_, length);
        pos_ += length;
        continue;
      }
      if (byte == '\r' || byte == '\n' || byte == ',') {
        if (!quoted) break;
        field += static_cast<char>(byte);
        ++pos_;
        continue;
      }
      if (byte == '"') {
        if (Byte(1) == '"') {
          field += '"';
          pos_ += 2;
          continue;
        }
        std::size_t after = 1;
        while (Byte(after) == ' ') ++after;
        const unsigned char next = Byte(after);
        if (next == 0 || next == '\r' || next == '\n' || next == ',') {
          pos_ += after;
          break;
        }
      }
      field += static_cast<char>(byte);
      ++pos_;
    }
    if (Byte() == ',') ++pos_;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
  std::string field_;
};

bool NeedsQuotes(std::string_view cell, bool first) {
  // No second byte of a double-byte character is one of these.
  for (const char c : cell)
    if (c == '"' || c == ',' || c == '\r' || c == '\n') return true;
  return first && cell == "ID";
}

void AppendCell(std::string& out, std::string_view cell, bool first) {
  if (!NeedsQuotes(cell, first)) {
    out += cell;
    return;
  }
  out += '"';
  for (char c : cell) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void AppendCsvRow(std::string& out, TCsvRow cells) {
  const std::string_view encoded = cells.Encoded();
  for (std::size_t pos = 0; pos < encoded.size();) {
    const bool first = pos == 0;
    if (!first) out += ',';
    const std::size_t length = ReadLength(encoded, pos);
    AppendCell(out, encoded.substr(pos, length), first);
    pos += length;
  }
}

void AppendCsvCell(std::string& out, std::string_view cell) { AppendCell(out, cell, true); }

TCsvCells ParseCsvRow(std::string_view text) {
  CsvReader reader(text);
  TCsvCells row;
  if (!reader.AtEnd()) reader.ReadRow(row);
  return row;
}

void TCsvDb::ParseCsv(std::string_view text) {
  Clear();
  // At most one row per line end (quoted line ends make fewer), plus one.
  const auto lines = static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1;
  rows_.reserve(lines);
  // Cells take no more room than their text and separators, but for the
  // longer lengths of long cells and the count and size of each row; empty
  // lines take the most.  Pages reserved and never written cost nothing.
  store_.reserve(text.size() + text.size() / 64 + 2 * lines + 16);
  CsvReader reader(text);
  TCsvCells row;
  while (!reader.AtEnd()) {
    reader.ReadRow(row);
    rows_.push_back(StoreRow(store_, row.View()));
    reader.SkipLineBreak();
  }
}

std::string TCsvDb::ToCsv() const {
  // Reserved for the cells, separators and line breaks plus a margin for
  // quoting, so that a large table's text is not built by doubling.
  const std::size_t size = store_.size() - std::min(stale_, store_.size()) + 2 * rows_.size();
  std::string out;
  out.reserve(size + size / 16);
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    if (const std::optional<TCsvRow> row = RowAt(r)) AppendCsvRow(out, *row);
    out += "\r\n";
  }
  return out;
}

std::string TCsvDb::RowToCsv(std::size_t row) const {
  std::string out;
  if (const std::optional<TCsvRow> cells = RowAt(row)) AppendCsvRow(out, *cells);
  return out;
}

const std::string& TCsvDb::ToText() const {
  if (!text_valid_) {
    text_ = ToCsv();
    text_valid_ = true;
  }
  return text_;
}

void TCsvDb::ParseTabText(std::string_view text) {
  Clear();
  TCsvCells row;
  // CR, LF and TAB are never trail bytes, so plain byte searches are safe.
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    if (line.empty()) {
      rows_.push_back(kAbsentRow);
    } else {
      row.Clear();
      std::string_view rest = line;
      for (;;) {
        const std::size_t tab = rest.find('\t');
        row.Append(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
      }
      rows_.push_back(StoreRow(store_, row.View()));
    }
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 2);
  }
}

std::string TCsvDb::ToTabText() const {
  const std::size_t columns = ColumnCount();
  std::string out;
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    for (std::size_t c = 0; c < columns; ++c) {
      if (c > 0) out += '\t';
      out += Cell(c, r);
    }
    out += "\r\n";
  }
  return out;
}

std::string TCsvDb::ToHtmlTable(std::string_view options) const {
  const std::size_t columns = ColumnCount();
  std::string out = "<TABLE ";
  out.append(options).append(">\r\n");
  for (std::size_t r = 0; r < rows_.size(); ++r) {
    out += "<TR>";
    for (std::size_t c = 0; c < columns; ++c) out.append("<TD>").append(Cell(c, r)).append("</TD>");
    out += "</TR>\r\n";
  }
  out += "</TABLE>";
  return out;
}

}  // namespace sora
