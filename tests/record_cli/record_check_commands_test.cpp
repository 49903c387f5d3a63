/*
 * Tests the check command: it must pass a sound record and name what is wrong in a damaged one.
 * SetUp builds the record by running the program's own commands; a test then harms it from
 * outside, by SQL or by rewriting the database file, and runs check. The findings are expected in
 * out, the summary in err, and kExitRefused as the exit code.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "record/strip_columns.h"
#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

using testing::Backend;

// A record of two processors, a baseline and an event, made by the program.
class RecordCheckCommand : public testing::CommandLineTest {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    // Seven strips, d02 to d08, go to Sala 1, and d02 goes to Sala 2 as well, which makes the 8
    // that check reports. Sala 1 is imported first so that it is processor 1 and owns strips 3 and
    // 4, which the damage below names by number.
    for (int day = 2; day <= 8; ++day) AddStrip(day, day == 8 ? "1.23" : "1.19");
    ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"import", "--processor", "Sala 2", "/lab/d02.qcw"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"events", "add", "--processor", "Sala 1", "--kind", "recarga", "--date", "2026-11-07"}),
              kExitInControl)
        << err.str();
    // Read anew at each SetUp, since one test below calls it again for every case.
    address = *ParseDatabaseAddress(db).address;
  }
  // Writes behind the program's back, so nothing is logged. A failed ASSERT marks the test as
  // failed but returns from this helper only; the calling test goes on.
  void Damage(const std::string& sql) {
    std::string error;
    ASSERT_TRUE(testing::TestDatabases::Exec(address, sql.c_str(), error)) << sql << ": " << error;
  }
  DatabaseAddress address;
};

TEST_P(RecordCheckCommand, ASoundRecordSaysSo) {
  EXPECT_EQ(Run({"check"}), kExitInControl) << err.str() << out.str();
  EXPECT_EQ(out.str(), "El registro está sano: procesadoras 2, tiras comprobadas 8.\n");
}

// Each damage found and named on a line of its own, whatever else holds.
TEST_P(RecordCheckCommand, EachDamageIsFoundAndNamed) {
  std::array<std::string, 21> readings;
  // Readings from 0.30 to 0.50, a hundredth apart.
  for (std::size_t i = 0; i < 21; ++i) readings[i] = "0." + std::to_string(30 + i);
  std::string values;
  for (const std::string& r : readings) values += ", '" + r + "'";
  // The key comes from the program's own function, so the strip inserted below agrees with its key
  // and lacks only an import or a log entry.
  const std::string key = strip_columns::ReadingsKeyHex(readings);
  // Changing the key and changing a reading break the same match from either side, hence the same
  // message for strips 3 and 4.
  const struct {
    std::string sql;
    std::string line;
  } cases[] = {
      {"UPDATE strips SET readings_key = 'abc' WHERE id = 3",
       "tira 3 de la procesadora «Sala 1»: sus lecturas no corresponden a su clave guardada"},
      {"UPDATE strips SET r05 = '0.99' WHERE id = 4",
       "tira 4 de la procesadora «Sala 1»: sus lecturas no corresponden a su clave guardada"},
      {"INSERT INTO strips (id, processor_id, taken_at, readings_key, " +
           strip_columns::Readings().toStdString() + ") VALUES (50, 1, '2026-11-20T08:00:00', '" + key + "'" +
           values + ")",
       "procesadora «Sala 1»: 1 tira sin su importación ni su alta en el historial de cambios (tiras 50)"},
      {"INSERT INTO schema_version (version) VALUES (1)", "la tabla schema_version tiene 2 filas y debe tener una"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.sql);
    // SetUp has already run once for the test, so each case empties the fake files and runs it
    // again; the damage of one case must not add a second finding to the next.
    files = {};
    source = {};
    SetUp();
    Damage(c.sql);
    EXPECT_EQ(Run({"check"}), kExitRefused) << out.str();
    EXPECT_NE(out.str().find(c.line + "\n"), std::string::npos) << out.str();
    // One line in all: the damage must not set off other findings.
    EXPECT_EQ(testing::Lines(out.str()), 1u) << out.str();
    EXPECT_NE(err.str().find("el registro no está sano: 1 problema"), std::string::npos) << err.str();
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, RecordCheckCommand, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

// What only an SQLite file can suffer: a row whose foreign key leads
// nowhere, a file cut short, a file of another kind.
class RecordCheckFile : public RecordCheckCommand {};

// Processor 77 does not exist; the record has two. The insert can go in because SQLite leaves the
// enforcing of foreign keys to each connection.
TEST_P(RecordCheckFile, ABrokenForeignKeyIsNamed) {
  Damage("INSERT INTO events (id, processor_id, at, kind) VALUES (9, 77, '2026-11-09T08:00:00', 'otro')");
  EXPECT_EQ(Run({"check"}), kExitRefused);
  EXPECT_NE(out.str().find("la fila 9 de la tabla events apunta a una fila de processors que no existe"),
            std::string::npos)
      << out.str();
}

TEST_P(RecordCheckFile, ATruncatedOrForeignFileIsRefusedWithItsReason) {
  // Pages enough that half the file loses some.
  for (int i = 0; i < 300; ++i) {
    const std::string name = "m" + std::to_string(i) + ".qcw";
    // Contents run from 1.100 to 1.399, so no two of the 300 strips are alike.
    files.files["/mas/" + name] = testing::Strip("1." + std::to_string(100 + i));
    source.times["/mas/" + name] = "2026-11-20T08:00:00";
    source.folders["/mas"].push_back(name);
  }
  ASSERT_EQ(Run({"import", "--processor", "Sala 3", "/mas"}), kExitInControl) << err.str();
  QFile file(QString::fromStdString(db));
  const qint64 size = file.size();
  // The first half keeps the header that marks an SQLite file, so the answer is a damaged database
  // and not a file of another kind.
  ASSERT_TRUE(file.resize(size / 2));
  EXPECT_EQ(Run({"check"}), kExitRefused);
  EXPECT_NE(out.str().find("dañada"), std::string::npos) << out.str() << err.str();
  EXPECT_NE(err.str().find("no está sano"), std::string::npos) << err.str();

  ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
  // Two lines of 18 bytes each, newline included: the 36 that the size is compared with after the
  // check.
  file.write("procesadora;fecha\nSala 1;2026-11-02\n");
  // Closing flushes the text to disk before the command reads the file.
  file.close();
  EXPECT_EQ(Run({"check"}), kExitRefused);
  EXPECT_NE(out.str().find("no es una base de datos"), std::string::npos) << out.str();
  EXPECT_EQ(QFile(QString::fromStdString(db)).size(), 36);  // looked at, never written
}

// A suite of its own, so that these tests run on SQLite and not on PostgreSQL, which has no single
// file to cut.
INSTANTIATE_TEST_SUITE_P(Files, RecordCheckFile, ::testing::Values(Backend::Sqlite), testing::BackendName);

}  // namespace
}  // namespace densilab
