/*
 * Runs the save, load and clear actions on in-memory files and a plain-value window, and checks
 * what each changes and that a refused or failed one changes nothing. An action takes the name
 * from the window's box and the folder "/lab", so "tira" is saved to "/lab/tira.qcw". Its outcome
 * is then read from the table, the file map, the recorded messages and the counters for refreshes
 * and drawn curves.
 */
#include "strip/strip_file.h"

#include <gtest/gtest.h>

#include "strip/method_buttons.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fake_strip_window.h"

namespace densilab {
namespace {

using testing::FakeCurvePlot;
using testing::FakeFiles;
using testing::FakeMessages;
using testing::FakeStripWindow;

// The line must bring its own line end; nothing is added between the copies.
std::string Lines(const std::string& line, int count) {
  std::string out;
  for (int i = 0; i < count; ++i) out += line;
  return out;
}

class StripFileTest : public ::testing::Test {
 protected:
  std::vector<std::string> Readings() const {
    std::vector<std::string> out;
    for (int row = 1; row <= 21; ++row) out.push_back(table.Reading(row));
    return out;
  }
  // The window as a failed action must leave it.
  void ExpectUnchanged(const std::vector<std::string>& readings, const std::string& name) {
    // The title and counters are compared with their starting values, so this holds only while no
    // earlier action in the same test has succeeded.
    EXPECT_EQ(Readings(), readings);
    EXPECT_EQ(window.fileName, name);
    EXPECT_EQ(window.title, "Densilab");
    EXPECT_EQ(window.refreshes, 0);
    EXPECT_EQ(plot.curves, 0);
    EXPECT_FALSE(buttons.Enabled());
  }
  // Gives an empty message when none was shown, so a missing message fails the comparison instead
  // of reading the end of an empty list.
  Message Last() const { return messages.shown.empty() ? Message{} : messages.shown.back(); }

