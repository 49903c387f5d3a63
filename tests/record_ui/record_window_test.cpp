#include "record_ui/record_window.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDateTimeEdit>
#include <QDialog>
#include <QDialogButtonBox>
#include <QFile>
#include <QFileInfo>
#include <QFileDialog>
#include <QScatterSeries>
#include <QScrollArea>
#include <QScrollBar>
#include <QSettings>
#include <QSplitter>
#include <QTest>
#include <QTranslator>
#include <QLabel>
#include <QInputDialog>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QListWidget>
#include <QProgressDialog>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QMenu>
#include <QMenuBar>
#include <QSignalSpy>
#include <QHeaderView>
#include <QStyle>
#include <functional>
#include <map>

#include "control/settings_check.h"
#include "platform/spanish_translations.h"
#include "record/fake_strip_source.h"
#include "record/history_load.h"
#include "record/period_signing.h"
#include "record/record_writes.h"
#include "record/record_store.h"
#include "record/strip_edits.h"
#include "record/test_writes.h"
#include "record_ui/baseline_dialog.h"
#include "record_ui/change_log_dialog.h"
#include "record_ui/overview_table.h"
#include "record_report/control_charts.h"
#include "record_ui/file_picker.h"
#include "record_ui/import_dialog.h"
#include "record_ui/instrument_ports.h"
#include "record_ui/no_ports.h"
#include "record_ui/event_dialog.h"
#include "record_ui/events_dialog.h"
#include "record_report/pdf_report.h"
#include "record_ui/new_strip_dialog.h"
#include "record_ui/processor_dialog.h"
#include "record_report/status_colors.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strips_model.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

std::string StripBytes(const std::string& speed, int unique = 0) {
  std::string bytes;
  for (int row = 1; row <= 21; ++row) {
    bytes += (row == 10 ? speed : row == 21 ? "2." + std::to_string(8400 + unique) : std::string(kRows[row - 1])) + "\r\n";
  }
  return bytes;
}

using testing::NoPorts;

class NoPicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*, const QString& title) override { return folderTitle = title, folder; }
  std::optional<std::string> folder;
  QString folderTitle;
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return saveAs;
  }
  std::optional<std::string> saveAs;
};

// A processor of ten days: five at the baseline's level, then the speed index
// climbing by 0.04 a day from day 6.
class RecordWindowTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    address.file = folder.filePath("registro.sqlite").toStdString();
    RecordStore::Options options;
    options.clock = &clock;
    ASSERT_EQ(store.Open(address, options), "");
    const char* speeds[] = {"1.19", "1.20", "1.18", "1.19", "1.19", "1.23", "1.27", "1.31", "1.35", "1.39"};
    for (int day = 1; day <= 10; ++day) {
      const std::string name = "/lab/d" + std::to_string(10 + day) + ".qcw";
      files.files[name] = StripBytes(speeds[day - 1], day);
      source.times[name] = "2026-11-" + std::to_string(10 + day) + "T08:00:00";
      source.folders["/lab"].push_back(name.substr(5));
    }
    Processor p;
    p.name = "Sala 1";
    testing::Writes writes(store);
    ASSERT_TRUE(writes.Begin() && store.Processors().Add(p) && writes.Commit());
  }
  // The window as it opens, on the overview; then on "Sala 1" unless asked not to.
  std::unique_ptr<RecordWindow> Open(bool onOverview = false) {
    auto window = std::make_unique<RecordWindow>(
        RecordWindowServices{store, "", files, source, messages, picker, ports, clock, "ana"});
    window->show();
    EXPECT_TRUE(window->ShowingOverview());
    if (!onOverview) window->SelectProcessor("Sala 1");
    return window;
  }
  // Imports the ten days through the window, confirming the dates as shown.
  void ImportAll(RecordWindow& window) {
    WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
    window.ImportFiles({"/lab"});
  }

  QTemporaryDir folder;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-11-20T09:00:00"};  // a Friday, the day of the last strip
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoPicker picker;
  NoPorts ports;
};

// The history the window's start computed for the overview is not shown
// once the record has changed: a strip written meanwhile is on the page.
TEST_F(RecordWindowTest, AProcessorChosenAfterAWriteShowsWhatWasWritten) {
  auto window = Open(true);
  StripRecord strip;
  strip.processorId = store.Processors().Find("Sala 1")->id;
  strip.takenAt = "2026-11-20T08:00:00";
  for (std::size_t row = 0; row < strip.readings.size(); ++row) strip.readings[row] = "0." + std::to_string(10 + row);
  testing::Writes writes(store);
  ASSERT_TRUE(writes.Begin() && store.Strips().Add(strip) && writes.Commit());
  window->SelectProcessor("Sala 1");
  ASSERT_NE(window->History(), nullptr);
  ASSERT_EQ(window->History()->strips.size(), 1u);
  EXPECT_EQ(window->History()->strips[0].id, strip.id);
}

TEST_F(RecordWindowTest, CancellingTheImportDialogOrItsProgressImportsNothing) {
  auto window = Open();
  WhenOpen<ImportDialog>([](ImportDialog* d) { d->reject(); });
  window->ImportFiles({"/lab"});
  EXPECT_TRUE(window->History()->strips.empty());
  EXPECT_TRUE(messages.shown.empty());

  // A long import, cancelled from its progress dialog while it runs.
  for (int i = 0; i < 3000; ++i) {
    const std::string name = "/lab/m" + std::to_string(10000 + i) + ".qcw";
    files.files[name] = StripBytes("1.19", 100 + i);
    source.times[name] = "2026-10-01T08:00:00";
    source.folders["/lab"].push_back(name.substr(5));
  }
  // The cancel is pressed while the 1,000th file is read, whatever the
  // machine's speed.
  WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
  std::size_t readsAtCancel = 0;
  files.onRead = [&](std::size_t count) {
    if (count != 1000) return;
    auto* progress = window->findChild<QProgressDialog*>("progreso");
    ASSERT_NE(progress, nullptr);
    progress->findChild<QPushButton*>()->click();
    readsAtCancel = count;
  };
  window->ImportFiles({"/lab"});
  EXPECT_EQ(readsAtCancel, 1000u);
  EXPECT_EQ(files.reads.size(), 1000u);  // the import stopped at once
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Importación cancelada: no se ha guardado ninguna tira.");
  EXPECT_TRUE(window->History()->strips.empty());
  EXPECT_TRUE(store.Strips().Of(window->History()->processor.id).empty());
}

TEST_F(RecordWindowTest, ImportShowsTheDatesAndTakesTheCorrectedOnes) {
  auto window = Open();
  WhenOpen<ImportDialog>([](ImportDialog* d) {
    QTableWidget* table = d->Table();
    EXPECT_EQ(table->rowCount(), 10);
    EXPECT_EQ(table->item(9, 1)->text(), "2026-11-11 08:00:00");
    table->item(0, 1)->setText("ayer");  // refused: the dialog stays open and says why
    Confirm(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->findChild<QLabel*>("error")->text().indexOf("no es válida"), -1);
    table->item(0, 1)->setText("2026-11-10 07:30");
    Confirm(d);
  });
  window->ImportFiles({"/lab"});
  ASSERT_EQ(window->History()->strips.size(), 10u);
  EXPECT_EQ(window->History()->strips[0].takenAt, "2026-11-10T07:30:00");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Importadas: 10; ya estaban: 0; rechazadas: 0.");
}

TEST_F(RecordWindowTest, TheBaselineDialogPreselectsShowsAndRefuses) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) {
    QListWidget* list = d->List();
    ASSERT_EQ(list->count(), 10);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(list->item(i)->checkState(), i < 5 ? Qt::Checked : Qt::Unchecked) << i;
    EXPECT_NE(d->Preview().indexOf("Pasos: velocidad 10, alto 14, bajo 6"), -1) << d->Preview().toStdString();
    EXPECT_NE(d->Preview().indexOf("IV 1.190"), -1);
    auto* ok = d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok);
    list->item(4)->setCheckState(Qt::Unchecked);
    EXPECT_NE(d->Preview().indexOf("al menos 5 tiras de 5 días"), -1) << d->Preview().toStdString();
    EXPECT_FALSE(ok->isEnabled());
    list->item(4)->setCheckState(Qt::Checked);
    EXPECT_TRUE(ok->isEnabled());
    ok->click();
  });
  window->ChooseBaseline();
  ASSERT_EQ(window->History()->periods.size(), 1u);
  EXPECT_EQ(window->History()->periods[0].record.stripIds.size(), 5u);
}

