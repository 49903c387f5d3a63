/*
 * Tests the record program from outside and its database messages from inside. The ProgramTest
 * cases start the built executable through RunProgram, without a display, and check its exit code,
 * its output and the files it leaves. The SqlErrorText case feeds driver errors straight to the
 * function that words them. PostgresMessages calls RunRecordCommand in the test process against a
 * live server, with wrong addresses, with a role that may only read and with a trigger that warns.
 * What ties them together is the wording: a failure has to come out as one line in Spanish.
 */
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QSqlError>
#include <QTemporaryDir>

#include "record/sql_error_text.h"
#include "record_cli/command_fixture.h"
#include "support/file_size_limit.h"

namespace densilab {
namespace {

using testing::Backend;
using testing::CommandLineErrors;
using testing::Lines;

// The real program, run as a user runs it.
struct Ran {
  // Stays -1 when the program did not start or did not finish in time, which matches none of the
  // exit codes the tests expect.
  int code = -1;
  QByteArray out;
  QByteArray err;
};

Ran RunProgram(const QStringList& args, const QProcessEnvironment& env = QProcessEnvironment::systemEnvironment()) {
  QProcess program;
  program.setProcessEnvironment(env);
  program.start(QStringLiteral(DENSILAB_REGISTRO), args);
  Ran ran;
  // The wait is at most two minutes. On this early return the output is left empty, and QProcess
  // ends a program that still runs when it is destroyed.
  if (!program.waitForStarted() || !program.waitForFinished(120000)) return ran;
  // An abnormal end becomes 134, the number a shell gives for an abort, whichever signal it was.
  // This keeps a crash from passing as an ordinary exit code.
  ran.code = program.exitStatus() == QProcess::NormalExit ? program.exitCode() : 128 + 6;
  ran.out = program.readAllStandardOutput();
  ran.err = program.readAllStandardError();
  return ran;
}

// No display, no runtime folder: what a cron job or a remote shell has.
QProcessEnvironment Bare() {
  QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
  // QT_QPA_PLATFORM goes too, since a test run that sets it to a platform without a screen would
  // hide the missing display.
  for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM", "XDG_RUNTIME_DIR"}) {
    env.remove(QString::fromLatin1(name));
  }
  return env;
}

class ProgramTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(folder.isValid());
    // Only the path is set here. The file must not exist yet, as the first import is expected to
    // announce a new record.
    db = folder.filePath(QStringLiteral("r.sqlite"));
  }
  // Strip files of 2026-11-01..05, imported into processor P.
  void FiveStrips() {
    for (int day = 1; day <= 5; ++day) {
      const QString path = folder.filePath(QStringLiteral("d%1.qcw").arg(day));
      QFile f(path);
      ASSERT_TRUE(f.open(QIODevice::WriteOnly));
      f.write(QByteArray::fromStdString(testing::Strip("1.19")));
      // The file is closed before the program starts, so the whole strip is on disk when it is
      // read.
      f.close();
      const Ran ran = RunProgram({"--db", db, "import", "--processor", "P", "--date",
                                  QStringLiteral("2026-11-0%1").arg(day), path},
                                 Bare());
      ASSERT_EQ(ran.code, 0) << ran.err.toStdString();
      // Day 1 creates the record and says so; days 2 to 5 find it and must print nothing at all.
      ASSERT_EQ(ran.err, day == 1 ? ("densilab-registro: registro nuevo: " + db + "\n").toUtf8() : QByteArray());
    }
  }
  QTemporaryDir folder;
  QString db;
};

