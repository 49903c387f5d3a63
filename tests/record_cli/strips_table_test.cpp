/*
 * Checks the layout of the `strips` listing and of the TextTable class, above all that columns
 * line up when cells hold accented letters. SetUp builds a record of seven strips and keeps their
 * numbers in ids; the tests list it again, cut the text with RowsOf, find a strip with RowOfStrip
 * and compare positions from ColumnOf with those of the header. Columns are counted in code
 * points, because byte offsets shift after each accented letter. The final test writes a small
 * table directly, without a record.
 */
#include <gtest/gtest.h>

#include <QString>

#include "record_cli/command_fixture.h"
#include "record_cli/text_table.h"

namespace densilab {
namespace {

using testing::CommandLineTest;
using testing::Lines;

// Takes the lines that end in a newline: text after the last one is dropped, and an empty text
// gives no rows.
std::vector<std::string> RowsOf(const std::string& text) {
  std::vector<std::string> rows;
  for (std::size_t start = 0, end; (end = text.find('\n', start)) != std::string::npos; start = end + 1) {
    rows.push_back(text.substr(start, end - start));
  }
  return rows;
}

// Where `part` starts in `line`, in terminal columns (code points, counted
// by Qt, not by the code under test), or -1.
int ColumnOf(const std::string& line, const std::string& part) {
  // find gives a byte offset, so the part of the line before it is decoded and counted. In "López
  // MR" the operator MR starts at byte 8 but at column 7, since "ó" takes two bytes.
  const std::size_t at = line.find(part);
  return at == std::string::npos ? -1 : static_cast<int>(QString::fromStdString(line.substr(0, at)).toUcs4().size());
}

// The row of strip `id`.
std::string RowOfStrip(const std::vector<std::string>& rows, int id) {
  for (const std::string& row : rows) {
    // The space after the number keeps strip 1 from matching the row of strip 10.
    if (row.starts_with(std::to_string(id) + " ")) return row;
  }
  return {};
}

class StripsTable : public CommandLineTest {
 protected:
  // A baseline of Monday 2 to Friday 6 read by "J. López", then Monday 9
  // (IV 0.15 above) and Tuesday 10 read by MR; strip 1 has a note with a
  // line break, strip 7 is set aside. Strip numbers from the import order,
  // so SQLite and PostgreSQL give the same.
  void SetUp() override {
    CommandLineTest::SetUp();
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
    ASSERT_EQ(Run({"import", "--processor", "P", "--operator", "J. López", "/lab"}), kExitInControl) << err.str();
    // The baseline is set while the record holds just these five strips, so the later ones cannot
    // enter the suggestion.
    ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested"}), kExitInControl) << err.str();
    AddStrip(9, "1.35", "0.20", "/lunes");
    AddStrip(10, "1.21", "0.20", "/martes");
    ASSERT_EQ(Run({"import", "--processor", "P", "--operator", "MR", "/lunes"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"import", "--processor", "P", "--operator", "MR", "/martes"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl) << err.str();
    const std::vector<std::string> rows = RowsOf(out.str());
    ASSERT_EQ(rows.size(), 8u) << out.str();
    // Row 0 is the header. stoi reads the number at the start of the row and stops at the space
    // after it. Rows come by day, so ids[0] is Monday 2, ids[5] Monday 9 and ids[6] Tuesday 10.
    for (std::size_t i = 1; i < rows.size(); ++i) ids.push_back(std::stoi(rows[i]));
    ASSERT_EQ(Run({"strips", "note", "--processor", "P", "--strip", std::to_string(ids[0]), "--text",
                   "ñandú\nfin"}),
              kExitInControl)
        << err.str();
    ASSERT_EQ(Run({"strips", "note", "--processor", "P", "--strip", std::to_string(ids[5]), "--text", "rodillos"}),
              kExitInControl)
        << err.str();
    ASSERT_EQ(Run({"strips", "exclude", "--processor", "P", "--strip", std::to_string(ids[6]), "--reason",
                   "exposición errónea"}),
              kExitInControl)
        << err.str();
  }
  std::vector<int> ids;  // the strips by day
};

TEST_P(StripsTable, HasAHeaderAndItsColumnsLineUpByLettersNotBytes) {
  ASSERT_EQ(Run({"strips", "--processor", "P"}), kExitInControl) << err.str();
  const std::vector<std::string> rows = RowsOf(out.str());
  ASSERT_EQ(rows.size(), 8u) << out.str();
  const std::string& header = rows[0];
  EXPECT_TRUE(header.starts_with("Tira  Fecha y hora")) << header;
  const char* labels[] = {"Fecha y hora", "Base+velo", "IV", "IC", "Estado", "Marcas", "Operador", "Nota"};
  int previous = 0;
  for (const char* label : labels) {  // in this order, each after the one before
    // "Tira" fills column 0, so the first label must already be beyond it. A label that is missing
    // gives -1 and fails too.
    EXPECT_GT(ColumnOf(header, label), previous) << label << "\n" << header;
    previous = ColumnOf(header, label);
  }
  const int time = ColumnOf(header, "Fecha y hora");
  const int status = ColumnOf(header, "Estado");
  const int operatorAt = ColumnOf(header, "Operador");
  const int note = ColumnOf(header, "Nota");
  for (std::size_t i = 0; i < ids.size(); ++i) {
    const std::string row = RowOfStrip(rows, ids[i]);
    SCOPED_TRACE(row);
    // Must stop here on an empty row, since back() below needs at least one character.
    ASSERT_FALSE(row.empty()) << out.str();
    // The first five ids are the baseline strips, the other two were read by MR.
    EXPECT_EQ(ColumnOf(row, i < 5 ? "J. López" : "MR"), operatorAt) << out.str();
    EXPECT_EQ(row.back() == ' ', false);  // no padding after the last cell
  }
  const std::string monday = RowOfStrip(rows, ids[5]);
  EXPECT_EQ(ColumnOf(monday, "09/11/2026 08:00"), time) << monday;
  EXPECT_EQ(ColumnOf(monday, "atención"), status) << monday;
  // 1.35 less the baseline's 1.20.
  EXPECT_NE(monday.find("+0.15"), std::string::npos) << monday;
  EXPECT_EQ(ColumnOf(monday, "rodillos"), note) << monday;
  // The line break of a note escaped, the note where the others are though
  // an accented operator comes before it.
  const std::string first = RowOfStrip(rows, ids[0]);
  EXPECT_EQ(ColumnOf(first, "02/11/2026 08:00"), time) << first;
  EXPECT_EQ(ColumnOf(first, "en control"), status) << first;
  EXPECT_EQ(ColumnOf(first, "ñandú\\nfin"), note) << first;
  const std::string excluded = RowOfStrip(rows, ids[6]);
  // The two spaces pick the status cell; the mark further along has a colon after the same word.
  EXPECT_EQ(ColumnOf(excluded, "apartada  "), status) << excluded;
  EXPECT_EQ(ColumnOf(excluded, "apartada: exposición errónea"), ColumnOf(header, "Marcas")) << excluded;
}

TEST_P(StripsTable, FromAndToChooseTheDays) {
  // The strips are on days 2, 3, 4, 5, 6, 9 and 10, and both bounds are included: from the 6th
  // leaves 6, 9 and 10, and the 10th to the 10th leaves one.
  struct Case {
    std::vector<std::string> bounds;
    std::size_t strips;
  } const cases[] = {
      {{"--from", "2026-11-03", "--to", "2026-11-05"}, 3},
      {{"--from", "2026-11-06"}, 3},
      {{"--to", "2026-11-02"}, 1},
      {{"--from", "2026-11-10", "--to", "2026-11-10"}, 1},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = {"strips", "--processor", "P"};
    args.insert(args.end(), c.bounds.begin(), c.bounds.end());
    SCOPED_TRACE(c.bounds[0] + " " + c.bounds[1]);
    ASSERT_EQ(Run(args), kExitInControl) << err.str();
    // One line more than the strips, for the header.
    EXPECT_EQ(Lines(out.str()), c.strips + 1) << out.str();
  }
  // The day after the last strip. An empty range is not an error, and its sentence replaces the
  // header too.
  ASSERT_EQ(Run({"strips", "--processor", "P", "--from", "2026-11-11"}), kExitInControl) << err.str();
  EXPECT_EQ(out.str(), "Ninguna tira en esos días.\n");
}

INSTANTIATE_TEST_SUITE_P(Backends, StripsTable, ::testing::Values(testing::Backend::Sqlite, testing::Backend::Postgres),
                         testing::BackendName);

// The first column is 2 wide for "bb" and the second 5 for "López", though that is 6 bytes, with
// two spaces between columns. In the last row "c" is followed by 1 + 2 + 5 + 2 = 10 spaces. The
// empty last cell of the second row leaves nothing after "MR".
TEST(TextTable, PadsByCodePointsAndLeavesNoTrailingSpace) {
  TextTable table;
  table.AddRow({"a", "López", "x"});
  table.AddRow({"bb", "MR", ""});
  table.AddRow({"c", "", "z"});
  std::ostringstream out;
  table.Write(out);
  EXPECT_EQ(out.str(),
            "a   López  x\n"
            "bb  MR\n"
            "c          z\n");
  // Five letters, a space and the euro sign make 7; in UTF-8 they take 11 bytes.
  EXPECT_EQ(DisplayWidth("ñandú €"), 7u);
}

}  // namespace
}  // namespace densilab
