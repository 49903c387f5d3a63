// The physicist's review from the record window: "Revisión…", its list and
// charts, "Firmar…", the signatures beside the change log and a signed
// period changed afterwards, on both databases.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <functional>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_import.h"
#include "record/test_databases.h"
#include "record_report/control_charts.h"
#include "record_ui/change_log_dialog.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/record_window.h"
#include "record_ui/review_dialog.h"
#include "record_ui/sign_dialog.h"
#include "record_ui/signatures_view.h"
#include "record_ui/strip_detail.h"
#include "record_ui/typed_date_edit.h"
#include "record_ui/no_files.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

using testing::Backend;

using testing::NoFiles;

void TypeDate(TypedDateEdit* edit, const char* day) {
  edit->setFocus();
  edit->findChild<QLineEdit*>()->selectAll();
  QTest::keyClicks(edit, day);
  QTest::keyClick(edit, Qt::Key_Return);
}

// What a list shows, one line each.
QStringList Lines(const QListWidget* list) {
  QStringList out;
  for (int row = 0; row < list->count(); ++row) out << list->item(row)->text();
  return out;
}
bool AnyHolds(const QStringList& lines, const QString& text) {
  return std::any_of(lines.begin(), lines.end(), [&text](const QString& l) { return l.contains(text); });
}

// Three processors with November's working days from the 2nd to the 13th
// (ten strips each): Sala 1 with a baseline of its first week and the 13th
// out of control without a note. Today is the 2nd of December.
class ReviewWindowTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    KeepSettingsIn(settings);
    DatabaseAddress address;
    ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "ana", address), "");
    int unique = 0;
    for (const char* processor : {"Sala 1", "Sala 2", "Sala 3"}) {
      ImportRequest request;
      request.processor = processor;
      for (int day : {2, 3, 4, 5, 6, 9, 10, 11, 12, 13}) {
        const std::string path = "/lab/" + std::string(processor) + "/" + std::to_string(day) + ".qcw";
        std::vector<std::string> rows = testing::kSpeedExample;
        if (day == 13 && request.processor == "Sala 1") rows[9] = "1.45";
        rows[20] = "2." + std::to_string(8400 + ++unique);  // no two strips alike
        std::string bytes;
        for (const std::string& row : rows) bytes += row + "\r\n";
        files.files[path] = bytes;
        source.times[path] = "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day) + "T08:00:00";
        request.paths.push_back(path);
      }
      ASSERT_TRUE(ImportStrips(store, files, source, request).stored) << processor;
    }
    BaselineRecord baseline;
    baseline.processorId = store.Processors().Find("Sala 1")->id;
    for (RecordId id = 1; id <= 5; ++id) baseline.stripIds.push_back(id);
    ASSERT_TRUE(SaveBaseline(store, baseline));
  }
  std::unique_ptr<RecordWindow> Open() {
    auto window = std::make_unique<RecordWindow>(
        RecordWindowServices{store, "", files, source, messages, picker, ports, clock, "ana"});
    window->show();
    return window;
  }
  // The signing dialog, once it opens: the name typed, a comment when given,
  // the meaning chosen with the keyboard, then Enter; `refused`, when given,
  // sees the dialog once it opens again after a refusal.
  void SignWhenAsked(const char* name, const char* meaning, const char* comment = nullptr,
                     std::function<void(SignDialog*)> refused = {}) {
    WhenOpen<SignDialog>([=](SignDialog* d) {
      QTest::keyClicks(d->NameEdit(), name);
      if (comment) QTest::keyClicks(d->CommentEdit(), comment);
      QComboBox* meanings = d->MeaningBox();
      meanings->setFocus();
      while (meanings->currentText() != meaning && meanings->currentIndex() + 1 < meanings->count()) {
        QTest::keyClick(meanings, Qt::Key_Down);
      }
      EXPECT_EQ(meanings->currentText(), meaning);
      QTest::keyClick(meanings, Qt::Key_Return);
      if (refused) WhenOpen<SignDialog>(refused);
    });
  }

  QTemporaryDir settings;
  testing::TestDatabases databases;
  testing::FixedClock clock{"2026-12-02T09:00:00"};
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  NoFiles picker;
  testing::NoPorts ports;
};

