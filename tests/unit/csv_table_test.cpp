// The CSV and TAB table: reading, writing, and a word's table view.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "base/encoding.hpp"
#include "core/words/csv_table.hpp"
#include "core/words/word.hpp"

using namespace sora;

namespace {

// Japanese text of the cases, written in UTF-8.
std::string J(const char* utf8) { return Utf8ToSjis(utf8); }

// Rows on separate lines, each cell in brackets; an absent row is "-".
std::string Describe(const TCsvDb& table) {
  // RowCount includes rows that were never set. RowAt gives no value for those, and they print as
  // "-", which keeps them apart from a row holding one empty cell, "[]".
  std::string out;
  for (std::size_t r = 0; r < table.RowCount(); ++r) {
    if (r > 0) out += "\n";
    const std::optional<TCsvRow> cells = table.RowAt(r);
    if (!cells) {
      out += "-";
      continue;
    }
    for (std::string_view cell : cells->Cells()) out.append("[").append(cell).append("]");
  }
  return out;
}

TCsvDb Parsed(std::string_view text) {
  TCsvDb table;
  table.ParseCsv(text);
  return table;
}

// Rows are stored with SetRow at indexes 0, 1, 2…, so the table has no gaps.
TCsvDb Rows(std::initializer_list<std::initializer_list<std::string>> rows) {
  TCsvDb table;
  std::size_t r = 0;
  for (const auto& row : rows) table.SetRow(r++, TCsvCells(std::vector<std::string>(row)));
  return table;
}

}  // namespace

