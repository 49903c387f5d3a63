#include "record_ui/new_strip_dialog.h"

#include <pty.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDateTimeEdit>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>
#include <functional>

#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "plot/image_canvas.h"
#include "control/method_texts.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record_ui/file_picker.h"
#include "strip/strip_format.h"
#include "support/fake_files.h"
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
  void Unplug() {
    if (master >= 0) ::close(master);
    master = -1;
  }
  int master = -1;
  std::string port;
};

bool WaitFor(const std::function<bool()>& done) {
  QElapsedTimer clock;
  clock.start();
  while (!done() && clock.elapsed() < 30000) QTest::qWait(10);  // the bound only matters on failure
  return done();
}

class FolderPicker : public FilePicker {
 public:
  std::vector<std::string> StripFiles(QWidget*) override { return {}; }
  std::optional<std::string> Folder(QWidget*) override { return folder; }
  std::optional<std::string> SaveFile(QWidget*, const QString&, const QString&, const QString&) override { return {}; }
  std::string folder;
};

class NewStripDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    DatabaseAddress a;
    a.file = folder.filePath("registro.sqlite").toStdString();
    ASSERT_EQ(store.Open(a), "");
    Processor p;
    p.name = "Sala 1";
    ASSERT_TRUE(store.Begin() && store.AddProcessor(p) && store.Commit());
    history = *LoadHistory(store, *store.FindProcessor("Sala 1")).history;
    picker.folder = folder.filePath("tiras").toStdString();
    QDir().mkpath(QString::fromStdString(picker.folder));
  }
  std::vector<StripRecord> Stored() { return store.StripsOf(history.processor.id); }

  QTemporaryDir folder;
  RecordStore store;
  ProcessorHistory history;
  testing::FakeMessages messages;
  FolderPicker picker;
  QtInstrumentPorts ports;
  QtFileService files;
};

const char* const kExample[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                                  "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                                  "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

TEST_F(NewStripDialogTest, ReadsAStripFromTheInstrumentAcrossADisconnectAndSavesBoth) {
  NewStripDialog dialog(history, {store, files, messages, picker, ports}, nullptr);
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
  EXPECT_EQ(store.FindProcessor("Sala 1")->stripFolder, picker.folder);  // chosen once, kept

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
  NewStripDialog dialog(history, {store, fakeFiles, messages, picker, ports}, nullptr);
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

}  // namespace
}  // namespace densilab