// A month of three processors signed in one step from the window, after a
// refusal that stores nothing; a note on a signed day then marks the
// signature "modificado después de la firma" in the window and beside the
// change log, until the period is signed again.
TEST_P(ReviewWindowTest, AMonthOfThreeProcessorsSignedFromTheWindow) {
  auto window = Open();
  window->SelectProcessor("Sala 1");
  ASSERT_TRUE(window->SignatureChanges()->isHidden());
  bool looked = false;
  WhenOpen<ReviewDialog>([&](ReviewDialog* d) {
    // Never signed: the oldest month not yet signed, from its first strip.
    EXPECT_EQ(d->FromEdit()->date(), QDate(2026, 11, 2));
    EXPECT_EQ(d->ToEdit()->date(), QDate(2026, 11, 30));
    EXPECT_EQ(d->ProcessorBox()->currentText(), "Sala 1");
    EXPECT_TRUE(AnyHolds(Lines(d->Items()), "tira 10, 13/11/2026 08:00: fuera de control; sin acción registrada"));
    EXPECT_TRUE(AnyHolds(Lines(d->Items()), "referencia 1 desde el 02/11/2026, sin motivo"));
    // All three: each one's lines, and the charts of the one whose line is chosen.
    d->ProcessorBox()->setFocus();
    QTest::keyClick(d->ProcessorBox(), Qt::Key_Up);
    ASSERT_EQ(d->ProcessorBox()->currentText(), "Todas las procesadoras");
    const QStringList lines = Lines(d->Items());
    for (const char* head : {"Sala 1: pendiente de revisión: 10 tiras, 1 sin acción (del 02/11/2026 al 30/11/2026)",
                             "Sala 2: pendiente de revisión: 10 tiras, 0 sin acción (del 02/11/2026 al 30/11/2026)",
                             "Sala 3: pendiente de revisión: 10 tiras, 0 sin acción (del 02/11/2026 al 30/11/2026)"}) {
      EXPECT_TRUE(lines.contains(QString::fromUtf8(head))) << head << "\n" << lines.join('\n').toStdString();
    }
    EXPECT_TRUE(AnyHolds(lines, "días de trabajo sin tira: 16/11/2026"));
    // Sala 1's charts first, the 13th out of control; then Sala 2's, its line clicked.
    EXPECT_TRUE(d->ChartsTitle()->text().startsWith("Gráficas de Sala 1, del 02/11/2026 al 30/11/2026"));
    EXPECT_EQ(d->Charts().VisiblePoints(ControlCharts::Speed, Level::OutOfControl), 1);
    const auto sala2 = d->Items()->findItems(QStringLiteral("Sala 2:"), Qt::MatchStartsWith);
    ASSERT_EQ(sala2.size(), 1);
    QListWidget* items = d->Items();
    items->scrollToItem(sala2[0]);
    QTest::mouseClick(items->viewport(), Qt::LeftButton, {}, items->visualItemRect(sala2[0]).center());
    EXPECT_TRUE(d->ChartsTitle()->text().startsWith("Gráficas de Sala 2, del 02/11/2026 al 30/11/2026"));
    EXPECT_EQ(d->Charts().VisiblePoints(ControlCharts::Speed, Level::OutOfControl), 0);
    // "aprobado" with a strip that needs an action and has none: refused,
    // the dialog kept with what was typed, nothing stored; then with a comment.
    SignWhenAsked("Dra. Ruiz", "aprobado", nullptr, [this](SignDialog* s) {
      auto* error = s->findChild<QLabel*>("error");
      EXPECT_TRUE(error->isVisible());
      EXPECT_TRUE(error->text().contains("«aprobado» con un comentario")) << error->text().toStdString();
      EXPECT_TRUE(error->text().endsWith("No se ha guardado ninguna firma.")) << error->text().toStdString();
      EXPECT_EQ(s->NameEdit()->text(), "Dra. Ruiz");
      EXPECT_TRUE(store.Signatures().Of(0).empty());
      QTest::keyClicks(s->CommentEdit(), "tira 10: repetida el 16, en control");
      s->NameEdit()->setFocus();
      QTest::keyClick(s->NameEdit(), Qt::Key_Return);
    });
    QTest::mouseClick(d->SignButton(), Qt::LeftButton);
    auto* done = d->findChild<QLabel*>("hecho");
    EXPECT_TRUE(done->isVisible());
    EXPECT_TRUE(done->text().contains("Firmado: Sala 3, aprobado por Dra. Ruiz (ana"))
        << done->text().toStdString();
    // Signed: the list says so, and nothing waits in November but Sala 1's note.
    EXPECT_TRUE(AnyHolds(Lines(d->Items()), "ya firmado: aprobado por Dra. Ruiz"));
    looked = true;
    d->reject();
  });
  Choose(*window, "revision");
  ASSERT_TRUE(looked);

  const std::vector<SignatureRecord> signatures = store.Signatures().Of(0);
  ASSERT_EQ(signatures.size(), 3u);
  for (const SignatureRecord& s : signatures) {
    EXPECT_EQ(s.name, "Dra. Ruiz");
    EXPECT_EQ(s.login, "ana");
    EXPECT_EQ(s.meaning, SignatureMeaning::Approved);
    EXPECT_EQ(s.fromDay, "2026-11-02");
    EXPECT_EQ(s.toDay, "2026-11-30");
    EXPECT_EQ(s.signedAt, "2026-12-02T09:00:00");
    EXPECT_EQ(s.strips, 10);
  }
  EXPECT_TRUE(window->SignatureChanges()->isHidden());

  // A note typed on the strip of the 13th, a signed day: marked in the window.
  clock.Set("2026-12-02T10:15:00");
  window->SelectProcessor("Sala 1");
  emit window->Charts().stripClicked(9);
  QTest::keyClicks(window->Detail()->NoteEdit(), "revelador repuesto");
  window->Detail()->findChild<QPushButton*>("guardarNota")->click();
  EXPECT_TRUE(window->SignatureChanges()->isVisible());
  EXPECT_EQ(window->SignatureChanges()->text(),
            "modificado después de la firma (aprobado del 02/11/2026 al 30/11/2026): 1 cambio");
  EXPECT_TRUE(window->SignatureChanges()->toolTip().contains("tira 10  nota: «» → «revelador repuesto»"));
  window->SelectProcessor("Sala 2");
  EXPECT_TRUE(window->SignatureChanges()->isHidden());

  // Beside the change log: every signature, who, when, what it means, and
  // the row that changed Sala 1's under it.
  bool listed = false;
  WhenOpen<ChangeLogDialog>([&](ChangeLogDialog* d) {
    QTabBar* tabs = d->Tabs()->tabBar();
    QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
    ASSERT_EQ(d->Tabs()->currentWidget(), d->Signatures());
    SignaturesView* view = d->Signatures();
    ASSERT_EQ(view->topLevelItemCount(), 1);  // Sala 2, the one shown
    d->Filter()->setCurrentIndex(0);            // every processor
    ASSERT_EQ(view->topLevelItemCount(), 3);
    QTreeWidgetItem* sala1 = nullptr;
    for (int i = 0; i < 3; ++i) {
      if (view->topLevelItem(i)->text(SignaturesView::ProcessorName) == "Sala 1") sala1 = view->topLevelItem(i);
    }
    ASSERT_NE(sala1, nullptr);
    EXPECT_EQ(sala1->text(SignaturesView::At), "02/12/2026 09:00");
    EXPECT_EQ(sala1->text(SignaturesView::Name), "Dra. Ruiz");
    EXPECT_EQ(sala1->text(SignaturesView::Meaning), "aprobado");
    EXPECT_EQ(sala1->text(SignaturesView::Period), "del 02/11/2026 al 30/11/2026");
    EXPECT_EQ(sala1->text(SignaturesView::Held), "tiras 10, necesitan acción 1, sin acción 1, días sin tira 11");
    EXPECT_EQ(sala1->text(SignaturesView::Comment), "tira 10: repetida el 16, en control");
    EXPECT_EQ(sala1->text(SignaturesView::State), "modificado después de la firma");
    ASSERT_EQ(sala1->childCount(), 1);
    const QString row = sala1->child(0)->text(0);  // on PostgreSQL with the database role after the login
    EXPECT_TRUE(row.startsWith("02/12/2026 10:15  ana") && row.endsWith("  tira 10  nota: «» → «revelador repuesto»"))
        << row.toStdString();
    listed = true;
    d->reject();
  });
  Choose(*window, "historial");
  ASSERT_TRUE(listed);

  // Signed again, Sala 1 alone: the mark goes; the history keeps it.
  window->SelectProcessor("Sala 1");
  WhenOpen<ReviewDialog>([&](ReviewDialog* d) {
    EXPECT_TRUE(AnyHolds(Lines(d->Items()), "modificado después de la firma: aprobado por Dra. Ruiz"));
    TypeDate(d->FromEdit(), "02/11/2026");
    TypeDate(d->ToEdit(), "30/11/2026");
    SignWhenAsked("Dr. Gil", "revisado");
    QTest::mouseClick(d->SignButton(), Qt::LeftButton);
    EXPECT_FALSE(AnyHolds(Lines(d->Items()), "modificado después de la firma"));
    d->reject();
  });
  Choose(*window, "revision");
  EXPECT_EQ(store.Signatures().Of(0).size(), 4u);
  EXPECT_TRUE(window->SignatureChanges()->isHidden());
}

