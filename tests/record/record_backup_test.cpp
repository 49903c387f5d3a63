#include "record/record_backup.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <sys/file.h>

#include <QElapsedTimer>
#include <atomic>
#include <cstdlib>
#include <iostream>
#include <random>
#include <thread>

#include "record/fake_strip_source.h"
#include "record/record_file_check.h"
#include "record/record_store.h"
#include "record/strip_import.h"
#include "record/test_databases.h"
#include "support/fake_files.h"
#include "support/file_size_limit.h"

namespace densilab {
namespace {

using testing::Backend;

// `count` strip files of distinct readings under `folder`, at one time each.
void AddStrips(testing::FakeFiles& files, testing::FakeStripSource& source, const std::string& folder, int count) {
  std::vector<std::string>& names = source.folders[folder];
  for (int i = 0; i < count; ++i) {
    const std::string name = "t" + std::to_string(10000 + i) + ".qcw";
    std::string bytes;
    for (int row = 1; row <= 21; ++row) {
      bytes += (row == 21 ? "2." + std::to_string(10000 + i) : "0." + std::to_string(10 + row)) + "\r\n";
    }
    files.files[folder + "/" + name] = bytes;
    source.times[folder + "/" + name] = "2026-12-01T08:00:00";
    names.push_back(name);
  }
}

ImportReport Import(RecordStore& store, const std::string& processor, int count,
                    std::function<void(std::size_t)> onRead = {}) {
  testing::FakeFiles files;
  testing::FakeStripSource source;
  AddStrips(files, source, "/lab", count);
  files.onRead = std::move(onRead);
  return ImportStrips(store, files, source, {processor, {"/lab"}, std::nullopt, false});
}

long long Rows(const RecordFileCheck& check, const std::string& table) {
  const auto found = check.counts.find(table);
  return found == check.counts.end() ? -1 : found->second;
}

// The strips a backup holds, once it is checked sound.
long long StripsOfBackup(const std::string& path) {
  const RecordFileCheck check = CheckRecordFile(path, CurrentSchemaVersion());
  EXPECT_TRUE(check.Sound()) << path << ": " << check.reason;
  EXPECT_EQ(check.version, CurrentSchemaVersion());
  return Rows(check, "strips");
}

QStringList LeftOver(const QString& folder) {
  return QDir(folder).entryList({QStringLiteral("*.parcial-*")}, QDir::Files | QDir::Hidden);
}

class RecordBackupTest : public ::testing::Test {
 protected:
  void SetUp() override {
    address.file = folder.filePath("registro.sqlite").toStdString();
    ASSERT_EQ(store.Open(address), "");
  }
  std::string Target(const char* name = "copia.sqlite") const { return folder.filePath(name).toStdString(); }

