#include "record_ui/new_strip_dialog.h"

#include <poll.h>
#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QSignalSpy>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "plot/image_canvas.h"
#include "control/method_texts.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record/test_writes.h"
#include "record_ui/file_picker.h"
#include "strip/strip_format.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"
#include "support/fake_messages.h"

namespace densilab {
namespace {

// A pseudo-terminal standing in for the densitometer: the test writes the
// instrument's side, the dialog opens the other as its serial port.
struct Instrument {
  Instrument() {
    int slaveFd = -1;
    if (::openpty(&master, &slaveFd, nullptr, nullptr, nullptr) != 0) return;
    port = ::ttyname(slaveFd);
    ::close(slaveFd);
  }
  ~Instrument() { Unplug(); }
  void Send(const std::string& bytes) const { ASSERT_EQ(::write(master, bytes.data(), bytes.size()), ssize_t(bytes.size())); }
  // Whether the dialog's side is open: the master hangs up once it is not.
  bool PortOpen() const {
    pollfd p{master, POLLIN, 0};
    return ::poll(&p, 1, 0) >= 0 && (p.revents & POLLHUP) == 0;
  }
  void Unplug() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  int master = -1;
  std::string port;
};

// Waits for a condition; the bound only matters on failure.
bool WaitFor(const std::function<bool()>& done) { return QTest::qWaitFor(done, 30000); }

class FolderPicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*, const QString& title) override {
    titles.push_back(title);
    return folder;
  }
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  std::string folder;
  QStringList titles;
};

class NewStripDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatabaseAddress a;
    a.file = folder.filePath("registro.sqlite").toStdString();
    ASSERT_EQ(store.Open(a), "");
    Processor p;
    p.name = "Sala 1";
    testing::Writes writes(store);
    ASSERT_TRUE(writes.Begin() && store.Processors().Add(p) && writes.Commit());
    history = *LoadHistory(store, *store.Processors().Find("Sala 1")).history;
    picker.folder = folder.filePath("tiras").toStdString();
    QDir().mkpath(QString::fromStdString(picker.folder));
  }
  std::vector<StripRecord> Stored() { return store.Strips().Of(history.processor.id); }

  QTemporaryDir folder;
  RecordStore store;
  ProcessorHistory history;
  testing::FakeMessages messages;
  FolderPicker picker;
  QtInstrumentPorts ports;
  QtFileService files;
  testing::FixedClock clock{"2026-12-22T08:15:00"};
};