// A row keeps its cells packed in one string: every edit must leave the
// other cells as they were, cells of any length included.
TEST(CsvCells, EditsKeepTheOtherCells) {
  const std::string long_cell(300, 'x');  // its length takes two bytes
  struct Case { const char* name; void (*edit)(TCsvCells&, const std::string&); std::string expected; };
  // Each edit starts from a fresh row [a][b][c]. "set from its own cell" takes the new value from
  // the row being edited, and the result must still read [c][b][c].
  const Case cases[] = {
      {"set in the middle, longer", [](TCsvCells& r, const std::string& l) { r.SetCell(1, l); }, "[a][" + long_cell + "][c]"},
      {"set in the middle, shorter", [](TCsvCells& r, const std::string&) { r.SetCell(0, ""); }, "[][b][c]"},
      {"set past the end", [](TCsvCells& r, const std::string&) { r.SetCell(5, "f"); }, "[a][b][c][][][f]"},
      {"set from its own cell", [](TCsvCells& r, const std::string&) { r.SetCell(0, r.Cell(2)); }, "[c][b][c]"},
      {"insert at the front", [](TCsvCells& r, const std::string& l) { r.Insert(0, l); }, "[" + long_cell + "][a][b][c]"},
      {"insert past the end", [](TCsvCells& r, const std::string&) { r.Insert(4, "e"); }, "[a][b][c][][e]"},
      {"erase the middle", [](TCsvCells& r, const std::string&) { r.Erase(1); }, "[a][c]"},
      {"erase past the end", [](TCsvCells& r, const std::string&) { r.Erase(7); }, "[a][b][c]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    TCsvCells row(std::vector<std::string>{"a", "b", "c"});
    c.edit(row, long_cell);
    std::string described;
    for (std::string_view cell : row.Cells()) described.append("[").append(cell).append("]");
    EXPECT_EQ(described, c.expected);
    // Two rules hold after every edit: Count matches the number of cells, and reading the cell
    // just past the last one gives "" rather than failing.
    EXPECT_EQ(row.Count(), row.Cells().size());
    EXPECT_EQ(row.Cell(row.Count()), "");
  }
  // AllCellsEmpty is true only when every cell is empty; a row of two empty strings qualifies.
  EXPECT_EQ(TCsvCells(std::vector<std::string>{"", ""}).AllCellsEmpty(), true);
  EXPECT_EQ(TCsvCells(std::vector<std::string>{"", "x"}).AllCellsEmpty(), false);
}

TEST(ParseCsv, ReadsFieldsWithTheLanguagesOwnRules) {
  struct Case { const char* name; std::string in; std::string rows; };
  // The cases fix these rules: a final comma adds no cell, blanks and tabs are trimmed even inside
  // quotes, and a lone CR or LF ends a row. A quote followed by text is kept and the field stays
  // quoted, so "\"a\"x,b" is one cell. An unclosed quote runs to the end of the text, and a NUL
  // ends the text.
  const Case cases[] = {
      {"quoted comma", "a,\"b,c\",d", "[a][b,c][d]"},
      {"doubled quote", "\"x\"\"y\"", "[x\"y]"},
      {"final comma adds no cell", "a,b,", "[a][b]"},
      {"empty field in the middle", "a,,b", "[a][][b]"},
      {"empty line is one empty cell", "a\r\n\r\nb", "[a]\n[]\n[b]"},
      {"blanks trimmed, quoted too", "  a  ,\"  q  \"", "[a][q]"},
      {"blank-only field", "a,   ,b", "[a][][b]"},
      {"line break inside quotes", "\"l1\r\nl2\",x\r\ny", "[l1\r\nl2][x]\n[y]"},
      {"quote inside an unquoted field", "a\"b,c", "[a\"b][c]"},
      {"spaces after the closing quote", "\"a\"  ,b", "[a][b]"},
      {"quote not followed by a separator is text; the field stays quoted", "\"a\"x,b", "[a\"x,b]"},
      {"unclosed quote runs to the end", "\"a,b\r\nc", "[a,b\r\nc]"},
      {"lone CR and lone LF end rows", "a\nb\rc", "[a]\n[b]\n[c]"},
      {"final line break adds no row", "a,b\r\n", "[a][b]"},
      {"empty text", "", ""},
      {"NUL ends the text", std::string("a,b\0c", 5), "[a][b]"},
      {"0x5C trail bytes", J("ソ,\"表\",能"), J("[ソ][表][能]")},
      {"tab is trimmed as a blank", "\ta\t,b", "[a][b]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Describe(Parsed(c.in)), c.rows);
  }
}

TEST(ToCsv, QuotesOnlyWhereNeeded) {
  struct Case { const char* name; TCsvDb table; std::string text; };
  // "ID" is quoted only as the first cell of the row; the same text in the second cell stays bare.
  const Case cases[] = {
      {"plain", Rows({{"a", "b"}, {"c"}}), "a,b\r\nc\r\n"},
      {"ID only as the first cell", Rows({{"ID", "ID"}}), "\"ID\",ID\r\n"},
      {"comma", Rows({{"a,b"}}), "\"a,b\"\r\n"},
      {"quote doubled", Rows({{"say \"hi\""}}), "\"say \"\"hi\"\"\"\r\n"},
      {"line breaks", Rows({{"x\r\ny", "z\n"}}), "\"x\r\ny\",\"z\n\"\r\n"},
      {"0x5C trail bytes stay bare", Rows({{J("ソ"), J("表")}}), J("ソ,表\r\n")},
      {"empty cells", Rows({{"", "", "x"}}), ",,x\r\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.table.ToCsv(), c.text);
  }

  // Setting only row 2 leaves rows 0 and 1 absent, and each is written as an empty line.
  TCsvDb gap;
  gap.SetCell(0, 2, "x");
  EXPECT_EQ(gap.ToCsv(), "\r\n\r\nx\r\n");
}

TEST(ToCsv, ReadsBackWhatItWrote) {
  const TCsvDb table = Rows({{"ID", "a,b", "\"q\""}, {"x\r\ny", "", J("ソ\"")}, {"  ", "end"}});
  // The round trip keeps commas, quotes, line breaks and Shift-JIS cells. The blank-only "  "
  // alone comes back as an empty cell, because reading trims it.
  TCsvDb back = Parsed(table.ToCsv());
  // Blank-only cells are trimmed on reading; everything else survives.
  EXPECT_EQ(Describe(back), J("[ID][a,b][\"q\"]\n[x\r\ny][][ソ\"]\n[][end]"));
}

TEST(TabText, SplitsOnlyAtCrLfAndPadsOnWriting) {
  TCsvDb table;
  // In tab text only CRLF ends a row, so the lone LF stays inside the cell "c\nd". The empty line
  // becomes an absent row, unlike CSV, where it gives one empty cell. ColumnCount is the widest
  // row, 2, and writing pads every row to it with tabs. ToCsv writes the absent row as an empty
  // line and quotes the cell that holds an LF.
  table.ParseTabText("a\tb\r\n\r\nc\nd\t\r\n");
  EXPECT_EQ(Describe(table), "[a][b]\n-\n[c\nd][]");
  EXPECT_EQ(table.ColumnCount(), 2u);
  EXPECT_EQ(table.ToTabText(), "a\tb\r\n\t\r\nc\nd\t\r\n");
  EXPECT_EQ(table.ToCsv(), "a,b\r\n\r\n\"c\nd\",\r\n");
}

TEST(HtmlTable, OneCellPerColumn) {
  // The attribute text follows "TABLE" as given. The short row is padded with an empty TD up to
  // the two columns, and cell text is written as it stands.
  EXPECT_EQ(Rows({{"a", "<b>"}, {"c"}}).ToHtmlTable("border=1"),
            "<TABLE border=1>\r\n<TR><TD>a</TD><TD><b></TD></TR>\r\n<TR><TD>c</TD><TD></TD></TR>\r\n</TABLE>");
}

TEST(TableView, ReadsRowsAndCells) {
  // The value is read as CSV. ReadCell takes the column first, and any index that is negative or
  // past the end gives "". ReadRow writes the row out again, so " b" comes back trimmed and "c,d"
  // comes back quoted.
  THashNode word("A", "a, b\r\n\"c,d\",e\r\n", 0, false);
  struct Case { int column; int row; const char* cell; };
  const Case cells[] = {{0, 0, "a"}, {1, 0, "b"}, {0, 1, "c,d"}, {5, 1, ""}, {0, 7, ""}, {-1, 0, ""}, {0, -1, ""}};
  for (const auto& c : cells) {
    SCOPED_TRACE(std::to_string(c.column) + "," + std::to_string(c.row));
    EXPECT_EQ(word.ReadCell(c.column, c.row), c.cell);
  }
  EXPECT_EQ(word.ReadRow(0), "a,b");
  EXPECT_EQ(word.ReadRow(1), "\"c,d\",e");
  EXPECT_EQ(word.ReadRow(2), "");
  EXPECT_EQ(word.ReadRow(-1), "");
}

TEST(TableView, ValueReadsAsTheSerialisedTable) {
  // Once read as a table, the value is the serialised table with its final CRLF rather than the
  // text first given, and the type tag is still guessed as "s".
  THashNode word("A", "1,2", 0, false);
  EXPECT_EQ(word.ReadCell(0, 0), "1");
  EXPECT_EQ(word.GetValue(), "1,2\r\n");
  word.GuessTypeTag();
  EXPECT_EQ(word.TypeTag, "s");
}

TEST(TableView, WritesExtendTheTable) {
  THashNode word("A", "a", 0, false);
  // Writing past the end adds rows and columns as needed. WriteRow reads its text as CSV and keeps
  // only the first line. Negative indexes throw out_of_range.
  word.WriteCell(2, 2, "x,y");
  EXPECT_EQ(word.GetValue(), "a\r\n\r\n,,\"x,y\"\r\n");
  word.WriteRow(1, "\"p,q\",  r\r\nignored");
  EXPECT_EQ(word.GetValue(), "a\r\n\"p,q\",r\r\n,,\"x,y\"\r\n");
  EXPECT_EQ(word.ReadCell(1, 1), "r");
  EXPECT_THROW(word.WriteCell(-1, 0, "z"), std::out_of_range);
  EXPECT_THROW(word.WriteRow(-1, "z"), std::out_of_range);
}

TEST(TableView, IsBuiltOncePerValue) {
  // The first read builds the view, and later reads, writes and GetValue reuse the same object.
  // SetValue drops it, so the next read parses the new text.
  THashNode word("A", "a,b\r\nc,d", 0, false);
  word.ReadCell(0, 0);
  const TCsvDb* view = word.Table.get();
  ASSERT_NE(view, nullptr);
  word.ReadCell(1, 1);
  word.WriteCell(0, 0, "z");
  word.GetValue();
  EXPECT_EQ(word.Table.get(), view);

  word.SetValue("new");
  EXPECT_EQ(word.Table, nullptr);
  EXPECT_EQ(word.ReadCell(0, 0), "new");
}

TEST(TableView, CopiesAndReplacementsReadAsTables) {
  // CopyAttributes leaves the copy without a view, yet its value is the source's serialised table.
  // SetTable replaces the table outright, and both the value and the cells follow it.
  THashNode source("A", "x", 0, false);
  source.WriteCell(1, 0, "y");
  THashNode copy("B", "", 0, false);
  copy.CopyAttributes(source);
  EXPECT_EQ(copy.Table, nullptr);
  EXPECT_EQ(copy.GetValue(), "x,y\r\n");

  copy.SetTable(Rows({{"p"}, {"q"}}));
  EXPECT_EQ(copy.GetValue(), "p\r\nq\r\n");
  EXPECT_EQ(copy.ReadCell(0, 1), "q");
}

// A table keeps its rows in one store: a changed row is written anew at the
// end and the store is compacted now and then.  Every row must read back as
// a plain model of the table says, through rewrites, compaction, reordering
// and copies of the table's own rows.
TEST(CsvStore, RowsReadBackThroughRewritesAndCompaction) {
  // The model is a plain vector of rows, and set writes to both the model and the table. A row the
  // model never filled prints as "-", matching an absent row in Describe.
  std::vector<std::vector<std::string>> model;
  TCsvDb table;
  auto set = [&](std::size_t column, std::size_t row, const std::string& text) {
    if (row >= model.size()) model.resize(row + 1);
    if (column >= model[row].size()) model[row].resize(column + 1);
    model[row][column] = text;
    table.SetCell(column, row, text);
  };
  auto describe_model = [&] {
    std::string out;
    for (std::size_t r = 0; r < model.size(); ++r) {
      if (r > 0) out += "\n";
      if (model[r].empty()) out += "-";
      for (const std::string& cell : model[r]) out.append("[").append(cell).append("]");
    }
    return out;
  };

  for (std::size_t r = 0; r < 40; ++r) set(r % 3, r, "row" + std::to_string(r));
  // Enough rewrites of long cells to compact the store several times.
  for (std::size_t i = 0; i < 3000; ++i) set(i % 4, (i * 7) % 40, std::string(i % 200, 'a' + static_cast<char>(i % 26)));
  EXPECT_EQ(Describe(table), describe_model());

  // A cell set from another cell of the same table, and a row appended from
  // the table itself, while the store may move.
  for (std::size_t r = 0; r < 40; ++r) set(5, r, std::string(table.Cell(r % 4, (r + 1) % 40)));
  for (std::size_t r = 0; r < 40; ++r) {
    // AppendRow is given a row read from the same table it grows; the model appends the same
    // cells.
    table.AppendRow(table.RowAt(r));
    model.push_back(model[r]);
  }
  EXPECT_EQ(Describe(table), describe_model());

  // Reordered rows keep their cells through later rewrites.
  std::reverse(table.EditRowOrder().begin(), table.EditRowOrder().end());
  std::reverse(model.begin(), model.end());
  // With 80 rows, i % model.size() rewrites column 1 of every row many times after the reordering.
  for (std::size_t i = 0; i < 2000; ++i) set(1, i % model.size(), std::string(i % 150, 'z'));
  EXPECT_EQ(Describe(table), describe_model());
}

TEST(CsvStore, EditOfEveryRowLeavesTheTableWhenItFails) {
  TCsvDb table = Rows({{"a", "b"}, {"c"}});
  table.SetCell(0, 3, "d");
  // The edit receives each row's index and skips the absent row 2, which was left by setting row 3
  // and stays "-".
  table.EditEachRow([](std::size_t r, TCsvCells& row) { row.Insert(0, std::to_string(r)); });
  EXPECT_EQ(Describe(table), "[0][a][b]\n[1][c]\n-\n[3][d]");
  // The edit erases a cell in row 0 and then throws at row 1. The table must read exactly as
  // before, so the change to row 0 is not kept either.
  EXPECT_THROW(table.EditEachRow([](std::size_t r, TCsvCells& row) {
                 row.Erase(0);
                 if (r == 1) throw std::out_of_range("stop");
               }),
               std::out_of_range);
  EXPECT_EQ(Describe(table), "[0][a][b]\n[1][c]\n-\n[3][d]");
}