// Every refusal of the record's rules is said in the signing dialog, which
// keeps what was typed; nothing is stored, the change log included.
TEST_P(ReviewWindowTest, ARefusedSignatureIsSaidAndStoresNothing) {
  struct Case {
    const char* from;
    const char* to;
    const char* name;
    const char* says;
  };
  const Case cases[] = {
      {"02/11/2026", "30/11/2026", "  ", "Falta el nombre de quien firma."},
      {"01/10/2026", "31/10/2026", "R", "queda fuera del registro de Sala 1, que va del 02/11/2026 al 13/11/2026"},
      {"07/11/2026", "08/11/2026", "R", "Sala 1 no tiene ninguna tira del 07/11/2026 al 08/11/2026"},
      {"01/11/2026", "31/12/2026", "R", "no ha terminado (hoy es 02/12/2026)"},
  };
  const std::size_t logged = store.ChangeLog().Of(0, {}, {}).size();
  auto window = Open();
  window->SelectProcessor("Sala 1");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.says);
    bool said = false;
    WhenOpen<ReviewDialog>([&](ReviewDialog* d) {
      TypeDate(d->FromEdit(), c.from);
      TypeDate(d->ToEdit(), c.to);
      SignWhenAsked(c.name, "revisado", nullptr, [&](SignDialog* s) {
        auto* error = s->findChild<QLabel*>("error");
        said = error->isVisible() && error->text().contains(QString::fromUtf8(c.says));
        EXPECT_TRUE(said) << error->text().toStdString();
        s->reject();
      });
      QTest::mouseClick(d->SignButton(), Qt::LeftButton);
      EXPECT_TRUE(d->findChild<QLabel*>("hecho")->isHidden());
      d->reject();
    });
    Choose(*window, "revision");
    EXPECT_TRUE(said);
  }
  // Days in the wrong order: said in the review itself, nothing to sign.
  WhenOpen<ReviewDialog>([&](ReviewDialog* d) {
    TypeDate(d->FromEdit(), "30/11/2026");
    TypeDate(d->ToEdit(), "02/11/2026");
    EXPECT_TRUE(d->findChild<QLabel*>("error")->text().contains("anterior al primero"));
    EXPECT_FALSE(d->SignButton()->isEnabled());
    d->reject();
  });
  Choose(*window, "revision");
  EXPECT_TRUE(store.Signatures().Of(0).empty());
  EXPECT_EQ(store.ChangeLog().Of(0, {}, {}).size(), logged);
}

INSTANTIATE_TEST_SUITE_P(Backends, ReviewWindowTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