TEST_F(ProgramTest, AReportRunsWithItsOptionsInAnyOrder) {
  FiveStrips();
  const QString pdf = folder.filePath(QStringLiteral("a.pdf"));
  // The processor is given before the command's name and the other options after it, so the parser
  // has to find the command in the middle.
  const Ran ran = RunProgram({"--db", db, "--processor", "P", "report", "--from", "2026-11-01", "--to",
                              "2026-11-30", "--pdf", pdf},
                             Bare());
  EXPECT_EQ(ran.code, 0) << ran.err.toStdString();
  EXPECT_EQ(ran.err, "");  // nor Qt's own warnings
  QFile file(pdf);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  // A PDF file begins with these five bytes, so this tells a real document from an empty or failed
  // one.
  EXPECT_TRUE(file.read(5) == "%PDF-");
  // A text command after its options, too, with no Qt warning.
  const Ran status = RunProgram({"--processor", "P", "--db", db, "status"}, Bare());
  // FiveStrips sets no baseline, so a status that worked still ends with kExitNoReference.
  EXPECT_EQ(status.code, kExitNoReference) << status.err.toStdString();
  EXPECT_EQ(status.err, "");
}

// Only a command that writes makes a record, and says so once; a read or a
// usage error on a record that is not there leaves the disk as it was. The
// default record too, in the user's data folder.
TEST_F(ProgramTest, AReadOrATypoCreatesNoRecordAndAFirstImportDoes) {
  QProcessEnvironment env = Bare();
  // Moves the user's data folder into the test's own, so the runs without --db look for the
  // default record there and leave the user's alone.
  env.insert(QStringLiteral("XDG_DATA_HOME"), folder.filePath(QStringLiteral("datos")));
  const QString typo = folder.filePath(QStringLiteral("tpyo.sqlite"));
  const QString fresh = folder.filePath(QStringLiteral("new.sqlite"));
  const QString home = folder.filePath(QStringLiteral("datos/densilab/densilab-registro/registro.sqlite"));
  // The second row shows the order of checks: the record is missing there as well, but the message
  // is about the missing option, so usage is judged before the record is opened. The errors are
  // compared whole, which rules out extra lines.
  const struct {
    QStringList args;
    int code;
    QByteArray err;
  } reads[] = {
      {{"--db", typo, "status"}, kExitDatabase, "densilab-registro: no existe el registro " + typo.toUtf8() + "\n"},
      {{"--db", fresh, "strips"}, kExitUsage, "densilab-registro: falta --processor NOMBRE\n"},
      {{"--db", fresh, "strips", "note", "--processor", "P", "--strip", "1", "--text", "x"}, kExitDatabase,
       "densilab-registro: no existe el registro " + fresh.toUtf8() + "\n"},
      {{"status"}, kExitDatabase, "densilab-registro: no existe el registro " + home.toUtf8() + "\n"},
  };
  for (const auto& c : reads) {
    SCOPED_TRACE(c.args.join(' ').toStdString());
    const Ran ran = RunProgram(c.args, env);
    EXPECT_EQ(ran.code, c.code);
    EXPECT_EQ(ran.err, c.err);
  }
  EXPECT_FALSE(QFile::exists(typo));
  EXPECT_FALSE(QFile::exists(fresh));
  // Not even the data folder may appear, so a read has to look for the record without preparing a
  // place for it.
  EXPECT_FALSE(QFileInfo::exists(folder.filePath(QStringLiteral("datos"))));

  const QString strip = folder.filePath(QStringLiteral("d1.qcw"));
  QFile f(strip);
  ASSERT_TRUE(f.open(QIODevice::WriteOnly));
  f.write(QByteArray::fromStdString(testing::Strip("1.19")));
  f.close();
  // The same environment as the reads above, so the record that was reported missing at home is
  // the one this import creates.
  const Ran first = RunProgram({"import", "--processor", "P", strip}, env);
  EXPECT_EQ(first.code, 0) << first.err.toStdString();
  EXPECT_EQ(first.err, "densilab-registro: registro nuevo: " + home.toUtf8() + "\n");
  EXPECT_TRUE(QFile::exists(home));
  const Ran status = RunProgram({"status"}, env);
  EXPECT_EQ(status.code, kExitNoReference);
  EXPECT_EQ(status.err, "");
}