  QTemporaryDir folder;
  DatabaseAddress address;
  RecordStore store;
};

// A second connection holds an import's transaction open while the copy
// is made: the copy opens, checks, and holds none of it; once committed, all.
TEST_F(RecordBackupTest, ABackupHoldsAllOfAnImportOrNoneOfIt) {
  ASSERT_TRUE(Import(store, "Sala 1", 10).stored);
  RecordStore writer;
  ASSERT_EQ(writer.Open(address), "");
  BackupOutcome during;
  const ImportReport imported = Import(writer, "Sala 2", 1000, [&](std::size_t read) {
    if (read != 500) return;
    // 499 strips written, not committed: the writer's journal is there.
    EXPECT_TRUE(QFileInfo::exists(QString::fromStdString(address.file + "-journal")));
    during = BackupRecord(store, Target());
  });
  ASSERT_TRUE(imported.stored) << imported.error;
  ASSERT_EQ(during.status, BackupOutcome::Status::Done) << during.reason;
  EXPECT_EQ(during.counts.at("strips"), 10);
  EXPECT_EQ(StripsOfBackup(Target()), 10);

  const BackupOutcome after = BackupRecord(store, Target());
  ASSERT_EQ(after.status, BackupOutcome::Status::Done) << after.reason;
  EXPECT_EQ(StripsOfBackup(Target()), 1010);
  EXPECT_EQ(after.counts.at("change_log"), 2);
  EXPECT_TRUE(LeftOver(folder.path()).isEmpty());
}

// The same with the import on a thread of its own, committing whenever it
// gets there: every copy made meanwhile holds all of it or none.
TEST_F(RecordBackupTest, BackupsWhileAnotherThreadImports) {
  std::atomic<bool> done{false};
  ImportReport imported;
  std::thread importer([&] {
    RecordStore writer;
    if (writer.Open(address).empty()) imported = Import(writer, "Sala 2", 1000);
    done = true;
  });
  int copies = 0;
  do {
    const BackupOutcome outcome = BackupRecord(store, Target());
    ASSERT_EQ(outcome.status, BackupOutcome::Status::Done) << outcome.reason;
    const long long strips = StripsOfBackup(Target());
    EXPECT_TRUE(strips == 0 || strips == 1000) << strips;
    ++copies;
  } while (!done || copies < 2);
  importer.join();
  ASSERT_TRUE(imported.stored) << imported.error;
  ASSERT_EQ(BackupRecord(store, Target()).status, BackupOutcome::Status::Done);
  EXPECT_EQ(StripsOfBackup(Target()), 1000);
}

// A device that fills part-way: the earlier backup stays byte for byte, the
// message says why, and no half file is left.
TEST_F(RecordBackupTest, AFullDeviceKeepsTheEarlierBackup) {
  ASSERT_TRUE(Import(store, "Sala 1", 5).stored);
  ASSERT_EQ(BackupRecord(store, Target()).status, BackupOutcome::Status::Done);
  QFile old(QString::fromStdString(Target()));
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  const QByteArray before = old.readAll();
  old.close();
  ASSERT_TRUE(Import(store, "Sala 1", 3000).stored);

  BackupOutcome outcome;
  {
    testing::FileSizeLimit limit(static_cast<rlim_t>(before.size()) + 8192);
    outcome = BackupRecord(store, Target());
  }
  EXPECT_EQ(outcome.status, BackupOutcome::Status::Refused);
  EXPECT_NE(outcome.reason.find("no se pudo grabar la copia"), std::string::npos) << outcome.reason;
  EXPECT_NE(outcome.reason.find("la copia anterior"), std::string::npos) << outcome.reason;
  ASSERT_TRUE(old.open(QIODevice::ReadOnly));
  EXPECT_EQ(old.readAll(), before);
  EXPECT_TRUE(LeftOver(folder.path()).isEmpty()) << LeftOver(folder.path()).join(' ').toStdString();
  EXPECT_EQ(StripsOfBackup(Target()), 5);
}

// What a backup never writes over, each refused with its reason and left as it was.
TEST_F(RecordBackupTest, RefusesTheRecordItsSideFilesAndForeignFiles) {
  ASSERT_TRUE(Import(store, "Sala 1", 2).stored);
  const std::string foreign = Target("informe.pdf");
  {
    QFile f(QString::fromStdString(foreign));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("%PDF-1.4 no es un registro");
  }
  ASSERT_TRUE(QDir().mkpath(QString::fromStdString(Target("carpeta"))));
  const struct {
    std::string target;
    std::string says;
  } cases[] = {
      {address.file, "es la base de datos del registro"},
      {address.file + "-journal", "archivo de la base de datos del registro"},
      {foreign, "no es una copia del registro"},
      {Target("carpeta"), "no es un archivo"},
      {Target("falta/copia.sqlite"), "la carpeta no existe"},
  };
  for (const auto& c : cases) {
    const BackupOutcome outcome = BackupRecord(store, c.target);
    EXPECT_EQ(outcome.status, BackupOutcome::Status::Refused) << c.target;
    EXPECT_NE(outcome.reason.find(c.says), std::string::npos) << c.target << ": " << outcome.reason;
  }
  QFile f(QString::fromStdString(foreign));
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("%PDF-1.4 no es un registro"));
  EXPECT_EQ(StripsOfBackup(address.file), 2);
  EXPECT_TRUE(LeftOver(folder.path()).isEmpty());
}

// A kill leaves its partial file behind; the next backup of that target
// removes it and its journal, but never one another backup holds (locked)
// nor one of another target.
TEST_F(RecordBackupTest, RemovesThePartialFilesAKillLeftButNotOneBeingWritten) {
  ASSERT_TRUE(Import(store, "Sala 1", 2).stored);
  const auto make = [this](const char* name) {
    QFile f(folder.filePath(QString::fromLatin1(name)));
    EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("mitad");
    return folder.filePath(QString::fromLatin1(name));
  };
  make("copia.sqlite.parcial-Ab12Cd");
  make("copia.sqlite.parcial-Ab12Cd-journal");
  make("copia.sqlite.parcial-Zz99zz-journal");  // its copy already gone
  const QString held = make("copia.sqlite.parcial-Held01");
  make("otra.sqlite.parcial-Ab12Cd");
  make("copia.sqlite.parcial-notes.txt");  // not a name a backup makes
  QFile holder(held);
  ASSERT_TRUE(holder.open(QIODevice::ReadOnly));
  ASSERT_EQ(::flock(holder.handle(), LOCK_EX | LOCK_NB), 0);  // as a running backup holds its own

  ASSERT_EQ(BackupRecord(store, Target()).status, BackupOutcome::Status::Done);
  QStringList left = QDir(folder.path()).entryList(QDir::Files);
  left.sort();
  EXPECT_EQ(left, (QStringList{"copia.sqlite", "copia.sqlite.parcial-Held01", "copia.sqlite.parcial-notes.txt",
                               "otra.sqlite.parcial-Ab12Cd", "registro.sqlite"}));
  EXPECT_EQ(StripsOfBackup(Target()), 2);
}

class RecordBackupServerTest : public ::testing::TestWithParam<Backend> {};

TEST_P(RecordBackupServerTest, IsRefusedWithTheServersTools) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress address = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  RecordStore store;
  ASSERT_EQ(store.Open(address), "");
  const BackupOutcome outcome = BackupRecord(store, databases.Folder().toStdString() + "/copia.sqlite");
  EXPECT_EQ(outcome.status, BackupOutcome::Status::Refused);
  EXPECT_NE(outcome.reason.find("pg_dump -Fc"), std::string::npos) << outcome.reason;
  EXPECT_FALSE(QFileInfo::exists(databases.Folder() + "/copia.sqlite"));
}

