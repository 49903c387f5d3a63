#include "record/strip_import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <thread>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/test_databases.h"
#include "record/test_writes.h"
#include "support/fake_files.h"
#include "support/file_size_limit.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

using testing::Backend;

std::string StripBytes(const std::string& speedRow = "1.19", const std::string& lastRow = "2.84") {
  std::string bytes;
  for (int row = 1; row <= 21; ++row) {
    bytes += (row == 10 ? speedRow : row == 21 ? lastRow : "0." + std::to_string(10 + row)) + "\r\n";
  }
  return bytes;
}

class StripImportTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override {
    std::string error;
    address = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(store.Open(address), "");
    for (int day = 1; day <= 3; ++day) {
      const std::string path = "/lab/tira0" + std::to_string(day) + ".qcw";
      files.files[path] = StripBytes();
      source.times[path] = "2026-12-0" + std::to_string(day) + "T08:00:00";
    }
    source.folders["/lab"] = {"tira01.qcw", "tira02.qcw", "tira03.qcw"};
  }
  void ImportRefusedAt(const std::string& refused);
  std::size_t StoredStrips() {
    const auto p = store.Processors().Find("Sala 1");
    return p ? store.Strips().Of(p->id).size() : 0;
  }

  testing::TestDatabases databases;
  DatabaseAddress address;
  RecordStore store;
  testing::FakeFiles files;
  testing::FakeStripSource source;
};

TEST_P(StripImportTest, AFolderImportsItsStripsOnceEach) {
  const ImportRequest request{"Sala 1", {"/lab"}, std::nullopt, false};
  ImportReport report = ImportStrips(store, files, source, request);
  ASSERT_TRUE(report.stored) << report.error;
  EXPECT_TRUE(report.newProcessor);
  EXPECT_EQ(report.imported, 3);
  const auto strips = store.Strips().Of(store.Processors().Find("Sala 1")->id);
  ASSERT_EQ(strips.size(), 3u);
  EXPECT_EQ(strips[0].takenAt, "2026-12-01T08:00:00");
  EXPECT_EQ(strips[0].sourceFile, "tira01.qcw");
  EXPECT_EQ(strips[2].readings[9], "1.19");

  // Again: the same times and readings are counted, not stored twice; a
  // changed reading at the same time is a different strip.
  files.files["/lab/tira03.qcw"] = StripBytes("1.21");
  report = ImportStrips(store, files, source, request);
  EXPECT_EQ(report.imported, 1);
  EXPECT_EQ(report.skipped, 2);
  EXPECT_FALSE(report.newProcessor);
  EXPECT_EQ(StoredStrips(), 4u);
}

// More files than one statement stores: a strip equal to an earlier one of
// the same statement, or of an earlier one, is counted as already there, and
// the first of them is the one stored.
TEST_P(StripImportTest, EqualStripsInOneImportAreStoredOnceAcrossItsStatements) {
  source.folders["/many"] = {};
  const auto timeOf = [](int k) {
    const int minute = k < 1000 ? (k >= 10 && k < 20 ? k - 10 : k) : k - 600;
    char text[32];
    std::snprintf(text, sizeof text, "2026-01-01T%02d:%02d:00", minute / 60, minute % 60);
    return std::string(text);
  };
  for (int k = 0; k < 1100; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "t%04d.qcw", k);
    const std::string path = std::string("/many/") + name;
    files.files[path] = StripBytes();
    source.times[path] = timeOf(k);
    source.folders["/many"].push_back(name);
  }
  const ImportRequest request{"Sala 1", {"/many"}, std::nullopt, false};
  ImportReport report = ImportStrips(store, files, source, request);
  ASSERT_TRUE(report.stored) << report.error;
  EXPECT_EQ(report.imported, 990);
  EXPECT_EQ(report.skipped, 110);
  const auto strips = store.Strips().Of(store.Processors().Find("Sala 1")->id);
  ASSERT_EQ(strips.size(), 990u);
  EXPECT_EQ(strips[0].sourceFile, "t0000.qcw");
  EXPECT_EQ(strips[400 - 10].sourceFile, "t0400.qcw");
  EXPECT_TRUE(std::is_sorted(strips.begin(), strips.end(),
                             [](const StripRecord& a, const StripRecord& b) { return a.id < b.id; }));

  report = ImportStrips(store, files, source, request);
  EXPECT_EQ(report.imported, 0);
  EXPECT_EQ(report.skipped, 1100);
  EXPECT_EQ(StoredStrips(), 990u);
}