TEST_F(ProgramTest, TheWindowWithoutADisplaySaysWhatToDo) {
  // Without a command the program would open its window, and naming a record with --db does not
  // change that.
  for (const QStringList& args : {QStringList{}, QStringList{"--db", db}}) {
    SCOPED_TRACE(args.join(' ').toStdString());
    const Ran ran = RunProgram(args, Bare());
    EXPECT_EQ(ran.code, kExitUsage);
    EXPECT_EQ(ran.out, "");
    const std::string text = ran.err.toStdString();
    EXPECT_EQ(Lines(text), 1u) << text;
    EXPECT_NE(text.find("necesita una pantalla"), std::string::npos) << text;
    EXPECT_NE(text.find("densilab-registro --help"), std::string::npos) << text;
  }
  EXPECT_FALSE(QFile::exists(db));  // nothing opened, nothing created
}

TEST_F(ProgramTest, ALongImportShowsNoProgressOffATerminal) {
  const QString strips = folder.filePath(QStringLiteral("tiras"));
  ASSERT_TRUE(QDir().mkpath(strips));
  for (int i = 0; i < 1000; ++i) {
    // The number is padded to four digits, so the names run from t0000 to t0999.
    QFile f(QStringLiteral("%1/t%2.qcw").arg(strips).arg(i, 4, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The second value runs from 0.100 at i = 0 to 0.999 at i = 899 and then starts again, so
    // files 900 to 999 are made from the same values as files 0 to 99. The import is expected to
    // end with 0 all the same.
    f.write(QByteArray::fromStdString(testing::Strip("1.19", "0." + std::to_string(100 + i % 900))));
  }
  const Ran ran = RunProgram({"--db", db, "import", "--processor", "P", "--date", "2026-11-01", strips}, Bare());
  EXPECT_EQ(ran.code, 0) << ran.err.toStdString();
  EXPECT_EQ(ran.err, ("densilab-registro: registro nuevo: " + db + "\n").toUtf8());  // and no progress
  EXPECT_NE(ran.out.indexOf("Importadas: "), -1) << ran.out.toStdString();
}

// The export writes as it goes; a write that fails part-way (a size limit,
// as a full device fails) is said on one line and leaves the earlier file
// byte for byte, with no half file beside it.
TEST_F(ProgramTest, AnExportThatFailsPartWayKeepsTheEarlierFile) {
  const QString strips = folder.filePath(QStringLiteral("tiras"));
  ASSERT_TRUE(QDir().mkpath(strips));
  for (int i = 0; i < 6000; ++i) {
    QFile f(QStringLiteral("%1/t%2.qcw").arg(strips).arg(i, 5, 10, QLatin1Char('0')));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The values run from 0.10000 to 0.15999, five decimals each, so no two files are made from
    // the same ones. The row count below relies on every file giving a strip of its own.
    f.write(QByteArray::fromStdString(testing::Strip("1.19", "0." + std::to_string(10000 + i))));
  }
  ASSERT_EQ(RunProgram({"--db", db, "import", "--processor", "P", "--date", "2026-11-01", strips}, Bare()).code, 0);
  const QString csv = folder.filePath(QStringLiteral("a.csv"));
  const Ran whole = RunProgram({"--db", db, "export", "--csv", csv}, Bare());
  ASSERT_EQ(whole.code, 0) << whole.err.toStdString();
  QFile written(csv);
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  const QByteArray all = written.readAll();
  written.close();
  // One line for the header and one for each of the 6000 strips.
  EXPECT_EQ(all.count("\r\n"), 6001);
  constexpr qint64 kLimit = 256 * 1024;
  // The export must be larger than 1048576 + 262144 = 1310720 bytes. With a limit of 262144, the
  // write then fails with over a megabyte still to go, not in the last block.
  ASSERT_GT(all.size(), 1024 * 1024 + kLimit);  // it fails while rows are still to come

  // Hidden entries are listed too, so a temporary file left under a dotted name would show up in
  // the comparison at the end.
  const QStringList before = QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
  // Declared outside the block because the limit's object ends with the block and the result is
  // needed after it.
  Ran cut;
  {
    testing::FileSizeLimit limit(kLimit);  // inherited by the program
    cut = RunProgram({"--db", db, "export", "--csv", csv}, Bare());
  }
  EXPECT_EQ(cut.code, kExitRefused);
  EXPECT_EQ(cut.err, "densilab-registro: no se pudo grabar " + csv.toUtf8() +
                         ": el archivo supera el tamaño máximo permitido\n");
  EXPECT_EQ(cut.out, "");
  // Opened again by its path, so this reads whatever file stands there after the failed export.
  ASSERT_TRUE(written.open(QIODevice::ReadOnly));
  // Compared as a plain truth value, so a failure does not print two files of over a megabyte.
  EXPECT_TRUE(written.readAll() == all);
  EXPECT_EQ(QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot), before);
}

TEST_F(CommandLineErrors, ADatabaseOfAnotherProgramIsNamedSo) {
  const QString path = folder.filePath("otro.sqlite");
  std::string error;
  // Only file is set, so the address means a SQLite file; the statement below gives it a table
  // that is not the record's.
  DatabaseAddress a;
  a.file = path.toStdString();
  ASSERT_TRUE(testing::TestDatabases::Exec(a, "CREATE TABLE clientes (id INTEGER, nombre TEXT)", error)) << error;
  for (const char* command : {"status", "strips"}) {
    EXPECT_EQ(Run({"--db", path.toStdString(), command, "--processor", "P"}), kExitDatabase);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find("no es un registro de densilab-registro"), std::string::npos) << err.str();
    // SQLite's own complaint would name a missing table, which tells the user nothing about having
    // opened the wrong file.
    EXPECT_EQ(err.str().find("no such table"), std::string::npos) << err.str();
  }
}