const char* const kExample[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                                  "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                                  "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

TEST_F(NewStripDialogTest, ReadsAStripFromTheInstrumentAcrossADisconnectAndSavesBoth) {
  NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
  dialog.show();
  Instrument first;
  ASSERT_GE(first.master, 0);
  dialog.PortBox()->setCurrentText(QString::fromStdString(first.port));
  dialog.Connect();
  ASSERT_NE(dialog.PortStatus()->text().indexOf("Conectado"), -1) << dialog.PortStatus()->text().toStdString();

  // Each format, in pieces, with noise, absurd values and a re-read box.
  first.Send("V0.20\r\n0.2");
  first.Send("1\nV023\rCAL OK\r\nR0.30 V0.27 B0.40\r\n-0.05\r\nV0.34\r\nV7.50\r\n045\r\n");
  first.Send("0.60\r\nV078\r\n0.98,0.97\r\nV1.19\r\n");
  ASSERT_TRUE(WaitFor([&] { return dialog.Box(10)->text() == "1.19"; }));
  EXPECT_EQ(dialog.Box(3)->text(), "0.23");
  EXPECT_EQ(dialog.Box(8)->text(), "0.78");
  EXPECT_EQ(dialog.CurrentRow(), 11);
  ASSERT_EQ(dialog.Ignored()->count(), 3);
  EXPECT_NE(dialog.Ignored()->item(0)->text().indexOf("CAL OK"), -1);
  EXPECT_NE(dialog.Ignored()->item(1)->text().indexOf("lectura negativa"), -1);
  EXPECT_NE(dialog.Ignored()->item(2)->text().indexOf("más de 6.00"), -1);
  dialog.SetCurrentRow(3);
  first.Send("V0.24\r\n");
  ASSERT_TRUE(WaitFor([&] { return dialog.Box(3)->text() == "0.24"; }));
  dialog.SetCurrentRow(3);
  first.Send("V0.23\r\n");
  ASSERT_TRUE(WaitFor([&] { return dialog.Box(3)->text() == "0.23"; }));
  dialog.SetCurrentRow(11);

  // Unplugged mid-strip: said, and nothing read is lost.
  first.Unplug();
  ASSERT_TRUE(WaitFor([&] { return dialog.PortStatus()->text().contains("desconectado"); }))
      << dialog.PortStatus()->text().toStdString();
  EXPECT_EQ(dialog.Box(10)->text(), "1.19");
  EXPECT_FALSE(dialog.Canvas().Image().isNull());

  Instrument second;
  dialog.PortBox()->setCurrentText(QString::fromStdString(second.port));
  dialog.Connect();
  second.Send("V1.40\r\nV161\r\n1.82\r\nV2.02\r\nV221\r\n2.38\r\nV2.53\r\nV265\r\n2.74\r\nV2.80\r\nV2.84\r\n");
  ASSERT_TRUE(WaitFor([&] { return dialog.Box(21)->text() == "2.84"; }));
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(dialog.Box(row)->text().toStdString(), kExample[row - 1]) << row;
  EXPECT_NE(dialog.Indices()->text().indexOf("D2.2 - D1.2: paso 10, IV 1.19, IC 1.02"), -1)
      << dialog.Indices()->text().toStdString();
  EXPECT_NE(dialog.Indices()->text().indexOf("Estado: sin referencia"), -1);

  dialog.TimeBox()->setDateTime(QDateTime(QDate(2026, 12, 22), QTime(8, 15)));
  ASSERT_TRUE(dialog.Save()) << (messages.shown.empty() ? "" : messages.shown.back().text);
  const QString path = QString::fromStdString(picker.folder) + "/2026-12-22.qcw";
  EXPECT_EQ(dialog.SavedPath(), path);
  QFile saved(path);
  ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
  const QByteArray bytes = saved.readAll();
  QByteArray expected;
  for (const char* r : kExample) expected += QByteArray(r) + "\r\n";
  EXPECT_EQ(bytes, expected);
  const std::vector<StripRecord> stored = Stored();
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].takenAt, "2026-12-22T08:15:00");
  EXPECT_EQ(stored[0].sourceFile, "2026-12-22.qcw");
  // The file loads in the Densilab window's reader to the same readings and
  // results as the record holds.
  const StripParse parse = ParseStrip(bytes.toStdString(), true);
  EXPECT_EQ(parse.readings, stored[0].readings);
  EXPECT_EQ(ComputeMethodTexts(parse.readings), ComputeMethodTexts(stored[0].readings));
  EXPECT_EQ(store.Processors().Find("Sala 1")->stripFolder, picker.folder);  // chosen once, kept
  EXPECT_EQ(picker.titles, QStringList{"Carpeta de las tiras de Sala 1"});

  // The same file again: asked first; No changes nothing.
  messages.answers = {MessageAnswer::No};
  messages.shown.clear();
  dialog.Box(5)->setText("0.35");
  EXPECT_FALSE(dialog.Save());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(Stored().size(), 1u);
  saved.seek(0);
  EXPECT_EQ(saved.readAll(), expected);
}

// A strip file that cannot be written stores no row either.
TEST_F(NewStripDialogTest, AFileThatFailsLeavesNoRow) {
  testing::FakeFiles fakeFiles;
  fakeFiles.failAfterBytes = 40;
  NewStripDialog dialog(history, {store, fakeFiles, messages, picker, ports, clock}, nullptr);
  for (int row = 1; row <= 21; ++row) dialog.Box(row)->setText(kExample[row - 1]);
  EXPECT_FALSE(dialog.Save());
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_NE(messages.shown[0].text.find("No se ha guardado nada"), std::string::npos) << messages.shown[0].text;
  EXPECT_TRUE(Stored().empty());
  EXPECT_TRUE(fakeFiles.files.empty());
  // Fewer than 21: refused before anything.
  dialog.Box(21)->setText("");
  messages.shown.clear();
  EXPECT_FALSE(dialog.Save());
  EXPECT_EQ(messages.shown.at(0).text, "Faltan lecturas: la tira necesita las 21.");
  EXPECT_TRUE(fakeFiles.writes.size() == 1u);
}