TEST_F(RecordWindowTest, StatusColoursInTheTableAndTheCharts) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  window->SetRange(RecordWindow::Range::All);

  // Days 6 to 10: +0.04, +0.08 in control, +0.12 warning, +0.16, +0.20 out;
  // from day 6 on (day 5's 0 is within the repeatability), four strict rises:
  // a trend from day 9.
  const StripsModel& model = *window->Model();
  const char* expected[] = {"en control", "en control", "en control", "en control", "en control",
                            "en control", "en control", "atención",
                            "fuera de control, tendencia: 4 seguidas en aumento",
                            "fuera de control, tendencia: 4 seguidas en aumento"};
  for (int row = 0; row < 10; ++row) {
    const QModelIndex status = model.index(row, StripsModel::Status);
    EXPECT_EQ(model.data(status, Qt::ToolTipRole).toString().toStdString(), expected[row]) << row;
    EXPECT_EQ(model.data(status, Qt::DisplayRole).toString().toStdString(),
              std::string(expected[row]).substr(0, std::string(expected[row]).find(','))) << row;
    const QColor colour = model.data(status, Qt::BackgroundRole).value<QBrush>().color();
    EXPECT_EQ(colour, StatusColor(window->History()->control[static_cast<std::size_t>(row)]).lighter(170)) << row;
  }
  EXPECT_EQ(model.data(model.index(9, StripsModel::Status), Qt::BackgroundRole).value<QBrush>().color(),
            LevelColor(Level::OutOfControl).lighter(170));
  // "atención" in a colour of its own, in the table and on the charts.
  const auto rowColour = [&](int row) {
    return model.data(model.index(row, StripsModel::Status), Qt::BackgroundRole).value<QBrush>().color();
  };
  EXPECT_NE(rowColour(7), rowColour(0));
  EXPECT_NE(rowColour(7), rowColour(9));
  std::map<QRgb, qsizetype> pointsByColour;  // the status series' colours, and how many points each
  for (QAbstractSeries* series : window->Charts().Chart(ControlCharts::Speed)->series()) {
    auto* points = qobject_cast<QScatterSeries*>(series);
    if (points && points->markerSize() == 8) pointsByColour[points->color().rgb()] += points->count();
  }
  EXPECT_EQ(pointsByColour.size(), 3u);
  EXPECT_EQ(pointsByColour[LevelColor(Level::Warning).rgb()], 1);
  EXPECT_EQ(pointsByColour[LevelColor(Level::InControl).rgb()], 7);
  const ControlCharts& charts = window->Charts();
  EXPECT_EQ(charts.VisiblePoints(ControlCharts::Speed, Level::InControl), 7);
  EXPECT_EQ(charts.VisiblePoints(ControlCharts::Speed, Level::Warning), 1);
  EXPECT_EQ(charts.VisiblePoints(ControlCharts::Speed, Level::OutOfControl), 2);
  EXPECT_EQ(charts.VisibleTrendPoints(ControlCharts::Speed), 5);  // days 6 to 10
  EXPECT_EQ(charts.VisiblePoints(ControlCharts::Contrast, Level::InControl), 10);
  EXPECT_EQ(charts.PointText(ControlCharts::Speed, 8).toStdString(),
            "2026-11-19 08:00:00\nIV 1.350, diferencia +0.16\nfuera de control, tendencia: 4 seguidas en aumento\nd19.qcw");

  // A click on a point selects the strip and shows its curve and results.
  emit window->Charts().stripClicked(7);
  EXPECT_EQ(window->Detail()->Results().Text(ResultField::Iv2), "1.31");
  const QModelIndex current = window->Table()->currentIndex();
  EXPECT_EQ(current.data().toString(), "18/11/26 08:00");
}

// A click on the very centre of a point selects its strip, whatever is drawn
// over it: the ring of a trend run, a note's star, a limit line.
TEST_F(RecordWindowTest, AClickOnTheCentreOfARingedOrStarredPointSelectsItsStrip) {
  auto window = Open();
  window->resize(1366, 768);
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  const ProcessorHistory& stored = *window->History();
  ASSERT_TRUE(SetStripNote(store, stored.processor.id, stored.strips[6].id, "revelador nuevo"));
  ASSERT_TRUE(SetStripNote(store, stored.processor.id, stored.strips[2].id, "tira repetida"));
  window->ShowOverview();  // and back: shown afresh, with the notes
  window->SelectProcessor("Sala 1");
  window->SetRange(RecordWindow::Range::All);
  ASSERT_EQ(window->Charts().VisibleTrendPoints(ControlCharts::Speed), 5);
  ASSERT_EQ(window->Charts().VisibleNotedPoints(ControlCharts::Speed), 2);
  auto* view = window->findChild<QChartView*>("grafica2");
  QChart* chart = window->Charts().Chart(ControlCharts::Speed);
  QAbstractSeries* anySeries = chart->series().front();
  // Strip 8 ringed (a trend), 6 ringed and starred, 2 starred at the centre line, 4 plain.
  for (const std::size_t strip : {std::size_t{8}, std::size_t{6}, std::size_t{2}, std::size_t{4}}) {
    emit window->Charts().stripClicked(0);  // another strip chosen first
    ASSERT_EQ(window->SelectedStripId(), window->History()->strips[0].id);
    const StripRecord& s = window->History()->strips[strip];
    const double x = double(QDateTime::fromString(QString::fromStdString(s.takenAt), Qt::ISODate).toMSecsSinceEpoch());
    const double y = double(window->History()->control[strip]->speed.difference) / 1000.0;
    const QPoint at = view->mapFromScene(chart->mapToScene(chart->mapToPosition({x, y}, anySeries)));
    // Hovered there, it tells of that strip too, not of the mark over it.
    QSignalSpy hovered(&window->Charts(), &ControlCharts::stripHovered);
    QTest::mouseMove(view->viewport(), at + QPoint(0, 12));
    QTest::mouseMove(view->viewport(), at);
    ASSERT_TRUE(hovered.count() > 0 || hovered.wait(1000)) << strip;
    EXPECT_EQ(hovered.last().at(0).toInt(), static_cast<int>(strip));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(window->SelectedStripId(), s.id) << strip;
  }
}

TEST_F(RecordWindowTest, TheReportIsAPdfOfItsPages) {
  auto window = Open();
  ImportAll(*window);
  picker.saveAs = folder.filePath("informe.pdf").toStdString();
  window->SetRange(RecordWindow::Range::All);
  window->SaveReport();
  const std::string& pdf = files.files[*picker.saveAs];
  ASSERT_TRUE(pdf.starts_with("%PDF-"));
  const QString text = QString::fromLatin1(pdf.data(), qsizetype(pdf.size()));
  EXPECT_EQ(text.count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);

  // A signed period's report names who signed it, as the command line's does.
  SigningRequest signing;
  signing.processors = {window->History()->processor.id};
  signing.fromDay = "2026-11-11";
  signing.toDay = "2026-11-19";
  signing.name = "Dra. Prueba Firmante";
  signing.login = "ana";
  signing.comment = "revisado en pantalla";
  signing.today = "2026-11-20";
  const SigningOutcome signed_ = SignPeriod(store, signing);
  ASSERT_TRUE(signed_.write) << signed_.write.reason;
  window->SaveReport();
  const QString signedPdf = folder.filePath("firmado.pdf");
  {
    QFile out(signedPdf);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write(files.files[*picker.saveAs].data(), qint64(files.files[*picker.saveAs].size()));
  }
  QProcess pdftotext;
  pdftotext.start(QStringLiteral("pdftotext"), {signedPdf, QStringLiteral("-")});
  ASSERT_TRUE(pdftotext.waitForFinished(30000));
  EXPECT_TRUE(QString::fromUtf8(pdftotext.readAllStandardOutput()).contains(QStringLiteral("Dra. Prueba Firmante")));

  // A month of strips more than one page of table holds gives a third page.
  const QByteArray longer = ReportPdf(*window->History(), QDate(2026, 11, 1), QDate(2026, 11, 30));
  EXPECT_GE(QString::fromLatin1(longer).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))), 2);

  // A failing write shows one message and leaves nothing.
  files.failAfterBytes = 100;
  picker.saveAs = "/lab/otro.pdf";
  messages.shown.clear();
  window->SaveReport();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Error al grabar");
  EXPECT_EQ(files.files.count("/lab/otro.pdf"), 0u);
}

// A crossover picked in the events dialog, its shift shown before saving.
TEST_F(RecordWindowTest, ACrossoverIsPickedFromTheStripsWithItsShiftShown) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  std::vector<std::string> batch;
  for (int day = 21; day <= 25; ++day) {
    for (const char* which : {"o", "n"}) {
      const std::string name = "/lab/x" + std::to_string(day) + which + ".qcw";
      files.files[name] = StripBytes(which[0] == 'o' ? "1.19" : "1.24", 100 + day * 2 + (which[0] == 'n'));
      source.times[name] = "2026-11-" + std::to_string(day) + (which[0] == 'o' ? "T08:00:00" : "T08:05:00");
      batch.push_back(name);
    }
  }
  WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
  window->ImportFiles(batch);
  ASSERT_EQ(window->History()->strips.size(), 20u);

  QString preview;
  WhenOpen<EventsDialog>([&](EventsDialog* events) {
    WhenOpen<EventDialog>([&](EventDialog* event) {
      // A new event starts at the record's clock's time.
      EXPECT_EQ(event->Time()->dateTime(), QDateTime(QDate(2026, 11, 20), QTime(9, 0)));
      event->Kind()->setCurrentIndex(event->Kind()->findText(QString::fromUtf8("cruce de lote de película")));
      event->Time()->setDateTime(QDateTime(QDate(2026, 11, 25), QTime(9, 0)));
      for (QListWidget* list : {event->OldBatch(), event->NewBatch()}) {
        const QString suffix = list == event->OldBatch() ? "o.qcw" : "n.qcw";
        for (int i = 0; i < list->count(); ++i) {
          if (list->item(i)->text().endsWith(suffix)) list->item(i)->setCheckState(Qt::Checked);
        }
      }
      preview = event->Preview();
      Confirm(event);
    });
    events->Add();
    EXPECT_EQ(events->List()->count(), 1);
    events->accept();
  });
  window->EditEvents();
  EXPECT_NE(preview.indexOf("5 parejas"), -1) << preview.toStdString();
  EXPECT_NE(preview.indexOf("IV +0.050"), -1) << preview.toStdString();
  ASSERT_EQ(window->History()->events.size(), 1u);
  EXPECT_EQ(window->History()->events[0].crossoverPairs.size(), 5u);
  ASSERT_EQ(window->History()->periods.at(0).shifts.size(), 1u);
  EXPECT_EQ(window->History()->periods[0].shifts[0].by.speed, 50);
}