// What libpq says when a connection fails, as Qt's driver hands it over:
// no SQLSTATE, several lines.
TEST(SqlErrorText, ConnectionFailuresAreOneSpanishLine) {
  // A row gives the server's text, the SQLSTATE, the kind of error and the start of the expected
  // message. The kind alone does not decide: a lost connection arrives as a StatementError, once
  // known by its text and once with 57P01. A ConnectionError with an unfamiliar text falls back to
  // the general message.
  struct Case {
    const char* text;
    const char* code;
    QSqlError::ErrorType type;
    const char* says;
  } const cases[] = {
      {"connection to server at \"10.1.1.1\", port 5432 failed: Connection refused\n\tIs the server running on "
       "that host and accepting TCP/IP connections?\n",
       "", QSqlError::ConnectionError, "el servidor no responde"},
      {"connection to server at \"db\" failed: timeout expired\n", "", QSqlError::ConnectionError,
       "el servidor no responde"},
      {"connection to server on socket \"/tmp/.s.PGSQL.5432\" failed: FATAL:  database \"lab\" does not exist\n",
       "", QSqlError::ConnectionError, "la base de datos no existe en el servidor"},
      {"connection to server at \"db\" failed: FATAL:  password authentication failed for user \"lab\"\n", "",
       QSqlError::ConnectionError, "el servidor no aceptó el usuario o la contraseña"},
      {"server closed the connection unexpectedly\n\tThis probably means the server terminated abnormally\n", "",
       QSqlError::StatementError, "se perdió la conexión con el servidor"},
      {"FATAL:  terminating connection due to administrator command\n(57P01)", "57P01",
       QSqlError::StatementError, "se perdió la conexión con el servidor"},
      {"something new\n", "", QSqlError::ConnectionError, "no se pudo conectar con el servidor"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    // The text of the server goes in as the database text, the second argument; the first is the
    // driver's own and is the same for all rows.
    const std::string text = SqlErrorText(
        QSqlError(QStringLiteral("QPSQL: Unable to connect"), QString::fromUtf8(c.text), c.type,
                  QString::fromLatin1(c.code)));
    EXPECT_TRUE(text.starts_with(c.says)) << text;
    // The server's breaks and tabs must be gone, since its words are quoted inside the same line.
    EXPECT_EQ(text.find('\n'), std::string::npos) << text;
    EXPECT_EQ(text.find('\t'), std::string::npos) << text;
    EXPECT_NE(text.find("(texto del servidor: "), std::string::npos) << text;  // its own words after
  }
}

// The same against the test run's server: a database that is not there, a
// user it does not know, a socket where nothing listens.
class PostgresMessages : public ::testing::TestWithParam<Backend> {
 protected:
  // The test server's address for `user`, its socket folder written as a URL takes it.
  static std::string AddressOf(const DatabaseAddress& a, const std::string& user) {
    std::string host;
    // Only the slash is replaced, as it would end the host part of the URL: /tmp/pg becomes
    // %2Ftmp%2Fpg, and the other characters stay as they are.
    for (char c : a.host) host += c == '/' ? std::string("%2F") : std::string(1, c);
    return "postgresql://" + user + "@" + host + ":" + std::to_string(a.port) + "/" + a.database;
  }
};

TEST_P(PostgresMessages, EachConnectionFailureIsOneLine) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress a = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  std::string host;
  for (char c : a.host) host += c == '/' ? std::string("%2F") : std::string(1, c);
  const std::string server = "@" + host + ":";
  // Each address keeps the working parts and changes one: the database, the user or the port. With
  // the port one higher, 5432 would become 5433, where no server is expected to answer.
  struct Case {
    std::string address;
    const char* says;
  } const cases[] = {
      {"postgresql://" + a.user + server + std::to_string(a.port) + "/no_existe_nunca",
       "la base de datos no existe en el servidor"},
      {"postgresql://nadie_conocido" + server + std::to_string(a.port) + "/" + a.database,
       "el servidor no aceptó el usuario o la contraseña"},
      {"postgresql://" + a.user + server + std::to_string(a.port + 1) + "/" + a.database,
       "el servidor no responde"},
  };
  testing::FakeFiles files;
  testing::FakeStripSource source;
  const testing::FixedClock clock("2026-11-29T12:00:00");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.address);
    // New streams for each case, so the count of lines covers one failure only.
    std::ostringstream out, err;
    RecordServices services{files, source, out, err, clock, false, ""};
    EXPECT_EQ(RunRecordCommand({"densilab-registro", "--db", c.address, "status"}, services), kExitDatabase);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    // The text before and after the sentence is matched too, which fixes its place: after the
    // program's own lead and before the server's words.
    EXPECT_NE(err.str().find(": " + std::string(c.says) + " (texto del servidor: "), std::string::npos)
        << err.str();
  }
}

