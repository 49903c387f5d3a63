#include "record/strip_import.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <map>

#include "record/fake_strip_source.h"
#include "record/record_store.h"
#include "record/test_databases.h"
#include "support/fake_files.h"
#include "support/file_size_limit.h"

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
  std::size_t StoredStrips() {
    const auto p = store.FindProcessor("Sala 1");
    return p ? store.StripsOf(p->id).size() : 0;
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
  const auto strips = store.StripsOf(store.FindProcessor("Sala 1")->id);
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

TEST_P(StripImportTest, TheFirstRefusedFileStopsTheImportAndStoresNothing) {
  files.files["/lab/tira02.qcw"] = "1\r\n2\r\n";
  ImportReport report = ImportStrips(store, files, source, {"Sala 1", {"/lab"}, std::nullopt, false});
  EXPECT_FALSE(report.stored);
  ASSERT_EQ(report.refused.size(), 1u);
  EXPECT_EQ(report.refused[0].first, "/lab/tira02.qcw");
  EXPECT_EQ(report.refused[0].second, "tiene menos de 21 lecturas");
  EXPECT_FALSE(store.FindProcessor("Sala 1"));  // not even the processor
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
  EXPECT_EQ(store.StripsOf(store.FindProcessor("Sala 1")->id)[0].takenAt, "2026-12-24T07:30:00");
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
  EXPECT_FALSE(store.FindProcessor("Sala 1"));
}

INSTANTIATE_TEST_SUITE_P(Backends, StripImportTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), testing::BackendName);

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
  EXPECT_FALSE(store.FindProcessor("Sala 1"));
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
  const QString db = folder.filePath("registro.sqlite");
  for (int attempt = 0; attempt < 2; ++attempt) {
    QProcess program;
    program.setProcessChannelMode(QProcess::SeparateChannels);
    program.start(QStringLiteral(DENSILAB_REGISTRO),
                  {"--db", db, "import", "--processor", "Sala 1", strips});
    ASSERT_TRUE(program.waitForStarted());
    // Killed once it reports progress: inside the import's transaction.
    QByteArray progress;
    while (!progress.contains("Importando") && program.state() == QProcess::Running) {
      program.waitForReadyRead(100);
      progress += program.readAllStandardError();
    }
    program.kill();
    program.waitForFinished();

    RecordStore store;
    DatabaseAddress a;
    a.file = db.toStdString();
    ASSERT_EQ(store.Open(a), "");
    const auto p = store.FindProcessor("Sala 1");
    const std::size_t count = p ? store.StripsOf(p->id).size() : 0;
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
