#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QChartView>
#include <QCheckBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QDateEdit>
#include <QScrollBar>
#include <QSettings>
#include <QStyle>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <functional>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_edits.h"
#include "record/strip_import.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/record_window.h"
#include "record_ui/strip_detail.h"
#include "record_ui/strip_filter_bar.h"
#include "record_ui/strips_model.h"
#include "record_ui/no_files.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

// The strip of a day at 07:41 whose speed step (row 10) reads `speed`.
std::string StripBytes(const std::string& speed) {
  const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60", "0.78", "0.98", "1.19", "1.40",
                          "1.61", "1.82", "2.02", "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
  std::string bytes;
  for (int row = 0; row < 21; ++row) bytes += (row == 9 ? speed : std::string(rows[row])) + "\r\n";
  return bytes;
}

using testing::NoFiles;

// Runs `act` on the popup menu `name` once it shows (a menu runs its own loop).
void WhenMenuOpen(const QString& name, std::function<void(QMenu*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, name, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* menu = qobject_cast<QMenu*>(w);
      if (!menu || !menu->isVisible() || menu->objectName() != name) continue;
      timer->stop();
      timer->deleteLater();
      act(menu);
      return;
    }
  });
  timer->start();
}

QAction* ActionNamed(QMenu* menu, const QString& text) {
  for (QAction* action : menu->actions()) {
    if (action->objectName() == text || action->text() == text) return action;
  }
  ADD_FAILURE() << "no " << text.toStdString() << " in " << menu->objectName().toStdString();
  return nullptr;
}

// Two years of one strip each working day (2025-01-01 to 2026-12-24) on a
// baseline of the first five, in control, read by JL, but:
//  2025-03-03 out of control, no note (its action never written);
//  2025-06-02 at warning, its action written ("Revelador repuesto"), verified;
//  2026-06-01 to 09 seven strips a little above the centre: the seventh,
//    2026-06-09, flagged by a rule, without a note;
//  2026-10-05 set aside; 2026-11-02 and 03 read by MR;
//  2026-12-24, the last, at warning, its action written and still open.
class TwoYearRecord : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    ASSERT_EQ(OpenNewRecordIn(folder, store, clock), "");
    const std::map<QDate, const char*> speeds = {
        {QDate(2025, 3, 3), "1.40"}, {QDate(2025, 6, 2), "1.32"}, {QDate(2026, 6, 1), "1.22"},
        {QDate(2026, 6, 2), "1.22"}, {QDate(2026, 6, 3), "1.22"}, {QDate(2026, 6, 4), "1.22"},
        {QDate(2026, 6, 5), "1.22"}, {QDate(2026, 6, 8), "1.22"}, {QDate(2026, 6, 9), "1.22"},
        {QDate(2026, 12, 24), "1.32"}};
    for (QDate day(2025, 1, 1); day <= QDate(2026, 12, 24); day = day.addDays(1)) {
      if (day.dayOfWeek() > 5) continue;
      const std::string name = day.toString(Qt::ISODate).toStdString() + ".qcw";
      const auto planted = speeds.find(day);
      files.files["/lab/" + name] = StripBytes(planted == speeds.end() ? "1.19" : planted->second);
      source.times["/lab/" + name] = day.toString(Qt::ISODate).toStdString() + "T07:41:00";
      source.folders["/lab"].push_back(name);
    }
    ImportRequest request;
    request.processor = "Sala 1";
    request.paths = {"/lab"};
    request.operatorName = "JL";
    ASSERT_TRUE(ImportStrips(store, files, source, request).stored);
    const RecordId processor = store.Processors().Find("Sala 1")->id;
    for (const StripRecord& strip : store.Strips().Of(processor)) ids[strip.Day()] = strip.id;
    BaselineRecord baseline{0, processor, "", {}, "primera referencia"};
    for (const char* day : {"2025-01-01", "2025-01-02", "2025-01-03", "2025-01-06", "2025-01-07"}) {
      baseline.stripIds.push_back(ids[day]);
    }
    ASSERT_TRUE(SaveBaseline(store, baseline));
    ASSERT_TRUE(SetStripNote(store, processor, ids["2025-06-02"], "Revelador repuesto"));
    ASSERT_TRUE(SetStripNote(store, processor, ids["2026-12-24"], "rodillos limpios"));
    ASSERT_TRUE(ExcludeStrip(store, processor, ids["2026-10-05"], "exposición errónea"));
    for (const char* day : {"2026-11-02", "2026-11-03"}) ASSERT_TRUE(SetStripOperator(store, processor, ids[day], "MR"));
  }

  // The window at 1366 x 768 (or as it opens), on Sala 1, the whole record shown.
  std::unique_ptr<RecordWindow> Open(bool resize = true) {
    auto window = std::make_unique<RecordWindow>(
        RecordWindowServices{store, "", files, source, messages, picker, ports, clock, "ana"});
    if (resize) window->resize(1366, 768);
    window->show();
    QApplication::setActiveWindow(window.get());
    EXPECT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->SelectProcessor("Sala 1");
    window->SetRange(RecordWindow::Range::All);
    QApplication::processEvents();
    return window;
  }

  // The days ("2026-12-24") of the table's rows, newest first as it sorts them.
  static std::vector<std::string> ShownDays(RecordWindow& window) {
    std::vector<std::string> days;
    const QAbstractItemModel* rows = window.Rows();
    for (int row = 0; row < rows->rowCount(); ++row) {
      days.push_back(rows->index(row, 0).data(StripsModel::DayRole).toDate().toString(Qt::ISODate).toStdString());
    }
    return days;
  }
  std::string TitleDay(RecordWindow& window) {
    const RecordId id = window.SelectedStripId();
    for (const auto& [day, strip] : ids) {
      if (strip == id) return day;
    }
    return "ninguna";
  }

  QTemporaryDir folder;
  testing::FixedClock clock{"2026-12-24T09:00:00"};
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoFiles picker;
  testing::NoPorts ports;
  std::map<std::string, RecordId> ids;  // each day's strip
};