// A role that may only read: every writing command says so in one Spanish
// line, the server's words after it, none of the driver's English.
TEST_P(PostgresMessages, AWriteWithoutPermissionIsOneSpanishLine) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress a = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  const std::string owner = AddressOf(a, a.user);
  testing::FakeFiles files;
  testing::FakeStripSource source;
  files.files["/lab/a.qcw"] = testing::Strip("1.19");
  source.times["/lab/a.qcw"] = "2026-11-02T08:00:00";
  const testing::FixedClock clock("2026-11-29T12:00:00");
  std::ostringstream out, err;
  RecordServices services{files, source, out, err, clock, false, ""};
  // The owner imports first because this creates the tables. GRANT ON ALL TABLES covers only those
  // that exist when it runs, so a grant made earlier would leave the reader without access.
  ASSERT_EQ(RunRecordCommand({"densilab-registro", "--db", owner, "import", "--processor", "P", "/lab/a.qcw"}, services),
            kExitInControl)
      << err.str();
  const std::string reader = "lector_" + a.database;
  // Roles belong to the whole throwaway cluster: one per test database.
  ASSERT_TRUE(testing::TestDatabases::Exec(a, ("CREATE ROLE " + reader + " LOGIN").c_str(), error)) << error;
  ASSERT_TRUE(
      testing::TestDatabases::Exec(a, ("GRANT SELECT ON ALL TABLES IN SCHEMA public TO " + reader).c_str(), error))
      << error;
  const std::string address = AddressOf(a, reader);
  // Reading has to work for this role; otherwise the refusals below could come from a failed
  // connection and not from the write.
  EXPECT_EQ(RunRecordCommand({"densilab-registro", "--db", address, "status"}, services), kExitNoReference)
      << err.str();
  // The database's refusal, not a failure of it: what was refused and why.
  const std::pair<std::vector<std::string>, std::string> writes[] = {
      {{"strips", "note", "--processor", "P", "--strip", "1", "--text", "x"}, "cambiar la tira 1 de P"},
      {{"processors", "add", "Q"}, "añadir la procesadora Q"},
      {{"import", "--processor", "P", "--date", "2026-11-03", "/lab/a.qcw"}, "importar tiras en P"},
  };
  for (const auto& [write, what] : writes) {
    SCOPED_TRACE(write[0]);
    // The streams are shared by all the commands here, so the errors are emptied before each one
    // to count its lines alone.
    err.str("");
    std::vector<std::string> args{"densilab-registro", "--db", address};
    args.insert(args.end(), write.begin(), write.end());
    EXPECT_EQ(RunRecordCommand(args, services), kExitRefused);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    // The role's name comes from the address and the action from the command, so a general message
    // about permissions would not pass.
    EXPECT_NE(err.str().find(": su usuario (" + reader + ", sin papel en este registro) no puede " + what),
              std::string::npos)
        << err.str();
    // Qt's driver puts this name in front of its own messages, so finding it would mean the
    // driver's text got through.
    EXPECT_EQ(err.str().find("QPSQL"), std::string::npos) << err.str();
  }
}

