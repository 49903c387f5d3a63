#include "control/csv_export.h"

#include <gtest/gtest.h>

#include "control/history_fixture.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

// Five baseline strips, then one whose note and file name need quoting.
std::vector<ProcessorHistory> Histories() {
  Processor p = ExampleProcessor();
  p.name = "Sala 1, planta \"B\"";
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
  StripRecord odd = ExampleStrip(6, "2026-11-06T08:00:00", 20);
  odd.sourceFile = "tira;6.qcw";
  odd.note = "revelador\r\nnuevo";
  strips.push_back(odd);
  return {ComputeHistory(p, strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {})};
}

std::vector<std::string> Lines(const std::string& csv) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = csv.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(csv.substr(start, end - start));
  }
  EXPECT_EQ(start, csv.size()) << "the last row ends with CR LF";
  return lines;
}

TEST(ExportCsv, QuotesOnlyTheFieldsThatNeedItAndEndsRowsWithCrLf) {
  const std::string csv = ExportCsv(Histories(), CsvFormat{});
  ASSERT_EQ(csv.rfind("procesadora,fecha,archivo,nota,D1,D2,", 0), 0u) << "no byte-order mark";
  // The note's own CR LF stays inside its quotes, so it shows as one more
  // split here: the header, five rows, and the sixth in two pieces.
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 8u);
  EXPECT_NE(lines[0].find(",velo,dif_velo,estado_velo,iv,dif_iv,estado_iv,ic,dif_ic,estado_ic,estado,"),
            std::string::npos);
  // The log's columns come last, after the methods' result fields.
  EXPECT_NE(lines[0].find(",estado,lote,paso1,"), std::string::npos) << lines[0];
  const std::string logColumns = ",operador,apartada,acción,tira";
  EXPECT_EQ(lines[0].substr(lines[0].size() - logColumns.size()), logColumns) << lines[0];
  EXPECT_EQ(lines[1].substr(lines[1].size() - 5), ",,,,1") << lines[1];
  EXPECT_EQ(lines[1].rfind("\"Sala 1, planta \"\"B\"\"\",2026-11-01T08:00:00,2026-11-01.qcw,,0.200,0.210,", 0), 0u)
      << lines[1];
  EXPECT_NE(lines[1].find(",0.200,0.00,en control,1.190,0.00,en control,1.570,0.00,en control,en control,"),
            std::string::npos)
      << lines[1];
  EXPECT_EQ(lines[6].rfind("\"Sala 1, planta \"\"B\"\"\",2026-11-06T08:00:00,tira;6.qcw,\"revelador", 0), 0u)
      << lines[6];
  EXPECT_EQ(lines[7].rfind("nuevo\",0.200,", 0), 0u) << lines[7];
  EXPECT_NE(lines[7].find(",1.210,0.02,en control,"), std::string::npos) << lines[7];
}

TEST(ExportCsv, TheSpanishSpreadsheetFormHasSemicolonsDecimalCommasAndABom) {
  const std::string csv = ExportCsv(Histories(), CsvFormat::SpanishSpreadsheet());
  ASSERT_EQ(csv.rfind("\xEF\xBB\xBFprocesadora;fecha;archivo;nota;D1;", 0), 0u);
  const std::vector<std::string> lines = Lines(csv);
  ASSERT_EQ(lines.size(), 8u);
  // A comma no longer needs quotes; the separator and the quotes do. Every
  // number takes the decimal comma, the readings and the methods' texts
  // too; the file name is text and keeps its dot.
  EXPECT_EQ(lines[6].rfind("\"Sala 1, planta \"\"B\"\"\";2026-11-06T08:00:00;\"tira;6.qcw\";\"revelador", 0), 0u)
      << lines[6];
  EXPECT_NE(lines[7].find(";0,200;0,230;"), std::string::npos) << lines[7];
  EXPECT_EQ(lines[7].find('.'), std::string::npos) << lines[7];
  EXPECT_NE(lines[7].find(";0,200;0,00;en control;1,210;0,02;en control;"), std::string::npos) << lines[7];
}

// A long history goes out in pieces, whose text is the whole export's; a
// sink that refuses a piece (a write that failed) stops the rows there.
TEST(ExportCsv, ALongHistoryGoesOutInPiecesUntilTheSinkRefusesOne) {
  std::vector<StripRecord> strips;
  for (int i = 1; i <= 2000; ++i) strips.push_back(ExampleStrip(i, DayText(11, 1 + i % 28) + "T08:00:00"));
  const std::vector<ProcessorHistory> histories = {ComputeHistory(ExampleProcessor(), strips, {}, {})};
  for (const CsvFormat& format : {CsvFormat{}, CsvFormat::SpanishSpreadsheet()}) {
    std::vector<std::string> pieces;
    const CsvSink keep = [&pieces](std::string_view piece) {
      pieces.emplace_back(piece);
      return true;
    };
    ASSERT_TRUE(WriteCsvHeader(format, keep));
    ASSERT_TRUE(WriteCsvRows(histories[0], format, keep));
    ASSERT_GT(pieces.size(), 2u);
    std::string joined;
    for (const std::string& piece : pieces) joined += piece;
    EXPECT_EQ(joined, ExportCsv(histories, format));

    std::size_t taken = 0;
    EXPECT_FALSE(WriteCsvRows(histories[0], format, [&taken](std::string_view) { return ++taken, false; }));
    EXPECT_EQ(taken, 1u);
  }
}

