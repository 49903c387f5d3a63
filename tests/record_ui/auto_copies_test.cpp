#include "record_ui/auto_copies.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QSpinBox>
#include <QStatusBar>
#include <QTemporaryDir>
#include <QTest>
#include <map>

#include "record/fake_strip_source.h"
#include "record/record_file_check.h"
#include "record/record_store.h"
#include "record/strip_import.h"
#include "record_ui/copy_settings_dialog.h"
#include "record_ui/file_picker.h"
#include "record_ui/no_ports.h"
#include "record_ui/overview_table.h"
#include "record_ui/record_window.h"
#include "record_ui/strip_detail.h"
#include "record_ui/window_driving.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

// The workstation's settings in memory, by the record's path as given.
class MemoryCopySettings : public CopySettingsService {
 public:
  CopySettings Load(const std::string& recordFile) override { return saved[recordFile]; }
  void Save(const std::string& recordFile, const CopySettings& settings) override { saved[recordFile] = settings; }
  std::map<std::string, CopySettings> saved;
};

class FolderPicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*, const QString&) override { return folder; }
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override {
    return std::nullopt;
  }
  std::optional<std::string> folder;
};

// A record of three strips of "Sala 1", and a folder for its copies; today
// is 22 December 2026, 07:41.
class AutoCopiesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    KeepSettingsIn(folder);
    ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("copias")));
    address.file = folder.filePath("registro.sqlite").toStdString();
    RecordStore::Options options;
    options.clock = &clock;
    ASSERT_EQ(store.Open(address, options), "");
    testing::FakeFiles files;
    testing::FakeStripSource source;
    for (int day = 1; day <= 3; ++day) {
      const std::string name = "/lab/d" + std::to_string(day) + ".qcw";
      std::string bytes;
      for (int row = 1; row <= 21; ++row) bytes += "0." + std::to_string(10 + row + day) + "\r\n";
      files.files[name] = bytes;
      source.times[name] = "2026-12-1" + std::to_string(day) + "T08:00:00";
      source.folders["/lab"].push_back(name.substr(5));
    }
    ASSERT_TRUE(ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false}).stored);
  }
  std::unique_ptr<RecordWindow> Open() {
    auto window = std::make_unique<RecordWindow>(RecordWindowServices{
        store, "", files, source, messages, picker, ports, clock, "ana", std::nullopt, {}, &settings});
    window->show();
    return window;
  }
  QString Copies() const { return folder.filePath(QStringLiteral("copias")); }
  QStringList CopiesMade() const { return QDir(Copies()).entryList(QDir::Files | QDir::Hidden); }
  static QLabel* StatusLine(RecordWindow& window) { return window.statusBar()->findChild<QLabel*>("ultimaCopia"); }
  static QLabel* Warning(RecordWindow& window) { return window.findChild<QLabel*>("avisoCopias"); }
  // "Resumen", first in the processors' list, clicked.
  static void ClickOverview(RecordWindow& window) {
    QListWidget* list = window.ProcessorList();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    ASSERT_TRUE(window.ShowingOverview());
  }

  // The folder typed into "Copias automáticas…" and Enter pressed, as a user does.
  void ChooseFolder(RecordWindow& window, const QString& path) {
    bool typed = false;
    WhenOpen<CopySettingsDialog>([&](CopySettingsDialog* d) {
      auto* edit = d->findChild<QLineEdit*>("carpetaCopias");
      edit->setFocus();
      QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
      QTest::keyClicks(edit, path);
      QTest::keyClick(edit, Qt::Key_Return);
      typed = true;
    });
    Choose(window, "copiasAutomaticas");
    ASSERT_TRUE(typed);
  }
  // A note typed into Sala 1's newest strip and saved with "Guardar nota": one write.
  void WriteANote(RecordWindow& window, const QString& text) {
    window.SelectProcessor(QStringLiteral("Sala 1"));
    StripDetail* detail = window.Detail();
    detail->NoteEdit()->setFocus();
    detail->NoteEdit()->selectAll();
    QTest::keyClicks(detail->NoteEdit(), text);
    QTest::mouseClick(detail->findChild<QPushButton*>("guardarNota"), Qt::LeftButton);
  }
  std::string NoteOfNewestStrip() {
    const auto strips = store.Strips().Of(store.Processors().Find("Sala 1")->id);
    return strips.back().note;
  }

  QTemporaryDir folder;
  testing::FixedClock clock{"2026-12-22T07:41:00"};
  DatabaseAddress address;
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  FolderPicker picker;
  testing::NoPorts ports;
  MemoryCopySettings settings;
};

