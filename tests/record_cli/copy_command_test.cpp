/*
 * Fills a SQLite record, copies it to PostgreSQL with the copy command and compares the two as
 * text. SetUp makes both databases, and db names the one that Run and Everything work on, so a
 * test changes sides by assigning db between steps. FillRecord builds the content through
 * commands, and Everything turns the current record into one string, taken before and after a copy
 * or a refusal. The strip ids named in FillRecord and in the checks depend on its order of
 * imports.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "record/record_store.h"
#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

using testing::Backend;

// A record of SQLite copied to an empty PostgreSQL database and back.
class CopyCommand : public testing::CommandLineTest {
 protected:
  void SetUp() override {
    std::string error;
    sqlite = databases.Make(Backend::Sqlite, error).file;
    const DatabaseAddress server = databases.Make(Backend::Postgres, error);
    ASSERT_EQ(error, "");
    // The host can be a folder of sockets, whose slashes would end the host part of the URL, so it
    // is percent-encoded.
    postgres = "postgresql://" + server.user + "@" + PercentEncoded(server.host) + ":" + std::to_string(server.port) +
               "/" + server.database;
    db = sqlite;
  }
  // Two processors, one with a baseline and a crossover, the other with
  // none, events, notes, an operator and a strip set aside.
  void FillRecord() {
    // Both processors import the same five files: P gets strips 1 to 5 and Sala 2 gets 6 to 10, so
    // the next id is 11.
    for (int day = 1; day <= 5; ++day) AddStrip(day, "1.19");
    ASSERT_EQ(Run({"import", "--processor", "P", "--operator", "JL", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"import", "--processor", "Sala 2", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "P", "--suggested", "--reason", "química nueva"}), 0) << err.str();
    std::string oldIds, newIds;
    // Ids are predicted here, not read back: each day takes two, the old strip first. Day 6 gives
    // 11 and 12, day 7 gives 13 and 14, so oldIds ends as 11,13,15,17,19 and newIds as
    // 12,14,16,18,20.
    int id = 11;
    for (int day = 6; day <= 10; ++day) {
      const std::string d = "2026-11-" + std::string(day < 10 ? "0" : "") + std::to_string(day);
      files.files["/batch/old" + std::to_string(day) + ".qcw"] = testing::Strip(day == 7 ? "1.32" : "1.19");
      files.files["/batch/new" + std::to_string(day) + ".qcw"] = testing::Strip("1.24");
      ASSERT_EQ(Run({"import", "--processor", "P", "--date", d + "T08:00", "/batch/old" + std::to_string(day) + ".qcw"}), 0);
      ASSERT_EQ(Run({"import", "--processor", "P", "--date", d + "T08:05", "/batch/new" + std::to_string(day) + ".qcw"}), 0);
      oldIds += (oldIds.empty() ? "" : ",") + std::to_string(id++);
      newIds += (newIds.empty() ? "" : ",") + std::to_string(id++);
    }
    ASSERT_EQ(Run({"events", "add", "--processor", "P", "--kind", "cruce", "--date", "2026-11-10T09:00", "--text",
                   "lote 7", "--old", oldIds, "--new", newIds}),
              kExitInControl)
        << err.str();
    ASSERT_EQ(Run({"events", "add", "--processor", "Sala 2", "--kind", "recarga", "--date", "2026-11-08"}), 0);
    // Strip 13 is the old strip of day 7. The line break in its note is a value that has to
    // survive the copy.
    ASSERT_EQ(Run({"strips", "note", "--processor", "P", "--strip", "13", "--text", "revelador\nrepuesto"}), 0);
    ASSERT_EQ(Run({"strips", "exclude", "--processor", "Sala 2", "--strip", "10", "--reason", "rayada"}), 0)
        << err.str();
  }
  // Every value the record shows, and every table row for row.
  std::string Everything() {
    std::string all;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"status"}, {"strips", "--processor", "P"}, {"strips", "--processor", "Sala 2"},
          {"export", "--csv", "-"}, {"log"}, {"events", "list", "--processor", "P"}, {"baseline", "show", "--processor", "P"}}) {
      Run(command);
      // Error text is kept beside the output, so a warning that shows on one side only makes the
      // two strings differ.
      all += out.str() + err.str();
    }
    RecordStore store;
    EXPECT_EQ(store.Open(*ParseDatabaseAddress(db).address), "");
    const auto tables = store.Whole().TablesByReference();
    EXPECT_TRUE(tables);
    // If the table list could not be read, the expectation above has already failed and the empty
    // list ends the loop at once.
    for (const std::string& table : tables.value_or(std::vector<std::string>{})) {
      all += "== " + table + "\n";
      for (const std::string& row : store.Whole().CanonicalRows(table).value_or(std::vector<std::string>{})) {
        all += row + "\n";
      }
    }
    return all;
  }
  std::string sqlite;
  std::string postgres;
};

TEST_P(CopyCommand, ToPostgresAndBackEveryValueIsTheSame) {
  FillRecord();
  const std::string before = Everything();
  // Two strings without content would be equal too, so text of the filled record must be there
  // before it serves as the measure.
  ASSERT_NE(before.find("lote nuevo"), std::string::npos);
  ASSERT_EQ(Run({"copy", "--to", postgres}), kExitInControl) << err.str();
  // Five strips in each processor from /lab and ten more by day make the 20.
  EXPECT_NE(out.str().find("y comprobado: procesadoras 2, tiras 20"), std::string::npos) << out.str();
  EXPECT_EQ(err.str(), "");  // no terminal, no progress line
  db = postgres;
  EXPECT_EQ(Everything(), before);
  // The ids go on past the copied ones.
  files.files["/lab/mas.qcw"] = testing::Strip("1.20");
  ASSERT_EQ(Run({"import", "--processor", "P", "--date", "2026-11-12T08:00", "/lab/mas.qcw"}), 0) << err.str();
  ASSERT_EQ(Run({"strips", "--processor", "P"}), 0);
  // The line break before 21 ties the match to the start of a row.
  EXPECT_NE(out.str().find("\n21 "), std::string::npos) << out.str();

  const std::string back = databases.Folder().toStdString() + "/vuelta.sqlite";
  // Taken after strip 21 was added, so the way back is compared with what the server holds now.
  const std::string onServer = Everything();
  ASSERT_EQ(Run({"copy", "--to", back}), kExitInControl) << err.str();
  db = back;
  EXPECT_EQ(Everything(), onServer);
}

TEST_P(CopyCommand, RefusesATargetThatHoldsAnything) {
  FillRecord();
  db = postgres;
  AddStrip(20, "1.19", "0.20", "/otra");
  ASSERT_EQ(Run({"import", "--processor", "Otra", "/otra"}), kExitInControl) << err.str();
  const std::string held = Everything();
  // Run copies from db, so it must name the source again before each attempt.
  db = sqlite;
  EXPECT_EQ(Run({"copy", "--to", postgres}), kExitRefused);
  EXPECT_NE(err.str().find("no está vacío: la tabla change_log tiene 1 filas"), std::string::npos) << err.str();
  db = postgres;
  EXPECT_EQ(Everything(), held);
  db = sqlite;
  EXPECT_EQ(Run({"copy", "--to", sqlite}), kExitRefused);
  EXPECT_NE(err.str().find("el destino es el propio registro"), std::string::npos) << err.str();
  const std::string other = databases.Folder().toStdString() + "/ocupado.sqlite";
  // A file of no bytes is enough: the path being there is what gets refused.
  QFile taken(QString::fromStdString(other));
  ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
  taken.close();
  EXPECT_EQ(Run({"copy", "--to", other}), kExitRefused);
  EXPECT_NE(err.str().find("ya existe"), std::string::npos) << err.str();
}

// On a terminal, one line that counts the rows, ended once the copy ends.
TEST_P(CopyCommand, ShowsItsProgressOnATerminal) {
  FillRecord();
  err.str("");
  const testing::FixedClock clock(now);
  // The true says that err is a terminal; through Run, the first test sees no progress line.
  RecordServices services{files, source, out, err, clock, true, "", "tecnico"};
  ASSERT_EQ(RunRecordCommand({"densilab-registro", "--db", sqlite, "copy", "--to", postgres}, services), 0)
      << err.str();
  const std::string shown = err.str();
  EXPECT_EQ(shown.rfind("\rCopiando: ", 0), 0u) << shown;
  EXPECT_NE(shown.find(" de "), std::string::npos) << shown;
  EXPECT_EQ(shown.back(), '\n');
  // The carriage return redraws the same line, so the whole count leaves one line break, at its
  // end.
  EXPECT_EQ(testing::Lines(shown), 1u);
}

INSTANTIATE_TEST_SUITE_P(Server, CopyCommand, ::testing::Values(Backend::Postgres), testing::BackendName);

}  // namespace
}  // namespace densilab
