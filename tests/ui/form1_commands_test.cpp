/*
 * Drives the real main window with key presses and mouse clicks over real files in a temporary
 * folder, then checks its boxes, title, buttons, messages and the bytes on disk. Widgets are found
 * by their object names. Messages go to a recorder that answers questions from a queue, or with
 * Yes when it is empty, so no box stops a test. The last test uses real message boxes instead,
 * which a timer-driven probe reads and closes while the click that opened them is still running.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QComboBox>
#include <QPushButton>
#include <QRandomGenerator>
#include <QTemporaryDir>
#include <QTest>

#include "plot/image_canvas.h"
#include "support/strip_tables.h"
#include "support/fake_messages.h"
#include "support/modal_box_probe.h"
#include "support/window_services.h"
#include "platform/qt_message_service.h"
#include "ui/file_browser.h"
#include "ui/form1.h"

namespace densilab {
namespace {

using testing::FakeMessages;

// Drives offered to the window: the real root and one that is not ready.
class TestVolumes : public VolumeSource {
 public:
  // The second root names no folder, so choosing it must bring the "not ready" message.
  QStringList Roots() const override { return {"/", "/no-such-drive"}; }
};

class Form1Commands : public ::testing::Test {
 protected:
  // A failed assertion here keeps the test body from running without a folder to write to.
  void SetUp() override { ASSERT_TRUE(folder.isValid()); }

  QString Path(const QString& name) const { return folder.filePath(name); }
  template <typename W = QWidget>
  W* Find(const QString& name) {
    // The lookup needs both the object name and the type W to match, so a reading box must be
    // asked for as a QLineEdit.
    auto* w = window.findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name.toStdString();
    return w;
  }
  // Sends keys instead of calling setText, so the box goes through the same edits as with a user.
  // The old text is deleted first; with an empty `text` the box is left empty.
  void Type(const QString& box, const QString& text) {
    auto* edit = Find<QLineEdit>(box);
    edit->selectAll();
    QTest::keyClick(edit, Qt::Key_Delete);
    QTest::keyClicks(edit, text);
  }
  // Expects at least 21 readings, with row 1 at index 0.
  void TypeReadings(const std::vector<std::string>& readings) {
    for (int row = 1; row <= 21; ++row) {
      Type(QStringLiteral("valor(%1)").arg(row), QString::fromStdString(readings[row - 1]));
    }
  }
  void Click(const QString& button) { QTest::mouseClick(Find<QPushButton>(button), Qt::LeftButton); }
  QString Box(const QString& name) { return Find<QLineEdit>(name)->text(); }
  // Looks at one of the six method buttons and takes it for the whole group; where the group
  // itself matters, the tests go through kMethodButtons.
  bool MethodButtonsEnabled() { return Find<QPushButton>("Command1")->isEnabled(); }
  // A file that is missing or cannot be opened gives the same empty bytes as an empty file.
  QByteArray Bytes(const QString& name) {
    QFile f(Path(name));
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
  }
  // Replaces a file of that name. Without text mode the line ends reach the disk as given, and the
  // file is closed on return.
  void WriteFile(const QString& name, const QByteArray& bytes) {
    QFile f(Path(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  Message LastMessage() const { return messages.shown.empty() ? Message{} : messages.shown.back(); }

  QTemporaryDir folder;
  TestVolumes volumes;
  testing::WindowServices services;
  FakeMessages& messages = services.fakeMessages;
  // The lambda points the services at the test's volumes before For copies that pointer into what
  // the window receives. The folder, volumes and services are declared earlier, so they exist
  // before the window and outlive it.
  Form1 window{[this] {
    services.volumes = &volumes;
    return services.For(folder.path());
  }()};
};

// A single row; the tests repeat it 21 times for a whole strip.
const char* const kSaved21Zeros = "0.00\r\n";
const char* const kMethodButtons[] = {"Command1", "Command2",  "Command3",
                                      "Command9", "Command10", "Command11"};
QString Q(std::string_view text) { return QString::fromUtf8(text.data(), qsizetype(text.size())); }

TEST_F(Form1Commands, CalculaFillsEveryResultOfTheWorkedExample) {
  TypeReadings(testing::kSpeedExample);
  Click("Command15");
  EXPECT_TRUE(messages.shown.empty());
  // The "paso" boxes hold a row and the "iv" boxes that row's reading: row 9 of the example reads
  // "0.98" and row 10 "1.19".
  const std::pair<const char*, const char*> expected[] = {
      {"paso1", "9"},  {"iv1", "0.98"}, {"ic1", "0.41"}, {"paso2", "10"}, {"iv2", "1.19"},
      {"ic2", "1.57"}, {"paso4", "9"},  {"iv4", "0.98"}, {"ic4", "0.84"}, {"paso5", "10"},
      {"iv5", "1.19"}, {"ic5", "1.02"}, {"paso6", "9"},  {"iv6", "0.98"}, {"ic6", "1.04"},
  };
  for (const auto& [box, text] : expected) EXPECT_EQ(Box(box), text) << box;
  // Typing and calculating leave the method buttons disabled; a save or a load enables them.
  EXPECT_FALSE(MethodButtonsEnabled());
}

TEST_F(Form1Commands, CalculaRefusesAGapInRowsSevenToFifteen) {
  // Each of these has density 0: the comma ends the number in "0,85", and "" and "abc" hold none.
  for (const char* gap : {"0", "0.00", "", "0,85", "abc"}) {
    SCOPED_TRACE(gap);
    // Restores rows 6 and 11, which the previous round changed, so the first calculation succeeds
    // and leaves results that the refused one must not touch.
    TypeReadings(testing::kSpeedExample);
    Click("Command15");
    Type("valor(11)", gap);
    messages.shown.clear();
    Type("valor(6)", "9");  // would change method 2's speed row if it ran
    Click("Command15");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(LastMessage(), (Message{"Introducir/cargar/completar datos", "No hay datos suficientes",
                                      MessageIcon::Exclamation}));
    EXPECT_EQ(Box("ic2"), "1.57");  // the previous results stand
  }
  TypeReadings(testing::kSpeedExample);
  // The smallest step above zero is enough inside rows 7 to 15, and zeros in rows 1 and 16,
  // outside them, do not matter.
  Type("valor(11)", "0.01");
  Type("valor(1)", "0");
  Type("valor(16)", "0");
  messages.shown.clear();
  Click("Command15");
  EXPECT_TRUE(messages.shown.empty());
}

TEST_F(Form1Commands, SaveAsksThenWritesTheNormalizedStrip) {
  TypeReadings(testing::kSpeedExample);
  Type("valor(2)", "1,2");
  Type("valor(3)", "5");
  Type("Text1", "abcd");
  Click("Command5");
  ASSERT_GE(messages.shown.size(), 1u);
  EXPECT_EQ(messages.shown[0],
            (Message{"Seguro que quiere grabar 'abcd' ?", "AVISO !", MessageIcon::Question}));
  EXPECT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(Box("Text1"), "abcd.qcw");
  EXPECT_EQ(window.windowTitle(), "Densilab   abcd");
  EXPECT_EQ(Box("valor(2)"), "1.20");
  EXPECT_EQ(Box("valor(3)"), "5.00");
  EXPECT_TRUE(MethodButtonsEnabled());
  // Built from the table after the save, so it holds the normalized texts, "1.20" for "1,2" and
  // "5.00" for "5".
  QByteArray expected;
  for (int row = 1; row <= 21; ++row) {
    expected += QByteArray::fromStdString(window.Table().Reading(row)) + "\r\n";
  }
  EXPECT_EQ(Bytes("abcd.qcw"), expected);
  // The new file is listed without a call to refresh, so the save itself updated the list.
  EXPECT_EQ(Find<QListWidget>("File1")->count(), 1);

  // Loaded back, the same texts, byte for byte.
  Click("Command7");
  // Clearing also emptied the name box, so the name has to be typed again before loading.
  Type("Text1", "abcd.qcw");
  Click("Command6");
  for (int row = 1; row <= 21; ++row) {
    // Splitting at the line feed leaves the carriage return on each piece, so adding "\n" rebuilds
    // the whole line.
    EXPECT_EQ(QByteArray::fromStdString(window.Table().Reading(row)) + "\r\n",
              expected.split('\n')[row - 1] + "\n");
  }
  EXPECT_EQ(window.windowTitle(), "Densilab   abcd");
}

TEST_F(Form1Commands, SaveNamesAndRefusals) {
  // No: nothing at all.
  Type("Text1", "tira");
  // Only the next question gets this No; once it is used up, the later saves in this test are
  // answered Yes.
  messages.answers = {MessageAnswer::No};
  Click("Command5");
  EXPECT_EQ(Box("Text1"), "tira");
  EXPECT_FALSE(QFile::exists(Path("tira.qcw")));
  EXPECT_FALSE(MethodButtonsEnabled());

  // Too short, named as typed in the question.
  Type("Text1", "abc");
  messages.shown.clear();
  Click("Command5");
  // The question comes before the length check, so a refused name brings two messages. Three
  // characters are refused, while four, as in "tira", pass.
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0].text, "Seguro que quiere grabar 'abc' ?");
  EXPECT_EQ(messages.shown[1], (Message{"El fichero ha de tener más de 4 caracteres",
                                        "Nombre no valido !", MessageIcon::Exclamation}));
  EXPECT_EQ(window.windowTitle(), "Densilab");
  // Hidden files are counted too, since a name that starts with a point would otherwise go unseen.
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files | QDir::Hidden).size(), 0);

  // The extension in capitals gets the real one; ".qcw" alone is a name.
  Type("Text1", "x.QCW");
  // The extension is compared with its case, so "x.QCW" is treated as a name without one.
  Click("Command5");
  EXPECT_EQ(Box("Text1"), "x.QCW.qcw");
  Type("Text1", ".qcw");
  Click("Command5");
  EXPECT_EQ(Box("Text1"), ".qcw");
  EXPECT_EQ(window.windowTitle(), "Densilab   ");
  EXPECT_EQ(Bytes(".qcw"), QByteArray(kSaved21Zeros).repeated(21));
  EXPECT_EQ(Box("valor(1)"), "0.00");
}

TEST_F(Form1Commands, AFailedSaveKeepsTheOldFileAndChangesNothing) {
  WriteFile("old.qcw", "old contents\r\n");
  // Writing to /dev/full fails with "no space left", which gives a full disk without filling one.
  ASSERT_TRUE(QFile::link("/dev/full", Path("full.qcw")));
  // The second name has 300 characters, more than the 255 bytes common file systems allow, so the
  // file cannot even be created.
  for (const QString& name : {QString("full.qcw"), QString(300, 'n')}) {
    SCOPED_TRACE(name.left(20).toStdString());
    Type("Text1", name);
    messages.shown.clear();
    Click("Command5");
    ASSERT_EQ(messages.shown.size(), 2u);
    EXPECT_EQ(LastMessage().title, "Error al grabar");
    EXPECT_TRUE(LastMessage().text.starts_with("No se pudo grabar el archivo " + folder.path().toStdString()));
    EXPECT_EQ(Box("Text1"), name);
    EXPECT_EQ(window.windowTitle(), "Densilab");
    EXPECT_EQ(Box("valor(1)"), "0");
    EXPECT_FALSE(MethodButtonsEnabled());
  }
  EXPECT_EQ(Bytes("old.qcw"), "old contents\r\n");
  // The link must still be a link: a save that put a new file in its place would have hidden the
  // failure.
  EXPECT_TRUE(QFileInfo(Path("full.qcw")).isSymLink());
  EXPECT_FALSE(QFileInfo("/dev/full").isFile());  // the device is still a device
}

TEST_F(Form1Commands, LoadMessagesNameTheFullPath) {
  // With an empty name box the path in the message is the folder with a slash at its end.
  Click("Command6");
  EXPECT_EQ(LastMessage(), (Message{"El archivo " + folder.path().toStdString() + "/ no exite!",
                                    "Archivo no encontrado", MessageIcon::Exclamation}));
  Type("Text1", "nada*.qcw");
  // This file matches the pattern just typed, so the load would succeed if "*" were taken as a
  // wildcard.
  WriteFile("nada1.qcw", QByteArray(kSaved21Zeros).repeated(21));
  Click("Command6");
  EXPECT_EQ(LastMessage().text,
            "El archivo " + folder.path().toStdString() + "/nada*.qcw no exite!");
  EXPECT_EQ(window.windowTitle(), "Densilab");
  EXPECT_FALSE(MethodButtonsEnabled());
}

TEST_F(Form1Commands, LoadTakesTheFirst21FieldsAndDrawsTheCurve) {
  // Two fields on the first line, one on the second, 17 of "1.5" and "2.84" make 21; "extra" comes
  // after them and is ignored.
  WriteFile("data.txt", "  0.20,0.21\r\n0.23\n" + QByteArray("1.5\r\n").repeated(17) +
                            "2.84\r\nextra\r\n");
  Type("Text1", "data.txt");
  Click("Command6");
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(window.windowTitle(), "Densilab   data");
  EXPECT_EQ(Box("valor(1)"), "0.20");
  EXPECT_EQ(Box("valor(2)"), "0.21");
  EXPECT_EQ(Box("valor(3)"), "0.23");
  EXPECT_EQ(Box("valor(21)"), "2.84");
  EXPECT_TRUE(MethodButtonsEnabled());
  EXPECT_EQ(Box("ic1"), "0");  // a load computes nothing
  const QImage& image = window.Canvas().Image();
  // One pixel that differs from the background is enough, so both loops stop at the first.
  bool drawn = false;
  for (int x = 0; x < image.width() && !drawn; ++x) {
    for (int y = 0; y < image.height() && !drawn; ++y) drawn = image.pixelColor(x, y) != window.Canvas().Background();
  }
  EXPECT_TRUE(drawn);

  // Two characters are fewer than the four cut for the title, so nothing is left after the
  // program's name.
  WriteFile("ab", QByteArray(kSaved21Zeros).repeated(21));
  Type("Text1", "ab");
  Click("Command6");
  EXPECT_EQ(window.windowTitle(), "Densilab   ");
}

TEST_F(Form1Commands, ALoadThatIsNotAStripChangesNothing) {
  QByteArray random(50 * 1024 * 1024, '\0');
  // The fixed seed gives the same bytes on each run. The count is in 32-bit words, hence the
  // division by 4.
  QRandomGenerator generator(7);
  generator.fillRange(reinterpret_cast<quint32*>(random.data()), random.size() / 4);
  // Puts a NUL near the start whatever the generator gave, so the reason for the refusal does not
  // hang on chance.
  random[10] = '\0';
  WriteFile("random.qcw", random);
  // 50 MB without a comma or line end: not even the first field ends within the 64 KB that the
  // message names.
  WriteFile("line.qcw", QByteArray(50 * 1024 * 1024, '7'));
  WriteFile("short.qcw", QByteArray("1\r\n").repeated(20));
  struct Case {
    const char* name;
    const char* says;
  } const cases[] = {{"random.qcw", "no es un archivo de texto"},
                     {"line.qcw", "no caben en 64 KB"},
                     {"short.qcw", "tiene menos de 21 lecturas"}};
  // A value other than the "0" the boxes start with, so a refused load that cleared or overwrote
  // the readings would show.
  Type("valor(5)", "0.5");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Type("Text1", c.name);
    messages.shown.clear();
    Click("Command6");
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(LastMessage().title, "Archivo no válido");
    EXPECT_NE(LastMessage().text.find(c.says), std::string::npos) << LastMessage().text;
    EXPECT_EQ(window.windowTitle(), "Densilab");
    EXPECT_EQ(Box("valor(5)"), "0.5");
    EXPECT_FALSE(MethodButtonsEnabled());
  }
}

TEST_F(Form1Commands, LoadAndCalculateRunsTheMethodsWhateverTheLoadDid) {
  Type("Text1", "missing.qcw");
  Click("Command14");
  // The one message is about the missing file. The methods then run on zeros without the "not
  // enough data" refusal that Command15 gives.
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(LastMessage().title, "Archivo no encontrado");
  EXPECT_EQ(Box("ic1"), "-");  // method 1 ran on the zeros and found no speed row
  EXPECT_EQ(Box("ic3"), "-");
  EXPECT_FALSE(MethodButtonsEnabled());
}

TEST_F(Form1Commands, DoubleClickOnAStripLoadsDrawsAndCalculates) {
  QByteArray strip;
  for (const auto& r : testing::kSpeedExample) strip += QByteArray::fromStdString(r) + "\r\n";
  WriteFile("tira01.qcw", strip);
  // The strip was written after the window was built, so the lists must be read again before it
  // can be clicked.
  Find<DirectoryList>("Dir1")->Refresh();
  Find<FileList>("File1")->Refresh();
  auto* list = Find<QListWidget>("File1");
  ASSERT_EQ(list->count(), 1);
  // The rectangle is in the viewport's coordinates, so the clicks go to the viewport and not to
  // the list itself.
  const QRect item = list->visualItemRect(list->item(0));
  QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(Box("Text1"), "tira01.qcw");
  EXPECT_EQ(Box("valor(1)"), "0");  // a click loads nothing
  QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, item.center());
  EXPECT_EQ(Box("valor(21)"), "2.84");
  EXPECT_EQ(Box("ic5"), "1.02");
  EXPECT_EQ(Box("ic2"), "1.57");
  for (const char* button : kMethodButtons) EXPECT_TRUE(Find<QPushButton>(button)->isEnabled());
  EXPECT_TRUE(messages.shown.empty());

  // The graph beside it, pixel for pixel.
  Click("Command12");
  // The graph's name is the strip's without its last four characters, plus ".bmp".
  QImage saved(Path("tira01.bmp"));
  ASSERT_FALSE(saved.isNull());
  // Image comparison also looks at the pixel format, and a BMP may load in another one, so both
  // sides are converted first.
  EXPECT_EQ(saved.convertToFormat(QImage::Format_RGB32),
            window.Canvas().Image().convertToFormat(QImage::Format_RGB32));

  // Erased, the graph and the clipboard hold the background alone.
  QApplication::clipboard()->setText("earlier text");
  Click("Command4");
  Click("Command12");
  Click("Command13");
  // Read from disk again, because `saved` still holds the graph from before the erase.
  QImage blank(Path("tira01.bmp"));
  EXPECT_EQ(blank.pixelColor(10, 10), window.Canvas().Background());
  EXPECT_EQ(blank.convertToFormat(QImage::Format_RGB32),
            window.Canvas().Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_EQ(QApplication::clipboard()->image().convertToFormat(QImage::Format_RGB32),
            window.Canvas().Image().convertToFormat(QImage::Format_RGB32));
  EXPECT_TRUE(QApplication::clipboard()->text().isEmpty());
}

TEST_F(Form1Commands, GraphNamesAndRefusals) {
  // The last four characters are cut without looking for an extension, so "prueba12" gives
  // "prue.bmp". What the file holds plays no part here.
  WriteFile("prueba12", "x");
  Type("Text1", "prueba12");
  Click("Command12");
  EXPECT_TRUE(QFile::exists(Path("prue.bmp")));
  WriteFile("abc", "x");
  // An empty name, a file that does not exist, and one that exists but has a name of only three
  // characters are all refused with the same message.
  for (const char* name : {"", "missing.qcw", "abc"}) {
    Type("Text1", name);
    messages.shown.clear();
    Click("Command12");
    ASSERT_EQ(messages.shown.size(), 1u) << name;
    EXPECT_EQ(LastMessage(), (Message{"Es necesario introducir un nombre de archivo",
                                      "Introducir un nombre", MessageIcon::Exclamation}));
  }
  // Only "prue.bmp" from the first part is there, so none of the refusals left a graph behind.
  EXPECT_EQ(QDir(folder.path()).entryList({"*.bmp"}, QDir::Files | QDir::Hidden).size(), 1);
}

TEST_F(Form1Commands, ASavedGraphIsABmpFile) {
  WriteFile("tira.qcw", QByteArray(kSaved21Zeros).repeated(21));
  Type("Text1", "tira.qcw");
  Click("Command12");
  // A BMP file starts with these two letters, so this checks the real format and not just the
  // extension.
  EXPECT_EQ(Bytes("tira.bmp").left(2), "BM");
}

TEST_F(Form1Commands, ClearDataReturnsToTheStartState) {
  TypeReadings(testing::kSpeedExample);
  Type("Text1", "tira");
  // Saving enables the buttons, then Command8 draws the curve and Command15 fills the results, so
  // each part that clearing resets has first been changed.
  Click("Command5");
  Click("Command8");
  Click("Command15");
  for (const char* button : kMethodButtons) EXPECT_TRUE(Find<QPushButton>(button)->isEnabled());
  Click("Command7");
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(Box(QStringLiteral("valor(%1)").arg(row)), "0");
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    EXPECT_EQ(Box(Q(FieldName(static_cast<ResultField>(i)))), "0");
  }
  for (const char* button : kMethodButtons) EXPECT_FALSE(Find<QPushButton>(button)->isEnabled());
  EXPECT_EQ(Box("Text1"), "");
  EXPECT_EQ(window.windowTitle(), "Densilab");
  EXPECT_FALSE(MethodButtonsEnabled());
  EXPECT_EQ(window.Canvas().Image().pixelColor(290, 180), window.Canvas().Background());
  Click("Command7");  // already clear: the same state again
  EXPECT_EQ(window.windowTitle(), "Densilab");
}

// Each method's button runs that method alone: its own boxes get what
// "Calcula" gives them, every other result box keeps its "0".
TEST_F(Form1Commands, EachMethodButtonRunsItsOwnMethod) {
  TypeReadings(testing::kSpeedExample);
  // This run supplies the expected values, so the test compares each button with "Calcula" instead
  // of repeating the numbers.
  Click("Command15");
  std::map<std::string, QString> calculated;
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    const std::string name(FieldName(static_cast<ResultField>(i)));
    calculated[name] = Box(Q(name));
  }
  QByteArray strip;
  for (const auto& r : testing::kSpeedExample) strip += QByteArray::fromStdString(r) + "\r\n";
  WriteFile("tira.qcw", strip);
  const std::pair<const char*, std::vector<std::string>> methods[] = {
      {"Command1", {"paso1", "iv1", "ic1"}}, {"Command2", {"paso2", "iv2", "ic2"}},
      {"Command3", {"ic3"}},                 {"Command9", {"paso4", "iv4", "ic4"}},
      {"Command10", {"paso5", "iv5", "ic5"}}, {"Command11", {"paso6", "iv6", "ic6"}},
  };
  for (const auto& [button, own] : methods) {
    SCOPED_TRACE(button);
    // Sets the results back to "0", so nothing of the previous method remains. It also disables
    // the buttons and empties the name, which is why each round types the name and loads again.
    Click("Command7");
    Type("Text1", "tira.qcw");
    Click("Command6");
    // A disabled button ignores clicks, which would look like a method that filled nothing.
    ASSERT_TRUE(Find<QPushButton>(button)->isEnabled());
    Click(button);
    for (const auto& [name, value] : calculated) {
      const bool mine = std::find(own.begin(), own.end(), name) != own.end();
      // Checks all the result boxes, so a method that also wrote into another's box would fail
      // here.
      EXPECT_EQ(Box(Q(name)), mine ? value : QString("0")) << name;
    }
  }
}

// "Borrar gráfica" leaves the plot the background alone, every pixel.
TEST_F(Form1Commands, EraseGraphLeavesOnlyTheBackground) {
  TypeReadings(testing::kSpeedExample);
  Click("Command8");
  const auto plain = [this] {
    const QImage& image = window.Canvas().Image();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != window.Canvas().Background()) return false;
      }
    }
    return true;
  };
  // Makes sure there is a drawing to erase, or the check after the click would pass on a plot that
  // was empty all along.
  ASSERT_FALSE(plain());  // the curve is drawn
  Click("Command4");
  EXPECT_TRUE(plain());
}

TEST_F(Form1Commands, ADriveThatIsNotReadyLeavesTheListsWhereTheyWere) {
  auto* drives = Find<QComboBox>("Drive1");
  const QString before = Find<DirectoryList>("Dir1")->Path();
  drives->setCurrentIndex(drives->findText("/no-such-drive"));
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(LastMessage(), (Message{"La unidad no esta preparada", "Drive no preparado",
                                    MessageIcon::Exclamation}));
  EXPECT_EQ(Find<DirectoryList>("Dir1")->Path(), before);
  // The drive box keeps the name that was chosen; only the folder and file lists stay behind.
  EXPECT_EQ(drives->currentText(), "/no-such-drive");
  drives->setCurrentIndex(drives->findText("/"));
  EXPECT_EQ(Find<DirectoryList>("Dir1")->Path(), "/");
  EXPECT_EQ(Find<FileList>("File1")->Path(), "/");
}

TEST_F(Form1Commands, OpeningAFolderShowsItsStripFiles) {
  ASSERT_TRUE(QDir(folder.path()).mkdir("sub"));
  WriteFile("sub/a.qcw", "1");
  // A file with another extension, there to show that the list leaves it out.
  WriteFile("sub/b.txt", "1");
  auto* dirs = Find<DirectoryList>("Dir1");
  dirs->Refresh();
  // Matches the end of the entry, so the test does not depend on what may stand before the
  // folder's name.
  const auto items = dirs->findItems("sub", Qt::MatchEndsWith);
  ASSERT_EQ(items.size(), 1);
  // Emits the signal directly, because the desktop style decides whether one click or two activate
  // an entry.
  emit dirs->itemActivated(items[0]);
  // Compares canonical paths, since the temporary folder itself may be reached through a link.
  EXPECT_EQ(dirs->Path(), QDir(Path("sub")).canonicalPath());
  auto* files = Find<QListWidget>("File1");
  ASSERT_EQ(files->count(), 1);
  EXPECT_EQ(files->item(0)->text(), "a.qcw");
}

TEST_F(Form1Commands, FinClosesTheWindowAskingNothing) {
  window.show();
  // Leaves a typed reading unsaved, the case in which a question might be expected.
  Type("valor(3)", "1.5");
  Click("fin");
  EXPECT_FALSE(window.isVisible());
  EXPECT_TRUE(messages.shown.empty());
}

// The six messages as the real message boxes show them.
TEST(Form1MessageBoxes, EachMessageShowsItsTitleTextIconAndSpanishButtons) {
  QTemporaryDir folder;
  TestVolumes volumes;
  testing::WindowServices services;
  QtMessageService boxes;
  services.messages = &boxes;
  services.volumes = &volumes;
  Form1 window(services.For(folder.path()));
  // The window needs the message service to be built, so the service can only be given its parent
  // afterwards.
  boxes.SetParent(&window);
  window.show();
  testing::ModalBoxProbe probe;
  auto click = [&](const char* name) {
    QTest::mouseClick(window.findChild<QPushButton*>(name), Qt::LeftButton);
  };

  window.findChild<QLineEdit*>("Text1")->setText("abc");
  // Answers are queued before the click, because the click does not return until its boxes are
  // closed. A save under the name "abc" opens two, the question and then the refusal, so it needs
  // two answers.
  probe.AnswerNext("Sí");
  probe.AnswerNext("Aceptar");
  click("Command5");
  probe.AnswerNext("Aceptar");
  click("Command6");
  probe.AnswerNext("Aceptar");
  // The readings are still all "0", so rows 7 to 15 hold no data and the calculation is refused.
  click("Command15");
  probe.AnswerNext("Aceptar");
  // No file "abc" exists, as its save was refused, so the graph is refused for want of a usable
  // name.
  click("Command12");
  probe.AnswerNext("Aceptar");
  auto* drives = window.findChild<QComboBox*>("Drive1");
  drives->setCurrentIndex(drives->findText("/no-such-drive"));

  const QString path = folder.path() + "/abc";
  const QStringList ok{"Aceptar"};
  // In the order in which the clicks opened them. The probe sorts the button texts, so "No" stands
  // before "Sí" wherever the box places them.
  const testing::SeenBox expected[] = {
      {"AVISO !", "Seguro que quiere grabar 'abc' ?", QMessageBox::Question, {"No", "Sí"}, "Sí"},
      {"Nombre no valido !", "El fichero ha de tener más de 4 caracteres", QMessageBox::Warning, ok, {}},
      {"Archivo no encontrado", "El archivo " + path + " no exite!", QMessageBox::Warning, ok, {}},
      {"No hay datos suficientes", "Introducir/cargar/completar datos", QMessageBox::Warning, ok, {}},
      {"Introducir un nombre", "Es necesario introducir un nombre de archivo", QMessageBox::Warning, ok, {}},
      {"Drive no preparado", "La unidad no esta preparada", QMessageBox::Warning, ok, {}},
  };
  // Stops here when a box is missing, because the loop below indexes both lists together.
  ASSERT_EQ(probe.seen.size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(expected[i].title.toStdString());
    EXPECT_EQ(probe.seen[i].title, expected[i].title);
    EXPECT_EQ(probe.seen[i].text, expected[i].text);
    EXPECT_EQ(probe.seen[i].icon, expected[i].icon);
    EXPECT_EQ(probe.seen[i].buttons, expected[i].buttons);
    // Only the question states a default button; for the boxes with "Aceptar" alone it is not
    // compared.
    if (!expected[i].defaultButton.isEmpty()) {
      EXPECT_EQ(probe.seen[i].defaultButton, expected[i].defaultButton);
    }
  }
  EXPECT_FALSE(QFile::exists(folder.filePath("abc.qcw")));
}

}  // namespace
}  // namespace densilab