// What the server says besides its answers (a WARNING before it ends a
// connection, a NOTICE of a trigger) is no line of the program's: the
// program says what failed, once, in its own words.
TEST_P(PostgresMessages, TheServersNoticesAreNoExtraLine) {
  testing::TestDatabases databases;
  std::string error;
  const DatabaseAddress a = databases.Make(GetParam(), error);
  ASSERT_EQ(error, "");
  const std::string address = AddressOf(a, a.user);
  testing::FakeFiles files;
  testing::FakeStripSource source;
  const testing::FixedClock clock("2026-11-29T12:00:00");
  std::ostringstream out, err;
  RecordServices services{files, source, out, err, clock, false, ""};
  // This first command creates the record and with it the processors table, which must exist
  // before a trigger can be put on it.
  ASSERT_EQ(RunRecordCommand({"densilab-registro", "--db", address, "processors", "add", "P"}, services), 0)
      << err.str();
  // The warning reads like a lost connection although the insert goes on: a BEFORE trigger that
  // returns NEW lets the row through. The program must therefore not take the text for a failure.
  ASSERT_TRUE(testing::TestDatabases::Exec(
      a,
      "CREATE FUNCTION warn_processor() RETURNS trigger LANGUAGE plpgsql AS "
      "$$ BEGIN RAISE WARNING 'terminating connection because of crash of another server process'; "
      "RETURN NEW; END $$",
      error))
      << error;
  ASSERT_TRUE(testing::TestDatabases::Exec(
      a, "CREATE TRIGGER warn_processors BEFORE INSERT ON processors FOR EACH ROW EXECUTE FUNCTION warn_processor()",
      error))
      << error;
  ::testing::internal::CaptureStderr();
  // By default libpq prints notices to the process's real error output, not to the err stream. The
  // capture therefore has to be running before this command, and both places are checked after it.
  const int code = RunRecordCommand({"densilab-registro", "--db", address, "processors", "add", "Q"}, services);
  const std::string printed = ::testing::internal::GetCapturedStderr();
  EXPECT_EQ(code, 0) << err.str();
  EXPECT_EQ(printed, "");
  EXPECT_EQ(err.str().find("WARNING"), std::string::npos) << err.str();
}

// PostgreSQL alone, as these cases need a server with roles, ports and notices.
INSTANTIATE_TEST_SUITE_P(Backends, PostgresMessages, ::testing::Values(Backend::Postgres), testing::BackendName);

}  // namespace
}  // namespace densilab