  ReadingTable table;
  ResultFields results;
  MethodButtons buttons;
  FakeStripWindow window;
  FakeCurvePlot plot;
  FakeFiles files;
  FakeMessages messages;
  // Declared last because members are built in order: the parts handed over here must already
  // exist.
  StripFile strip{table, results, buttons, window, plot, files, messages};
};

TEST_F(StripFileTest, SaveWritesTheStoredFormThenShowsIt) {
  // "1,25" is stored as "1.25" and "0.2" as "0.20"; row 1 and the last 18 rows hold "0", stored as
  // "0.00". That makes 21 lines.
  table.SetReading(2, "1,25");
  table.SetReading(3, "0.2");
  window.fileName = "tira";
  strip.SaveStrip();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(files.files["/lab/tira.qcw"], "0.00\r\n1.25\r\n0.20\r\n" + Lines("0.00\r\n", 18));
  EXPECT_EQ(window.fileName, "tira.qcw");
  EXPECT_EQ(window.title, "Densilab   tira");
  // The table takes over the stored form too, so the window shows what the file holds.
  EXPECT_EQ(table.Reading(2), "1.25");
  EXPECT_EQ(window.refreshes, 1);
  EXPECT_TRUE(buttons.Enabled());
  EXPECT_EQ(plot.curves, 0);  // a save draws nothing
}

TEST_F(StripFileTest, ASaveThatFailsPartWayKeepsTheOldFileAndChangesNothing) {
  files.files["/lab/tira.qcw"] = "old strip\r\n";
  // A strip of zeros is 21 lines of 6 bytes, 126 in all, so the write breaks off two bytes into
  // the ninth line.
  files.failAfterBytes = 50;
  window.fileName = "tira";
  strip.SaveStrip();
  ASSERT_EQ(messages.shown.size(), 1u);
  EXPECT_EQ(Last(), (Message{"No se pudo grabar el archivo /lab/tira.qcw: no queda espacio en el "
                             "dispositivo",
                             "Error al grabar", MessageIcon::Exclamation}));
  EXPECT_EQ(files.partial.size(), 50u);
  EXPECT_EQ(files.files["/lab/tira.qcw"], "old strip\r\n");
  ExpectUnchanged(std::vector<std::string>(21, "0"), "tira");
}

TEST_F(StripFileTest, ASaveRefusesWhatTheFileCannotCarryBeforeWriting) {
  // A case with an empty `says` is checked only for the row its message names. The strings with a
  // NUL are built with a length, because a plain literal would end at the NUL.
  struct Case {
    const char* what;
    std::string name;
    int row;
    std::string reading;
    Message says;
  } const cases[] = {
      {"line break", "tira", 6, "1.5\n2.5",
       {"La lectura de la fila 6 contiene un salto de línea o un carácter nulo, que el archivo no "
        "puede guardar. Corrija esa lectura y vuelva a grabar.",
        "Lectura no válida", MessageIcon::Exclamation}},
      {"CR LF in the last row", "tira", 21, "1\r\n2", {}},
      {"NUL", "tira", 1, std::string("1\0", 2), {}},
      {"NUL in the name", std::string("ab\0cd.qcw", 9), 1, "1",
       {"El nombre del archivo no puede contener un carácter nulo", "Nombre no valido !",
        MessageIcon::Exclamation}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    table.SetReading(c.row, c.reading);
    // Taken after the unusable text is set, so the later check also shows that a refused save
    // leaves that text as typed.
    const std::vector<std::string> before = Readings();
    window.fileName = c.name;
    messages.shown.clear();
    strip.SaveStrip();
    ASSERT_EQ(messages.shown.size(), 1u);
    if (!c.says.text.empty()) {
      EXPECT_EQ(Last(), c.says);
    }
    // The blank after the number makes the match exact: "fila 1 " is not found in a message about
    // row 21 or 16.
    EXPECT_NE(Last().text.find(c.name.find('\0') == std::string::npos
                                   ? "fila " + std::to_string(c.row) + " "
                                   : "carácter nulo"),
              std::string::npos);
    EXPECT_TRUE(files.writes.empty());
    ExpectUnchanged(before, c.name);
    // Without this the next case would be refused for this row's text instead of its own.
    table.SetReading(c.row, "0");
  }
}

TEST_F(StripFileTest, ALoadedFieldWithALineBreakIsNotSavedBack) {
  // The quotes make the line break part of the first field, so this is one field and 20 more, a
  // full strip. Saved as it stands, that reading would spread over two lines.
  files.files["/lab/q.qcw"] = "\"1.5\r\n2.5\"\r\n" + Lines("0.5\r\n", 20);
  window.fileName = "q.qcw";
  strip.LoadStrip();
  ASSERT_TRUE(messages.shown.empty());
  EXPECT_EQ(table.Reading(1), "1.5\r\n2.5");
  strip.SaveStrip();
  EXPECT_EQ(Last().title, "Lectura no válida");
  EXPECT_TRUE(files.writes.empty());
}

TEST_F(StripFileTest, LoadReplacesTheReadingsDrawsAndEnablesTheButtons) {
  files.files["/lab/tira.qcw"] = "0.20\r\n" + Lines("1.5\r\n", 19) + "2.84\r\n";
  // Set before the load, so that a load which recalculated or cleared the results would show.
  results.Set(ResultField::Ic1, "0.41");
  window.fileName = "tira.qcw";
  strip.LoadStrip();
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(table.Reading(1), "0.20");
  EXPECT_EQ(table.Reading(21), "2.84");
  EXPECT_EQ(window.title, "Densilab   tira");
  EXPECT_EQ(window.refreshes, 1);
  EXPECT_EQ(plot.curves, 1);
  EXPECT_TRUE(buttons.Enabled());
  EXPECT_EQ(results.Text(ResultField::Ic1), "0.41");  // a load computes nothing
}

TEST_F(StripFileTest, ALoadThatCannotBeTakenChangesNothing) {
  // `readError` makes the file service fail before it looks at the bytes. The other cases place
  // the fault at a known field: four good lines put the open quote in reading 5, and seven put the
  // field of 32768 characters, one over the limit, in reading 8.
  struct Case {
    const char* what;
    std::string bytes;
    std::string readError;
    Message says;
  } const cases[] = {
      {"read error", "", "permiso denegado",
       {"No se pudo leer el archivo /lab/x.qcw: permiso denegado", "Error al leer",
        MessageIcon::Exclamation}},
      {"unclosed quote", Lines("1\r\n", 4) + "\"2\r\n" + Lines("1\r\n", 16), "",
       {"El archivo /lab/x.qcw tiene unas comillas sin cerrar en la lectura 5.",
        "Archivo no válido", MessageIcon::Exclamation}},
      {"field longer than a box", Lines("1\r\n", 7) + std::string(32768, '7') + "\r\n" +
                                      Lines("1\r\n", 13),
       "",
       {"El archivo /lab/x.qcw no es una tira: la lectura 8 tiene más de 32767 caracteres.",
        "Archivo no válido", MessageIcon::Exclamation}},
      {"too few", Lines("1\r\n", 20), "",
       {"El archivo /lab/x.qcw tiene menos de 21 lecturas.", "Archivo no válido",
        MessageIcon::Exclamation}},
      {"NUL", Lines("1\r\n", 20) + std::string("1\0\r\n", 4), "",
       {"El archivo /lab/x.qcw no es un archivo de texto.", "Archivo no válido",
        MessageIcon::Exclamation}},
  };
  table.SetReading(5, "0.5");
  const std::vector<std::string> before = Readings();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files["/lab/x.qcw"] = c.bytes;
    // Assigned for the cases without an error too, so the first case's read error does not carry
    // over.
    files.readError = c.readError;
    window.fileName = "x.qcw";
    messages.shown.clear();
    strip.LoadStrip();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(Last(), c.says);
    ExpectUnchanged(before, "x.qcw");
  }
  // A field of exactly what a box holds loads.
  files.readError.clear();
  files.files["/lab/x.qcw"] = std::string(32767, '7') + "\r\n" + Lines("1\r\n", 20);
  strip.LoadStrip();
  EXPECT_EQ(table.Reading(1).size(), 32767u);
}

TEST_F(StripFileTest, ClearResetsEveryResultAndDisablesTheButtons) {
  // Moves each result off "0" first, since "0" is also the starting value and would prove nothing.
  for (std::size_t i = 0; i < kResultFieldCount; ++i) results.Set(static_cast<ResultField>(i), "9");
  table.SetReading(4, "1.2");
  buttons.SetEnabled(true);
  window.fileName = "tira.qcw";
  window.title = "Densilab   tira";
  strip.ClearData();
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    EXPECT_EQ(results.Text(static_cast<ResultField>(i)), "0") << i;
  }
  EXPECT_EQ(Readings(), std::vector<std::string>(21, "0"));
  EXPECT_FALSE(buttons.Enabled());
  EXPECT_EQ(window.fileName, "");
  EXPECT_EQ(window.title, "Densilab");
  EXPECT_EQ(plot.clears, 1);
  EXPECT_TRUE(files.writes.empty());
}

}  // namespace
}  // namespace densilab
