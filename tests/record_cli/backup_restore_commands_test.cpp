/*
 * Runs the backup and restore commands through the command-line fixture and checks their exit
 * codes, their messages and the files they leave. On SQLite a record is filled by earlier
 * commands, backed up to a file and restored under a new name, and what the commands print from
 * both must match. The refusal cases start from such a backup, spoil a copy of it or occupy the
 * target name, and expect a reason. On PostgreSQL the backup itself is refused.
 */
#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>

#include "record_cli/command_fixture.h"
#include "record_cli/exit_code.h"

namespace densilab {
namespace {

using testing::Backend;

class BackupRestoreCommands : public testing::CommandLineTest {
 protected:
  void SetUp() override {
    CommandLineTest::SetUp();
    // Days 2 to 8 give seven strips; the last has a different reading.
    for (int day = 2; day <= 8; ++day) AddStrip(day, day == 8 ? "1.31" : "1.19");
    ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"baseline", "set", "--processor", "Sala 1", "--suggested"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"strips", "note", "--processor", "Sala 1", "--strip", "7", "--text", "revelador nuevo"}),
              kExitInControl)
        << err.str();
  }
  // In the databases' temporary folder, so the files go with the fixture. Make names its own files
  // registro-N.sqlite, which none of the names used here repeat.
  std::string Path(const std::string& name) const { return databases.Folder().toStdString() + "/" + name; }
  // What the record computes, as the commands print it.
  std::string Outputs() {
    std::string all;
    for (const std::vector<std::string>& command :
         {std::vector<std::string>{"status"}, {"strips", "--processor", "Sala 1"}, {"export", "--csv", "-"}, {"log"}}) {
      // The exit code is left unchecked: only the text is compared.
      Run(command);
      all += out.str();
    }
    return all;
  }
};

TEST_P(BackupRestoreCommands, ABackupRestoredIsTheSameRecord) {
  ASSERT_EQ(Run({"backup", "--to", Path("copia.sqlite")}), kExitInControl) << err.str();
  // The counts come from SetUp: one processor, seven strips, and one history change each for the
  // import, the baseline and the note.
  EXPECT_EQ(out.str(), "Copia del registro en " + Path("copia.sqlite") +
                           ", comprobada: procesadoras 1, tiras 7, cambios en el historial 3\n");
  const std::string before = Outputs();
  ASSERT_EQ(Run({"restore", "--from", Path("copia.sqlite"), "--to", Path("nuevo.sqlite")}), kExitInControl)
      << err.str();
  // Later commands must read the restored file, or the original would be compared with itself.
  db = Path("nuevo.sqlite");
  EXPECT_EQ(Outputs(), before);
  EXPECT_EQ(Run({"check"}), kExitInControl) << out.str();
}

// Each refused with its reason, and the new name left free.
TEST_P(BackupRestoreCommands, RestoreRefusesWhatIsNotASoundKnownRecord) {
  ASSERT_EQ(Run({"backup", "--to", Path("copia.sqlite")}), kExitInControl) << err.str();
  const auto copyAs = [&](const std::string& name) {
    QFile::copy(QString::fromStdString(Path("copia.sqlite")), QString::fromStdString(Path(name)));
    return Path(name);
  };
  const std::string newer = copyAs("nueva.sqlite");
  DatabaseAddress a;
  a.file = newer;
  std::string error;
  ASSERT_TRUE(testing::TestDatabases::Exec(a, "UPDATE schema_version SET version = 99", error)) << error;
  const std::string cut = copyAs("cortada.sqlite");
  // The first half keeps the SQLite header, so this is refused as damaged, while the strip's text
  // is refused as no database.
  QFile(QString::fromStdString(cut)).resize(QFileInfo(QString::fromStdString(cut)).size() / 2);
  const std::string foreign = Path("tira.qcw");
  {
    // The inner scope closes the file, so its bytes are on disk before restore reads it.
    QFile f(QString::fromStdString(foreign));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(QByteArray::fromStdString(testing::Strip("1.19")));
  }
  {
    QFile taken(QString::fromStdString(Path("ocupado.sqlite")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    // SQLite pairs a journal with a database by name, so a stray one makes an otherwise free name
    // unusable.
    QFile journal(QString::fromStdString(Path("suelto.sqlite-journal")));
    ASSERT_TRUE(journal.open(QIODevice::WriteOnly));
  }
  const struct {
    std::string from;
    std::string to;
    std::string says;
  } cases[] = {
      {foreign, "nuevo.sqlite", "no es una base de datos SQLite"},
      {newer, "nuevo.sqlite", "versión más nueva de densilab-registro (esquema 99"},
      {cut, "nuevo.sqlite", "dañada"},
      {Path("no-esta.sqlite"), "nuevo.sqlite", "no existe la copia"},
      {Path("copia.sqlite"), "ocupado.sqlite", "ya existe: la recuperación nunca escribe sobre un archivo"},
      {Path("copia.sqlite"), "suelto.sqlite", "ya existe " + Path("suelto.sqlite-journal")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.from + " -> " + c.to);
    EXPECT_EQ(Run({"restore", "--from", c.from, "--to", Path(c.to)}), kExitRefused);
    EXPECT_NE(err.str().find(c.says), std::string::npos) << err.str();
    // The first four cases share this target; a leftover would make the next one fail for the
    // wrong reason.
    EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(Path("nuevo.sqlite"))));
  }
  EXPECT_EQ(QFileInfo(QString::fromStdString(Path("ocupado.sqlite"))).size(), 0);
}

INSTANTIATE_TEST_SUITE_P(Files, BackupRestoreCommands, ::testing::Values(Backend::Sqlite), testing::BackendName);

class BackupOnAServer : public testing::CommandLineTest {};

TEST_P(BackupOnAServer, PointsToTheServersOwnTools) {
  AddStrip(2, "1.19");
  ASSERT_EQ(Run({"import", "--processor", "Sala 1", "/lab"}), kExitInControl) << err.str();
  const std::string target = databases.Folder().toStdString() + "/copia.sqlite";
  EXPECT_EQ(Run({"backup", "--to", target}), kExitRefused);
  EXPECT_NE(err.str().find("pg_dump -Fc -f registro.dump"), std::string::npos) << err.str();
  EXPECT_FALSE(QFileInfo::exists(QString::fromStdString(target)));
}

INSTANTIATE_TEST_SUITE_P(Server, BackupOnAServer, ::testing::Values(Backend::Postgres), testing::BackendName);

}  // namespace
}  // namespace densilab