// The database refuses a strip of the third of five batches, while the batch
// before it may still be on its way, or of the last: the import says so,
// stores nothing and logs nothing, and the record takes the next import as
// if it had not been.
TEST_P(StripImportTest, ABatchTheDatabaseRefusesUndoesTheWholeImport) {
  for (const char* refused : {"t1234.qcw", "t2150.qcw"}) {
    SCOPED_TRACE(refused);
    ImportRefusedAt(refused);
  }
}

void StripImportTest::ImportRefusedAt(const std::string& refused) {
  const bool sqlite = GetParam() == Backend::Sqlite;
  // A record of its own for each case.
  std::string error;
  const DatabaseAddress fresh = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  RecordStore record;
  ASSERT_EQ(record.Open(fresh), "");
  source.folders["/many"] = {};
  for (int k = 0; k < 2200; ++k) {
    char name[16];
    std::snprintf(name, sizeof name, "t%04d.qcw", k);
    const std::string path = std::string("/many/") + name;
    files.files[path] = StripBytes();
    char at[32];
    std::snprintf(at, sizeof at, "2026-01-%02dT%02d:%02d:00", 1 + k / 1440, k % 1440 / 60, k % 60);
    source.times[path] = at;
    source.folders["/many"].push_back(name);
  }
  if (!sqlite) {
    ASSERT_TRUE(testing::TestDatabases::Exec(fresh,
                                             ("CREATE FUNCTION refuse_strip() RETURNS trigger LANGUAGE plpgsql AS "
                                              "$$ BEGIN IF NEW.source_file = '" +
                                              refused + "' THEN RAISE EXCEPTION 'refused'; END IF; RETURN NEW; END $$")
                                                 .c_str(),
                                             error))
        << error;
  }
  const std::string create = sqlite ? "CREATE TRIGGER refuse BEFORE INSERT ON strips WHEN NEW.source_file = '" +
                                          refused + "' BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                    : "CREATE TRIGGER refuse BEFORE INSERT ON strips FOR EACH ROW EXECUTE FUNCTION "
                                      "refuse_strip()";
  ASSERT_TRUE(testing::TestDatabases::Exec(fresh, create.c_str(), error)) << error;
  const auto stored = [&record] {
    const auto p = record.Processors().Find("Sala 1");
    return p ? record.Strips().Of(p->id).size() : 0;
  };
  // What an earlier import stored stays, whatever the failed one did.
  ASSERT_TRUE(ImportStrips(record, files, source, {"Sala 1", {"/lab"}, std::nullopt, false}).stored);
  const ImportRequest request{"Sala 1", {"/many"}, std::nullopt, false};
  ImportReport report = ImportStrips(record, files, source, request);
  EXPECT_FALSE(report.stored);
  EXPECT_EQ(report.imported, 0);
  EXPECT_NE(report.error.find("No se pudo guardar la tira"), std::string::npos) << report.error;
  EXPECT_NE(report.error.find("refused"), std::string::npos) << report.error;
  EXPECT_EQ(stored(), 3u);
  EXPECT_EQ(record.ChangeLog().Of(0, "", "").size(), 1u);  // the earlier import's row alone

  ASSERT_TRUE(
      testing::TestDatabases::Exec(fresh, sqlite ? "DROP TRIGGER refuse" : "DROP TRIGGER refuse ON strips", error))
      << error;
  report = ImportStrips(record, files, source, request);
  ASSERT_TRUE(report.stored) << report.error;
  EXPECT_EQ(report.imported, 2200);
  EXPECT_EQ(stored(), 2203u);
}