// Step 10 typed by hand, the other 20 as in kExample; the baseline's speed
// step is 10, at 1.20, so 1.09 is "atención" and a reading of 1 would be
// "fuera de control".
class TypedReadingTest : public NewStripDialogTest {
 protected:
  void SetUp() override {
    NewStripDialogTest::SetUp();
    BaselineRecord baseline;
    baseline.processorId = history.processor.id;
    baseline.createdAt = "2026-12-10T09:00:00";
    testing::Writes writes(store);
    ASSERT_TRUE(writes.Begin());
    for (int day = 1; day <= 5; ++day) {
      StripRecord strip;
      strip.processorId = history.processor.id;
      strip.takenAt = "2026-12-0" + std::to_string(day) + "T08:00:00";
      for (int row = 1; row <= 21; ++row) strip.readings[std::size_t(row - 1)] = kExample[row - 1];
      strip.readings[9] = "1.20";
      strip.sourceFile = "base" + std::to_string(day) + ".qcw";
      ASSERT_TRUE(store.Strips().Add(strip));
      baseline.stripIds.push_back(strip.id);
    }
    ASSERT_TRUE(store.Baselines().Add(baseline) && writes.Commit()) << store.Error();
    history = *LoadHistory(store, history.processor).history;
  }
  static QString Previewed(const NewStripDialog& dialog) {
    const QString text = dialog.Indices()->text();
    const int at = text.indexOf("Estado: ");
    return at < 0 ? QString() : text.mid(at + 8);
  }
  // The status the record gives its strip of that time.
  QString StoredStatus(const std::string& takenAt) {
    const ProcessorHistory now = *LoadHistory(store, history.processor).history;
    for (std::size_t i = 0; i < now.strips.size(); ++i) {
      if (now.strips[i].takenAt == takenAt) return QString::fromStdString(StatusText(now.control[i]));
    }
    return {};
  }
};

TEST_F(TypedReadingTest, WhatThePreviewShowsIsWhatTheRecordStores) {
  struct Case {
    const char* typed;
    const char* stored;  // nullptr: refused, nothing stored
    const char* status;
  } const cases[] = {
      // From the second, each is the second of three beyond the warning.
      {"1,09", "1.09", "atención"},
      {"1.09", "1.09", "atención, tendencia: 2 de 3 más allá de la atención, por debajo"},
      {" 1.09 ", "1.09", "atención, tendencia: 2 de 3 más allá de la atención, por debajo"},
      {"+1.09", "1.09", "atención, tendencia: 2 de 3 más allá de la atención, por debajo"},
      {"1,2", "1.20", "en control"},
      {"-0.01", nullptr, ""},
      {"1,0,9", nullptr, ""},
      {"abc", nullptr, ""},
      {"", nullptr, ""},
  };
  int day = 10;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    history = *LoadHistory(store, history.processor).history;  // as the window reloads after a save
    NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
    dialog.show();
    dialog.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));  // so leaving a box is a focus change
    for (int row = 1; row <= 21; ++row) {
      if (row != 10) dialog.Box(row)->setText(kExample[row - 1]);
    }
    dialog.Box(10)->setFocus();
    QTest::keyClicks(dialog.Box(10), c.typed);
    EXPECT_EQ(Previewed(dialog), c.status);  // while still typing, already as it will be stored
    QTest::keyClick(dialog.Box(10), Qt::Key_Tab);  // on to the next box
    const std::string takenAt = "2026-12-" + std::to_string(++day) + "T08:00:00";
    dialog.TimeBox()->setDateTime(QDateTime::fromString(QString::fromStdString(takenAt), Qt::ISODate));
    EXPECT_EQ(Previewed(dialog), c.status);
    messages.shown.clear();
    const std::size_t before = Stored().size();
    if (c.stored == nullptr) {
      EXPECT_EQ(dialog.Box(10)->text(), c.typed);  // kept in sight to be mended
      EXPECT_EQ(dialog.Refusal()->text().isEmpty(), *c.typed == '\0');
      EXPECT_FALSE(dialog.Save());
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_NE(messages.shown[0].text.find(*c.typed == '\0' ? "Faltan lecturas" : "La lectura 10"),
                std::string::npos)
          << messages.shown[0].text;
      EXPECT_EQ(Stored().size(), before);
      continue;
    }
    EXPECT_EQ(dialog.Box(10)->text(), c.stored);  // shown as stored once typed
    EXPECT_TRUE(dialog.Refusal()->text().isEmpty());
    ASSERT_TRUE(dialog.Save()) << (messages.shown.empty() ? "" : messages.shown.back().text);
    ASSERT_EQ(Stored().size(), before + 1);
    const std::vector<StripRecord> stored = Stored();
    const auto saved = std::find_if(stored.begin(), stored.end(), [&](const StripRecord& s) { return s.takenAt == takenAt; });
    ASSERT_NE(saved, stored.end());
    EXPECT_EQ(saved->readings[9], c.stored);
    EXPECT_EQ(StoredStatus(takenAt), c.status);
    QFile file(QString::fromStdString(picker.folder) + "/" + QString::fromStdString(saved->sourceFile));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(ParseStrip(file.readAll().toStdString(), true).readings, saved->readings);
  }
}

