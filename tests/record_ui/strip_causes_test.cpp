// The likely causes of a strip's pattern in the record window: in the strip
// detail, offered to the note, in "Nueva tira", and a site table's warning.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <cstdio>

#include "record/causes_table_load.h"
#include "record/fake_strip_source.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_import.h"
#include "record_ui/file_picker.h"
#include "record_ui/instrument_ports.h"
#include "record_ui/no_ports.h"
#include "record_ui/new_strip_dialog.h"
#include "record_ui/record_window.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strips_model.h"
#include "record_ui/no_files.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

const double kExample[21] = {0.20, 0.21, 0.23, 0.27, 0.34, 0.45, 0.60, 0.78, 0.98, 1.19, 1.40,
                             1.61, 1.82, 2.02, 2.21, 2.38, 2.53, 2.65, 2.74, 2.80, 2.84};

// The worked example made `percent` steeper above its base+fog: at 12,
// speed up 0.12 and contrast up 0.2, both beyond their limits.
std::vector<std::string> Readings(int percent) {
  std::vector<std::string> readings;
  for (const double d : kExample) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", 0.20 + (d - 0.20) * (100 + percent) / 100);
    readings.push_back(text);
  }
  return readings;
}

using testing::NoPorts;

using testing::NoFiles;

// Five days of the worked example, its baseline; day 6 speed and contrast
// both up (fuera de control); day 7 back in control.
class StripCausesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    ASSERT_EQ(OpenNewRecordIn(folder, store, clock), "");
    for (int day = 1; day <= 7; ++day) {
      const std::string name = "d0" + std::to_string(day) + ".qcw";
      std::string bytes;
      for (const std::string& reading : Readings(day == 6 ? 12 : 0)) bytes += reading + "\r\n";
      files.files["/lab/" + name] = bytes;
      source.times["/lab/" + name] = "2026-11-0" + std::to_string(day) + "T08:00:00";
      source.folders["/lab"].push_back(name);
    }
    ImportRequest request;
    request.processor = "Sala 1";
    request.paths = {"/lab"};
    const ImportReport report = ImportStrips(store, files, source, request);
    ASSERT_TRUE(report.stored && report.imported == 7) << report.error;
    const Processor p = *store.Processors().Find("Sala 1");
    BaselineRecord baseline;
    baseline.processorId = p.id;
    for (const StripRecord& s : store.Strips().Of(p.id)) {
      if (baseline.stripIds.size() < 5) baseline.stripIds.push_back(s.id);
    }
    ASSERT_TRUE(SaveBaseline(store, baseline)) << SaveBaseline(store, baseline).reason;
  }

  std::unique_ptr<RecordWindow> Open(const QString& siteTable = {}) {
    auto window = std::make_unique<RecordWindow>(RecordWindowServices{
        store, "", files, source, messages, picker, ports, clock, "ana", std::nullopt, LoadCausesTable(siteTable)});
    window->show();
    window->SelectProcessor("Sala 1");
    window->SetRange(RecordWindow::Range::All);
    return window;
  }
  // Clicks the table's row of the strip of that day of November.
  static void ClickDay(RecordWindow& window, int day) {
    QTableView* table = window.Table();
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QModelIndex index = table->model()->index(row, StripsModel::Date);
      if (!index.data().toString().startsWith(QStringLiteral("0%1/11/26").arg(day))) continue;
      table->scrollTo(index);
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
      return;
    }
    ADD_FAILURE() << "no strip on day " << day;
  }
  std::string StoredNote(int day) {
    for (const StripRecord& s : store.Strips().Of(store.Processors().Find("Sala 1")->id)) {
      if (s.Day() == "2026-11-0" + std::to_string(day)) return s.note;
    }
    return "?";
  }

  QTemporaryDir folder;
  testing::FixedClock clock{"2026-11-07T09:00:00"};
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoFiles picker;
  NoPorts ports;
};