// A refused value or a name already taken keeps the dialog, and what was typed.
TEST_F(RecordWindowTest, AProcessorDialogRefusalKeepsWhatWasTyped) {
  auto window = Open();
  WhenOpen<ProcessorDialog>([](ProcessorDialog* d) {
    d->findChild<QLineEdit*>("name")->setText("Sala 1");  // taken
    d->findChild<QLineEdit*>("location")->setText("planta 3");
    d->findChild<QLineEdit*>("warningLimit")->setText("0.2");
    Confirm(d);
    EXPECT_TRUE(d->isVisible());
    // The record's own refusal of such settings, as a sentence.
    Processor typed;
    typed.name = "Sala 1";
    typed.settings.warningLimit = 200;
    const std::string refusal = SettingsRefusal(typed);
    ASSERT_FALSE(refusal.empty());
    EXPECT_EQ(d->findChild<QLabel*>("error")->text().toStdString(),
              char(std::toupper(refusal[0])) + refusal.substr(1) + ".");
    d->findChild<QLineEdit*>("warningLimit")->setText("0,08");
    d->findChild<QLineEdit*>("serialBaud")->setText("9600");
    WhenOpen<ProcessorDialog>([](ProcessorDialog* again) {
      // Back after the database refused the name, with everything typed.
      EXPECT_FALSE(again->findChild<QLabel*>("error")->text().isEmpty());
      EXPECT_EQ(again->findChild<QLineEdit*>("location")->text(), "planta 3");
      again->findChild<QLineEdit*>("name")->setText("Sala 2");
      Confirm(again);
    });
    Confirm(d);
  });
  window->NewProcessor();
  const auto added = store.Processors().Find("Sala 2");
  ASSERT_TRUE(added);
  EXPECT_EQ(added->location, "planta 3");
  EXPECT_EQ(added->settings.warningLimit, 80);
  EXPECT_EQ(added->serial.baud, 9600);
  EXPECT_EQ(added->serial.parity, "space");
  EXPECT_EQ(window->History()->processor.name, "Sala 2");
}

// The run rules in force go through the dialog to the record and back, and
// the table names the rule that fired under them: with the rising run's rule
// off and the six-strip one on, the drift of days 6 to 10 is flagged by "2
// of 3 beyond the warning" instead.
TEST_F(RecordWindowTest, TheRunRulesInForceRoundTripAndNameTheFlag) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  window->SetRange(RecordWindow::Range::All);
  const auto boxes = [](ProcessorDialog* d) {
    std::array<bool, 4> ticked{};
    for (int r = 0; r < 4; ++r) ticked[std::size_t(r)] = d->findChild<QCheckBox*>(QStringLiteral("regla%1").arg(r + 1))->isChecked();
    return ticked;
  };
  std::array<bool, 4> shown{};
  WhenOpen<ProcessorDialog>([&](ProcessorDialog* d) {
    shown = boxes(d);
    d->findChild<QCheckBox*>("regla1")->setChecked(false);
    d->findChild<QCheckBox*>("regla4")->setChecked(true);
    Confirm(d);
  });
  window->EditProcessor();
  EXPECT_EQ(shown, (std::array<bool, 4>{true, true, true, false}));  // the record's default
  const std::array<bool, 4> chosen{false, true, true, true};
  ASSERT_TRUE(store.Processors().Find("Sala 1"));
  EXPECT_EQ(store.Processors().Find("Sala 1")->settings.runRules, chosen);
  EXPECT_EQ(window->History()->processor.settings.runRules, chosen);
  WhenOpen<ProcessorDialog>([&](ProcessorDialog* d) {
    shown = boxes(d);
    d->reject();
  });
  window->EditProcessor();
  EXPECT_EQ(shown, chosen);

  const StripsModel& model = *window->Model();
  const auto status = [&](int row) {
    return model.data(model.index(row, StripsModel::Status), Qt::ToolTipRole).toString().toStdString();
  };
  EXPECT_EQ(status(7), "atención");
  EXPECT_EQ(status(8), "fuera de control, tendencia: 2 de 3 más allá de la atención, por encima");
  EXPECT_EQ(status(9), "fuera de control, tendencia: 2 de 3 más allá de la atención, por encima");
  // With none in force nothing is flagged, and "none" is kept as chosen.
  WhenOpen<ProcessorDialog>([](ProcessorDialog* d) {
    for (int r = 1; r <= 4; ++r) d->findChild<QCheckBox*>(QStringLiteral("regla%1").arg(r))->setChecked(false);
    Confirm(d);
  });
  window->EditProcessor();
  EXPECT_EQ(store.Processors().Find("Sala 1")->settings.runRules, (std::array<bool, 4>{}));
  EXPECT_EQ(status(9), "fuera de control");
}

// A crossover stored through the record's own writes: on its day the old
// batch's strip is named in the table and drawn apart on the charts, the new
// batch's is named too.
TEST_F(RecordWindowTest, ACrossoverNamesAndDrawsEachBatchOnEveryPairDay) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  std::vector<std::string> batch;
  for (int day = 23; day <= 27; ++day) {
    for (const char* which : {"o", "n"}) {
      const std::string name = "/lab/x" + std::to_string(day) + which + ".qcw";
      files.files[name] = StripBytes(which[0] == 'o' ? "1.19" : "1.24", 100 + day * 2 + (which[0] == 'n'));
      source.times[name] = "2026-11-" + std::to_string(day) + (which[0] == 'o' ? "T08:00:00" : "T08:05:00");
      batch.push_back(name);
    }
  }
  WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
  window->ImportFiles(batch);
  const ProcessorHistory& before = *window->History();
  ASSERT_EQ(before.strips.size(), 20u);
  EventRecord crossover;
  crossover.processorId = before.processor.id;
  crossover.at = "2026-11-27T09:00:00";
  crossover.kind = EventKind::FilmCrossover;
  for (std::size_t s = 10; s < 20; s += 2) crossover.crossoverPairs.push_back({before.strips[s].id, before.strips[s + 1].id});
  ASSERT_TRUE(SaveEvent(store, crossover));
  window->ShowOverview();  // afresh from the record
  window->SelectProcessor("Sala 1");
  window->SetRange(RecordWindow::Range::All);
  const ProcessorHistory& history = *window->History();
  ASSERT_EQ(history.control[18]->batch, Batch::Old);

  const StripsModel& model = *window->Model();
  const auto status = [&](int row) {
    return model.data(model.index(row, StripsModel::Status), Qt::ToolTipRole).toString().toStdString();
  };
  EXPECT_EQ(status(18), "en control; lote antiguo");  // 1.19 on the reference before the crossover
  EXPECT_NE(status(19).find("; lote nuevo"), std::string::npos) << status(19);
  EXPECT_EQ(status(16), "en control; lote antiguo");  // a pair day before the crossover's
  EXPECT_NE(status(17).find("; lote nuevo"), std::string::npos) << status(17);
  EXPECT_EQ(status(9).find("lote"), std::string::npos) << status(9);  // named in no batch

  const ControlCharts& charts = window->Charts();
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    EXPECT_EQ(charts.VisibleOldBatchPoints(static_cast<ControlCharts::Index>(i)), 5) << i;
  }
  EXPECT_NE(charts.PointText(ControlCharts::Speed, 18).indexOf("lote antiguo"), -1);
}

// The list of the charts' tags under them: a long event's text wraps to the
// list's width, whole, with nothing to scroll sideways, however narrow the
// window.
TEST_F(RecordWindowTest, TheListUnderTheChartsWrapsItsLongLines) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  EventRecord event;
  event.processorId = window->History()->processor.id;
  event.at = "2026-11-11T09:00:00";  // the baseline's first day
  event.kind = EventKind::Maintenance;
  event.text = "cambiados los rodillos del transporte, limpiadas las cubetas del revelador y del fijador, "
               "revisada la temperatura del secado y comprobado el reabastecimiento fin-del-texto";
  ASSERT_TRUE(SaveEvent(store, event));
  window->ShowOverview();  // afresh from the record
  window->SelectProcessor("Sala 1");
  window->SetRange(RecordWindow::Range::All);
  window->resize(700, 800);
  auto* notes = window->findChild<QListWidget*>(QStringLiteral("notas"));
  ASSERT_NE(notes, nullptr);
  ASSERT_EQ(notes->count(), 2);  // R1 and S1
  QListWidgetItem* item = notes->item(1);
  ASSERT_TRUE(item->text().endsWith(QStringLiteral("fin-del-texto")));
  const int oneLine = notes->fontMetrics().height();
  EXPECT_TRUE(QTest::qWaitFor([&] { return notes->visualItemRect(item).height() >= 2 * oneLine; }));
  EXPECT_EQ(notes->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(notes->visualItemRect(item).right(), notes->viewport()->width());
}

// "Informe de todas las procesadoras…": the period asked for, every
// processor's report after a summary in one PDF; never over the record.
TEST_F(RecordWindowTest, TheReportOfAllProcessorsAsksThePeriodAndWritesOnePdf) {
  auto window = Open();
  ImportAll(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  Processor second;
  second.name = "Sala 2";
  ASSERT_TRUE(SaveProcessor(store, second));
  auto* action = window->findChild<QAction*>("informeTodas");
  ASSERT_NE(action, nullptr);
  EXPECT_EQ(action->text(), QString::fromUtf8("Informe de todas las procesadoras…"));

  picker.saveAs = folder.filePath("todas.pdf").toStdString();
  messages.shown.clear();  // the import's summary
  QString opened;
  WhenOpen<QDialog>([&](QDialog* d) {
    auto* from = d->findChild<QDateEdit*>("desde");
    auto* to = d->findChild<QDateEdit*>("hasta");
    opened = from->date().toString(Qt::ISODate) + " " + to->date().toString(Qt::ISODate);
    // An end before the start is refused, the dialog kept.
    from->setDate(QDate(2026, 11, 30));
    to->setDate(QDate(2026, 11, 1));
    Confirm(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_FALSE(d->findChild<QLabel*>("error")->text().isEmpty());
    from->setDate(QDate(2026, 11, 1));
    to->setDate(QDate(2026, 11, 30));
    Confirm(d);
  });
  action->trigger();
  EXPECT_EQ(opened, "2026-10-01 2026-10-31");  // the month before the clock's
  EXPECT_TRUE(messages.shown.empty()) << messages.shown.front().text;
  ASSERT_EQ(files.files.count(*picker.saveAs), 1u);
  const std::string& pdf = files.files[*picker.saveAs];
  ASSERT_TRUE(pdf.starts_with("%PDF"));
  const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
  const auto pages = [&](const QByteArray& bytes) { return QString::fromLatin1(bytes).count(page); };
  const QByteArray one = ReportPdf(*window->History(), QDate(2026, 11, 1), QDate(2026, 11, 30), QDate(2026, 11, 20));
  EXPECT_GT(pages(QByteArray::fromStdString(pdf)), pages(one));

  // Cancelled: nothing written. Over the record itself: refused, the record untouched.
  files.files.clear();
  WhenOpen<QDialog>([](QDialog* d) { d->reject(); });
  action->trigger();
  EXPECT_TRUE(files.files.empty());
  picker.saveAs = address.file;
  WhenOpen<QDialog>([](QDialog* d) { Confirm(d); });
  action->trigger();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].title, "Error al grabar");
  EXPECT_TRUE(files.files.empty());
  EXPECT_TRUE(store.Processors().Find("Sala 2"));
}