// A second strip of the same day is asked first: No stores nothing; Yes
// stores it in a file of its own, the first one's left as it was. One of
// the day set aside does not count, and another day is named by its date.
TEST_F(NewStripDialogTest, ASecondStripOfTheDayIsAskedAndNeverReplacesTheFirst) {
  const auto fill = [](NewStripDialog& dialog, QTime at, const char* fifth) {
    for (int row = 1; row <= 21; ++row) dialog.Box(row)->setText(row == 5 ? fifth : kExample[row - 1]);
    dialog.TimeBox()->setDateTime(QDateTime(QDate(2026, 12, 22), at));
  };
  const auto save = [](NewStripDialog& dialog) { dialog.findChild<QPushButton*>("guardar")->click(); };
  {
    NewStripDialog first(history, {store, files, messages, picker, ports, clock}, nullptr);
    fill(first, QTime(7, 41), "0.34");
    save(first);
    ASSERT_EQ(first.result(), QDialog::Accepted);
  }
  EXPECT_TRUE(messages.shown.empty());
  history = *LoadHistory(store, *store.Processors().Find("Sala 1")).history;
  const QString firstPath = QString::fromStdString(picker.folder) + "/2026-12-22.qcw";
  QFile firstFile(firstPath);
  ASSERT_TRUE(firstFile.open(QIODevice::ReadOnly));
  const QByteArray firstBytes = firstFile.readAll();

  NewStripDialog second(history, {store, files, messages, picker, ports, clock}, nullptr);
  fill(second, QTime(9, 5), "0.35");
  messages.answers = {MessageAnswer::No};
  save(second);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Sala 1 ya tiene la tira de hoy, 07:41. ¿Guardar otra?");
  EXPECT_EQ(messages.shown[0].icon, MessageIcon::Question);
  EXPECT_EQ(Stored().size(), 1u);
  EXPECT_NE(second.result(), QDialog::Accepted);

  messages.answers = {MessageAnswer::Yes};
  save(second);
  EXPECT_EQ(messages.shown.size(), 2u);  // asked once more, nothing about replacing a file
  ASSERT_EQ(Stored().size(), 2u);
  EXPECT_EQ(Stored()[1].sourceFile, "2026-12-22-2.qcw");
  EXPECT_EQ(second.SavedPath(), QString::fromStdString(picker.folder) + "/2026-12-22-2.qcw");
  firstFile.seek(0);
  EXPECT_EQ(firstFile.readAll(), firstBytes);

  // The day before, as another day; a day whose only strip is set aside asks nothing.
  history = *LoadHistory(store, *store.Processors().Find("Sala 1")).history;
  for (StripRecord& s : history.strips) s.takenAt.replace(8, 2, "21");
  messages.shown.clear();
  messages.answers = {MessageAnswer::No};
  NewStripDialog yesterday(history, {store, files, messages, picker, ports, clock}, nullptr);
  fill(yesterday, QTime(9, 5), "0.36");
  yesterday.TimeBox()->setDate(QDate(2026, 12, 21));
  save(yesterday);
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0].text, "Sala 1 ya tiene la tira del 21/12/26, 09:05. ¿Guardar otra?");
  for (StripRecord& s : history.strips) s.exclusion = "exposición errónea";
  messages.shown.clear();
  NewStripDialog again(history, {store, files, messages, picker, ports, clock}, nullptr);
  fill(again, QTime(9, 5), "0.37");
  again.TimeBox()->setDate(QDate(2026, 12, 21));
  save(again);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(Stored().size(), 3u);
}

// Enter in a box takes the typed reading and moves to the next box, as a
// reading from the densitometer does; it never presses a button of the dialog.
// The operator typed goes into the stored strip, and the next strip's
// dialog offers the same one.
TEST_F(NewStripDialogTest, TheOperatorIsStoredAndRemembered) {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, folder.filePath(QStringLiteral("ajustes")));
  }
  {
    NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
    EXPECT_EQ(dialog.OperatorBox()->text(), "");
    for (int row = 1; row <= 21; ++row) dialog.Box(row)->setText(kExample[row - 1]);
    dialog.OperatorBox()->setText(QStringLiteral(" María J. "));
    dialog.TimeBox()->setDateTime(QDateTime(QDate(2026, 12, 22), QTime(8, 15)));
    ASSERT_TRUE(dialog.Save()) << (messages.shown.empty() ? "" : messages.shown.back().text);
  }
  ASSERT_EQ(Stored().size(), 1u);
  EXPECT_EQ(Stored()[0].operatorName, "María J.");
  NewStripDialog again(history, {store, files, messages, picker, ports, clock}, nullptr);
  EXPECT_EQ(again.OperatorBox()->text(), "María J.");
}