TEST_F(StripCausesTest, TheDetailShowsTheCausesAndUsarCausasStartsTheNote) {
  auto window = Open();
  StripDetail* detail = window->Detail();
  QPushButton* use = detail->findChild<QPushButton*>("usarCausas");
  ASSERT_NE(use, nullptr);

  ClickDay(*window, 6);
  ASSERT_EQ(detail->NoteEdit()->toPlainText(), "");
  const QString shown = detail->CausesLabel()->text();
  EXPECT_TRUE(detail->CausesLabel()->isVisibleTo(detail));
  EXPECT_TRUE(shown.startsWith("Posibles causas (a revisar) — ")) << shown.toStdString();
  EXPECT_TRUE(shown.contains("velocidad y contraste suben")) << shown.toStdString();
  EXPECT_TRUE(shown.contains(". revelador demasiado caliente\n")) << shown.toStdString();
  ASSERT_TRUE(use->isEnabled());
  QTest::mouseClick(use, Qt::LeftButton);
  const QString offered = detail->NoteEdit()->toPlainText();
  EXPECT_TRUE(offered.startsWith("Revisar: ")) << offered.toStdString();
  EXPECT_TRUE(offered.contains("\nRevisar: revelador demasiado caliente\n")) << offered.toStdString();
  EXPECT_FALSE(offered.contains("\n\n"));
  EXPECT_EQ(StoredNote(6), "");  // an edit like any other: not stored yet
  EXPECT_TRUE(detail->HasUnsavedEdits());

  // Edited by hand, then stored as the choice moves.
  detail->NoteEdit()->moveCursor(QTextCursor::Start);
  QTest::keyClicks(detail->NoteEdit(), "Termostato a 35 °C. ");
  ClickDay(*window, 7);
  EXPECT_EQ(StoredNote(6), ("Termostato a 35 °C. " + offered).toStdString());

  // In control, no rule: no causes, the button off.
  EXPECT_FALSE(detail->CausesLabel()->isVisibleTo(detail));
  EXPECT_FALSE(use->isEnabled());

  // A note already there: the causes follow it after a blank line.
  ClickDay(*window, 6);
  detail->NoteEdit()->selectAll();
  QTest::keyClicks(detail->NoteEdit(), "Repetida");
  QTest::mouseClick(use, Qt::LeftButton);
  EXPECT_EQ(detail->NoteEdit()->toPlainText(), "Repetida\n\n" + offered);
  QTest::mouseClick(detail->findChild<QPushButton*>("guardarNota"), Qt::LeftButton);
  EXPECT_EQ(StoredNote(6), ("Repetida\n\n" + offered).toStdString());
}

// A site's table with a bad row: said once in the status bar, the built-in
// table in force. A good one adds its rows.
TEST_F(StripCausesTest, ASiteTableIsReadOnceAndABadOneIsSaidInTheStatusBar) {
  const QString site = folder.filePath("causas.tsv");
  QFile file(site);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write("nombre=propia\tiv>=0.03\tcausas=filtro del sensitómetro\nnombre=mala\tib>=0.03\tcausas=x\n");
  file.close();
  {
    auto window = Open(site);
    const auto warnings = window->findChildren<QLabel*>("avisoCausas");
    ASSERT_EQ(warnings.size(), 1);
    EXPECT_TRUE(warnings[0]->isVisible());
    EXPECT_TRUE(warnings[0]->text().startsWith("Aviso: " + site + " no se usa (fila 2: campo desconocido «ib»)"))
        << warnings[0]->text().toStdString();
    ClickDay(*window, 6);
    EXPECT_TRUE(window->Detail()->CausesLabel()->text().contains("revelador demasiado caliente"));
    EXPECT_FALSE(window->Detail()->CausesLabel()->text().contains("filtro del sensitómetro"));
  }
  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  file.write("nombre=propia\tiv>=0.03\tcausas=filtro del sensitómetro\n");
  file.close();
  auto window = Open(site);
  EXPECT_TRUE(window->findChildren<QLabel*>("avisoCausas").isEmpty());
  ClickDay(*window, 6);
  EXPECT_TRUE(window->Detail()->CausesLabel()->text().endsWith(". filtro del sensitómetro"))
      << window->Detail()->CausesLabel()->text().toStdString();
}

// The readings typed one by one: the causes show once the 21 are in, from the
// history with the new strip in it; a strip in control shows none.
TEST_F(StripCausesTest, NuevaTiraShowsTheCausesOnceTheReadingsShowThePattern) {
  const ProcessorHistory history = *LoadHistory(store, *store.Processors().Find("Sala 1")).history;
  struct Case {
    int percent;
    bool causes;
  } const cases[] = {{12, true}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.percent);
    NewStripDialog dialog(history, {store, files, messages, picker, ports, clock, LoadCausesTable({}).table}, nullptr);
    dialog.show();
    const std::vector<std::string> readings = Readings(c.percent);
    for (int row = 1; row <= 21; ++row) {
      EXPECT_FALSE(dialog.Causes()->isVisibleTo(&dialog));
      dialog.Box(row)->setFocus();
      QTest::keyClicks(dialog.Box(row), QString::fromStdString(readings[std::size_t(row - 1)]));
      QTest::keyClick(dialog.Box(row), Qt::Key_Return);
    }
    EXPECT_EQ(dialog.Causes()->isVisibleTo(&dialog), c.causes);
    if (c.causes) {
      const QString shown = dialog.Causes()->text();
      EXPECT_TRUE(shown.startsWith("Posibles causas (a revisar) — ")) << shown.toStdString();
      EXPECT_TRUE(shown.contains("velocidad y contraste suben")) << shown.toStdString();
      EXPECT_TRUE(shown.contains(". revelador demasiado caliente")) << shown.toStdString();
      // A reading mended back to the baseline's: the pattern and its causes go.
      dialog.Box(10)->selectAll();
      QTest::keyClicks(dialog.Box(10), "1.19");
      EXPECT_FALSE(dialog.Causes()->text().contains("velocidad y contraste suben")) << dialog.Causes()->text().toStdString();
    }
    dialog.done(QDialog::Rejected);
  }
}

}  // namespace
}  // namespace densilab