TEST(RecordWindowStart, ADatabaseThatCannotBeOpenedSaysSoOnceAndTheWindowStays) {
  QTemporaryDir folder;
  KeepSettingsIn(folder);
  RecordStore store;  // not opened
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoPicker picker;
  NoPorts ports;
  testing::FixedClock clock;
  RecordWindow window({store, "No se pudo abrir la base de datos x: el archivo no es una base de datos", files,
                       source, messages, picker, ports, clock, "ana"});
  window.show();
  QApplication::processEvents();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("no es una base de datos"), std::string::npos);
  EXPECT_EQ(window.History(), nullptr);
  window.ImportFiles({"/x"});  // no processor: said, nothing done
  EXPECT_EQ(messages.shown.size(), 2u);
}

// A record that is not there yet: the window asks before it makes one, and
// a "No" leaves the disk as it was.
TEST(RecordWindowStart, AMissingRecordIsCreatedOnlyWhenTheUserSaysYes) {
  QTemporaryDir folder;
  KeepSettingsIn(folder);
  for (const MessageAnswer answer : {MessageAnswer::No, MessageAnswer::Yes}) {
    SCOPED_TRACE(answer == MessageAnswer::Yes ? "yes" : "no");
    DatabaseAddress address;
    address.file = folder.filePath(answer == MessageAnswer::Yes ? "si/registro.sqlite" : "no/registro.sqlite").toStdString();
    RecordStore store;
    RecordStore::Options options;
    options.mayCreate = false;
    ASSERT_EQ(store.Open(address, options), "no existe el registro " + address.file);
    ASSERT_TRUE(store.Missing());
    options.mayCreate = true;
    options.makeFolder = true;
    testing::FakeFiles files;
    testing::FakeStripSource source;
    testing::FakeMessages messages;
    messages.answers.push_back(answer);
    NoPicker picker;
    NoPorts ports;
    testing::FixedClock clock;
    RecordWindow window({store, "", files, source, messages, picker, ports, clock, "ana", RecordCreation{address, options}});
    window.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !messages.shown.empty(); }));
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0].text, "No existe el registro " + address.file + ". ¿Quiere crearlo?");
    EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
    QApplication::processEvents();
    EXPECT_EQ(messages.shown.size(), 1u);  // asked once, and nothing failed
    EXPECT_EQ(QFile::exists(QString::fromStdString(address.file)), answer == MessageAnswer::Yes);
    if (answer == MessageAnswer::Yes) {
      EXPECT_EQ(store.SchemaVersion(), CurrentSchemaVersion());
      EXPECT_EQ(store.Actor(), "ana");
    }
  }
}

// The QC log in the window: ten days imported, the first five the baseline.
class RecordWindowLogTest : public RecordWindowTest {
 protected:
  std::unique_ptr<RecordWindow> OpenWithBaseline() {
    auto window = Open();
    ImportAll(*window);
    WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
    window->ChooseBaseline();
    window->SetRange(RecordWindow::Range::All);
    return window;
  }
  StripRecord StoredStrip(std::size_t index) { return store.Strips().Of(store.Processors().Find("Sala 1")->id)[index]; }
  QString Cell(RecordWindow& window, int row, StripsModel::Column column, int role = Qt::DisplayRole) {
    return window.Model()->data(window.Model()->index(row, column), role).toString();
  }
};

TEST_F(RecordWindowLogTest, ANoteTypedIsStoredBeforeTheChoiceMovesAndARefusalKeepsIt) {
  auto window = OpenWithBaseline();
  ASSERT_EQ(window->History()->periods[0].record.reason, "primera referencia");
  // Day 8 is "atención": an action is asked for, none written down yet.
  EXPECT_EQ(Cell(*window, 7, StripsModel::Action, Qt::ToolTipRole), "sin acción registrada");
  EXPECT_EQ(Cell(*window, 7, StripsModel::Action), "sin registrar");
  // Days 8 to 10 need an action, none written: the processor's line counts them.
  const auto statusLine = [&] { return window->findChild<QLabel*>("estado")->text(); };
  EXPECT_TRUE(statusLine().endsWith("; 3 tiras del rango sin acción registrada")) << statusLine().toStdString();
  EXPECT_EQ(window->Model()->data(window->Model()->index(7, StripsModel::Action), Qt::ForegroundRole)
                .value<QBrush>()
                .color(),
            LevelColor(Level::OutOfControl).darker(130));
  emit window->Charts().stripClicked(7);
  StripDetail* detail = window->Detail();
  QTest::keyClicks(detail->NoteEdit(), "Revelador repuesto; ");
  detail->NoteEdit()->insertPlainText(QStringLiteral("«ajuste»;\n línea 2"));
  QTest::keyClicks(detail->OperatorEdit(), "JM");
  emit window->Charts().stripClicked(2);  // another strip chosen: the edits are stored first
  EXPECT_EQ(StoredStrip(7).note, "Revelador repuesto; «ajuste»;\n línea 2");
  EXPECT_EQ(StoredStrip(7).operatorName, "JM");
  EXPECT_EQ(window->SelectedStripId(), window->History()->strips[2].id);
  EXPECT_EQ(detail->NoteEdit()->toPlainText(), "");
  // Day 9 is still out of control: the action did not work.
  EXPECT_EQ(Cell(*window, 7, StripsModel::Action, Qt::ToolTipRole), "acción no eficaz: la tira 9 sigue fuera de control");
  EXPECT_EQ(Cell(*window, 7, StripsModel::Action), "no eficaz");
  EXPECT_EQ(Cell(*window, 7, StripsModel::Note), "Revelador repuesto; «ajuste»;\n línea 2");
  EXPECT_TRUE(statusLine().endsWith("; 2 tiras del rango sin acción registrada")) << statusLine().toStdString();

  // Too long: refused, said, the text kept and the choice stays on its strip.
  emit window->Charts().stripClicked(8);
  const QString tooLong(2001, QChar(0x00F1));
  detail->NoteEdit()->setPlainText(tooLong);
  emit window->Charts().stripClicked(3);
  EXPECT_EQ(window->SelectedStripId(), window->History()->strips[8].id);
  EXPECT_EQ(detail->NoteEdit()->toPlainText(), tooLong);
  EXPECT_TRUE(detail->EditError()->isVisibleTo(detail));
  EXPECT_NE(detail->EditError()->text().indexOf("más de 2000"), -1) << detail->EditError()->text().toStdString();
  EXPECT_EQ(StoredStrip(8).note, "");
  // Shortened and saved with the button.
  detail->NoteEdit()->setPlainText("Limpieza de rodillos");
  detail->findChild<QPushButton*>("guardarNota")->click();
  EXPECT_EQ(StoredStrip(8).note, "Limpieza de rodillos");
  EXPECT_FALSE(detail->EditError()->isVisibleTo(detail));
}

TEST_F(RecordWindowLogTest, AStripSetAsideIsGreyOutOfTheStatusAndABaselinesStripIsRefused) {
  auto window = OpenWithBaseline();
  EXPECT_EQ(Cell(*window, 9, StripsModel::Status, Qt::ToolTipRole), "fuera de control, tendencia: 4 seguidas en aumento");
  const auto setAside = [&](int strip, const QString& reason) {
    emit window->Charts().stripClicked(strip);
    WhenOpen<QInputDialog>([reason](QInputDialog* d) {
      d->setTextValue(reason);
      d->accept();
    });
    window->Detail()->findChild<QPushButton*>("apartar")->click();
  };
  setAside(9, "exposición errónea");
  setAside(8, "tira velada");
  EXPECT_EQ(StoredStrip(9).exclusion, "exposición errónea");
  EXPECT_EQ(Cell(*window, 9, StripsModel::Status, Qt::ToolTipRole), "apartada: exposición errónea");
  EXPECT_EQ(Cell(*window, 9, StripsModel::Status), "apartada");
  EXPECT_EQ(window->Model()->data(window->Model()->index(9, StripsModel::Speed), Qt::BackgroundRole)
                .value<QBrush>()
                .color(),
            QColor(232, 232, 232));
  EXPECT_EQ(window->Charts().VisibleExcludedPoints(ControlCharts::Speed), 2);
  EXPECT_EQ(window->Charts().VisiblePoints(ControlCharts::Speed, Level::OutOfControl), 0);
  // The latest counted strip is day 8's: the processor is "atención", and
  // today's (day 10) strip, set aside, is missing.
  const QListWidgetItem* entry = window->ProcessorList()->item(1);
  EXPECT_EQ(entry->toolTip(), "Sala 1: atención; sin tira de hoy");  // its rises start beyond ±0.01, on day 6
  EXPECT_EQ(entry->text(), "⚠ Sala 1");
  EXPECT_EQ(entry->background().color(), StatusColor(window->History()->control[7]).lighter(170));
  EXPECT_TRUE(messages.shown.empty() || messages.shown.back().title != "Apartar la tira");

  // A strip the baseline is computed from: refused, said, nothing changed.
  const std::size_t said = messages.shown.size();
  setAside(0, "no vale");
  ASSERT_EQ(messages.shown.size(), said + 1);
  EXPECT_NE(messages.shown.back().text.find("referencia"), std::string::npos) << messages.shown.back().text;
  EXPECT_EQ(StoredStrip(0).exclusion, "");

  // Brought back: it counts again.
  emit window->Charts().stripClicked(9);
  window->Detail()->findChild<QPushButton*>("recuperar")->click();
  EXPECT_EQ(StoredStrip(9).exclusion, "");
  EXPECT_EQ(Cell(*window, 9, StripsModel::Status, Qt::ToolTipRole), "fuera de control, tendencia: 4 seguidas en aumento");
}