TEST_F(NewStripDialogTest, EnterInABoxMovesOnAndPressesNothing) {
  Instrument instrument;
  ASSERT_GE(instrument.master, 0);
  NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
  dialog.show();
  dialog.PortBox()->setCurrentText(QString::fromStdString(instrument.port));
  dialog.Connect();
  std::vector<std::unique_ptr<QSignalSpy>> clicks;
  for (QPushButton* button : dialog.findChildren<QPushButton*>()) {
    clicks.push_back(std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
  }
  dialog.SetCurrentRow(3);
  QTest::keyClicks(dialog.Box(3), "0,23");
  QTest::keyClick(dialog.Box(3), Qt::Key_Return);
  EXPECT_EQ(dialog.CurrentRow(), 4);
  EXPECT_EQ(dialog.Box(3)->text(), "0.23");
  EXPECT_TRUE(dialog.isVisible());
  for (const auto& spy : clicks) EXPECT_EQ(spy->count(), 0);  // no button pressed, no reconnection
  EXPECT_TRUE(messages.shown.empty());
  instrument.Send("V0.27\r\n");
  ASSERT_TRUE(WaitFor([&] { return dialog.Box(4)->text() == "0.27"; }));
}

// However the dialog is closed, readings not saved are only discarded when
// the user says so; the port closes with the dialog.
TEST_F(NewStripDialogTest, ClosingWithReadingsNotSavedAsksFirst) {
  const std::vector<std::pair<const char*, std::function<void(NewStripDialog&)>>> ways = {
      {"Cerrar", [](NewStripDialog& d) {
         for (QPushButton* b : d.findChildren<QPushButton*>()) {
           if (b->text() == "Cerrar") b->click();
         }
       }},
      {"Escape", [](NewStripDialog& d) { QTest::keyClick(&d, Qt::Key_Escape); }},
      {"the window's close button", [](NewStripDialog& d) { d.close(); }},
  };
  for (const auto& [name, closeIt] : ways) {
    SCOPED_TRACE(name);
    Instrument instrument;
    ASSERT_GE(instrument.master, 0);
    NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
    dialog.show();
    dialog.PortBox()->setCurrentText(QString::fromStdString(instrument.port));
    dialog.Connect();
    ASSERT_TRUE(instrument.PortOpen());

    // Nothing entered: closes without a question.
    messages.shown.clear();
    closeIt(dialog);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_TRUE(messages.shown.empty());
    EXPECT_FALSE(instrument.PortOpen());

    dialog.show();
    dialog.Connect();
    ASSERT_TRUE(instrument.PortOpen());
    instrument.Send("V0.20\r\n");
    ASSERT_TRUE(WaitFor([&] { return dialog.Box(1)->text() == "0.20"; }));
    messages.answers = {MessageAnswer::No};
    closeIt(dialog);
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (Message{"¿Descartar las lecturas?", "Nueva tira", MessageIcon::Question}));
    EXPECT_TRUE(dialog.isVisible());  // No: nothing lost, still reading
    EXPECT_TRUE(instrument.PortOpen());
    EXPECT_EQ(dialog.Box(1)->text(), "0.20");

    messages.answers = {MessageAnswer::Yes};
    closeIt(dialog);
    EXPECT_EQ(messages.shown.size(), 2u);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_FALSE(instrument.PortOpen());
  }

  // Once saved there is nothing to lose; typed again, there is.
  NewStripDialog dialog(history, {store, files, messages, picker, ports, clock}, nullptr);
  dialog.show();
  for (int row = 1; row <= 21; ++row) dialog.Box(row)->setText(kExample[row - 1]);
  ASSERT_TRUE(dialog.Save());
  messages.shown.clear();
  dialog.close();
  EXPECT_TRUE(messages.shown.empty());
  dialog.show();
  QTest::keyClicks(dialog.Box(2), "x");
  messages.answers = {MessageAnswer::No};
  dialog.close();
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_TRUE(dialog.isVisible());
}

}  // namespace
}  // namespace densilab
