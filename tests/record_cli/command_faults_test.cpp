#include <gtest/gtest.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include "record_cli/command_fixture.h"
#include "record_cli/one_line_text.h"

namespace densilab {
namespace {

using testing::CommandLineErrors;
using testing::CommandLineTest;
using testing::Lines;

TEST_F(CommandLineErrors, AFaultyLineIsOneUsageLineNamingTheOption) {
  struct Case {
    std::vector<std::string> args;
    const char* says;
  } const cases[] = {
      // Years outside 1900..9999, a minus sign read as a year: named by option.
      {{"import", "--processor", "P", "--date", "-2026-01-01", "/lab"},
       "--date: fecha no válida: -2026-01-01 (AAAA-MM-DD o AAAA-MM-DDTHH:MM, años 1900 a 9999)"},
      {{"events", "add", "--processor", "P", "--kind", "otro", "--date", "-2026-11-03"},
       "--date: fecha no válida: -2026-11-03"},
      {{"baseline", "set", "--processor", "P", "--from", "-2026-11-01", "--to", "2026-11-05"},
       "--from: día no válido: -2026-11-01 (AAAA-MM-DD, años 1900 a 9999)"},
      {{"report", "--processor", "P", "--from", "2026-11-01", "--to", "10000-01-01", "--pdf", "a.pdf"},
       "--to: día no válido: 10000-01-01"},
      // One way to choose the strips, and each option once.
      {{"baseline", "set", "--processor", "P", "--strips", "2,3,4,5,6", "--suggested"},
       "elija las tiras de una sola manera"},
      {{"baseline", "set", "--processor", "P", "--from", "2026-11-01", "--to", "2026-11-05", "--suggested"},
       "elija las tiras de una sola manera"},
      {{"baseline", "set", "--processor", "P"}, "elija las tiras de una sola manera"},
      {{"baseline", "suggest", "--processor", "P", "--strips", "1,2"}, "baseline suggest no admite --strips"},
      {{"status", "--processor", "A", "--processor", "B"}, "la opción --processor se ha dado más de una vez"},
      {{"export", "--csv", "a.csv", "--excel-es", "--excel-es"}, "la opción --excel-es se ha dado más de una vez"},
      {{"--db", "a.sqlite", "--db", "b.sqlite", "status"}, "la opción --db se ha dado más de una vez"},
      // Options without a command: one line and where to look.
      {{"--processor", "X"}, "--processor necesita una orden (vea densilab-registro --help)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args[0] + " " + c.args[1]);
    EXPECT_EQ(Run(c.args), kExitUsage) << err.str();
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
  }
}

// What Qt's parser found, in Spanish only, naming the option as typed; a
// long value is cut, not echoed whole.
TEST_F(CommandLineErrors, AParseFailureIsSpanishAndNamesTheOptionAsTyped) {
  const std::string longDate(5133, '9');
  struct Case {
    std::vector<std::string> args;
    std::string says;
  } const cases[] = {
      {{"status", "--processor"}, "densilab-registro: falta el valor de --processor\n"},
      {{"--db"}, "densilab-registro: falta el valor de --db\n"},
      {{"status", "-x"}, "densilab-registro: opción desconocida: -x\n"},
      {{"status", "--verbose=1"}, "densilab-registro: opción desconocida: --verbose\n"},
      {{"import", "--processor", "P", "--date", longDate, "/lab"},
       "densilab-registro: --date: fecha no válida: " + std::string(79, '9') +
           "… (AAAA-MM-DD o AAAA-MM-DDTHH:MM, años 1900 a 9999)\n"},
      {{"processors", "add", "P", "--rules", std::string(100, '5') + "ñ"},
       "densilab-registro: --rules necesita las reglas en vigor, cada una una vez, del 1 al 4, por ejemplo 123: " +
           std::string(79, '5') + "…\n"},
      {{std::string(200, 'z')},
       "densilab-registro: orden desconocida: " + std::string(79, 'z') + "… (vea densilab-registro --help)\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.args.back().substr(0, 20));
    EXPECT_EQ(Run(c.args), kExitUsage);
    EXPECT_EQ(err.str(), c.says);
  }
}

// A word that no command takes is never ignored: the line is a usage error
// naming it, before the record is opened.
TEST_F(CommandLineErrors, AStrayWordIsAUsageErrorNamingIt) {
  struct Case {
    std::vector<std::string> args;
    const char* word;
  } const cases[] = {
      {{"status", "Sala 1"}, "Sala 1"},
      {{"log", "Sala 1"}, "Sala 1"},
      {{"export", "--csv", "a.csv", "Sala 1"}, "Sala 1"},
      {{"report", "--all", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", "a.pdf", "extra"}, "extra"},
      {{"processors", "list", "extra"}, "extra"},
      {{"processors", "add", "P", "Q"}, "Q"},
      {{"baseline", "show", "--processor", "P", "extra"}, "extra"},
      {{"events", "list", "--processor", "P", "extra"}, "extra"},
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", "x", "extra"}, "extra"},
      {{"strips", "--processor", "P", "extra", "más"}, "más"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.args.front() + " " + c.word);
    EXPECT_EQ(Run(c.args), kExitUsage);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find(c.args.front() + " no admite «" + c.word + "»"), std::string::npos) << err.str();
    EXPECT_EQ(out.str(), "");
  }
  EXPECT_FALSE(QFileInfo::exists(folder.filePath("r.sqlite"))) << "the record was opened";
}

TEST_F(CommandLineErrors, EachCommandHasItsOwnHelp) {
  EXPECT_EQ(Run({"baseline", "--help"}), kExitInControl);
  EXPECT_TRUE(out.str().starts_with("Uso: densilab-registro [--db ARCHIVO|DIRECCIÓN] baseline")) << out.str();
  EXPECT_NE(out.str().find("  --suggested"), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("--csv"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");
  // Options anywhere, the command's own help all the same.
  EXPECT_EQ(Run({"--processor", "P", "status", "-h"}), kExitInControl);
  EXPECT_NE(out.str().find("status [--processor NOMBRE]"), std::string::npos) << out.str();
}

TEST_P(CommandLineTest, ABaselineNamesEachStripOnce) {
  for (int day = 1; day <= 6; ++day) AddStrip(day, "1.19");
  ASSERT_EQ(Run({"import", "--processor", "P", "/lab"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"baseline", "set", "--processor", "P", "--strips", "1,1,2,3,4,5"}), kExitRefused);
  EXPECT_EQ(Lines(err.str()), 1u) << err.str();
  EXPECT_NE(err.str().find("la tira 1 está dos veces en --strips"), std::string::npos) << err.str();
  EXPECT_EQ(Run({"baseline", "show", "--processor", "P"}), kExitInControl);
  EXPECT_NE(out.str().find("P: sin referencia"), std::string::npos) << out.str();
  // The strips named, not the suggested ones: 2 to 6.
  ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--strips", "2,3,4,5,6"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Tiras: 2 (2026-11-02) 3"), std::string::npos) << out.str();
}

TEST_P(CommandLineTest, ListingsShowEachNameOnItsLine) {
  files.files["/lab/a\nb\\c.qcw"] = testing::Strip("1.19");
  source.times["/lab/a\nb\\c.qcw"] = "2026-11-01T08:00:00";
  source.folders["/lab"].push_back("a\nb\\c.qcw");
  ASSERT_EQ(Run({"import", "--processor", "Sala\n2", "--operator", "J\nL", "/lab"}), kExitInControl) << err.str();
  EXPECT_NE(out.str().find("Procesadora nueva: Sala\\n2\n"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"strips", "--processor", "Sala\n2"}), kExitInControl) << err.str();
  EXPECT_EQ(Lines(out.str()), 2u) << out.str();  // the header and the strip
  EXPECT_TRUE(out.str().ends_with("  J\\nL\n")) << out.str();
  EXPECT_EQ(Run({"status"}), kExitNoReference);
  // The processor's line, and under it its month, which names no one.
  EXPECT_TRUE(out.str().starts_with(
      "Sala\\n2: 01/11/2026 08:00 (a\\nb\\\\c.qcw): sin referencia; tira de hoy: no trabaja hoy\n  este mes: "))
      << out.str();
  EXPECT_EQ(Lines(out.str()), 2u) << out.str();
  ASSERT_EQ(Run({"events", "add", "--processor", "Sala\n2", "--kind", "otro", "--date", "2026-11-02",
                 "--text", "línea 1\r\nlínea 2\t\x1b"}),
            kExitInControl)
      << err.str();
  ASSERT_EQ(Run({"events", "list", "--processor", "Sala\n2"}), kExitInControl);
  EXPECT_NE(out.str().find(": línea 1\\r\\nlínea 2\\t\\x1b\n"), std::string::npos) << out.str();
  EXPECT_EQ(Lines(out.str()), 1u) << out.str();
  ASSERT_EQ(Run({"processors", "list"}), kExitInControl);
  EXPECT_EQ(Lines(out.str()), 1u) << out.str();
}

// Promises of the exit codes.
TEST_P(CommandLineTest, ExitCodesKeepTheirPromises) {
  // A skipped file with --keep-going is still a refusal: 6, the rest stored.
  for (int day = 1; day <= 5; ++day) AddStrip(day, "1.19");
  files.files["/lab/roto.qcw"] = "1\r\n2\r\n";
  source.times["/lab/roto.qcw"] = "2026-11-05T09:00:00";
  source.folders["/lab"].push_back("roto.qcw");
  EXPECT_EQ(Run({"import", "--processor", "A", "--keep-going", "/lab"}), kExitRefused) << err.str();
  EXPECT_NE(out.str().find("Rechazado: /lab/roto.qcw: "), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("Importadas: 5; ya estaban: 0; rechazadas: 1"), std::string::npos) << out.str();
  ASSERT_EQ(Run({"baseline", "set", "--processor", "A", "--suggested"}), kExitInControl) << err.str();

  // Across processors "atención" (1) outranks "sin referencia" (3).
  AddStrip(6, "1.31", "0.20", "/a6");
  ASSERT_EQ(Run({"import", "--processor", "A", "/a6"}), kExitInControl) << err.str();
  AddStrip(1, "1.19", "0.20", "/b");
  ASSERT_EQ(Run({"import", "--processor", "B", "/b"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status"}), kExitWarning) << out.str();
  EXPECT_NE(out.str().find("B: 01/11/2026 08:00 (d01.qcw): sin referencia"), std::string::npos) << out.str();

  // Base+fog alone beyond its limit (0.03 above 0.20): out of control.
  AddStrip(7, "1.19", "0.24", "/a7");
  ASSERT_EQ(Run({"import", "--processor", "A", "/a7"}), kExitInControl) << err.str();
  EXPECT_EQ(Run({"status", "--processor", "A"}), kExitOutOfControl) << out.str();
  EXPECT_NE(out.str().find("base+velo 0.240, diferencia +0.04: fuera de control"), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find("IV 1.190, diferencia 0.00: en control"), std::string::npos) << out.str();
}

// Output files never overwrite the record: its file, its side files, or a
// link to any of them; checked before anything is written.
TEST_F(CommandLineErrors, AnOutputPathThatIsTheRecordIsRefused) {
  const QDir dir(folder.path());
  const std::string db = dir.filePath("own.sqlite").toStdString();
  files.files["/lab/a.qcw"] = testing::Strip("1.19");
  source.times["/lab/a.qcw"] = "2026-11-01T08:00:00";
  ASSERT_EQ(Run({"--db", db, "import", "--processor", "P", "/lab/a.qcw"}), kExitInControl) << err.str();
  ASSERT_TRUE(QFile::link(dir.filePath("own.sqlite"), dir.filePath("link.csv")));
  ASSERT_TRUE(QFile::link(dir.filePath("own.sqlite-wal"), dir.filePath("wal-link.csv")));  // not there yet
  ASSERT_TRUE(dir.mkpath("sub"));
  const std::string viaDots = dir.filePath("sub/../own.sqlite").toStdString();
  const std::vector<std::string> outputs = {db,
                                            viaDots,
                                            db + "-journal",
                                            db + "-wal",
                                            db + "-shm",
                                            dir.filePath("link.csv").toStdString(),
                                            dir.filePath("wal-link.csv").toStdString()};
  for (const std::string& output : outputs) {
    SCOPED_TRACE(output);
    files.writes.clear();
    EXPECT_EQ(Run({"--db", db, "export", "--csv", output}), kExitRefused);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find("no se graba en " + output + ": es "), std::string::npos) << err.str();
    EXPECT_EQ(Run({"report", "--processor", "P", "--from", "2026-11-01", "--to", "2026-11-30", "--pdf", output,
                   "--db", db}),
              kExitRefused);
    EXPECT_NE(err.str().find("base de datos del registro"), std::string::npos) << err.str();
    EXPECT_TRUE(files.writes.empty());
  }
  // A relative spelling of the record from its own folder, too.
  const QString before = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(folder.path()));
  EXPECT_EQ(Run({"--db", "own.sqlite", "export", "--csv", "./own.sqlite"}), kExitRefused) << err.str();
  ASSERT_TRUE(QDir::setCurrent(before));
  // Another file beside it is written.
  EXPECT_EQ(Run({"--db", db, "export", "--csv", dir.filePath("own.csv").toStdString()}), kExitInControl)
      << err.str();
  EXPECT_EQ(files.writes.size(), 1u);
}

TEST(OneLineText, EscapesWhatWouldBreakALine) {
  EXPECT_EQ(OneLineText("a\nb"), "a\\nb");
  EXPECT_EQ(OneLineText("C:\\tiras\\n.qcw"), "C:\\\\tiras\\\\n.qcw");
  EXPECT_EQ(OneLineText(std::string("\x7f\x01", 2)), "\\x7f\\x01");
  EXPECT_EQ(OneLineText("Sala 1 (película ñ)"), "Sala 1 (película ñ)");
}

}  // namespace
}  // namespace densilab