TEST_F(RecordWindowLogTest, TheOverviewShowsEachProcessorsDayAndOpensOne) {
  Processor weekend;
  weekend.name = "Sala 2";
  weekend.workingDays = *WorkingDays::FromCode("67");
  ASSERT_TRUE(densilab::SaveProcessor(store, weekend));
  {
    auto window = Open();
    ImportAll(*window);
  }
  clock.Set("2026-11-23T09:00:00");  // a Monday: Sala 1 works, and has no strip
  auto window = Open(true);
  OverviewTable* overview = window->Overview();
  ASSERT_EQ(overview->rowCount(), 2);
  EXPECT_EQ(overview->item(0, OverviewTable::Name)->text(), "Sala 1");
  EXPECT_EQ(overview->item(0, OverviewTable::LastStrip)->text(), "20/11/26 08:00");
  EXPECT_EQ(overview->item(0, OverviewTable::Status)->text(), "sin referencia");
  EXPECT_EQ(overview->item(0, OverviewTable::Today)->text(), "falta");
  EXPECT_EQ(overview->item(1, OverviewTable::Today)->text(), "no trabaja hoy");
  EXPECT_EQ(overview->item(1, OverviewTable::LastStrip)->text(), "ninguna");
  EXPECT_EQ(window->ProcessorList()->item(0)->text(), "Resumen");
  EXPECT_EQ(window->ProcessorList()->item(1)->text(), "⚠ Sala 1");
  EXPECT_EQ(window->ProcessorList()->item(1)->toolTip(), "Sala 1: sin referencia; sin tira de hoy");
  EXPECT_EQ(window->ProcessorList()->item(2)->text(), "Sala 2");

  // A click opens the processor; "Resumen" goes back; Enter opens too.
  QTest::mouseClick(overview->viewport(), Qt::LeftButton, {},
                    overview->visualItemRect(overview->item(0, OverviewTable::Status)).center());
  ASSERT_NE(window->History(), nullptr);
  EXPECT_EQ(window->History()->processor.name, "Sala 1");
  EXPECT_FALSE(window->ShowingOverview());
  window->ProcessorList()->setCurrentRow(0);
  EXPECT_TRUE(window->ShowingOverview());
  EXPECT_EQ(window->History(), nullptr);
  overview->setCurrentCell(1, 0);
  QTest::keyClick(overview, Qt::Key_Return);
  EXPECT_EQ(window->History()->processor.name, "Sala 2");

  clock.Set("2026-11-20T17:00:00");  // the day of the last strip
  window->ShowOverview();
  EXPECT_EQ(overview->item(0, OverviewTable::Today)->text(), "sí");
}

TEST_F(RecordWindowLogTest, TheChangeLogListsTheNoteAndFiltersByProcessor) {
  Processor other;
  other.name = "Sala 2";
  ASSERT_TRUE(densilab::SaveProcessor(store, other));
  auto window = OpenWithBaseline();
  window->findChild<QLineEdit*>("operadorSesion")->setText("Luis");
  emit window->Charts().stripClicked(7);
  window->Detail()->NoteEdit()->setPlainText("Temperatura corregida");
  window->Detail()->findChild<QPushButton*>("guardarNota")->click();
  const QString subject = QStringLiteral("tira %1").arg(window->History()->strips[7].id);
  WhenOpen<ChangeLogDialog>([&](ChangeLogDialog* d) {
    QTableWidget* table = d->Table();
    int found = -1;
    for (int row = 0; row < table->rowCount(); ++row) {
      if (table->item(row, ChangeLogDialog::Field)->text() == "nota") found = row;
    }
    ASSERT_GE(found, 0);
    EXPECT_EQ(table->item(found, ChangeLogDialog::Subject)->text(), subject);
    EXPECT_EQ(table->item(found, ChangeLogDialog::Who)->text(), "Luis");
    EXPECT_EQ(table->item(found, ChangeLogDialog::At)->text(), "2026-11-20 09:00:00");
    EXPECT_EQ(table->item(found, ChangeLogDialog::ProcessorName)->text(), "Sala 1");
    EXPECT_EQ(table->item(found, ChangeLogDialog::Old)->text(), "");
    EXPECT_EQ(table->item(found, ChangeLogDialog::New)->text(), "Temperatura corregida");
    d->Filter()->setCurrentText("Sala 2");
    for (int row = 0; row < table->rowCount(); ++row) {
      EXPECT_EQ(table->item(row, ChangeLogDialog::ProcessorName)->text(), "Sala 2") << row;
    }
    d->Filter()->setCurrentIndex(0);  // every processor again
    EXPECT_GT(table->rowCount(), found);
    d->reject();
  });
  window->ShowChangeLog();
}

