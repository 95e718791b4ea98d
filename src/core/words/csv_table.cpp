// TCsvDb: the CSV and TAB readers and writers of the table view.
#include "core/words/csv_table.hpp"

#include <algorithm>

#include "base/sjis.hpp"

namespace sora {

TCsvCells::TCsvCells(const std::vector<std::string>& cells) {
  for (const std::string& cell : cells) Append(cell);
}

void TCsvCells::AppendEncoded(std::string& out, std::string_view text) {
  // The length seven bits to a byte, low bits first; a set high bit means
  // more bytes follow.
  std::size_t length = text.size();
  while (length >= 0x80) {
    out += static_cast<char>((length & 0x7F) | 0x80);
    length >>= 7;
  }
  out += static_cast<char>(length);
  out += text;
}

std::size_t TCsvCells::ReadLength(std::size_t& pos) const {
  std::size_t length = 0;
  for (int shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(data_[pos++]);
    length |= static_cast<std::size_t>(byte & 0x7F) << shift;
    if ((byte & 0x80) == 0) return length;
  }
}

std::size_t TCsvCells::OffsetOf(std::size_t column) const {
  if (column >= count_) return data_.size();
  std::size_t pos = 0;
  for (std::size_t c = 0; c < column; ++c) pos += ReadLength(pos);
  return pos;
}

std::string_view TCsvCells::Cell(std::size_t column) const {
  if (column >= count_) return {};
  std::size_t pos = OffsetOf(column);
  const std::size_t length = ReadLength(pos);
  return std::string_view(data_).substr(pos, length);
}

std::vector<std::string_view> TCsvCells::Cells() const {
  std::vector<std::string_view> cells;
  cells.reserve(count_);
  for (std::size_t pos = 0; pos < data_.size();) {
    const std::size_t length = ReadLength(pos);
    cells.push_back(std::string_view(data_).substr(pos, length));
    pos += length;
  }
  return cells;
}

bool TCsvCells::AllCellsEmpty() const {
  // Only empty cells leave nothing but zero lengths.
  return std::all_of(data_.begin(), data_.end(), [](char c) { return c == '\0'; });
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
  const std::size_t start = OffsetOf(column);
  std::size_t pos = start;
  const std::size_t length = ReadLength(pos);
  data_.replace(start, pos - start + length, encoded);
}

void TCsvCells::Insert(std::size_t column, std::string_view text) {
  if (column >= count_) {
    SetCell(column, text);
    return;
  }
  std::string encoded;
  AppendEncoded(encoded, text);
  data_.insert(OffsetOf(column), encoded);
  ++count_;
}

void TCsvCells::Erase(std::size_t column) {
  if (column >= count_) return;
  const std::size_t start = OffsetOf(column);
  std::size_t pos = start;
  const std::size_t length = ReadLength(pos);
  data_.erase(start, pos + length - start);
  --count_;
}

std::size_t TCsvDb::ColumnCount() const {
  std::size_t count = 0;
  for (const Row& row : rows_)
    if (row) count = std::max(count, row->Count());
  return count;
}

void TCsvDb::SetCell(std::size_t column, std::size_t row, std::string_view text) {
  std::string kept;
  if (row >= rows_.size()) {
    // text may view a cell of this table, which growing the rows can move.
    kept.assign(text);
    text = kept;
    rows_.resize(row + 1);
  }
  if (!rows_[row]) rows_[row].emplace();
  rows_[row]->SetCell(column, text);
  text_valid_ = false;
}

void TCsvDb::SetRow(std::size_t row, TCsvCells cells) {
  if (row >= rows_.size()) rows_.resize(row + 1);
  rows_[row] = std::move(cells);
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

  TCsvCells ReadRow() {
    TCsvCells row;
    while (!AtEnd()) {
      row.Append(Trimmed(ReadField()));
      if (Byte() == '\r' || Byte() == '\n') break;
    }
    return row;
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

  static std::string Trimmed(std::string field) {
    std::size_t begin = 0;
    std::size_t end = field.size();
    while (begin < end && static_cast<unsigned char>(field[begin]) <= 0x20) ++begin;
    while (end > begin && static_cast<unsigned char>(field[end - 1]) <= 0x20) --end;
    if (begin == 0 && end == field.size()) return field;
    return field.substr(begin, end - begin);
  }

  std::string ReadField() {
    while (Byte() == ' ') ++pos_;
    const bool quoted = Byte() == '"';
    if (quoted) ++pos_;
    std::string field;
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
    return field;
  }

  std::string_view text_;
  std::size_t pos_ = 0;
};

bool NeedsQuotes(std::string_view cell, bool first) {
  return cell.find_first_of("\",\r\n") != std::string_view::npos || (first && cell == "ID");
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

void AppendCsvRow(std::string& out, const TCsvCells& cells) {
  const std::vector<std::string_view> list = cells.Cells();
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (i > 0) out += ',';
    AppendCell(out, list[i], i == 0);
  }
}

TCsvCells ParseCsvRow(std::string_view text) {
  CsvReader reader(text);
  return reader.AtEnd() ? TCsvCells() : reader.ReadRow();
}

void TCsvDb::ParseCsv(std::string_view text) {
  rows_.clear();
  text_valid_ = false;
  // At most one row per line end (quoted line ends make fewer), plus one.
  rows_.reserve(static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);
  CsvReader reader(text);
  while (!reader.AtEnd()) {
    rows_.emplace_back(reader.ReadRow());
    reader.SkipLineBreak();
  }
}

std::string TCsvDb::ToCsv() const {
  // Reserved for the cells, separators and line breaks plus a margin for
  // quoting, so that a large table's text is not built by doubling.
  std::size_t size = 0;
  for (const Row& row : rows_) {
    size += 2;
    if (row) size += row->StoredSize();
  }
  std::string out;
  out.reserve(size + size / 16);
  for (const Row& row : rows_) {
    if (row) AppendCsvRow(out, *row);
    out += "\r\n";
  }
  return out;
}

std::string TCsvDb::RowToCsv(std::size_t row) const {
  std::string out;
  if (const TCsvCells* cells = RowAt(row)) AppendCsvRow(out, *cells);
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
  rows_.clear();
  text_valid_ = false;
  // CR, LF and TAB are never trail bytes, so plain byte searches are safe.
  while (!text.empty()) {
    const std::size_t end = text.find("\r\n");
    const std::string_view line = text.substr(0, end);
    Row row;
    if (!line.empty()) {
      row.emplace();
      std::string_view rest = line;
      for (;;) {
        const std::size_t tab = rest.find('\t');
        row->Append(rest.substr(0, tab));
        if (tab == std::string_view::npos) break;
        rest.remove_prefix(tab + 1);
      }
    }
    rows_.push_back(std::move(row));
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
