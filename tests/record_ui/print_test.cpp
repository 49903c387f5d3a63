#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QBuffer>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QMenu>
#include <QMenuBar>
#include <QPdfWriter>
#include <QProcess>
#include <QPushButton>
#include <QSettings>
#include <QTest>

#include "record_report/pdf_report.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/period_dialog.h"
#include "record_ui/record_window.h"
#include "record_ui/report_printer.h"
#include "record_ui/two_year_record.h"
#include "record_ui/window_driving.h"
#include "support/fake_messages.h"

namespace densilab {
namespace {

// A printer that records the pages it is given as a PDF of the report's
// page and resolution, as the real one is set up; or the user who cancels
// the dialog; or a printer that fails once it has the pages.
class RecordingPrinter : public ReportPrinter {
 public:
  enum class Answer { Print, Cancel, Fail };
  PrintOutcome Print(QWidget*, const QString& title, const Pages& pages) override {
    titles.push_back(title);
    if (answer == Answer::Cancel) return {PrintOutcome::Result::Cancelled, {}};
    QBuffer buffer(&printed);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter printer(&buffer);
    printer.setPageLayout(ReportPageLayout());
    printer.setResolution(kReportDotsPerInch);
    if (!pages(printer)) return {PrintOutcome::Result::Failed, "la impresora no ha aceptado el trabajo"};
    if (answer == Answer::Fail) return {PrintOutcome::Result::Failed, "la impresora «Planta 2» no tiene papel"};
    return {};
  }
  Answer answer = Answer::Print;
  QStringList titles;
  QByteArray printed;
};

class SavingPicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*, const QString&) override { return std::nullopt; }
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return "/informes/informe.pdf";
  }
};

// Each page's text as poppler reads it back from a PDF.
QStringList PageTexts(const QByteArray& pdf) {
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), QStringLiteral("-"), QStringLiteral("-")});
  if (!pdftotext.waitForStarted()) {
    ADD_FAILURE() << "pdftotext (poppler-utils, see scripts/setup.sh) did not start";
    return {};
  }
  pdftotext.write(pdf);
  pdftotext.closeWriteChannel();
  pdftotext.waitForFinished(60000);
  QStringList pages = QString::fromUtf8(pdftotext.readAllStandardOutput()).split(QLatin1Char('\f'));
  if (!pages.isEmpty() && pages.back().trimmed().isEmpty()) pages.removeLast();
  return pages;
}

class PrintTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    record.Build(folder);
    window = std::make_unique<RecordWindow>(RecordWindowServices{record.store, "", record.files, record.source,
                                                                 messages, picker, ports, record.clock, "ana",
                                                                 std::nullopt, {}, nullptr, &printer});
    window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
  }
  // A command by its shortcut, as the user presses it.
  void Press(const QKeySequence& keys) {
    QApplication::setActiveWindow(window.get());
    window->setFocus();
    QTest::keySequence(window.get(), keys);
  }
  // The PDF "Informe PDF…" or "Informe de todas las procesadoras…" saves.
  QByteArray SavedPdf(const char* action) {
    window->findChild<QAction*>(action)->trigger();
    return QByteArray::fromStdString(record.files.files["/informes/informe.pdf"]);
  }

  QTemporaryDir folder;
  testing::TwoYearRecord record;
  testing::FakeMessages messages;
  SavingPicker picker;
  testing::NoPorts ports;
  RecordingPrinter printer;
  std::unique_ptr<RecordWindow> window;
};

// "Imprimir…" (Ctrl+P, in "Informes") prints the processor's report of the
// range shown: the PDF's very pages, page for page.
TEST_F(PrintTest, AProcessorsReportPrintsThePdfsPages) {
  QAction* print = window->findChild<QAction*>("imprimir");
  ASSERT_NE(print, nullptr);
  EXPECT_EQ(print->text(), QString::fromUtf8("Imprimir…"));
  EXPECT_EQ(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
  EXPECT_TRUE(window->findChild<QMenu*>("menuInformes")->actions().contains(print));

  window->SelectProcessor(QStringLiteral("Mamografía"));
  window->SetRange(RecordWindow::Range::ThreeMonths);
  const QByteArray pdf = SavedPdf("informe");
  Press(QKeySequence::Print);
  // The job named as the PDF's file would be.
  ASSERT_EQ(printer.titles, QStringList{QStringLiteral("Mamografía 2026-09-22 a 2026-12-21")});
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
  const QStringList saved = PageTexts(pdf);
  const QStringList printed = PageTexts(printer.printed);
  ASSERT_GE(saved.size(), 3);  // the head and charts, the strips of three months, the actions and the signature
  EXPECT_EQ(printed.size(), saved.size());
  for (qsizetype page = 0; page < std::min(saved.size(), printed.size()); ++page) {
    SCOPED_TRACE(page + 1);
    EXPECT_EQ(printed[page], saved[page]);
  }
  EXPECT_TRUE(printed.join("").contains(QStringLiteral("Dra. Física")));  // November's signature
  EXPECT_TRUE(printed.back().contains(QStringLiteral("Página %1 de %1").arg(saved.size())));
}

// On the overview, the report of every processor, over the period asked
// for; a period cancelled asks no printer.
TEST_F(PrintTest, OnTheOverviewEveryProcessorsReportPrintsForThePeriodAsked) {
  ASSERT_TRUE(window->ShowingOverview());
  const auto november = [](QDialog* d) {
    d->findChild<QDateEdit*>("desde")->setDate(QDate(2026, 11, 1));
    d->findChild<QDateEdit*>("hasta")->setDate(QDate(2026, 11, 30));
    Confirm(d);
  };
  WhenOpen<PeriodDialog>(november);
  const QByteArray pdf = SavedPdf("informeTodas");
  WhenOpen<PeriodDialog>([](PeriodDialog* d) { d->reject(); });
  Press(QKeySequence::Print);
  EXPECT_TRUE(printer.titles.isEmpty());
  WhenOpen<PeriodDialog>(november);
  Press(QKeySequence::Print);
  ASSERT_EQ(printer.titles, QStringList{QStringLiteral("Todas las procesadoras 2026-11-01 a 2026-11-30")});
  const QStringList saved = PageTexts(pdf);
  const QStringList printed = PageTexts(printer.printed);
  ASSERT_GT(saved.size(), 3);
  EXPECT_EQ(printed, saved);
  EXPECT_TRUE(printed[0].contains(QStringLiteral("Resumen de las procesadoras")));
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
}

// A dialog cancelled prints nothing and says nothing; a printer that fails
// says so, in Spanish, with its reason.
TEST_F(PrintTest, ACancelPrintsNothingAndAFailureIsSaid) {
  window->SelectProcessor(QStringLiteral("Sala 1"));
  printer.answer = RecordingPrinter::Answer::Cancel;
  Press(QKeySequence::Print);
  EXPECT_EQ(printer.titles.size(), 1);
  EXPECT_TRUE(printer.printed.isEmpty());
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;

  printer.answer = RecordingPrinter::Answer::Fail;
  Press(QKeySequence::Print);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Imprimir");
  EXPECT_EQ(messages.shown[0].text, "No se ha impreso el informe: la impresora «Planta 2» no tiene papel.");
}

}  // namespace
}  // namespace densilab