// A toolbar button takes no focus, so the note field is never left: every
// command stores what was typed before it runs, and a note that cannot be
// stored stops the command with its reason.
TEST_F(RecordWindowLogTest, EveryCommandStoresTheTypedNoteBeforeItRuns) {
  auto window = OpenWithBaseline();
  picker.saveAs = "/lab/salida";
  StripDetail* detail = window->Detail();
  const auto typeNote = [&](const QString& text) {
    emit window->Charts().stripClicked(7);
    detail->NoteEdit()->setFocus();
    QTest::keyClick(detail->NoteEdit(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(detail->NoteEdit(), text);
    ASSERT_TRUE(detail->HasUnsavedEdits());
  };
  // Commands that open no dialog here: nothing else could take the focus.
  int typed = 0;
  for (const char* name : {"importarTiras", "importarCarpeta", "informe", "graficasPng", "csv"}) {
    SCOPED_TRACE(name);
    const QString note = QStringLiteral("nota %1").arg(++typed);
    typeNote(note);
    Choose(*window, name);
    EXPECT_EQ(StoredStrip(7).note, note.toStdString());
    if (std::string(name) == "csv") {
      EXPECT_NE(files.files["/lab/salida"].find(note.toStdString()), std::string::npos);
    }
  }
  // The change log opens on the note just typed.
  typeNote("Rodillos limpiados");
  bool logged = false;
  WhenOpen<ChangeLogDialog>([&](ChangeLogDialog* d) {
    for (int row = 0; row < d->Table()->rowCount(); ++row) {
      logged = logged || d->Table()->item(row, ChangeLogDialog::New)->text() == "Rodillos limpiados";
    }
    d->reject();
  });
  Choose(*window, "historial");
  EXPECT_TRUE(logged);

  // Too long to store: the command does not run, the text and its reason stay.
  const QString tooLong(2001, QChar(0x00F1));
  emit window->Charts().stripClicked(7);
  detail->NoteEdit()->setFocus();
  detail->NoteEdit()->setPlainText(tooLong);
  files.files.erase("/lab/salida");
  Choose(*window, "csv");
  EXPECT_EQ(files.files.count("/lab/salida"), 0u);
  EXPECT_EQ(detail->NoteEdit()->toPlainText(), tooLong);
  EXPECT_TRUE(detail->EditError()->isVisibleTo(detail));
}

class RecordWindowMoreTest : public RecordWindowTest {
 protected:
  // Strips in /more at the given times, each readings a little different.
  void AddStrips(const std::vector<std::string>& times) {
    for (const std::string& at : times) {
      const std::string name = "/more/m" + std::to_string(source.folders["/more"].size() + 1000) + ".qcw";
      files.files[name] = StripBytes("1.19", 500 + static_cast<int>(source.folders["/more"].size()));
      source.times[name] = at;
      source.folders["/more"].push_back(name.substr(6));
    }
  }
  void ImportMore(RecordWindow& window) {
    WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
    window.ImportFiles({"/more"});
  }
  // The history as stored, for a dialog opened on its own.
  ProcessorHistory Stored() { return *LoadHistory(store, *store.Processors().Find("Sala 1")).history; }
  QComboBox* RangeBox(RecordWindow& window) { return window.findChild<QComboBox*>("rango"); }
};

// Many strips a day, the table scrolled and a strip chosen: every dialog
// closed (whatever it did) and every reload leave them as they were.
TEST_F(RecordWindowMoreTest, TheChosenStripTheRangeAndTheScrollSurviveDialogsAndReloads) {
  std::vector<std::string> times;
  for (int day = 11; day <= 20; ++day) {
    for (int hour = 10; hour <= 15; ++hour) times.push_back("2026-11-" + std::to_string(day) + "T" + std::to_string(hour) + ":00:00");
  }
  AddStrips(times);
  auto window = Open();
  window->resize(1366, 740);
  ImportAll(*window);
  ImportMore(*window);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
  window->ChooseBaseline();
  window->SetRange(RecordWindow::Range::All);
  ASSERT_EQ(window->History()->strips.size(), 70u);
  emit window->Charts().stripClicked(20);
  const RecordId chosen = window->History()->strips[20].id;
  QScrollBar* scroll = window->Table()->verticalScrollBar();
  ASSERT_GT(scroll->maximum(), 10);
  scroll->setValue(scroll->maximum() / 2);
  const int scrolled = scroll->value();

  const std::vector<std::pair<const char*, std::function<void()>>> steps = {
      {"Sucesos, cerrado", [&] {
         WhenOpen<EventsDialog>([](EventsDialog* d) { d->reject(); });
         window->EditEvents();
       }},
      {"Referencia, cancelada", [&] {
         WhenOpen<BaselineDialog>([](BaselineDialog* d) { d->reject(); });
         window->ChooseBaseline();
       }},
      {"Referencia, fijada", [&] {
         WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
         window->ChooseBaseline();
       }},
      {"Ajustes, aceptados", [&] {
         WhenOpen<ProcessorDialog>([](ProcessorDialog* d) { Confirm(d); });
         window->EditProcessor();
       }},
      {"una tira importada", [&] {
         AddStrips({"2026-11-21T08:00:00"});
         ImportMore(*window);
       }},
  };
  for (const auto& [what, step] : steps) {
    step();
    EXPECT_EQ(window->SelectedStripId(), chosen) << what;
    EXPECT_EQ(window->Detail()->findChild<QLabel*>("stripTitle")->text().section(':', 0, 0),
              QStringLiteral("Tira %1").arg(chosen))
        << what;
    EXPECT_EQ(RangeBox(*window)->currentIndex(), static_cast<int>(RecordWindow::Range::All)) << what;
    EXPECT_EQ(scroll->value(), scrolled) << what;
  }
  // Another processor has strips of its own, none chosen yet.
  WhenOpen<ProcessorDialog>([](ProcessorDialog* d) {
    d->findChild<QLineEdit*>("name")->setText("Sala 2");
    Confirm(d);
  });
  window->NewProcessor();
  ASSERT_EQ(window->History()->processor.name, "Sala 2");
  EXPECT_EQ(window->SelectedStripId(), 0);
}

// "Último mes" is the month up to the latest strip, its first day the day
// after the same date a month before; the table shows the range's strips.
TEST_F(RecordWindowMoreTest, TheTableFollowsTheRangeAndTheLastMonthIsOneMonth) {
  AddStrips({"2026-10-20T08:00:00", "2026-10-21T08:00:00", "2026-08-21T08:00:00"});
  auto window = Open();
  ImportAll(*window);
  ImportMore(*window);
  struct Case {
    RecordWindow::Range range;
    QDate from;
    int rows;
  };
  const Case cases[] = {{RecordWindow::Range::LastMonth, QDate(2026, 10, 21), 11},
                        {RecordWindow::Range::ThreeMonths, QDate(2026, 8, 21), 13},
                        {RecordWindow::Range::All, QDate(2026, 8, 21), 13}};
  for (const Case& c : cases) {
    window->SetRange(c.range);
    EXPECT_EQ(window->Charts().From(), c.from) << static_cast<int>(c.range);
    EXPECT_EQ(window->Charts().To(), QDate(2026, 11, 20));
    EXPECT_EQ(window->FromEdit()->date(), c.from);
    EXPECT_EQ(window->Rows()->rowCount(), c.rows) << static_cast<int>(c.range);
  }
  // Every column, and the chosen strip's readings, results and curve, on a
  // 1366 x 768 screen without scrolling sideways; under the charts, the
  // strip's readings, results and note without scrolling (its curve below them).
  window->resize(1366, 740);
  QApplication::processEvents();
  EXPECT_EQ(window->Table()->horizontalScrollBar()->maximum(), 0);
  auto* detail = qobject_cast<QScrollArea*>(window->Detail()->parentWidget()->parentWidget());
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(detail->horizontalScrollBar()->maximum(), 0);
  const QWidget* note = window->Detail()->NoteEdit();
  EXPECT_TRUE(detail->viewport()->rect().contains(QRect(note->mapTo(detail->viewport(), QPoint()), note->size())));
}

// Another range chosen in the range box: the strip chosen stays while the
// range holds it; else the range's newest is chosen, shown and scrolled to,
// and a range without strips leaves the detail empty.
TEST_F(RecordWindowMoreTest, TheDetailAndTheTableFollowTheRangeChosen) {
  std::vector<std::string> august;
  for (int day = 1; day <= 30; ++day) august.push_back(QDate(2026, 8, day).toString(Qt::ISODate).toStdString() + "T08:00:00");
  AddStrips(august);
  auto window = Open();
  window->resize(1366, 768);
  ImportAll(*window);
  ImportMore(*window);
  window->SetRange(RecordWindow::Range::All);
  QApplication::setActiveWindow(window.get());
  QTableView* table = window->Table();
  const auto titleId = [&] {
    return window->Detail()->findChild<QLabel*>("stripTitle")->text().section(':', 0, 0).toStdString();
  };
  const auto tira = [&](std::size_t strip) { return "Tira " + std::to_string(window->History()->strips[strip].id); };
  // The row of the history's strip `strip`, clicked as the user does.
  const auto click = [&](std::size_t strip) {
    const QString shown = QDateTime::fromString(QString::fromStdString(window->History()->strips[strip].takenAt), Qt::ISODate)
                              .toString(QStringLiteral("dd/MM/yy HH:mm"));
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QModelIndex index = table->model()->index(row, StripsModel::Date);
      if (index.data().toString() != shown) continue;
      table->scrollTo(index);
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no row for strip " << strip;
  };
  const auto chosenRowIsShown = [&] {
    const QRect row = table->visualRect(table->currentIndex());
    return table->currentIndex().isValid() && table->viewport()->rect().contains(row);
  };
  QComboBox* box = RangeBox(*window);
  const auto choose = [&](RecordWindow::Range range) {
    box->setFocus();
    while (box->currentIndex() != static_cast<int>(range)) {
      QTest::keyClick(box, box->currentIndex() < static_cast<int>(range) ? Qt::Key_Down : Qt::Key_Up);
    }
  };
  // August 5 chosen, left out by the last month: its newest, November 20, at the top.
  click(4);
  ASSERT_EQ(titleId(), tira(4));
  choose(RecordWindow::Range::LastMonth);
  EXPECT_EQ(titleId(), tira(39));
  EXPECT_EQ(window->SelectedStripId(), window->History()->strips[39].id);
  EXPECT_TRUE(chosenRowIsShown());
  // November 15 chosen under "Todo", the table scrolled away: kept and scrolled to.
  choose(RecordWindow::Range::All);
  click(34);
  table->verticalScrollBar()->setValue(table->verticalScrollBar()->maximum());
  choose(RecordWindow::Range::ThreeMonths);
  EXPECT_EQ(titleId(), tira(34));
  EXPECT_TRUE(chosenRowIsShown());
  // Days without strips: none chosen, nothing in the detail.
  window->FromEdit()->setFocus();
  window->FromEdit()->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(window->FromEdit(), "01/10/2026");
  QTest::keyClick(window->FromEdit(), Qt::Key_Return);
  window->ToEdit()->setFocus();
  window->ToEdit()->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(window->ToEdit(), "05/10/2026");
  QTest::keyClick(window->ToEdit(), Qt::Key_Return);
  ASSERT_EQ(window->Rows()->rowCount(), 0);
  EXPECT_EQ(titleId(), "Ninguna tira elegida");
  EXPECT_EQ(window->SelectedStripId(), 0);
}

// The files to import newest first, whatever order they come in, and every
// column whole: no text wider than its column, nothing to scroll sideways.
TEST_F(RecordWindowMoreTest, TheImportDialogListsNewestFirstWithItsColumnsWhole) {
  AddStrips({"2026-11-15T12:00:00", "2026-09-01T08:00:00", "2026-11-30T07:41:00"});
  const std::string deep = "/lab/controles de la sala de revelado número uno/diciembre/tira del lunes de la semana.qcw";
  files.files[deep] = StripBytes("1.19", 900);
  source.times[deep] = "2026-10-05T08:00:00";
  auto window = Open();
  window->resize(1366, 768);
  bool checked = false;
  WhenOpen<ImportDialog>([&](ImportDialog* d) {
    QTableWidget* table = d->Table();
    ASSERT_EQ(table->rowCount(), 14);
    EXPECT_EQ(table->item(0, 1)->text(), "2026-11-30 07:41:00");
    EXPECT_EQ(table->item(0, 0)->text(), "more/m1002.qcw");
    EXPECT_EQ(table->item(0, 0)->toolTip(), "/more/m1002.qcw");
    EXPECT_EQ(table->item(13, 1)->text(), "2026-09-01 08:00:00");
    for (int row = 1; row < table->rowCount(); ++row) {
      EXPECT_GE(table->item(row - 1, 1)->text(), table->item(row, 1)->text()) << row;
    }
    const QFontMetrics metrics(table->font());
    for (int column = 0; column < 2; ++column) {
      for (int row = 0; row < table->rowCount(); ++row) {
        EXPECT_GE(table->columnWidth(column), metrics.horizontalAdvance(table->item(row, column)->text()))
            << row << ", " << column;
      }
    }
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    checked = true;
    Confirm(d);
  });
  window->ImportFiles({"/more", "/lab", deep});
  EXPECT_TRUE(checked);
  EXPECT_EQ(window->History()->strips.size(), 14u);
}

// "Nueva tira" names whoever the session's "Operador" says, when typed;
// else the one who read the last strip.
TEST_F(RecordWindowMoreTest, NuevaTiraTakesTheSessionsOperator) {
  QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")).setValue("operador", "M.J.");
  auto window = Open();
  QApplication::setActiveWindow(window.get());
  auto* session = window->findChild<QLineEdit*>("operadorSesion");
  QAction* newStrip = window->findChild<QAction*>("nuevaTira");
  for (const auto& [typed, offered] : {std::pair{"Luis", "Luis"}, std::pair{"", "M.J."}}) {
    session->setFocus();
    session->selectAll();
    QTest::keyClick(session, Qt::Key_Delete);
    QTest::keyClicks(session, QString::fromUtf8(typed));
    QString shown = "(no se abrió)";
    WhenOpen<NewStripDialog>([&](NewStripDialog* d) {
      shown = d->OperatorBox()->text();
      d->reject();
    });
    newStrip->trigger();
    EXPECT_EQ(shown.toStdString(), offered) << typed;
  }
}

// At 1366 x 768 with the divisions as they first open: a dozen rows or
// more, every value whole in its column but the note (elided, whole on
// hover), and nothing to scroll sideways.
TEST_F(RecordWindowLogTest, TheStripsTableReadsWholeAt1366x768) {
  std::vector<std::string> earlier;
  for (int day = 1; day <= 8; ++day) {
    const std::string name = "/early/e" + std::to_string(day) + ".qcw";
    files.files[name] = StripBytes("1.19", 700 + day);
    source.times[name] = "2026-11-0" + std::to_string(day) + "T07:41:00";
    earlier.push_back(name);
  }
  auto window = Open();
  window->resize(1366, 768);
  ImportAll(*window);
  WhenOpen<ImportDialog>([](ImportDialog* d) { Confirm(d); });
  window->ImportFiles(earlier);
  WhenOpen<BaselineDialog>([](BaselineDialog* d) {
    QListWidget* list = d->List();
    for (int i = 0; i < list->count(); ++i) list->item(i)->setCheckState(i >= 8 && i < 13 ? Qt::Checked : Qt::Unchecked);
    Confirm(d);
  });
  window->ChooseBaseline();
  const QString note = QStringLiteral("Revelador repuesto y temperatura corregida a 35 °C; se repite la tira mañana");
  const RecordId noted = window->History()->strips[16].id;
  ASSERT_TRUE(SetStripNote(store, window->History()->processor.id, noted, note.toStdString()));
  window->ShowOverview();  // read afresh
  window->SelectProcessor("Sala 1");
  window->SetRange(RecordWindow::Range::All);
  QApplication::processEvents();

  QTableView* table = window->Table();
  ASSERT_EQ(table->model()->rowCount(), 18);
  const int whole = WholeRowsWithEveryCellWhole(table);
  const QFontMetrics metrics(table->font());
  // Under three charts that keep their axes' labels.
  EXPECT_GE(whole, 12);
  EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
  EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
  // The note is cut to its column, and whole on hover.
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    const QModelIndex cell = table->model()->index(row, StripsModel::Note);
    if (cell.data(StripsModel::IdRole).toLongLong() != noted) continue;
    EXPECT_LT(table->columnWidth(StripsModel::Note), metrics.horizontalAdvance(note));
    EXPECT_EQ(cell.data(Qt::ToolTipRole).toString(), note);
  }
  // The date in the window's short form; the gradient a number and no more.
  EXPECT_EQ(table->model()->index(0, StripsModel::Date).data().toString(), "20/11/26 08:00");
  EXPECT_LE(table->columnWidth(StripsModel::Gradient),
            std::max(QFontMetrics(table->horizontalHeader()->font()).horizontalAdvance("Grad."), metrics.horizontalAdvance("0.00")) + 24);
}

// Every command is in a menu of the menu bar, the daily few on the toolbar
// too (the same action), and none is hidden at 1366 pixels: each toolbar
// button shows, and so does the session's operator at any width.
TEST_F(RecordWindowMoreTest, EveryCommandIsInAMenuAndNoneIsHiddenAt1366) {
  auto window = Open();
  window->resize(1366, 768);
  QApplication::processEvents();
  QStringList titles;
  QList<QAction*> inMenus;
  for (QAction* title : window->menuBar()->actions()) {
    titles << title->text();
    if (title->menu()) inMenus << title->menu()->actions();
  }
  EXPECT_EQ(titles, (QStringList{"&Registro", "&Tiras", "&Informes", "A&yuda"}));
  auto* bar = window->findChild<QToolBar*>("ordenes");
  ASSERT_GE(bar->actions().size(), 4);
  for (QAction* action : bar->actions()) {
    EXPECT_TRUE(inMenus.contains(action)) << action->objectName().toStdString();
    ASSERT_NE(bar->widgetForAction(action), nullptr);
    EXPECT_TRUE(bar->widgetForAction(action)->isVisible()) << action->objectName().toStdString();
  }
  for (const char* name : {"nuevaProcesadora", "ajustes", "historial", "recargar", "importarTiras", "importarCarpeta",
                           "nuevaTira", "referencia", "sucesos", "informe", "informeTodas", "graficasPng", "csv",
                           "acercaDe", "salir"}) {
    EXPECT_TRUE(inMenus.contains(window->findChild<QAction*>(name))) << name;
  }
  auto* session = window->findChild<QLineEdit*>("operadorSesion");
  for (int width : {1366, 900, 640}) {
    window->resize(width, 700);
    QApplication::processEvents();
    EXPECT_TRUE(session->isVisible()) << width;
    EXPECT_TRUE(window->rect().contains(QRect(session->mapTo(window.get(), QPoint(0, 0)), session->size()))) << width;
  }
  // A command chosen from its menu runs as from the toolbar.
  bool opened = false;
  WhenOpen<QDialog>([&](QDialog* d) {
    opened = d->objectName() == "ChangeLogDialog" || qobject_cast<ChangeLogDialog*>(d) != nullptr;
    d->reject();
  });
  Choose(*window, "historial");
  EXPECT_TRUE(opened);
}

// The daily commands' standard shortcuts, shown in their menus, each one
// triggering its command wherever the focus is; no two alike.
TEST_F(RecordWindowMoreTest, TheDailyCommandsHaveTheirShortcuts) {
  auto window = Open();
  ImportAll(*window);
  QApplication::setActiveWindow(window.get());
  window->Table()->setFocus();
  const std::pair<const char*, QKeySequence> shortcuts[] = {
      {"nuevaTira", QKeySequence(Qt::CTRL | Qt::Key_N)},
      {"importarTiras", QKeySequence(Qt::CTRL | Qt::Key_I)},
      {"importarCarpeta", QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_I)},
      {"informe", QKeySequence(Qt::CTRL | Qt::Key_R)},
      {"csv", QKeySequence(Qt::CTRL | Qt::Key_E)},
      {"recargar", QKeySequence(Qt::Key_F5)},
  };
  for (const auto& [name, keys] : shortcuts) {
    SCOPED_TRACE(name);
    QAction* action = window->findChild<QAction*>(name);
    ASSERT_NE(action, nullptr);
    EXPECT_EQ(action->shortcut(), keys);
    QSignalSpy triggered(action, &QAction::triggered);
    if (std::string(name) == "nuevaTira") WhenOpen<NewStripDialog>([](NewStripDialog* d) { d->reject(); });
    QApplication::setActiveWindow(window.get());  // back from the dialog the last one opened
    window->Table()->setFocus();
    QTest::keySequence(window.get(), keys);
    EXPECT_EQ(triggered.count(), 1);
  }
  EXPECT_EQ(picker.folderTitle, "Importar una carpeta de tiras");  // Ctrl+Shift+I ran its command
  std::map<QString, QString> taken;
  for (QAction* action : window->findChildren<QAction*>()) {
    if (action->shortcut().isEmpty()) continue;
    const QString keys = action->shortcut().toString();
    EXPECT_EQ(taken.count(keys), 0u) << keys.toStdString();
    taken[keys] = action->objectName();
  }
}

