#include <gtest/gtest.h>

#include <QApplication>
#include <QHeaderView>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <sstream>

#include "record/record_writes.h"
#include "record_cli/command_line.h"
#include "record_report/control_charts.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/overview_table.h"
#include "record_ui/record_window.h"
#include "record_ui/strip_detail.h"
#include "record_ui/two_year_record.h"
#include "record_ui/window_driving.h"
#include "record_ui/no_files.h"
#include "support/fake_messages.h"

namespace densilab {
namespace {

using testing::NoFiles;

// The overview of a record of two years, at the size of the commonest lab
// screen, beside what the command line says of the same record.
class OverviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    record.Build(folder);
  }
  std::unique_ptr<RecordWindow> Open() {
    auto window = std::make_unique<RecordWindow>(RecordWindowServices{
        record.store, "", record.files, record.source, messages, picker, ports, record.clock, "ana"});
    window->resize(1366, 768);
    window->show();
    QApplication::processEvents();
    return window;
  }
  std::string Run(const std::vector<std::string>& command) {
    std::vector<std::string> args = {"densilab-registro", "--db", record.address.file};
    args.insert(args.end(), command.begin(), command.end());
    std::ostringstream out, err;
    RecordServices services{record.files, record.source, out, err, record.clock, false, "", "tecnico"};
    RunRecordCommand(args, services);
    EXPECT_EQ(err.str(), "");
    return out.str();
  }
  // The row of `name` in the overview.
  static int RowOf(OverviewTable& table, const QString& name) {
    for (int row = 0; row < table.rowCount(); ++row) {
      if (table.item(row, OverviewTable::Name)->text() == name) return row;
    }
    ADD_FAILURE() << name.toStdString() << " is not in the overview";
    return 0;
  }

  QTemporaryDir folder;
  testing::TwoYearRecord record;
  testing::FakeMessages messages;
  NoFiles picker;
  testing::NoPorts ports;
};