TEST_P(StripImportTest, TheFirstRefusedFileStopsTheImportAndStoresNothing) {
  files.files["/lab/tira02.qcw"] = "1\r\n2\r\n";
  ImportReport report = ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false});
  EXPECT_FALSE(report.stored);
  ASSERT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.refused[0].first, "/lab/tira02.qcw");
  EXPECT_EQ(report.refused[0].second, "tiene menos de 21 lecturas");
  EXPECT_FALSE(store.Processors().Find("Sala 1"));  // not even the processor
  EXPECT_EQ(files.reads.size(), 2u);            // it stopped there

  // With keepGoing every refused file is reported and the rest stored.
  files.files["/lab/tira03.qcw"] = std::string("\0\0\0", 3);
  report = ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, true});
  EXPECT_TRUE(report.stored);
  EXPECT_EQ(report.imported, 1);
  ASSERT_EQ(report.refused.size(), 2u);
  EXPECT_EQ(report.refused[1].second, "no es un archivo de texto");
  EXPECT_EQ(StoredStrips(), 1u);
}

TEST_P(StripImportTest, AGivenDateReplacesTheFilesTimes) {
  ImportReport report =
      ImportStrips(store, files, source, {"Sala 1", {"/lab/tira02.qcw"}, "2026-12-24T07:30:00", false});
  ASSERT_TRUE(report.stored);
  EXPECT_EQ(store.Strips().Of(store.Processors().Find("Sala 1")->id)[0].takenAt, "2026-12-24T07:30:00");
}

// A read that brings the file's time stores that time with no second look
// at the file; without one the file's time is asked for; a time that reads
// as none refuses the file as a missing time does.
TEST_P(StripImportTest, TheTimeAReadBringsIsTheOneStored) {
  files.modified["/lab/tira01.qcw"] = {1796000000, 0};
  files.modified["/lab/tira03.qcw"] = {0, 0};
  source.localTimes[1796000000] = "2026-11-30T06:33:20";
  const ImportReport report = ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, true});
  ASSERT_TRUE(report.stored) << report.error;
  ASSERT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.refused[0].first, "/lab/tira03.qcw");
  EXPECT_EQ(report.refused[0].second, "no se pudo leer su fecha");
  EXPECT_EQ(source.timesAsked, std::vector<std::string>{"/lab/tira02.qcw"});
  std::map<std::string, std::string> stored;
  for (const StripRecord& strip : store.Strips().Of(store.Processors().Find("Sala 1")->id)) {
    stored[strip.sourceFile] = strip.takenAt;
  }
  EXPECT_EQ(stored, (std::map<std::string, std::string>{{"tira01.qcw", "2026-11-30T06:33:20"},
                                                        {"tira02.qcw", "2026-12-02T08:00:00"}}));
}

TEST_P(StripImportTest, ACancelStoresNothing) {
  struct CancelAfterOne : ImportProgress {
    int seen = 0;
    void Advanced(int, int) override { ++seen; }
    bool Cancelled() override { return seen >= 1; }
  } cancel;
  const ImportReport report =
      ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false}, &cancel);
  EXPECT_TRUE(report.cancelled);
  EXPECT_FALSE(report.stored);
  EXPECT_FALSE(store.Processors().Find("Sala 1"));
}