// The folder chosen in the dialog; the day's first write makes one checked
// copy there and the status bar says when; the day's second write makes
// none; the next day's first write makes the next day's.
TEST_F(AutoCopiesTest, TheDaysFirstWriteMakesOneCopyAndTheStatusBarSaysSo) {
  auto window = Open();
  EXPECT_EQ(StatusLine(*window)->text().toStdString(), "sin copias automáticas");
  ChooseFolder(*window, Copies());
  const CopySettings chosen = settings.saved[address.file];
  EXPECT_EQ(chosen.folder, Copies().toStdString());
  EXPECT_EQ(chosen.keep.days, 7);
  EXPECT_EQ(chosen.keep.weeks, 4);
  EXPECT_EQ(StatusLine(*window)->text().toStdString(), "última copia: ninguna");
  EXPECT_TRUE(CopiesMade().isEmpty());  // choosing the folder writes nothing to the record

  QSignalSpy ended(window->Copies(), &AutoCopies::copyEnded);
  WriteANote(*window, QStringLiteral("revelador nuevo"));
  EXPECT_EQ(NoteOfNewestStrip(), "revelador nuevo");
  QTRY_COMPARE(StatusLine(*window)->text(), QStringLiteral("última copia: hoy 07:41"));
  EXPECT_EQ(CopiesMade(), QStringList{"registro-2026-12-22.sqlite"});
  const RecordFileCheck copy =
      CheckRecordFile(QDir(Copies()).filePath("registro-2026-12-22.sqlite").toStdString(), store.SchemaVersion());
  EXPECT_TRUE(copy.Sound()) << copy.reason;
  EXPECT_EQ(copy.counts.at("strips"), 3);
  EXPECT_EQ(ended.count(), 1);
  EXPECT_FALSE(Warning(*window)->isVisibleTo(window.get()));

  clock.Set("2026-12-22T09:00:00");
  WriteANote(*window, QStringLiteral("otra"));
  QCoreApplication::processEvents();
  EXPECT_EQ(StatusLine(*window)->text().toStdString(), "última copia: hoy 07:41");  // none begun
  EXPECT_EQ(ended.count(), 1);

  clock.Set("2026-12-23T08:02:00");
  WriteANote(*window, QStringLiteral("dia siguiente"));
  QTRY_COMPARE(StatusLine(*window)->text(), QStringLiteral("última copia: hoy 08:02"));
  EXPECT_EQ(CopiesMade(), (QStringList{"registro-2026-12-22.sqlite", "registro-2026-12-23.sqlite"}));
}