INSTANTIATE_TEST_SUITE_P(Server, RecordBackupServerTest, ::testing::Values(Backend::Postgres), testing::BackendName);

// The real program killed at a few moments of its backup, each found on the
// disk: the target is then the earlier backup or the new one, whole.
TEST(RecordBackupKilled, TheTargetIsTheOldBackupOrTheNewOne) {
  QTemporaryDir folder;
  DatabaseAddress address;
  address.file = folder.filePath("registro.sqlite").toStdString();
  const QString target = folder.filePath("copia.sqlite");
  {
    RecordStore store;
    ASSERT_EQ(store.Open(address), "");
    ASSERT_TRUE(Import(store, "Sala 1", 5).stored);
    ASSERT_EQ(BackupRecord(store, target.toStdString()).status, BackupOutcome::Status::Done);
    ASSERT_TRUE(Import(store, "Sala 2", 3000).stored);
  }
  // Killed once the temporary file is there; once SQLite writes into it
  // (its journal); and not at all.
  const std::vector<std::function<bool()>> moments = {
      [&] { return !LeftOver(folder.path()).isEmpty(); },
      [&] { return !QDir(folder.path()).entryList({QStringLiteral("*.parcial-*-journal")}, QDir::Files).isEmpty(); },
      [] { return false; },
  };
  for (const auto& reached : moments) {
    QProcess program;
    program.start(QStringLiteral(DENSILAB_REGISTRO),
                  {"--db", QString::fromStdString(address.file), "backup", "--to", target});
    ASSERT_TRUE(program.waitForStarted());
    while (!reached() && program.state() == QProcess::Running) program.waitForFinished(1);
    program.kill();
    program.waitForFinished();
    const long long strips = StripsOfBackup(target.toStdString());
    EXPECT_TRUE(strips == 5 || strips == 3005) << strips;
    EXPECT_EQ(QFileInfo(target).isFile(), true);
    // What a kill left is only ever under a temporary name.
    for (const QString& left : LeftOver(folder.path())) QFile::remove(folder.filePath(left));
  }
  EXPECT_EQ(StripsOfBackup(target.toStdString()), 3005);  // the last run was not killed
}