// What the strip window shows as empty boxes, or reads shifted from decimal
// commas, is never stored as a strip: its readings would be controlled as
// real. The window's own reader still opens these files.
TEST_P(StripImportTest, AStripWithAnEmptyReadingOrMoreThan21IsRefused) {
  std::string commas;
  for (int row = 1; row <= 21; ++row) commas += "0," + std::to_string(10 + row) + "\r\n";
  std::string blankRow = StripBytes();
  blankRow.replace(blankRow.find("0.17"), 4, "   ");
  struct Case {
    const char* what;
    std::string bytes;
    const char* refusal;
  } const cases[] = {
      {"21 empty lines", [] {
         std::string lines;
         for (int row = 1; row <= 21; ++row) lines += "\r\n";
         return lines;
       }(), "la lectura 1 está vacía"},
      {"128 KB of commas", std::string(128 * 1024, ','), "la lectura 1 está vacía"},
      {"a row of blanks", blankRow, "la lectura 7 está vacía"},
      {"an empty quoted last row", StripBytes("1.19", "\"\""), "la lectura 21 está vacía"},
      {"decimal commas", commas, "la tira tiene más de 21 lecturas; ¿decimales con coma?"},
      {"a 22nd reading", StripBytes() + "2.90\r\n", "la tira tiene más de 21 lecturas; ¿decimales con coma?"},
      {"a 22nd field after a comma", StripBytes("1.19", "2.84,2.90"),
       "la tira tiene más de 21 lecturas; ¿decimales con coma?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    files.files["/lab/tira02.qcw"] = c.bytes;
    const ImportReport report =
        ImportStrips(store, files, source, {"Sala 1", {"/lab/tira02.qcw"}, std::nullopt, false});
    EXPECT_FALSE(report.stored);
    ASSERT_EQ(report.refused.size(), 1u);
    EXPECT_EQ(report.refused[0].second, c.refusal);
    EXPECT_FALSE(store.Processors().Find("Sala 1"));
    EXPECT_EQ(ParseStrip(c.bytes.substr(0, StripFile::kMaxStripBytes), c.bytes.size() <= StripFile::kMaxStripBytes)
                  .error,
              StripParseError::None);
  }
  // Blanks and line ends after the 21st reading are no more readings.
  files.files["/lab/tira02.qcw"] = StripBytes() + "\r\n  \r\n\t\n";
  const ImportReport report = ImportStrips(store, files, source, {"Sala 1", {"/lab/tira02.qcw"}, std::nullopt, false});
  EXPECT_TRUE(report.stored) << (report.refused.empty() ? report.error : report.refused[0].second);
  EXPECT_EQ(StoredStrips(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Backends, StripImportTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), testing::BackendName);

// Two imports that create the same new processor at once: on PostgreSQL the
// second waits for the first, as SQLite's writer lock makes it, and then
// imports into the processor the first created.
class ConcurrentImportTest : public ::testing::TestWithParam<Backend> {};

TEST_P(ConcurrentImportTest, TheSecondImportCreatingTheSameProcessorWaitsAndSucceeds) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress address = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  RecordStore first;
  ASSERT_EQ(first.Open(address), "");
  testing::Writes writes(first);
  ASSERT_TRUE(writes.Begin());
  bool added = false;
  const auto created = first.Processors().FindOrAdd("Sala 1", added);
  ASSERT_TRUE(created) << first.Error();
  ASSERT_TRUE(added);

  testing::FakeFiles files;
  testing::FakeStripSource source;
  files.files["/lab/tira.qcw"] = StripBytes();
  ImportReport report;
  std::string openError;
  std::thread second([&] {
    RecordStore store;  // opened in the thread it runs in
    RecordStore::Options patient;
    patient.busyTimeoutMs = 120'000;
    openError = store.Open(address, patient);
    if (openError.empty()) {
      report = ImportStrips(store, files, source, {"Sala 1", {"/lab/tira.qcw"}, "2026-12-01T08:00:00", false});
    }
  });
  // Commit only once the second import waits on the first's new row: the
  // server's own view of its sessions, asked again until it says so (it
  // sends no signal to wait on); the bound only matters on failure.
  bool waiting = false;
  for (int poll = 0; poll < 600 && !waiting; ++poll) {
    std::string notYet;
    waiting = testing::TestDatabases::Exec(
        address,
        "DO $$ BEGIN IF NOT EXISTS (SELECT 1 FROM pg_stat_activity WHERE datname = current_database() "
        "AND wait_event_type = 'Lock') THEN RAISE EXCEPTION 'not waiting yet'; END IF; END $$",
        notYet);
    if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  EXPECT_TRUE(waiting) << "the second import never waited on the first";
  EXPECT_TRUE(writes.Commit()) << first.Error();
  second.join();
  ASSERT_EQ(openError, "");
  EXPECT_TRUE(report.stored) << report.error;
  EXPECT_FALSE(report.newProcessor);
  EXPECT_EQ(report.imported, 1);
  const auto processors = first.Processors().All();
  ASSERT_EQ(processors.size(), 1u);
  EXPECT_EQ(first.Strips().Of(created->id).size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Postgres, ConcurrentImportTest, ::testing::Values(Backend::Postgres), testing::BackendName);

// A record that runs out of room mid-import (a file size limit, as a full
// disk fails part-way): nothing of that import is stored, the file is sound.
TEST(StripImportFull, ADiskFullImportStoresNothing) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress a = databases.Make(Backend::Sqlite, error);
  testing::FakeFiles files;
  testing::FakeStripSource source;
  for (int i = 0; i < 2000; ++i) {
    const std::string name = "t" + std::to_string(10000 + i) + ".qcw";
    files.files["/lab/" + name] = StripBytes("1.19", "2." + std::to_string(10000 + i));
    source.times["/lab/" + name] = "2026-12-01T08:00:00";
    source.folders["/lab"].push_back(name);
  }
  RecordStore store;
  ASSERT_EQ(store.Open(a), "");
  ImportReport report;
  {
    testing::FileSizeLimit limit(QFileInfo(QString::fromStdString(a.file)).size() + 64 * 1024);
    report = ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false});
  }
  EXPECT_FALSE(report.stored);
  EXPECT_NE(report.error, "");
  EXPECT_FALSE(store.Processors().Find("Sala 1"));
  QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "integrity-full");
  check.setDatabaseName(QString::fromStdString(a.file));
  ASSERT_TRUE(check.open());
  {
    QSqlQuery q(check);
    ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
    EXPECT_EQ(q.value(0).toString(), "ok");
  }
  check.close();
  check = QSqlDatabase();
  QSqlDatabase::removeDatabase("integrity-full");
}