// A drive unplugged after the folder was chosen: the note is stored all
// the same, no message box stops the user, and the overview says in red,
// above its table, what failed.
TEST_F(AutoCopiesTest, AFailingFolderIsWarnedInRedAndTheWriteIsStored) {
  auto window = Open();
  ChooseFolder(*window, Copies());
  ASSERT_TRUE(QDir(Copies()).removeRecursively());
  // Refused in the dialog too, with the reason, while it is missing.
  WhenOpen<CopySettingsDialog>([&](CopySettingsDialog* d) {
    Confirm(d);
    EXPECT_TRUE(d->isVisible());
    EXPECT_NE(d->findChild<QLabel*>("error")->text().indexOf("no está (¿un disco desconectado?)"), -1)
        << d->findChild<QLabel*>("error")->text().toStdString();
    d->reject();
  });
  Choose(*window, "copiasAutomaticas");

  QSignalSpy ended(window->Copies(), &AutoCopies::copyEnded);
  WriteANote(*window, QStringLiteral("anotada sin copia"));
  EXPECT_EQ(NoteOfNewestStrip(), "anotada sin copia");
  ASSERT_TRUE(ended.wait());
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(StatusLine(*window)->text().toStdString(), "última copia: ninguna; la última falló");
  EXPECT_NE(settings.saved[address.file].lastFailure.find("no está"), std::string::npos);

  ClickOverview(*window);
  QLabel* warning = Warning(*window);
  ASSERT_TRUE(warning->isVisible());
  EXPECT_EQ(warning->text().toStdString(), "Copias automáticas: la carpeta de las copias " + Copies().toStdString() +
                                               " no está (¿un disco desconectado?).");
  EXPECT_NE(warning->styleSheet().indexOf("#b00000"), -1);
  EXPECT_FALSE(window->Overview()->isAncestorOf(warning));  // its own widget, over the table
  EXPECT_LT(warning->mapTo(window.get(), QPoint(0, 0)).y(), window->Overview()->mapTo(window.get(), QPoint(0, 0)).y());

  // Plugged in again: the next write makes the day's copy and the warning goes.
  ASSERT_TRUE(QDir(folder.path()).mkdir(QStringLiteral("copias")));
  WriteANote(*window, QStringLiteral("con copia"));
  QTRY_COMPARE(StatusLine(*window)->text(), QStringLiteral("última copia: hoy 07:41"));
  ClickOverview(*window);
  EXPECT_FALSE(warning->isVisible());
}

// A last copy more than a week old is warned on opening, the date in the
// status bar; one of exactly a week is not.
TEST_F(AutoCopiesTest, ALastCopyMoreThanAWeekOldIsWarned) {
  const struct {
    const char* lastCopy;
    const char* line;
    bool warned;
  } cases[] = {
      {"2026-12-14T18:05:00", "última copia: 14/12/2026 18:05", true},
      {"2026-12-15T18:05:00", "última copia: 15/12/2026 18:05", false},
  };
  for (const auto& c : cases) {
    settings.saved[address.file] = {Copies().toStdString(), {}, c.lastCopy, {}};
    auto window = Open();
    EXPECT_EQ(StatusLine(*window)->text().toStdString(), c.line);
    EXPECT_EQ(Warning(*window)->isVisible(), c.warned) << c.lastCopy;
    if (c.warned) {
      EXPECT_EQ(Warning(*window)->text().toStdString(),
                "No hay ninguna copia del registro desde hace más de 7 días (la última es del 14/12/2026 18:05).");
    }
  }
}

// A PostgreSQL record: the command says that the server's tools make the
// copies, and the status bar has no line for them.
TEST(AutoCopiesPostgres, TheCommandPointsToTheServersTools) {
  RecordStore store;
  const AddressParse address = ParseDatabaseAddress("postgresql://ana@127.0.0.1:1/registro");
  ASSERT_TRUE(address.address);
  RecordStore::Options options;
  options.mayCreate = false;
  const std::string error = store.Open(*address.address, options);  // no server there: the window opens empty
  testing::FixedClock clock;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  testing::FakeMessages messages;
  FolderPicker picker;
  testing::NoPorts ports;
  MemoryCopySettings settings;
  RecordWindow window(
      {store, error, files, source, messages, picker, ports, clock, "ana", std::nullopt, {}, &settings});
  window.show();
  QTRY_VERIFY(!messages.shown.empty());  // the failed connection, said once
  messages.shown.clear();
  Choose(window, "copiasAutomaticas");
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("pg_dump -Fc"), std::string::npos) << messages.shown[0].text;
  EXPECT_NE(messages.shown[0].text.find("herramientas del propio servidor"), std::string::npos);
  EXPECT_FALSE(window.statusBar()->findChild<QLabel*>("ultimaCopia")->isVisible());
}

}  // namespace
}  // namespace densilab