TEST(ExportCsv, AStripBeforeEveryBaselineHasEmptyControlFields) {
  Processor p = ExampleProcessor();
  const ProcessorHistory h = ComputeHistory(p, {ExampleStrip(1, "2026-11-01T08:00:00")}, {}, {});
  const std::vector<std::string> lines = Lines(ExportCsv({h}, CsvFormat{}));
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[1].find(",2.840,,,,,,,,,,sin referencia,"), std::string::npos) << lines[1];
}

// The operator, the reason it was set aside and the action, each quoted
// where it must be; the other columns as before.
TEST(ExportCsv, TheLogColumnsComeLast) {
  Processor p = ExampleProcessor();
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
  StripRecord out = ExampleStrip(6, "2026-11-06T08:00:00", 200);
  out.operatorName = "J. Pérez";
  out.note = "revelador nuevo";
  StripRecord aside = ExampleStrip(7, "2026-11-07T08:00:00");
  aside.operatorName = "Ana; \"turno\" B";
  aside.exclusion = "mal expuesta;\r\nrepetida";
  StripRecord unnoted = ExampleStrip(8, "2026-11-08T08:00:00", 120);
  StripRecord back = ExampleStrip(9, "2026-11-09T08:00:00");
  for (const StripRecord& s : {out, aside, unnoted, back}) strips.push_back(s);
  const ProcessorHistory h = ComputeHistory(p, strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
  const auto ends = [](const std::string& line, const std::string& end) {
    return line.size() >= end.size() && line.compare(line.size() - end.size(), end.size(), end) == 0;
  };

  std::vector<std::string> lines = Lines(ExportCsv({h}, CsvFormat{}));
  ASSERT_EQ(lines.size(), 11u);  // the reason's line break splits its row here
  EXPECT_TRUE(ends(lines[6], ",J. Pérez,,acción no eficaz: la tira 8 sigue en atención,6")) << lines[6];
  EXPECT_NE(lines[6].find(",1.390,0.20,fuera de control,"), std::string::npos) << lines[6];
  // Still compared, but its status says it does not count.
  EXPECT_NE(lines[7].find(",1.190,0.00,en control,1.570,0.00,en control,apartada,"), std::string::npos)
      << lines[7];
  EXPECT_TRUE(ends(lines[7], ",\"Ana; \"\"turno\"\" B\",\"mal expuesta;")) << lines[7];
  EXPECT_EQ(lines[8], "repetida\",,7");
  // +0.20, the strip set aside skipped, then +0.12: the index and the strip
  // name the rule.
  EXPECT_NE(lines[9].find(",1.310,0.12,\"atención, tendencia: 2 de 3 más allá de la atención, por encima\",1.570,0.00,"
                          "en control,\"atención, tendencia: 2 de 3 más allá de la atención, por encima\","),
            std::string::npos)
      << lines[9];
  EXPECT_TRUE(ends(lines[9], ",,,sin acción registrada,8")) << lines[9];
  EXPECT_TRUE(ends(lines[10], ",,,,9")) << lines[10];

  lines = Lines(ExportCsv({h}, CsvFormat::SpanishSpreadsheet()));
  ASSERT_EQ(lines.size(), 11u);
  EXPECT_TRUE(ends(lines[6], ";J. Pérez;;acción no eficaz: la tira 8 sigue en atención;6")) << lines[6];
  EXPECT_TRUE(ends(lines[7], ";\"Ana; \"\"turno\"\" B\";\"mal expuesta;")) << lines[7];
}

// Texts a spreadsheet would evaluate, in every text column and both forms:
// each is quoted after an apostrophe and otherwise as typed; numbers, a
// negative difference among them, stay numbers.
TEST(ExportCsv, AFormulaIsWrittenAsText) {
  const std::string texts[] = {"=cmd|'/c calc'!A1", "=HYPERLINK(\"http://x\";\"y\")", "+1+1", "-2+3", "@SUM(A1)",
                               "\tsangría", "\r=1+1"};
  for (const std::string& text : texts) {
    Processor p = ExampleProcessor();
    p.name = text;
    std::vector<StripRecord> strips;
    for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
    StripRecord odd = ExampleStrip(6, "2026-11-06T08:00:00", -50);
    odd.sourceFile = odd.note = odd.operatorName = odd.exclusion = text;
    strips.push_back(odd);
    const ProcessorHistory h = ComputeHistory(p, strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
    std::string quoted = "\"'";
    for (char c : text) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    quoted += '"';
    for (const CsvFormat& format : {CsvFormat{}, CsvFormat::SpanishSpreadsheet()}) {
      const std::string csv = ExportCsv({h}, format);
      const std::string sep(1, format.separator);
      // Name, then file and note; operator and reason, then the number.
      const std::size_t row = csv.rfind(quoted + sep + "2026-11-06T08:00:00" + sep + quoted + sep + quoted + sep);
      ASSERT_NE(row, std::string::npos) << text << "\n" << csv;
      EXPECT_NE(csv.find(sep + quoted + sep + quoted + sep, row + 1), std::string::npos) << text;
      const std::string difference = format.decimal == "." ? "-0.05" : "-0,05";
      EXPECT_NE(csv.find(sep + difference + sep, row), std::string::npos) << text;
      EXPECT_EQ(csv.find(sep + "\"'-0"), std::string::npos) << "a number neutralised";
    }
  }
}

}  // namespace
}  // namespace densilab
