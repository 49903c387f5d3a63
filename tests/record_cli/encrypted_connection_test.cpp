/*
 * Runs the record commands inside the test process against a PostgreSQL server that takes
 * encrypted connections, and checks their exit codes and messages. SetUp reads the server's port,
 * certificates and password from a file into info, Address builds a connection URL from them, and
 * Run hands it to RunRecordCommand with emptied output. Password and service files reach libpq
 * through environment variables, which belong to the whole process, so they are set before the
 * command that needs them and removed in TearDown.
 */
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <map>
#include <sstream>

#include "record/fake_strip_source.h"
#include "record_cli/command_line.h"
#include "record_cli/exit_code.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

// Counts line breaks, so a message passes as one line only if it also ends its line: a text
// without a break counts 0.
long Lines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The command line against the test run's server that takes only encrypted
// connections (tests/record/postgres_tls_cluster.sh), its certificate for
// "localhost" checked with sslmode=verify-full.
class EncryptedConnection : public ::testing::Test {
 protected:
  void SetUp() override {
    QFile file(QString::fromLocal8Bit(qgetenv("DENSILAB_TEST_PG_TLS_FILE")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly))
        << "no encrypted PostgreSQL server for the tests (ctest starts one in record_cli.pgtls.start)";
    for (const QByteArray& line : file.readAll().split('\n')) {
      const qsizetype equals = line.indexOf('=');
      // The split is at the first equals sign, so a value may hold more of them; blank lines and
      // lines without a name are passed over. A line ca=/x/ca.crt stores /x/ca.crt under ca.
      if (equals > 0) info[line.left(equals).toStdString()] = line.mid(equals + 1).toStdString();
    }
    // Reading a missing key adds it as an empty string, so a missing port and an empty one both
    // stop here.
    ASSERT_FALSE(info["port"].empty());
    // libpq prefers PGPASSWORD to a password file, so one in the caller's environment would get in
    // the way of the login that must be refused.
    qunsetenv("PGPASSWORD");
    qputenv("PGPASSFILE", folder.filePath("ninguno").toLocal8Bit());  // never the user's own
  }
  // The variables point into folder, which is deleted with the test object, so they must not
  // outlive the test.
  void TearDown() override {
    qunsetenv("PGPASSFILE");
    qunsetenv("PGSERVICEFILE");
  }
  // clave's database is "registro", densilab's "cifrado".
  std::string Address(const std::string& user, const std::string& host, const std::string& ca) {
    return "postgresql://" + user + "@" + host + ":" + info["port"] + (user == "clave" ? "/registro" : "/cifrado") +
           "?sslmode=verify-full&sslrootcert=" + ca;
  }
  void Write(const QString& name, const std::string& text) {
    // The file is closed, and so written out, when Write returns; libpq can read it in the next
    // command.
    QFile file(folder.filePath(name));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text.c_str());
    file.setPermissions(QFile::ReadOwner | QFile::WriteOwner);  // libpq reads no .pgpass others may read
  }
  // The arguments are a copy because the program's name goes in front. The streams are emptied
  // first, so a check after Run sees the text of that command alone.
  int Run(std::vector<std::string> args) {
    out.str("");
    err.str("");
    args.insert(args.begin(), "densilab-registro");
    const testing::FixedClock clock("2026-11-29T12:00:00");
    RecordServices services{files, source, out, err, clock, false, "", "tecnico", ""};
    return RunRecordCommand(args, services);
  }

  std::map<std::string, std::string> info;
  QTemporaryDir folder;
  testing::FakeFiles files;
  testing::FakeStripSource source;
  std::ostringstream out;
  std::ostringstream err;
};