// The average gradient in one form in the table and in the strip's detail
// (the method gives "1.3" for these strips).
TEST_F(RecordWindowMoreTest, TheGradientShowsTwoDecimalsInTheTableAndTheDetail) {
  auto window = Open();
  ImportAll(*window);
  window->SetRange(RecordWindow::Range::All);
  QTableView* table = window->Table();
  const QModelIndex cell = table->model()->index(3, StripsModel::Gradient);
  table->scrollTo(cell);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(cell).center());
  const std::string_view field = FieldName(ResultField::Ic3);
  auto* detail = window->Detail()->findChild<QLabel*>(QString::fromUtf8(field.data(), qsizetype(field.size())));
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(window->Detail()->Results().Text(ResultField::Ic3), "1.3");  // the method's own text
  EXPECT_EQ(cell.data().toString(), "1.30");
  EXPECT_EQ(detail->text(), "1.30");
}

// A date typed into "desde" or "hasta" is the range between them; one that
// is not a date is said, and the range stays.
TEST_F(RecordWindowMoreTest, TypedDatesAreTakenAndAnImpossibleOneIsSaid) {
  auto window = Open();
  ImportAll(*window);
  window->SetRange(RecordWindow::Range::All);
  QApplication::setActiveWindow(window.get());
  const auto type = [&](QDateEdit* edit, const QString& text) {
    edit->setFocus();
    edit->findChild<QLineEdit*>()->selectAll();
    QTest::keyClicks(edit, text);
    QTest::keyClick(edit, Qt::Key_Return);
  };
  type(window->FromEdit(), "15/11/2026");
  EXPECT_EQ(RangeBox(*window)->currentIndex(), static_cast<int>(RecordWindow::Range::Between));
  EXPECT_EQ(window->Charts().From(), QDate(2026, 11, 15));
  EXPECT_EQ(window->Rows()->rowCount(), 6);
  type(window->ToEdit(), "17/11/2026");
  EXPECT_EQ(window->Charts().To(), QDate(2026, 11, 17));
  EXPECT_EQ(window->Rows()->rowCount(), 3);
  QLabel* error = window->findChild<QLabel*>("errorFecha");
  EXPECT_TRUE(error->text().isEmpty());

  type(window->ToEdit(), "1");
  EXPECT_NE(error->text().indexOf("no es una fecha"), -1) << error->text().toStdString();
  EXPECT_EQ(window->Charts().To(), QDate(2026, 11, 17));
  EXPECT_EQ(window->Rows()->rowCount(), 3);
}

TEST_F(RecordWindowMoreTest, TheRangeTheSizeAndTheDivisionsAreRemembered) {
  Processor other;
  other.name = "Sala 2";
  ASSERT_TRUE(densilab::SaveProcessor(store, other));
  QList<int> sizes;
  {
    auto window = Open();
    window->SelectProcessor("Sala 2");
    window->SetRange(RecordWindow::Range::Year);
    window->resize(1100, 650);
    auto* split = window->findChild<QSplitter*>("divisionTiraDetalle");
    split->setSizes({500, 400});
    sizes = split->sizes();
    window->close();
  }
  auto window = Open(true);
  EXPECT_EQ(window->History(), nullptr);  // it opens on the overview, whatever was shown last
  window->SelectProcessor("Sala 2");
  EXPECT_EQ(RangeBox(*window)->currentIndex(), static_cast<int>(RecordWindow::Range::Year));
  EXPECT_EQ(window->size(), QSize(1100, 650));
  EXPECT_EQ(window->findChild<QSplitter*>("divisionTiraDetalle")->sizes(), sizes);
  // Kept in the test's folder.
  EXPECT_TRUE(QFileInfo(QSettings(QStringLiteral("Densilab"), QStringLiteral("densilab-registro")).fileName())
                  .absoluteFilePath()
                  .startsWith(folder.path()));
}

