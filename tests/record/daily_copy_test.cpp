/*
 * Checks MakeDailyCopy on real files in a temporary folder: which dated copies go once today's is
 * made, and that a failure removes none. SetUp leaves a SQLite record holding one strip, with an
 * empty folder `copias` beside it. Each test fills that folder through Make, hands the record's
 * address and a folder to MakeDailyCopy, and compares the outcome it reports with the names Left
 * finds on the disk.
 */
#include "record/daily_copy.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "record/fake_strip_source.h"
#include "record/record_file_check.h"
#include "record/record_store.h"
#include "record/strip_import.h"
#include "support/fake_files.h"

namespace densilab {
namespace {

class DailyCopyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(QDir(folder.path()).mkdir("copias"));
    record.file = folder.filePath("registro.sqlite").toStdString();
    // Local on purpose of scope: it is destroyed when SetUp returns, so the tests work from the
    // address in `record` alone.
    RecordStore store;
    ASSERT_EQ(store.Open(record), "");
    testing::FakeFiles files;
    testing::FakeStripSource source;
    std::string bytes;
    for (int row = 1; row <= 21; ++row) bytes += "0." + std::to_string(10 + row) + "\r\n";
    files.files["/lab/a.qcw"] = bytes;
    source.times["/lab/a.qcw"] = "2026-12-01T08:00:00";
    source.folders["/lab"] = {"a.qcw"};
    ASSERT_TRUE(ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false}).stored);
  }
  QString Copies(const char* name = "") const { return folder.filePath(QStringLiteral("copias/") + name); }
  // The default bytes are no database, so an old copy made here can be removed only on the
  // strength of its name. An ASSERT that fails in here ends Make, not the test that called it.
  void Make(const char* name, const QByteArray& bytes = "vieja") {
    QFile f(Copies(name));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
  }
  QStringList Left() const {
    // QDir::System also lists a link whose target is gone, so a link left dangling would still
    // show up in the comparison.
    QStringList names = QDir(Copies()).entryList(QDir::Files | QDir::System);
    names.sort();
    return names;
  }

  QTemporaryDir folder;
  DatabaseAddress record;
};

// Today's copy made and checked, then only the record's own dated copies
// the retention lets go are removed: another record's, other files and a
// link are left.
TEST_F(DailyCopyTest, MakesTodaysCopyThenRemovesOnlyTheOldCopiesLetGo) {
  for (const char* name : {"registro-2026-11-01.sqlite", "registro-2026-11-29.sqlite", "registro-2026-12-20.sqlite",
                           "registro-2026-12-21.sqlite", "otro-2026-11-01.sqlite", "registro-2026-11-02.sqlite.txt",
                           "notas.txt"}) {
    Make(name);
  }
  // By its name this would be a copy older than 2026-11-29, but it is a link: it must be neither
  // removed nor reported.
  ASSERT_TRUE(QFile::link(Copies("notas.txt"), Copies("registro-2026-11-03.sqlite")));
  // Age alone does not decide under {2, 4}: 12-21 goes, while the older 12-20 and 11-29, both
  // Sundays, stay. 11-01 is a Sunday too, but goes.
  const DailyCopyOutcome outcome = MakeDailyCopy(record, Copies().toStdString(), "2026-12-23", {2, 4});
  ASSERT_TRUE(outcome.done) << outcome.reason;
  EXPECT_EQ(outcome.copy, Copies("registro-2026-12-23.sqlite").toStdString());
  EXPECT_EQ(outcome.removed, (std::vector<std::string>{Copies("registro-2026-11-01.sqlite").toStdString(),
                                                       Copies("registro-2026-12-21.sqlite").toStdString()}));
  EXPECT_EQ(Left(), (QStringList{"notas.txt", "otro-2026-11-01.sqlite", "registro-2026-11-02.sqlite.txt",
                                 "registro-2026-11-03.sqlite", "registro-2026-11-29.sqlite",
                                 "registro-2026-12-20.sqlite", "registro-2026-12-23.sqlite"}));
  const RecordFileCheck copy = CheckRecordFile(outcome.copy, CurrentSchemaVersion());
  EXPECT_TRUE(copy.Sound()) << copy.reason;
  EXPECT_EQ(copy.counts.at("strips"), 1);
}

// A copy that fails says why and removes nothing.
TEST_F(DailyCopyTest, AFailedCopyRemovesNothing) {
  // An old copy that must still be there after each failure.
  Make("registro-2026-10-01.sqlite");
  Make("registro-2026-12-23.sqlite", "no es un registro");  // today's name taken by a foreign file
  DatabaseAddress server;
  server.kind = DatabaseAddress::Kind::Postgres;
  server.database = "registro";
  const struct {
    DatabaseAddress record;
    std::string folder;
    std::string says;
  } cases[] = {
      {record, Copies().toStdString(), "no es una copia del registro"},
      {record, Copies("falta").toStdString(), "no está (¿un disco desconectado?)"},
      {record, Copies("registro-2026-10-01.sqlite").toStdString(), "no es una carpeta"},
      {server, Copies().toStdString(), "pg_dump -Fc"},
  };
  // The cases share one folder and the names are compared once at the end, so a removal in any of
  // them would show there.
  for (const auto& c : cases) {
    const DailyCopyOutcome outcome = MakeDailyCopy(c.record, c.folder, "2026-12-23", {});
    EXPECT_FALSE(outcome.done) << c.folder;
    EXPECT_NE(outcome.reason.find(c.says), std::string::npos) << outcome.reason;
    EXPECT_TRUE(outcome.removed.empty());
  }
  EXPECT_EQ(Left(), (QStringList{"registro-2026-10-01.sqlite", "registro-2026-12-23.sqlite"}));
}

}  // namespace
}  // namespace densilab