// A glance says what needs doing: this month's strips that need an action
// (and those without a note), the actions that did not work, the run rules'
// flags, the working days without a strip, the baseline's age and what waits
// for review; the same counts as `status` and `review pending`.
TEST_F(OverviewTest, EachProcessorSaysWhatNeedsDoingAsTheCommandLineDoes) {
  auto window = Open();
  OverviewTable& table = *window->Overview();
  ASSERT_TRUE(window->ShowingOverview());
  ASSERT_EQ(table.rowCount(), 3);
  const int salaStrips = int(record.store.Strips().Of(record.store.Processors().Find("Sala 1")->id).size());
  const int urgentStrips =
      int(record.store.Strips().Of(record.store.Processors().Find("Urgencias planta 2")->id).size());
  struct Expected {
    const char* name;
    const char* today;
    const char* monthActions;
    const char* notEffective;
    const char* flagged;
    const char* missingDays;
    const char* baseline;
    QString pending;
    const char* withoutNote;
  } const expected[] = {
      // Above the centre from the 8th: the seventh (the 16th) and each after it flagged.
      {"Sala 1", "sí", "0", "0", "5", "0", "21 días", QStringLiteral("%1 tiras, 0 sin acción").arg(salaStrips), "0"},
      // The 14th noted and still off on the 15th (no eficaz); the 15th without
      // a note; the 16th noted and put right. November is signed: only
      // December waits, 13 strips of its 15 working days to the 21st.
      {"Mamografía", "falta", "3 (1 sin nota)", "1", "2", "3", "715 días", QStringLiteral("13 tiras, 1 sin acción"),
       "2"},
      {"Urgencias planta 2", "falta", "0", "0", "0", "16", "ninguna",
       QStringLiteral("%1 tiras, 0 sin acción").arg(urgentStrips), "0"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE(e.name);
    const int row = RowOf(table, QString::fromUtf8(e.name));
    const auto cell = [&](OverviewTable::Column column) { return table.item(row, column)->text(); };
    EXPECT_EQ(cell(OverviewTable::Today), QString::fromUtf8(e.today));
    EXPECT_EQ(cell(OverviewTable::MonthActions), QString::fromUtf8(e.monthActions));
    EXPECT_EQ(cell(OverviewTable::NotEffective), e.notEffective);
    EXPECT_EQ(cell(OverviewTable::Flagged), e.flagged);
    EXPECT_EQ(cell(OverviewTable::MissingDays), e.missingDays);
    EXPECT_EQ(cell(OverviewTable::Baseline), QString::fromUtf8(e.baseline));
    EXPECT_EQ(cell(OverviewTable::Pending), e.pending);
    EXPECT_EQ(cell(OverviewTable::WithoutNote), e.withoutNote);
  }

  // What waits for review is what `review pending` counts, and `status` says
  // the same counts as the window, in text and in JSON.
  const std::string pending = Run({"review", "pending"});
  const std::string status = Run({"status"});
  QJsonParseError parse;
  const QJsonArray json = QJsonDocument::fromJson(QByteArray::fromStdString(Run({"status", "--json"})), &parse).array();
  ASSERT_EQ(parse.error, QJsonParseError::NoError);
  ASSERT_EQ(json.size(), 3);
  for (const QJsonValue& value : json) {
    const QJsonObject o = value.toObject();
    const QString name = o["procesadora"].toString();
    SCOPED_TRACE(name.toStdString());
    const int row = RowOf(table, name);
    const QString counts = table.item(row, OverviewTable::Pending)->toolTip();  // "pendiente de revisión: …"
    EXPECT_NE(pending.find(name.toStdString() + ": " + counts.toStdString() + " (del "), std::string::npos)
        << pending;
    EXPECT_NE(status.find(counts.toStdString() + "\n"), std::string::npos) << status;
    const QJsonObject month = o["este_mes"].toObject();
    const QJsonObject waits = o["pendiente_de_revision"].toObject();
    EXPECT_EQ(counts, QStringLiteral("pendiente de revisión: %1 tiras, %2 sin acción")
                          .arg(waits["tiras"].toInt())
                          .arg(waits["sin_accion"].toInt()));
    EXPECT_EQ(table.item(row, OverviewTable::NotEffective)->text().toInt(), month["no_eficaces"].toInt());
    EXPECT_EQ(table.item(row, OverviewTable::Flagged)->text().toInt(), month["tendencias"].toInt());
    EXPECT_EQ(table.item(row, OverviewTable::MissingDays)->text().toInt(), month["dias_sin_tira"].toInt());
    EXPECT_TRUE(table.item(row, OverviewTable::MonthActions)
                    ->text()
                    .startsWith(QString::number(month["necesitan_accion"].toInt())));
  }
  EXPECT_NE(status.find("Mamografía: 21/12/2026 08:10 (2026-12-21.qcw): en control; tira de hoy: no; tiras sin acción "
                        "registrada: 2\n"
                        "  este mes: 3 tiras necesitan acción (1 sin nota), 1 acción no eficaz, 2 tendencias, "
                        "3 días de trabajo sin tira; referencia 1 desde el 06/01/2025 (715 días); pendiente de "
                        "revisión: 13 tiras, 1 sin acción\n"),
            std::string::npos)
      << status;

  // A note written in the window counts at once, on the overview as on the
  // command line.
  window->SelectProcessor(QStringLiteral("Mamografía"));
  window->SetRange(RecordWindow::Range::LastMonth);
  ASSERT_EQ(window->History()->processor.name, "Mamografía");
  const RecordId fifteenth = record.StripOn("Mamografía", "2026-12-15");
  for (std::size_t i = 0; i < window->History()->strips.size(); ++i) {
    if (window->History()->strips[i].id == fifteenth) emit window->Charts().stripClicked(int(i));
  }
  ASSERT_EQ(window->SelectedStripId(), fifteenth);
  window->Detail()->NoteEdit()->setPlainText(QStringLiteral("bomba revisada"));
  window->ProcessorList()->setCurrentRow(0);  // back to "Resumen": the note is stored first
  ASSERT_TRUE(window->ShowingOverview());
  const int row = RowOf(table, QStringLiteral("Mamografía"));
  EXPECT_EQ(table.item(row, OverviewTable::MonthActions)->text(), "3");
  EXPECT_EQ(table.item(row, OverviewTable::NotEffective)->text(), "2");  // the 15th, noted, still off on the 16th
  EXPECT_EQ(table.item(row, OverviewTable::Pending)->text(), QStringLiteral("13 tiras, 0 sin acción"));
  EXPECT_NE(Run({"review", "pending", "--processor", "Mamografía"}).find("pendiente de revisión: 13 tiras, 0 sin acción"),
            std::string::npos);
}

// At 1366 x 768 every cell and caption of the overview is whole, nothing
// scrolls sideways, the columns are as wide as their texts (the spare width
// stays at the right, for what else the page shows), and the list shows each
// processor's name whole beside its mark.
TEST_F(OverviewTest, EveryCellAndNameIsWholeAt1366x768) {
  auto window = Open();
  OverviewTable& table = *window->Overview();
  const QFontMetrics cells(table.font());
  const QFontMetrics captions(table.horizontalHeader()->font());
  const int margin = 2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1);
  for (int column = 0; column < table.columnCount(); ++column) {
    SCOPED_TRACE(column);
    int widest = 0;
    for (const QString& line : table.horizontalHeaderItem(column)->text().split('\n')) {
      EXPECT_GE(table.columnWidth(column), captions.horizontalAdvance(line) + margin) << line.toStdString();
      widest = std::max(widest, captions.horizontalAdvance(line));
    }
    for (int row = 0; row < table.rowCount(); ++row) {
      const QString text = table.item(row, column)->text();
      EXPECT_GE(table.columnWidth(column), cells.horizontalAdvance(text) + margin) << text.toStdString();
      widest = std::max(widest, cells.horizontalAdvance(text));
    }
    // No wider than its widest text: the spare width is left at the right.
    EXPECT_LE(table.columnWidth(column), widest + 4 * margin + 16);
  }
  EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
  EXPECT_LT(table.horizontalHeader()->length(), table.viewport()->width());

  QListWidget* list = window->ProcessorList();
  ASSERT_EQ(list->count(), 4);
  EXPECT_EQ(list->item(1)->text(), QStringLiteral("⚠ Mamografía"));
  for (int row = 0; row < list->count(); ++row) {
    const QListWidgetItem* entry = list->item(row);
    const QFontMetrics metrics(entry->data(Qt::FontRole).isValid() ? entry->font() : list->font());
    SCOPED_TRACE(entry->text().toStdString());
    EXPECT_GE(list->visualItemRect(entry).width(), metrics.horizontalAdvance(entry->text()) + margin);
    EXPECT_LE(list->visualItemRect(entry).right(), list->viewport()->width());
  }
}

// A name as long as a record's text may be (up to 2,000 characters) is cut
// in the list and the table, whole on hover, so the rest stays in sight.
TEST_F(OverviewTest, AVeryLongNameIsCutAndWholeOnHover) {
  Processor p;
  p.name = std::string(300, 'x');
  ASSERT_TRUE(SaveProcessor(record.store, p));
  auto window = Open();
  OverviewTable& table = *window->Overview();
  const int row = RowOf(table, QString::fromStdString(p.name));
  EXPECT_EQ(table.item(row, OverviewTable::Name)->toolTip().toStdString(), p.name);
  EXPECT_LT(window->ProcessorList()->width(), 1366 / 3);
  EXPECT_LT(table.columnWidth(OverviewTable::Name), 1366 / 3);
  EXPECT_EQ(table.horizontalScrollBar()->maximum(), 0);
  EXPECT_TRUE(window->ProcessorList()->item(row + 1)->toolTip().startsWith(QString::fromStdString(p.name)));
}

}  // namespace
}  // namespace densilab