// Each filter as the user sets it (a click on "Solo lo que necesita
// atención", an item of the "Filtro" menu, the operator's submenu, Ctrl+F
// and a text typed): the table's rows, how many of how many it says, and
// the chosen strip kept while the rows hold it, else their newest, shown
// and scrolled to; undone the same way, every strip again.
TEST_F(TwoYearRecord, EachFilterShowsItsStripsAndTheChoiceFollows) {
  auto window = Open();
  auto* bar = window->findChild<StripFilterBar*>();
  ASSERT_NE(bar, nullptr);
  const int all = static_cast<int>(ids.size());
  ASSERT_EQ(window->Rows()->rowCount(), all);
  EXPECT_EQ(bar->CountLabel()->text(), QStringLiteral("%1 de %1 tiras").arg(all));
  QTableView* table = window->Table();
  const auto chosenRowIsShown = [&] {
    return table->currentIndex().isValid() &&
           table->viewport()->rect().contains(table->visualRect(table->currentIndex()));
  };
  // An item of the "Filtro" menu, or of its operator's submenu, clicked.
  const auto fromMenu = [&](const QString& item, const QString& operatorName = {}) {
    return [&, item, operatorName] {
      WhenMenuOpen("menuFiltro", [&, item, operatorName](QMenu* menu) {
        QAction* action = ActionNamed(menu, item);
        if (!operatorName.isEmpty()) {
          WhenMenuOpen("filtroOperador", [operatorName](QMenu* sub) {
            QTest::mouseClick(sub, Qt::LeftButton, {}, sub->actionGeometry(ActionNamed(sub, operatorName)).center());
          });
          menu->setActiveAction(action);  // opens the submenu, as a hover does
          return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      });
      QTest::mouseClick(bar->MenuButton(), Qt::LeftButton);
    };
  };
  // The row of a day's strip, scrolled to and clicked.
  const auto click = [&](const char* day) {
    for (int row = 0; row < table->model()->rowCount(); ++row) {
      const QModelIndex index = table->model()->index(row, StripsModel::Date);
      if (index.data(StripsModel::DayRole).toDate().toString(Qt::ISODate) != QLatin1String(day)) continue;
      table->scrollTo(index);
      QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(index).center());
      ASSERT_EQ(TitleDay(*window), day);
      return;
    }
    ADD_FAILURE() << "no row for " << day;
  };
  const auto clickAttention = [&] { QTest::mouseClick(bar->AttentionBox(), Qt::LeftButton); };
  const auto find = [&](const char* text) {
    return [&, text] {
      QApplication::setActiveWindow(window.get());  // back from the menus' popups
      table->setFocus();
      QTest::keySequence(window.get(), QKeySequence::Find);
      EXPECT_TRUE(bar->TextEdit()->hasFocus());
      QTest::keyClicks(QApplication::focusWidget(), QString::fromUtf8(text));
    };
  };
  const auto clearText = [&] {
    QApplication::setActiveWindow(window.get());
    QTest::keySequence(window.get(), QKeySequence::Find);  // with what it holds selected
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
  };
  struct Case {
    const char* what;
    std::function<void()> set;
    std::function<void()> undo;
    std::vector<std::string> days;  // newest first
    const char* chosenBefore;       // clicked before the filter; null: as it was left
    const char* chosenAfter;
  } const cases[] = {
      {"solo lo que necesita atención", clickAttention, clickAttention,
       {"2026-12-24", "2026-06-09", "2025-03-03"}, nullptr, "2026-12-24"},
      {"piden una acción", fromMenu("filtroAccion"), fromMenu("filtroAccion"),
       {"2026-12-24", "2025-06-02", "2025-03-03"}, "2025-06-02", "2025-06-02"},
      {"marcadas por una regla", fromMenu("filtroRegla"), fromMenu("filtroRegla"), {"2026-06-09"}, nullptr,
       "2026-06-09"},
      {"apartadas", fromMenu("filtroApartadas"), fromMenu("filtroApartadas"), {"2026-10-05"}, "2026-12-23",
       "2026-10-05"},
      {"operador MR", fromMenu("Operador", "MR"), fromMenu("Operador", "Cualquiera"), {"2026-11-03", "2026-11-02"},
       nullptr, "2026-11-03"},
      {"texto en las notas, sin acento ni mayúsculas", find("REPUESTO"), clearText, {"2025-06-02"}, nullptr,
       "2025-06-02"},
      {"texto que ninguna nota lleva", find("bomba"), clearText, {}, nullptr, "ninguna"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    if (c.chosenBefore) click(c.chosenBefore);
    c.set();
    QApplication::processEvents();
    EXPECT_EQ(ShownDays(*window), c.days);
    EXPECT_EQ(bar->CountLabel()->text(), QStringLiteral("%1 de %2 tiras").arg(c.days.size()).arg(all));
    EXPECT_EQ(TitleDay(*window), c.chosenAfter);
    if (!c.days.empty()) {
      EXPECT_TRUE(chosenRowIsShown());
    }
    c.undo();
    QApplication::processEvents();
    EXPECT_EQ(window->Rows()->rowCount(), all);
    EXPECT_EQ(bar->MenuButton()->text(), "Filtro");
  }
  // Two criteria at once: the strips that need an action and have no note.
  fromMenu("filtroAccion")();
  fromMenu("filtroSinNota")();
  EXPECT_EQ(ShownDays(*window), (std::vector<std::string>{"2025-03-03"}));
  EXPECT_EQ(bar->MenuButton()->text(), "Filtro (2)");
  // The range and the filter together: the last month holds none of them.
  window->SetRange(RecordWindow::Range::LastMonth);
  EXPECT_EQ(window->Rows()->rowCount(), 0);
  const std::string from = window->FromEdit()->date().toString(Qt::ISODate).toStdString();
  const auto inMonth = std::count_if(ids.begin(), ids.end(), [&](const auto& strip) { return strip.first >= from; });
  EXPECT_EQ(bar->CountLabel()->text(), QStringLiteral("0 de %1 tiras").arg(inMonth));
  EXPECT_EQ(TitleDay(*window), "ninguna");
  // The find command is in the menu "Tiras" with its shortcut.
  QAction* findAction = window->findChild<QAction*>("buscarTiras");
  ASSERT_NE(findAction, nullptr);
  EXPECT_EQ(findAction->shortcut(), QKeySequence(QKeySequence::Find));
  EXPECT_TRUE(window->menuBar()->findChild<QMenu*>("menuTiras")->actions().contains(findAction));
}

// Under "Solo lo que necesita atención", the note typed for a strip is
// stored when the field is left and the strip stays listed while it is
// worked on; the next read of the record (F5) leaves it out.
TEST_F(TwoYearRecord, AStripWhoseActionIsWrittenLeavesTheAttentionListOnTheNextRead) {
  auto window = Open();
  auto* bar = window->findChild<StripFilterBar*>();
  QTest::mouseClick(bar->AttentionBox(), Qt::LeftButton);
  ASSERT_EQ(ShownDays(*window), (std::vector<std::string>{"2026-12-24", "2026-06-09", "2025-03-03"}));
  QTableView* table = window->Table();
  const QModelIndex oldest = table->model()->index(2, StripsModel::Date);
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(oldest).center());
  ASSERT_EQ(TitleDay(*window), "2025-03-03");
  QPlainTextEdit* note = window->Detail()->NoteEdit();
  QTest::mouseClick(note->viewport(), Qt::LeftButton);
  QTest::keyClicks(note, "bomba revisada");
  QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(0, 0)).center());
  EXPECT_EQ(ShownDays(*window).size(), 3u);
  QApplication::setActiveWindow(window.get());
  QTest::keySequence(window.get(), QKeySequence::Refresh);
  EXPECT_EQ(ShownDays(*window), (std::vector<std::string>{"2026-12-24", "2026-06-09"}));
  EXPECT_EQ(bar->CountLabel()->text(), QStringLiteral("2 de %1 tiras").arg(ids.size()));
  bool stored = false;
  for (const StripRecord& strip : store.Strips().Of(store.Processors().Find("Sala 1")->id)) {
    if (strip.id == ids["2025-03-03"]) stored = strip.note == "bomba revisada";
  }
  EXPECT_TRUE(stored);
}