// The range of last time is what the charts and the table show at the next
// start: the days typed, or a range worked out from the newest strip.
TEST_F(RecordWindowMoreTest, TheChartsAndTheTableOpenOnTheRangeOfLastTime) {
  const auto shownPoints = [](RecordWindow& window) {
    int shown = 0;
    for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) {
      shown += window.Charts().VisiblePoints(ControlCharts::Speed, level);
    }
    return shown;
  };
  {
    auto window = Open();
    ImportAll(*window);
    WhenOpen<BaselineDialog>([](BaselineDialog* d) { Confirm(d); });
    window->ChooseBaseline();
    window->FromEdit()->setDate(QDate(2026, 11, 15));
    window->ToEdit()->setDate(QDate(2026, 11, 17));
    ASSERT_EQ(window->Rows()->rowCount(), 3);
    window->close();
  }
  struct Case {
    RecordWindow::Range range;
    QDate from, to;
    int strips;
  };
  for (const Case& c : {Case{RecordWindow::Range::Between, QDate(2026, 11, 15), QDate(2026, 11, 17), 3},
                        Case{RecordWindow::Range::LastMonth, QDate(2026, 10, 21), QDate(2026, 11, 20), 10}}) {
    auto window = Open();
    EXPECT_EQ(RangeBox(*window)->currentIndex(), static_cast<int>(c.range));
    EXPECT_EQ(window->FromEdit()->date(), c.from);
    EXPECT_EQ(window->ToEdit()->date(), c.to);
    EXPECT_EQ(window->Charts().From(), c.from);
    EXPECT_EQ(window->Charts().To(), c.to);
    EXPECT_EQ(window->Rows()->rowCount(), c.strips);
    EXPECT_EQ(shownPoints(*window), c.strips);
    // The range's newest strip is chosen and shown in the detail, never one the range leaves out.
    const std::size_t newest = c.range == RecordWindow::Range::Between ? 6 : 9;  // November 17, or 20
    EXPECT_EQ(window->Detail()->findChild<QLabel*>("stripTitle")->text().section(':', 0, 0),
              QStringLiteral("Tira %1").arg(window->History()->strips[newest].id));
    EXPECT_EQ(window->SelectedStripId(), window->History()->strips[newest].id);
    window->SetRange(RecordWindow::Range::LastMonth);  // for the next round
    window->close();
  }
}

// Among hundreds of strips, the baseline and crossover lists open at the
// ticked strips, or at the newest, and take a day or a month to filter on.
TEST_F(RecordWindowMoreTest, StripListsOpenAtTheTickedOrNewestAndFilterByDate) {
  std::vector<std::string> times;
  for (QDate day(2026, 1, 1); day <= QDate(2026, 10, 31); day = day.addDays(1)) {
    times.push_back(day.toString(Qt::ISODate).toStdString() + "T08:00:00");
  }
  AddStrips(times);
  auto window = Open();
  ImportMore(*window);
  ImportAll(*window);
  EventRecord chemistry;
  chemistry.processorId = window->History()->processor.id;
  chemistry.at = "2026-10-20T07:00:00";
  chemistry.kind = EventKind::NewChemistry;
  ASSERT_TRUE(SaveEvent(store, chemistry));
  const ProcessorHistory history = Stored();
  ASSERT_GT(history.strips.size(), 300u);

  const auto visible = [](QListWidget* list, int row) {
    return list->viewport()->rect().intersects(list->visualItemRect(list->item(row)));
  };
  BaselineDialog baseline(history, window.get());
  baseline.show();
  QListWidget* list = baseline.List();
  int firstTicked = -1;
  for (int i = 0; i < list->count() && firstTicked < 0; ++i) {
    if (list->item(i)->checkState() == Qt::Checked) firstTicked = i;
  }
  ASSERT_GT(firstTicked, 250);  // from 20 October on
  EXPECT_TRUE(visible(list, firstTicked));
  baseline.findChild<QLineEdit*>("filtroFecha")->setText("2026-11-1");
  int shown = 0;
  for (int i = 0; i < list->count(); ++i) shown += list->item(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(shown, 9);  // 11 to 19 November
  baseline.findChild<QLineEdit*>("filtroFecha")->clear();
  EXPECT_FALSE(list->item(0)->isHidden());

  EventDialog event(history, EventRecord{}, window.get());
  event.show();
  event.Kind()->setCurrentIndex(event.Kind()->findData(static_cast<int>(EventKind::FilmCrossover)));
  for (QListWidget* batch : {event.OldBatch(), event.NewBatch()}) {
    EXPECT_TRUE(batch->isVisible());
    EXPECT_TRUE(visible(batch, batch->count() - 1));
    EXPECT_FALSE(visible(batch, 0));
  }
  event.OldBatch()->parentWidget()->findChildren<QLineEdit*>("filtroFecha").first()->setText("2026-03");
  int march = 0;
  for (int i = 0; i < event.OldBatch()->count(); ++i) march += event.OldBatch()->item(i)->isHidden() ? 0 : 1;
  EXPECT_EQ(march, 31);
}

// "Ajustes…": the long fields show their texts whole, and the strip folder
// has its own "Examinar…".
TEST_F(RecordWindowMoreTest, TheProcessorDialogIsWideEnoughAndBrowsesForTheFolder) {
  picker.folder = "/lab/tiras leídas";
  Processor p;
  p.name = "Sala 1";
  ProcessorDialog dialog(p, picker, nullptr);
  dialog.show();
  auto* port = dialog.findChild<QLineEdit*>("serialPort");
  EXPECT_GE(port->width(), port->fontMetrics().horizontalAdvance(port->placeholderText()) + 8);
  for (const char* name : {"location", "chemistry", "film"}) {
    auto* field = dialog.findChild<QLineEdit*>(name);
    EXPECT_GE(field->width(), field->fontMetrics().horizontalAdvance(QStringLiteral("Hospital General, planta 3, sala 2")))
        << name;
  }
  dialog.findChild<QPushButton*>("examinar")->click();
  EXPECT_EQ(picker.folderTitle, "Carpeta de las tiras");
  EXPECT_EQ(dialog.findChild<QLineEdit*>("stripFolder")->text(), "/lab/tiras leídas");
  Confirm(&dialog);
  EXPECT_EQ(dialog.Result().stripFolder, "/lab/tiras leídas");
}

// No export, image or report over the record itself: refused before any
// byte is written, said in Spanish.
TEST_F(RecordWindowMoreTest, NothingIsSavedOverTheRecordsOwnFile) {
  auto window = Open();
  ImportAll(*window);
  messages.shown.clear();
  const std::vector<std::pair<const char*, std::function<void()>>> saves = {
      {"el CSV", [&] { window->SaveCsv(); }},
      {"las gráficas", [&] { window->SaveChartsImage(); }},
      {"el informe", [&] { window->SaveReport(); }}};
  for (const std::string& path : {address.file, address.file + "-journal"}) {
    for (const auto& [what, save] : saves) {
      picker.saveAs = path;
      messages.shown.clear();
      save();
      ASSERT_EQ(messages.shown.size(), 1u) << what;
      EXPECT_EQ(messages.shown[0].text.rfind(std::string("No se ha grabado ") + what + ":", 0), 0u)
          << messages.shown[0].text;
      EXPECT_EQ(files.files.count(path), 0u) << what;
    }
  }
  ASSERT_TRUE(store.Processors().Find("Sala 1"));
}

// Qt's own dialogs in Spanish, whatever the system's language, and dates in
// Spanish; the system's number format, which the strip window follows, stays.
TEST(SpanishTranslations, QtsOwnDialogsAndCalendarsSpeakSpanish) {
  const QLocale before;
  const QChar systemPoint = QLocale::system().decimalPoint().front();
  ASSERT_TRUE(LoadSpanishTranslations(*QCoreApplication::instance()))
      << "qtbase_es.qm, of qt6-translations-l10n, is not installed";
  QFileDialog dialog(nullptr, QStringLiteral("Informe PDF"));
  dialog.setOption(QFileDialog::DontUseNativeDialog);
  dialog.setAcceptMode(QFileDialog::AcceptSave);
  dialog.show();
  QStringList texts;
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) texts << button->text().remove('&');
  for (QLabel* label : dialog.findChildren<QLabel*>()) texts << label->text().remove('&');
  for (const char* spanish : {"Guardar", "Cancelar"}) EXPECT_TRUE(texts.contains(spanish)) << texts.join('|').toStdString();
  for (const char* english : {"Save", "Cancel", "Look in:", "File name:"}) {
    EXPECT_FALSE(texts.contains(english)) << english;
  }
  EXPECT_EQ(QLocale().monthName(11), "noviembre");
  EXPECT_EQ(QLocale().dayName(1), "lunes");
  EXPECT_EQ(QLocale::system().decimalPoint().front(), systemPoint);
  EXPECT_EQ(QString::number(1.5), "1.5");
  // Back as the other tests expect.
  for (QTranslator* t : QCoreApplication::instance()->findChildren<QTranslator*>()) {
    QCoreApplication::removeTranslator(t);
    delete t;
  }
  QLocale::setDefault(before);
}

// The range filters by each strip's day, read from its time as Qt reads an
// ISO date: impossible dates and other shapes included.
TEST(StripsModelDays, EachStripsDayIsItsTimesDateAsQtReadsIt) {
  const std::vector<std::string> times = {"2026-11-28 08:00:00", "2024-02-29T23:59:59", "2026-02-29 08:00:00",
                                          "2026-13-01 08:00:00", "2026-00-10 08:00:00", "0001-01-01 00:00:00",
                                          "9999-12-31 23:59:59", "2026-1-05 08:00:00",  "2026-11-2x 08:00:00",
                                          "+026-11-28 08:00:00", "2026-11-28",          "2026-11",
                                          ""};
  ProcessorHistory history;
  for (const std::string& time : times) {
    StripRecord strip;
    strip.takenAt = time;
    history.strips.push_back(strip);
    history.control.push_back(std::nullopt);
  }
  StripsModel model;
  model.SetHistory(&history);
  for (std::size_t row = 0; row < times.size(); ++row) {
    const QDate expected = QDate::fromString(QString::fromStdString(times[row].substr(0, 10)), Qt::ISODate);
    EXPECT_EQ(model.data(model.index(int(row), StripsModel::Date), StripsModel::DayRole).toDate(), expected)
        << times[row];
  }
}

}  // namespace
}  // namespace densilab
