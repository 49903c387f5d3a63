/*
 * Checks what a spreadsheet makes of an exported CSV, by running LibreOffice Calc without a
 * window. The test imports strips whose names, notes and reasons look like formulas and exports
 * them into the fake files; OpenedInCalc writes those bytes to a real folder and has Calc turn
 * them into flat XML. ReadSheet makes a grid of cells from that XML, in which the test finds rows
 * by strip and columns by heading. This happens once for the plain form and once for the
 * --excel-es form.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <map>

#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

using testing::Backend;

// One cell as Calc read it: its formula (empty for a value), its type
// ("string", "float") and value, its text, and whether it holds a link.
struct Cell {
  QString formula;
  QString type;
  QString value;
  QString text;
  bool link = false;
};
using Sheet = std::vector<std::vector<Cell>>;

// The first sheet of a flat OpenDocument file, row by row.
Sheet ReadSheet(const QByteArray& fods) {
  Sheet sheet;
  QXmlStreamReader xml(fods);
  // The repeat count and the cell are filled at the start tag and used at the end tag, once the
  // text in between is known.
  int repeated = 0;
  Cell cell;
  while (!xml.atEnd()) {
    xml.readNext();
    const QStringView name = xml.qualifiedName();
    if (xml.isStartElement()) {
      if (name == u"table:table-row") sheet.emplace_back();
      if (name == u"table:table-cell") {
        const QXmlStreamAttributes a = xml.attributes();
        cell = Cell{a.value(QLatin1String("table:formula")).toString(), a.value(QLatin1String("office:value-type")).toString(),
                    a.value(QLatin1String("office:value")).toString(), {}, false};
        // A missing attribute reads as 0 and becomes 1, so a plain cell is added once.
        repeated = std::max(1, a.value(QLatin1String("table:number-columns-repeated")).toInt());
      }
      if (name == u"text:a") cell.link = true;
      if (name == u"text:p" && !sheet.empty()) cell.text += xml.readElementText(QXmlStreamReader::IncludeChildElements);
    } else if (xml.isEndElement() && name == u"table:table-cell" && !sheet.empty()) {
      // Blank cells to the right can come as one cell with a very large repeat count, so 64 copies
      // bound the row. A cell repeated 3 times fills 3 columns, which keeps later cells under
      // their headings.
      for (int i = 0; i < std::min(repeated, 64); ++i) sheet.back().push_back(cell);
    } else if (xml.isEndElement() && name == u"table:table") {
      break;
    }
  }
  EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
  return sheet;
}

// The CSV opened by LibreOffice Calc, as a user's double click opens it
// (formulas evaluated), and saved as a flat OpenDocument spreadsheet.
QByteArray OpenedInCalc(const std::string& csv, const QString& filterOptions) {
  // The folder is deleted on return, so the result is handed back as bytes. An empty array means
  // failure, and the caller's check of the row count then stops the test.
  QTemporaryDir dir;
  QFile file(dir.filePath(QStringLiteral("registro.csv")));
  if (!file.open(QIODevice::WriteOnly) || file.write(csv.data(), qint64(csv.size())) != qint64(csv.size())) return {};
  // Closing flushes the bytes to disk before soffice opens the file.
  file.close();
  QProcess soffice;
  // A profile of its own keeps this run apart from the user's settings and from a LibreOffice that
  // is already open.
  soffice.start(QStringLiteral("soffice"),
                {QStringLiteral("-env:UserInstallation=file://") + dir.filePath(QStringLiteral("profile")),
                 QStringLiteral("--headless"), QStringLiteral("--infilter=CSV:") + filterOptions,
                 QStringLiteral("--convert-to"), QStringLiteral("fods"), QStringLiteral("--outdir"), dir.path(),
                 file.fileName()});
  if (!soffice.waitForFinished(240000) || soffice.exitCode() != 0) {
    ADD_FAILURE() << "soffice failed: " << soffice.readAllStandardError().toStdString();
    return {};
  }
  // The converter keeps the base name and changes the extension, so registro.csv becomes
  // registro.fods.
  QFile fods(dir.filePath(QStringLiteral("registro.fods")));
  return fods.open(QIODevice::ReadOnly) ? fods.readAll() : QByteArray();
}

class CsvInSpreadsheet : public testing::CommandLineTest {};

// Formulas typed as a processor's name, a file's name, a note, an operator
// and a reason come out of Calc as the texts typed (after the apostrophe
// that keeps them text); the numbers stay numbers.
TEST_P(CsvInSpreadsheet, CalcShowsFormulasAsTextAndNumbersAsNumbers) {
  if (QStandardPaths::findExecutable(QStringLiteral("soffice")).isEmpty()) {
    GTEST_SKIP() << "soffice (LibreOffice Calc) is missing; DENSILAB_CI_TOOLS=1 scripts/setup.sh installs it";
  }
  // Besides the leading equals sign, the name holds quotes and a semicolon, so it also has to come
  // through the CSV quoting unbroken.
  const std::string processor = "=HYPERLINK(\"http://example.com\";\"pulse\")";
  // The strips at 1.19 are 1 to 5 and the one at 1.14 is strip 6. Its difference is 1.14 - 1.19 =
  // -0.05, the number checked at the end.
  for (int day = 2; day <= 6; ++day) AddStrip(day, "1.19");
  AddStrip(9, "1.14");
  files.files["/lab/=1+1.qcw"] = files.files["/lab/d09.qcw"];
  source.times["/lab/=1+1.qcw"] = "2026-11-10T08:00:00";
  ASSERT_EQ(Run({"import", "--processor", processor, "/lab"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"import", "--processor", processor, "/lab/=1+1.qcw"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", processor, "--suggested"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"strips", "note", "--processor", processor, "--strip", "6", "--text", "=1+1"}), 0) << err.str();
  ASSERT_EQ(Run({"strips", "operator", "--processor", processor, "--strip", "6", "--text", "@SUM(1;2)"}), 0);
  ASSERT_EQ(Run({"strips", "exclude", "--processor", processor, "--strip", "7", "--reason", "-1+1"}), 0);

  // The filter options tell Calc how to split the file, so each must go with the form exported in
  // the same round.
  const std::pair<const char*, QString> forms[] = {{"plain", QStringLiteral("44,34,76,1")},
                                                   {"excel-es", QStringLiteral("59,34,76,1,,3082")}};
  for (const auto& [form, filter] : forms) {
    std::vector<std::string> args{"export", "--csv", "/out/r.csv"};
    if (std::string(form) == "excel-es") args.push_back("--excel-es");
    ASSERT_EQ(Run(args), kExitInControl) << err.str();
    const Sheet sheet = ReadSheet(OpenedInCalc(files.files["/out/r.csv"], filter));
    ASSERT_EQ(sheet.size(), 8u) << form;  // the header and seven strips
    std::map<QString, std::size_t> column;
    for (std::size_t i = 0; i < sheet[0].size(); ++i) column[sheet[0][i].text] = i;
    for (const std::vector<Cell>& row : sheet) {
      for (const Cell& c : row) {
        EXPECT_TRUE(c.formula.isEmpty()) << form << ": " << c.formula.toStdString();
        EXPECT_FALSE(c.link) << form << ": " << c.text.toStdString();
      }
    }
    // Row 0 is the header, so strip n stands in row n; the tira cell checked below confirms it for
    // strip 6.
    const std::vector<Cell>& sixth = sheet[6];
    const std::vector<Cell>& seventh = sheet[7];
    // A missing heading makes at() throw, where the map's [] would quietly give column 0.
    const auto text = [&](const std::vector<Cell>& row, const char* name) { return row.at(column.at(name)).text; };
    EXPECT_EQ(text(sixth, "procesadora"), "'" + QString::fromStdString(processor)) << form;
    EXPECT_EQ(text(sixth, "nota"), "'=1+1") << form;
    EXPECT_EQ(text(sixth, "operador"), "'@SUM(1;2)") << form;
    EXPECT_EQ(text(seventh, "apartada"), "'-1+1") << form;
    EXPECT_EQ(text(seventh, "archivo"), "'=1+1.qcw") << form;
    // The type float shows that Calc took the cell as a number. The stored value has a decimal
    // point in both forms, so one expectation serves both.
    const Cell& difference = sixth.at(column.at("dif_iv"));
    EXPECT_EQ(difference.type, "float") << form;
    EXPECT_EQ(difference.value, "-0.05") << form;
    EXPECT_EQ(sixth.at(column.at("tira")).value, "6") << form;
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, CsvInSpreadsheet, ::testing::Values(Backend::Sqlite), testing::BackendName);

}  // namespace
}  // namespace densilab