// At 1366 x 768 (and as the window opens, 1340 x 720) with the divisions as
// they first open: the three charts side by side, each the 150 pixels its
// axes' labels need; under them a dozen rows of the table or more, every
// value whole in its column but the note, nothing to scroll sideways; the
// chosen strip's readings, results and note beside it.
TEST_F(TwoYearRecord, TheTableShowsADozenWholeRowsUnderTheCharts) {
  for (const bool resized : {true, false}) {
    SCOPED_TRACE(resized ? "1366 x 768" : "as it opens");
    auto window = Open(resized);
    EXPECT_EQ(window->size(), resized ? QSize(1366, 768) : QSize(1340, 720));
    QTableView* table = window->Table();
    const int whole = WholeRowsWithEveryCellWhole(table);
    EXPECT_GE(whole, 12);
    EXPECT_EQ(table->horizontalScrollBar()->maximum(), 0);
    EXPECT_LE(table->horizontalHeader()->length(), table->viewport()->width());
    std::vector<QChartView*> charts;
    for (const char* name : {"grafica1", "grafica2", "grafica3"}) charts.push_back(window->findChild<QChartView*>(name));
    for (QChartView* chart : charts) {
      ASSERT_NE(chart, nullptr);
      EXPECT_GE(chart->height(), 150);
      EXPECT_EQ(chart->mapTo(window.get(), QPoint()).y(), charts[0]->mapTo(window.get(), QPoint()).y());
      EXPECT_LT(chart->mapTo(window.get(), QPoint()).y() + chart->height(), table->mapTo(window.get(), QPoint()).y());
    }
    // The filter over the table, whole.
    auto* bar = window->findChild<StripFilterBar*>();
    for (QWidget* part : std::initializer_list<QWidget*>{bar->AttentionBox(), bar->MenuButton(), bar->CountLabel()}) {
      EXPECT_GE(part->width(), part->sizeHint().width()) << part->objectName().toStdString();
    }
    // The chosen strip's operator, note and buttons without scrolling.
    const QWidget* note = window->Detail()->NoteEdit();
    QWidget* scroll = window->Detail()->parentWidget();  // the scroll area's viewport
    EXPECT_TRUE(scroll->rect().contains(QRect(note->mapTo(scroll, QPoint()), note->size())));
  }
}

}  // namespace
}  // namespace densilab