// The real program killed (SIGKILL) 50 times at moments drawn from a seeded
// generator over the whole of its run, the record one strip longer each
// time: once it is dead, the target is whole and either the backup it had or
// the new one, at most one partial file a kill left is beside it (the next
// backup removes it), and a last backup leaves none.
TEST(RecordBackupKilled, FiftyKillsAtRandomMomentsLeaveTheOldOrTheNewBackup) {
  QTemporaryDir folder;
  DatabaseAddress address;
  address.file = folder.filePath("registro.sqlite").toStdString();
  const QString target = folder.filePath("copia.sqlite");
  RecordStore store;
  ASSERT_EQ(store.Open(address), "");
  ASSERT_TRUE(Import(store, "Sala 1", 3000).stored);
  const QStringList backup = {"--db", QString::fromStdString(address.file), "backup", "--to", target};
  const auto run = [&backup](QProcess& program) {
    program.start(QStringLiteral(DENSILAB_REGISTRO), backup);
    return program.waitForStarted();
  };
  // How long a whole run takes here: the kills fall anywhere in it, or just after.
  QElapsedTimer whole;
  whole.start();
  QProcess first;
  ASSERT_TRUE(run(first));
  ASSERT_TRUE(first.waitForFinished());
  ASSERT_EQ(first.exitCode(), 0) << first.readAllStandardError().toStdString();
  const qint64 runNs = whole.nsecsElapsed();

  const char* given = std::getenv("DENSILAB_KILL_SEED");
  const unsigned seed = given ? static_cast<unsigned>(std::strtoul(given, nullptr, 10)) : std::random_device{}();
  std::cout << "kill moments from seed " << seed << " (DENSILAB_KILL_SEED=" << seed << " repeats them); a run takes "
            << runNs / 1000000 << " ms\n";
  ::testing::Test::RecordProperty("seed", std::to_string(seed));
  std::mt19937 generator(seed);
  std::uniform_int_distribution<qint64> moment(0, runNs + runNs / 5);

  long long strips = 3000;
  int killedPartWay = 0;
  for (int kill = 0; kill < 50; ++kill) {
    SCOPED_TRACE("kill " + std::to_string(kill) + ", seed " + std::to_string(seed));
    const long long before = StripsOfBackup(target.toStdString());
    {
      // One more strip, of its own readings, so the new backup differs from the old.
      testing::FakeFiles files;
      testing::FakeStripSource source;
      std::string bytes;
      for (int row = 1; row <= 21; ++row) bytes += (row == 21 ? "3." + std::to_string(100 + kill) : "0.50") + "\r\n";
      files.files["/mas/k.qcw"] = bytes;
      source.times["/mas/k.qcw"] = "2026-12-0" + std::to_string(2 + kill % 7) + "T08:00:00";
      source.folders["/mas"] = {"k.qcw"};
      ASSERT_TRUE(ImportStrips(store, files, source, {"Sala 3", {"/mas"}, std::nullopt, false}).stored);
    }
    ++strips;
    const qint64 at = moment(generator);
    QProcess program;
    ASSERT_TRUE(run(program));
    QElapsedTimer since;
    since.start();
    while (since.nsecsElapsed() < at && program.state() == QProcess::Running) program.waitForFinished(0);
    if (program.state() != QProcess::NotRunning) {
      program.kill();
      ASSERT_TRUE(program.waitForFinished());
      killedPartWay += program.exitStatus() == QProcess::CrashExit;
    }
    // The program is dead: nothing changes the folder any more.
    const long long now = StripsOfBackup(target.toStdString());
    EXPECT_TRUE(now == before || now == strips) << now << " strips; before " << before << ", new " << strips;
    const QStringList partial = QDir(folder.path()).entryList({QStringLiteral("copia.sqlite.parcial-??????")}, QDir::Files);
    EXPECT_LE(partial.size(), 1) << partial.join(' ').toStdString();
  }
  std::cout << killedPartWay << " of 50 killed before they ended\n";
  QProcess last;
  ASSERT_TRUE(run(last));
  ASSERT_TRUE(last.waitForFinished());
  EXPECT_EQ(StripsOfBackup(target.toStdString()), strips);
  EXPECT_TRUE(LeftOver(folder.path()).isEmpty()) << LeftOver(folder.path()).join(' ').toStdString();
}

}  // namespace
}  // namespace densilab