// The real program, killed while it imports: the database holds all of that
// import or none of it, and SQLite finds it sound.
TEST(StripImportKilled, AKilledImportLeavesAllOrNothing) {
  QTemporaryDir folder;
  const QString strips = folder.filePath("tiras");
  ASSERT_TRUE(QDir().mkpath(strips));
  constexpr int kFiles = 1500;
  for (int i = 0; i < kFiles; ++i) {
    QFile f(QStringLiteral("%1/t%2.qcw").arg(strips).arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(StripBytes("1.19", "2." + std::to_string(10000 + i))));
  }
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A record of its own each time (a killed import may leave a journal
    // that never became hot), its schema made first, so that the only write
    // of the program is the import.
    const QString db = folder.filePath(QStringLiteral("registro-%1.sqlite").arg(attempt));
    {
      RecordStore store;
      DatabaseAddress a;
      a.file = db.toStdString();
      ASSERT_EQ(store.Open(a), "");
    }
    const QString journal = db + "-journal";
    const QString wal = db + "-wal";
    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(DENSILAB_REGISTRO),
                  {"--db", db, "import", "--processor", "Sala 1", strips});
    ASSERT_TRUE(program.waitForStarted());
    // Killed once SQLite has its journal: inside the import's transaction
    // (or, had it been too quick to catch, after it: all of it stored).
    while (!QFile::exists(journal) && !QFile::exists(wal) && program.state() == QProcess::Running) {
      program.waitForFinished(1);
    }
    program.kill();
    program.waitForFinished();

    RecordStore store;
    DatabaseAddress a;
    a.file = db.toStdString();
    ASSERT_EQ(store.Open(a), "");
    const auto p = store.Processors().Find("Sala 1");
    const std::size_t count = p ? store.Strips().Of(p->id).size() : 0;
    EXPECT_TRUE(count == 0 || count == kFiles) << count;
    QSqlDatabase check = QSqlDatabase::addDatabase("QSQLITE", "integrity");
    check.setDatabaseName(db);
    ASSERT_TRUE(check.open());
    QSqlQuery q(check);
    ASSERT_TRUE(q.exec("PRAGMA integrity_check") && q.next());
    EXPECT_EQ(q.value(0).toString(), "ok");
    q.finish();
    check.close();
    check = QSqlDatabase();
    QSqlDatabase::removeDatabase("integrity");
  }
}

}  // namespace
}  // namespace densilab