TEST_F(EncryptedConnection, VerifyFullConnectsAndAWrongCertificateIsOneSpanishLine) {
  const std::string name = "Cifrada " + std::to_string(QCoreApplication::applicationPid());  // the server outlives one run
  ASSERT_EQ(Run({"--db", Address("densilab", "localhost", info["ca"]), "processors", "add", name}),
            kExitInControl)
      << err.str();
  ASSERT_EQ(Run({"--db", Address("densilab", "localhost", info["ca"]), "processors", "list"}), kExitInControl)
      << err.str();
  EXPECT_NE(out.str().find(name), std::string::npos) << out.str();
  // The server takes nothing else: the connection above was encrypted.
  EXPECT_EQ(Run({"--db", "postgresql://densilab@localhost:" + info["port"] + "/cifrado?sslmode=disable", "status"}),
            kExitDatabase);

  // Each address differs from the working one in a single thing: another root certificate, the
  // same server under a name its certificate does not carry, or a root file that does not exist.
  // That ties each message to its cause.
  const std::pair<std::string, const char*> refused[] = {
      {Address("densilab", "localhost", info["wrong_ca"]),
       "no se pudo comprobar el certificado del servidor con el certificado raíz dado (sslrootcert): la conexión "
       "cifrada se rechazó"},
      {Address("densilab", "127.0.0.1", info["ca"]),
       "el certificado del servidor es de otro nombre que el servidor de la dirección"},
      {Address("densilab", "localhost", folder.filePath("no-esta.crt").toStdString()),
       "no se puede leer el certificado raíz (sslrootcert)"},
  };
  for (const auto& [address, says] : refused) {
    SCOPED_TRACE(address);
    EXPECT_EQ(Run({"--db", address, "status"}), kExitDatabase);
    EXPECT_EQ(Lines(err.str()), 1) << err.str();
    EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
    EXPECT_TRUE(out.str().empty());
  }
}

// A user with a password: from .pgpass, through the address or a service
// of libpq's service file; never shown, never in the change log.
TEST_F(EncryptedConnection, PgpassAndTheServiceFileWorkAndThePasswordIsNeverShown) {
  const std::string password = info["password"];
  // The checks below look for this text in what the commands print, which means something only if
  // there is a password.
  ASSERT_FALSE(password.empty());
  const std::string address = Address("clave", "localhost", info["ca"]);
  // PGPASSFILE still names a file that does not exist, so this login goes without a password.
  EXPECT_EQ(Run({"--db", address, "status"}), kExitDatabase);
  EXPECT_NE(err.str().find("el servidor no aceptó el usuario o la contraseña"), std::string::npos) << err.str();

  // The fields are host, port, database, user and password. libpq uses the line only when the
  // first four match the connection, so they repeat what Address builds for clave.
  Write("pgpass", "localhost:" + info["port"] + ":registro:clave:" + password + "\n");
  qputenv("PGPASSFILE", folder.filePath("pgpass").toLocal8Bit());
  const std::string name = "Con clave " + std::to_string(QCoreApplication::applicationPid());
  ASSERT_EQ(Run({"--db", address, "processors", "add", name, "--operator", "JL"}), kExitInControl) << err.str();
  // The service holds the settings of the connection but no password; that still comes from
  // pgpass, whose line matches this host, port, database and user.
  Write("pg_service.conf", "[registro]\nhost=localhost\nport=" + info["port"] +
                               "\nuser=clave\ndbname=registro\nsslmode=verify-full\nsslrootcert=" + info["ca"] + "\n");
  qputenv("PGSERVICEFILE", folder.filePath("pg_service.conf").toLocal8Bit());
  std::string seen;
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"--db", "postgresql://?service=registro", "processors", "list"},
        std::vector<std::string>{"--db", "postgresql://?service=registro", "log"},
        std::vector<std::string>{"--db", "postgresql://?service=registro", "status", "--json"}}) {
    // The new processor has no baseline, which can make status end with kExitNoReference, so codes
    // up to that one pass.
    EXPECT_LE(Run(args), kExitNoReference) << err.str();
    seen += out.str() + err.str();
  }
  EXPECT_NE(seen.find(name), std::string::npos) << seen;
  EXPECT_NE(seen.find("JL (clave)"), std::string::npos) << seen;  // who and the role, in the log
  EXPECT_EQ(seen.find(password), std::string::npos);
  // A service that libpq cannot find is one line too.
  EXPECT_EQ(Run({"--db", "postgresql://?service=otro", "status"}), kExitDatabase);
  EXPECT_EQ(Lines(err.str()), 1) << err.str();
  EXPECT_EQ(err.str().find(password), std::string::npos);
}

}  // namespace
}  // namespace densilab
