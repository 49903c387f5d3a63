/*
 * Tests who may do what in a record shared by two sites, and that an SQLite record refuses the
 * roles commands. On PostgreSQL the fixture builds the sites, their data and four logins;
 * RunAsUser then runs the command line as one of them, while RunAs sends bare SQL, so that the
 * program's messages and the database's own checks are tested apart. Refusals are checked by
 * reading the record as the owner before and after. The logins and roles must exist before a
 * command can run under them, so the fixture's steps keep a strict order.
 */
#include <gtest/gtest.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <map>

#include "record_cli/command_fixture.h"

namespace densilab {
namespace {

using testing::Backend;
using testing::CommandLineTest;
using testing::Lines;
using testing::TestDatabases;

// What one statement did on its own connection.
struct Ran {
  // Tells about the last statement alone, and stays false when the connection could not be opened.
  bool ok = false;
  int rows = 0;  // changed, or the first column of the first row read
  std::string value;  // that column as text
  // Qt's PostgreSQL driver puts the SQLSTATE code in this text, which lets a test tell one refusal
  // from another.
  std::string error;
};

// Runs each of `statements` in turn on one connection to `a` as `user`, as
// psql would; what the last did.
Ran RunAs(const DatabaseAddress& a, const std::string& user, const std::vector<std::string>& statements) {
  // Qt keeps connections by name for the whole process, and adding a name already in use replaces
  // the earlier connection. The counter gives a new name to each call: as-1, as-2 and so on.
  static int serial = 0;
  const QString name = QStringLiteral("as-%1").arg(++serial);
  Ran ran;
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name);
    db.setHostName(QString::fromStdString(a.host));
    db.setPort(a.port);
    // No password is set, and the logins made in this test have none either, so it is the server's
    // settings that must let them in.
    db.setUserName(QString::fromStdString(user));
    db.setDatabaseName(QString::fromStdString(a.database));
    if (!db.open()) {
      ran.error = db.lastError().text().toStdString();
    } else {
      QSqlQuery q(db);
      // Goes on after a failed statement, and ok is overwritten each time: an earlier failure does
      // not show in the result.
      for (const std::string& sql : statements) ran.ok = q.exec(QString::fromStdString(sql));
      if (!ran.ok) ran.error = q.lastError().text().toStdString();
      // A statement that returns rows counts as a select for the driver, so INSERT ... RETURNING
      // id also ends here and gives the new id. With no row, rows stays 0 and value empty.
      if (q.isSelect() && q.next()) {
        ran.rows = q.value(0).toInt();
        ran.value = q.value(0).toString().toStdString();
      } else if (!q.isSelect()) {
        // Qt gives -1 here when the statement failed, so a refusal has to be read from ok rather
        // than from rows.
        ran.rows = q.numRowsAffected();
      }
    }
    db.close();
  }
  // Must come after the block above has closed: Qt needs the QSqlDatabase and QSqlQuery objects
  // gone before their connection is removed, or it warns that the connection is still in use.
  QSqlDatabase::removeDatabase(name);
  return ran;
}
Ran RunAs(const DatabaseAddress& a, const std::string& user, const std::string& sql) {
  return RunAs(a, user, std::vector<std::string>{sql});
}

// A group of two sites on the test run's own PostgreSQL server: Norte with
// Sala 1, Sur with Sala 2, each with a baseline; its roles set up by the
// tables' owner (the server's superuser); a technician of each site, a
// reviewer and an administrator, each a login role of its own.
class RolesCommands : public CommandLineTest {
 protected:
  // Runs as the owner throughout. The sites come before the processors that are put in them, and
  // both come before roles setup, which must have run when add-user gives the roles out.
  void SetUp() override {
    CommandLineTest::SetUp();
    std::string error;
    // Read after the base SetUp, which provides db. The address must parse, as the result is
    // dereferenced unchecked.
    address = *ParseDatabaseAddress(db).address;
    owner = address.user;
    for (int day = 2; day <= 6; ++day) AddStrip(day, "1.20");
    ASSERT_EQ(Run({"sites", "add", "Norte"}), kExitInControl) << err.str();
    ASSERT_EQ(Run({"sites", "add", "Sur"}), kExitInControl) << err.str();
    // Both processors import the same folder, so each gets its own five strips with equal
    // readings. The import goes first because nothing else here creates the processor that the
    // next two commands name.
    for (const auto& [processor, site] : {std::pair{"Sala 1", "Norte"}, std::pair{"Sala 2", "Sur"}}) {
      ASSERT_EQ(Run({"import", "--processor", processor, "/lab"}), kExitInControl) << err.str();
      ASSERT_EQ(Run({"processors", "set", processor, "--site", site}), kExitInControl) << err.str();
      ASSERT_EQ(Run({"baseline", "set", "--processor", processor, "--suggested"}), kExitInControl) << err.str();
    }
    ASSERT_EQ(Run({"roles", "setup"}), kExitInControl) << err.str();
    for (const auto& [who, role, site] :
         {std::tuple{"tec_norte", "tecnico", "Norte"}, std::tuple{"tec_sur", "tecnico", "Sur"},
          std::tuple{"rev", "revisor", ""}, std::tuple{"adm", "administrador", ""}}) {
      // Roles belong to the whole PostgreSQL server and not to one database, so the database's
      // name in front keeps these logins apart from those of another test database.
      const std::string login = address.database + "_" + who;
      users[who] = login;
      // add-user gives a role to a login that is already on the server and does not create one,
      // hence this step before it.
      ASSERT_TRUE(RunAs(address, owner, "CREATE ROLE \"" + login + "\" LOGIN").ok);
      std::vector<std::string> args{"roles", "add-user", "--user", login, "--role", role};
      // An empty site means no --site at all, since add-user refuses a site for a role other than
      // tecnico.
      if (*site) args.insert(args.end(), {"--site", site});
      ASSERT_EQ(Run(args), kExitInControl) << err.str();
    }
  }
  // The command line connected as one of the users (or as BASE_who).
  int RunAsUser(const std::string& who, std::vector<std::string> args) {
    // Run connects to whatever db holds, so db is swapped for this one run and put back
    // afterwards; without that, later calls of Run would no longer act as the owner. The output
    // stays in out and err for the caller.
    const std::string saved = db;
    // The fallback serves logins that a test creates itself and does not enter in users, such as
    // nuevo.
    const std::string login = users.count(who) ? users.at(who) : address.database + "_" + who;
    // The host is percent-encoded because it may be a socket directory, whose slashes would
    // otherwise end the host part of the URL.
    db = "postgresql://" + login + "@" + PercentEncoded(address.host) + ":" + std::to_string(address.port) +
         "/" + address.database;
    const int code = Run(std::move(args));
    db = saved;
    return code;
  }
  // The first column of the first row, read as the owner; 0 when the query finds no row.
  long long Id(const std::string& sql) { return RunAs(address, owner, sql).rows; }

  DatabaseAddress address;
  // A superuser is not bound by row policies, so what the owner reads is the whole record. The
  // before and after comparisons depend on that.
  std::string owner;
  // From the short name used in the tests to the login on the server: tec_norte becomes
  // BASE_tec_norte, with BASE the database's name.
  std::map<std::string, std::string> users;
};

// Each command as each role: what it may do is done, what it may not is
// refused on one line (exit 6) that says what and why, and changes nothing.
TEST_P(RolesCommands, EachRoleDoesWhatItMayAndIsToldWhatItMayNot) {
  // A folder of its own with a single strip, so that the import in the first case adds exactly
  // one.
  files.files["/nuevas/n10.qcw"] = testing::Strip("1.21");
  source.times["/nuevas/n10.qcw"] = "2026-11-10T08:00:00";
  source.folders["/nuevas"].push_back("n10.qcw");
  // The baseline case counts on from this id to name five strips, which relies on Sala 1's import
  // having given them consecutive ids: from 1 that would be 1,2,3,4,5.
  const int norteStrip = static_cast<int>(Id("SELECT min(s.id) FROM strips s JOIN processors p ON p.id = "
                                             "s.processor_id WHERE p.name = 'Sala 1'"));
  const std::string strip = std::to_string(norteStrip);
  // Worked out before the import has run, because the table of cases below needs it: ten strips
  // numbered 1 to 10 would give 11. It holds as long as no other insert takes that number first,
  // so import stays the first case and tec_norte, who may import, the first user.
  const std::string imported = std::to_string(Id("SELECT max(id) FROM strips") + 1);  // the import's strip
  struct Case {
    std::vector<std::string> args;
    std::map<std::string, std::string> refused;  // by user: what the line says; the others succeed
  };
  // The cases run in this order on one record, so later ones build on earlier ones: exclude needs
  // the strip from import. Each command is open to one of the four users at most, and roles setup
  // to none. A technician of the other site is mostly told that the processor does not exist,
  // since its row is hidden from that login; import names the missing right instead.
  const Case cases[] = {
      {{"import", "--processor", "Sala 1", "/nuevas"},
       {{"tec_sur", "su usuario (tecnico de Sur) no puede importar tiras en Sala 1"},
        {"rev", "su usuario (revisor) no puede importar tiras en Sala 1"},
        {"adm", "su usuario (administrador) no puede importar tiras en Sala 1"}}},
      {{"strips", "note", "--processor", "Sala 1", "--strip", strip, "--text", "nota de {who}"},
       {{"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"rev", "su usuario (revisor) no puede cambiar la tira " + strip + " de Sala 1"},
        {"adm", "su usuario (administrador) no puede cambiar la tira"}}},
      {{"events", "add", "--processor", "Sala 1", "--kind", "recarga", "--date", "2026-11-12T09:00"},
       {{"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"rev", "su usuario (revisor) no puede añadir un suceso a Sala 1"},
        {"adm", "su usuario (administrador) no puede añadir un suceso a Sala 1"}}},
      {{"baseline", "set", "--processor", "Sala 1", "--strips", strip + "," + std::to_string(norteStrip + 1) + "," +
                                                         std::to_string(norteStrip + 2) + "," +
                                                         std::to_string(norteStrip + 3) + "," +
                                                         std::to_string(norteStrip + 4)},
       {{"tec_norte", "su usuario (tecnico de Norte) no puede cambiar la referencia de Sala 1"},
        {"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"adm", "su usuario (administrador) no puede cambiar la referencia de Sala 1"}}},
      {{"review", "sign", "--processor", "Sala 1", "--from", "2026-11-02", "--to", "2026-11-06", "--as", "Dra. Ruiz",
        "--meaning", "revisado"},
       {{"tec_norte", "su usuario (tecnico de Norte) no puede firmar periodos de Sala 1"},
        {"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"adm", "su usuario (administrador) no puede firmar periodos de Sala 1"}}},
      {{"strips", "exclude", "--processor", "Sala 1", "--strip", imported, "--reason",
        "exposición errónea de {who}"},
       {{"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"rev", "su usuario (revisor) no puede cambiar la tira"},
        {"adm", "su usuario (administrador) no puede cambiar la tira"}}},
      {{"processors", "set", "Sala 1", "--warning-limit", "0.09"},
       {{"tec_norte", "su usuario (tecnico de Norte) no puede cambiar los ajustes de Sala 1"},
        {"tec_sur", "no hay ninguna procesadora llamada Sala 1"},
        {"rev", "su usuario (revisor) no puede cambiar los ajustes de Sala 1"}}},
      {{"processors", "add", "Sala 3", "--site", "Norte"},
       {{"tec_norte", "su usuario (tecnico de Norte) no puede añadir la procesadora Sala 3"},
        {"tec_sur", "no hay ningún centro llamado Norte"},
        {"rev", "su usuario (revisor) no puede añadir la procesadora Sala 3"}}},
      {{"sites", "add", "Este"},
       {{"tec_norte", "su usuario (tecnico de Norte) no puede añadir el centro Este"},
        {"tec_sur", "su usuario (tecnico de Sur) no puede añadir el centro Este"},
        {"rev", "su usuario (revisor) no puede añadir el centro Este"}}},
      {{"roles", "setup"},
       {{"tec_norte", "roles setup necesita un usuario de PostgreSQL que pueda crear papeles"},
        {"tec_sur", "roles setup necesita"},
        {"rev", "roles setup necesita"},
        {"adm", "roles setup necesita"}}},
      // Last: the site's name is in the lines above.
      {{"sites", "rename", "Sur", "Centro Sur"},
       {{"tec_norte", "no hay ningún centro llamado Sur"},
        {"tec_sur", "su usuario (tecnico de Sur) no puede cambiar el nombre del centro Sur"},
        {"rev", "su usuario (revisor) no puede cambiar el nombre del centro Sur"}}},
  };
  // A fingerprint of the record in one string. The six counts catch added or removed rows; the
  // notes and warning limits are there because changing them leaves the counts as they were.
  const std::string everything = "SELECT (SELECT count(*) FROM strips) || '/' || (SELECT count(*) FROM events) || '/' || "
                                 "(SELECT count(*) FROM baselines) || '/' || (SELECT count(*) FROM signatures) || '/' || "
                                 "(SELECT count(*) FROM processors) || '/' || (SELECT count(*) FROM sites) || '/' || "
                                 "(SELECT string_agg(note, ',' ORDER BY id) FROM strips) || '/' || "
                                 "(SELECT string_agg(warning_limit::text, ',' ORDER BY id) FROM processors)";
  const auto state = [&] { return RunAs(address, owner, everything).value; };
  for (const Case& c : cases) {
    for (const char* who : {"tec_norte", "tec_sur", "rev", "adm"}) {
      SCOPED_TRACE(c.args[0] + " " + c.args[1] + " as " + who);
      // Taken anew for each user, since the command of the one who may run it does change the
      // record.
      const std::string before = state();
      std::vector<std::string> args = c.args;
      for (std::string& arg : args) {
        // Cuts the five characters of {who} and puts the user's name there, so "nota de {who}"
        // becomes "nota de tec_norte".
        if (arg.ends_with(" de {who}")) arg = arg.substr(0, arg.size() - 5) + who;
      }
      const int code = RunAsUser(who, args);
      const auto refused = c.refused.find(who);
      // A user with no entry in the map must succeed. Its changes are meant to stay, so the
      // comparison below is skipped.
      if (refused == c.refused.end()) {
        EXPECT_EQ(code, kExitInControl) << err.str();
        continue;
      }
      EXPECT_EQ(code, kExitRefused) << out.str();
      EXPECT_EQ(Lines(err.str()), 1u) << err.str();
      EXPECT_NE(err.str().find(refused->second), std::string::npos) << err.str();
      EXPECT_EQ(state(), before);
    }
  }
  // Each sees exactly its rows: status, the processors and the change log.
  const std::pair<const char*, std::vector<std::string>> sees[] = {
      {"tec_norte", {"Sala 1"}}, {"tec_sur", {"Sala 2"}}, {"rev", {"Sala 1", "Sala 2"}}, {"adm", {"Sala 1", "Sala 2"}}};
  for (const auto& [who, processors] : sees) {
    SCOPED_TRACE(who);
    for (const char* command : {"status", "processors", "log"}) {
      std::vector<std::string> args{command};
      if (std::string(command) == "processors") args.push_back("list");
      // Status can end in a finding about the strips instead of kExitInControl, so the codes up to
      // kExitNoReference pass.
      EXPECT_LE(RunAsUser(who, args), kExitNoReference) << err.str();
      for (const char* p : {"Sala 1", "Sala 2"}) {
        const bool shown = std::find(processors.begin(), processors.end(), p) != processors.end();
        // Checked both ways: the user's own processors must appear, and the other site's must not.
        EXPECT_EQ(out.str().find(p) != std::string::npos, shown) << command << ": " << out.str();
      }
    }
  }
  // The change log's role is who wrote, as PostgreSQL knows them.
  EXPECT_EQ(RunAs(address, owner,
                  "SELECT count(*) FROM change_log WHERE subject = 'importación' AND role = '" + users["tec_norte"] +
                      "'")
                .rows,
            1);
  // One signature, although four users tried the command: rev's was the one accepted, and it bears
  // the login's name.
  EXPECT_EQ(RunAs(address, owner, "SELECT count(*) FROM signatures WHERE role = '" + users["rev"] + "'").rows, 1);
}

// The database's own check, with no program in between: the technician of
// Norte, connected directly, reads no row of Sur in any table of the record
// and can insert, change or delete none; on its own site it may change a
// strip's note, but nothing its role does not write.
TEST_P(RolesCommands, ATechnicianConnectedDirectlyReachesNoRowOfTheOtherSite) {
  // SetUp signs nothing, so this gives Sur a row in signatures; the event and the crossover pair
  // below do the same for their tables. Without them the check that there is something to hide
  // would fail.
  ASSERT_EQ(Run({"review", "sign", "--processor", "Sala 2", "--from", "2026-11-02", "--to", "2026-11-06", "--as",
                 "Dra. Ruiz", "--meaning", "revisado"}),
            kExitInControl)
      << err.str();
  const std::string sur = std::to_string(Id("SELECT id FROM sites WHERE name = 'Sur'"));
  const std::string sala1 = std::to_string(Id("SELECT id FROM processors WHERE name = 'Sala 1'"));
  const std::string sala2 = std::to_string(Id("SELECT id FROM processors WHERE name = 'Sala 2'"));
  const std::string surStrip = std::to_string(Id("SELECT min(id) FROM strips WHERE processor_id = " + sala2));
  const std::string norteStrip = std::to_string(Id("SELECT min(id) FROM strips WHERE processor_id = " + sala1));
  const std::string surEvent = std::to_string(
      Id("INSERT INTO events (processor_id, at, kind) VALUES (" + sala2 + ", '2026-11-07T00:00:00', 'cruce') RETURNING id"));
  ASSERT_TRUE(RunAs(address, owner,
                    "INSERT INTO crossover_pairs (event_id, old_strip_id, new_strip_id) VALUES (" + surEvent + ", " +
                        surStrip + ", " + surStrip + ")")
                  .ok);
  const std::string surBaseline = std::to_string(Id("SELECT id FROM baselines WHERE processor_id = " + sala2));
  // An existing change for the signature rows below to point to.
  const std::string change = std::to_string(Id("SELECT max(id) FROM change_log"));
  std::string readings = "readings_key";
  std::string values = "'clave'";
  for (int row = 1; row <= 21; ++row) {
    // Pads the number to two digits, r01 to r21, to match the column names; with readings_key this
    // gives the strip row a full set of readings.
    readings += QStringLiteral(", r%1").arg(row, 2, 10, QLatin1Char('0')).toStdString();
    values += ", '1.00'";
  }
  struct Table {
    std::string name;
    std::string surRows;  // WHERE: the rows of Sur
    std::string column;   // one it would change
    std::string insert;   // a row of Sur
  };
  // One entry per table, with a row that belongs to Sur or would be new to the record. The
  // baseline_strips row joins Sur's baseline to a strip of Norte, so one end of it is within the
  // technician's reach. The change_log row gives current_user as its role, so a false name is not
  // what stops it.
  const Table tables[] = {
      {"sites", "id = " + sur, "name", "(name) VALUES ('Oeste')"},
      {"processors", "site_id = " + sur, "name", "(name, site_id) VALUES ('Sala 9', " + sur + ")"},
      {"strips", "processor_id = " + sala2, "note",
       "(processor_id, taken_at, " + readings + ") VALUES (" + sala2 + ", '2026-11-20T08:00:00', " + values + ")"},
      {"events", "processor_id = " + sala2, "text",
       "(processor_id, at, kind) VALUES (" + sala2 + ", '2026-11-20T08:00:00', 'otro')"},
      {"crossover_pairs", "event_id = " + surEvent, "old_strip_id",
       "(event_id, old_strip_id, new_strip_id) VALUES (" + surEvent + ", " + surStrip + ", " + surStrip + ")"},
      {"baselines", "processor_id = " + sala2, "reason",
       "(processor_id, created_at) VALUES (" + sala2 + ", '2026-11-20T08:00:00')"},
      {"baseline_strips", "baseline_id = " + surBaseline, "strip_id",
       "(baseline_id, strip_id) VALUES (" + surBaseline + ", " + norteStrip + ")"},
      // The record-wide rows (sites, roles) are none of a technician's either.
      {"change_log", "processor_id = " + sala2 + " OR processor_id IS NULL", "who",
       "(at, who, role, processor_id, subject, field) VALUES ('2026-11-20T08:00:00', 'x', current_user, " + sala2 +
           ", 'tira', 'nota')"},
      {"signatures", "processor_id = " + sala2, "comment",
       "(processor_id, from_day, to_day, name, signed_at, meaning, strips, needing_action, without_action, "
       "missing_days, change_id) VALUES (" +
           sala2 + ", '2026-11-02', '2026-11-06', 'x', '2026-11-20T08:00:00', 'revisado', 1, 0, 0, 0, " + change + ")"},
  };
  // Every table of the record is in the list: a new one could not slip by.
  const std::string listed = RunAs(address, owner,
                                   "SELECT string_agg(tablename::text, ',' ORDER BY tablename) FROM pg_tables "
                                   "WHERE schemaname = current_schema()")
                                 .value;
  // schema_version is the one name here without an entry in tables. A new table makes this
  // comparison fail until its name is added here, and it should get its entry above at the same
  // time.
  EXPECT_EQ(listed, "baseline_strips,baselines,change_log,crossover_pairs,events,processors,schema_version,"
                    "signatures,sites,strips");
  const std::string tecnico = users["tec_norte"];
  for (const Table& t : tables) {
    SCOPED_TRACE(t.name);
    // The first query counts Sur's rows; the second condenses the whole table into its row count
    // and a hash of its rows as text. They are sorted by that text because the tables share no key
    // to sort by, and coalesce covers an empty table.
    const std::string count = "SELECT count(*) FROM " + t.name + " WHERE " + t.surRows;
    const std::string whole = "SELECT count(*) || md5(coalesce(string_agg(x::text, ',' ORDER BY x::text), '')) FROM " +
                              t.name + " x";
    ASSERT_GT(RunAs(address, owner, count).rows, 0);  // there is something to hide
    const std::string before = RunAs(address, owner, whole).value;
    const Ran read = RunAs(address, tecnico, count);
    // The read must succeed and find nothing: hidden rows are left out without an error.
    EXPECT_TRUE(read.ok) << read.error;
    EXPECT_EQ(read.rows, 0);
    // Setting a column to itself would alter no data, but PostgreSQL still counts the rows it
    // touches, so a count of 0 shows that none was reached.
    for (const std::string& sql : {"UPDATE " + t.name + " SET " + t.column + " = " + t.column + " WHERE " + t.surRows,
                                   "DELETE FROM " + t.name + " WHERE " + t.surRows,
                                   "INSERT INTO " + t.name + " " + t.insert}) {
      const Ran write = RunAs(address, tecnico, sql);
      // An UPDATE or DELETE may be refused outright or simply match no visible row; both are
      // right. An INSERT has no rows to miss, so it must fail.
      EXPECT_TRUE(!write.ok || write.rows == 0) << sql;
      if (sql.starts_with("INSERT")) {
        EXPECT_FALSE(write.ok) << sql;
      }
    }
    EXPECT_EQ(RunAs(address, owner, whole).value, before);
  }
  // Nor by a table of its own that would stand for the record's processors
  // in the policies (a temporary one is searched first).
  const std::string norte = std::to_string(Id("SELECT id FROM sites WHERE name = 'Norte'"));
  // The statements have to share one connection, because a temporary table lives only in the
  // session that made it. Its row claims that Sala 2 belongs to Norte; a policy that believed it
  // would show the five strips of Sur.
  const Ran shadow = RunAs(address, tecnico,
                           {"CREATE TEMP TABLE processors (id bigint, site_id bigint)",
                            "INSERT INTO processors VALUES (" + sala2 + ", " + norte + ")",
                            "SELECT count(*) FROM strips WHERE processor_id = " + sala2});
  EXPECT_TRUE(shadow.ok) << shadow.error;
  EXPECT_EQ(shadow.rows, 0) << shadow.error;
  // On its own site: a note, yes; a reading, a baseline, a setting, a
  // crossover, a change-log row in another's name or its removal, never.
  const Ran note = RunAs(address, tecnico, "UPDATE strips SET note = 'revelador nuevo' WHERE processor_id = " + sala1);
  EXPECT_TRUE(note.ok) << note.error;
  // The five strips of the 2nd to the 6th that SetUp imported into Sala 1.
  EXPECT_EQ(note.rows, 5);
  // The list's type is deduced from its elements, which must all be std::string; that is why the
  // plain literal is wrapped.
  for (const std::string& forged :
       {"UPDATE strips SET r10 = '1.99' WHERE processor_id = " + sala1,
        "UPDATE strips SET processor_id = " + sala2 + " WHERE processor_id = " + sala1,
        "INSERT INTO baselines (processor_id, created_at) VALUES (" + sala1 + ", '2026-11-20T08:00:00')",
        "UPDATE processors SET warning_limit = 90 WHERE id = " + sala1,
        "UPDATE processors SET site_id = " + sur + " WHERE id = " + sala1,
        "INSERT INTO events (processor_id, at, kind) VALUES (" + sala1 + ", '2026-11-20T08:00:00', 'cruce')",
        "INSERT INTO change_log (at, who, role, processor_id, subject, field) VALUES ('2026-11-20T08:00:00', 'x', '" +
            users["rev"] + "', " + sala1 + ", 'tira', 'nota')",
        "DELETE FROM change_log WHERE processor_id = " + sala1,
        "INSERT INTO signatures (processor_id, from_day, to_day, name, signed_at, meaning, strips, needing_action, "
        "without_action, missing_days, change_id) VALUES (" +
            sala1 + ", '2026-11-02', '2026-11-06', 'x', '2026-11-20T08:00:00', 'revisado', 1, 0, 0, 0, " + change + ")",
        std::string("CREATE ROLE intruso"), "GRANT \"" + users["rev"] + "\" TO \"" + tecnico + "\""}) {
    const Ran write = RunAs(address, tecnico, forged);
    EXPECT_FALSE(write.ok) << forged;
    // 42501 is PostgreSQL's code for insufficient privilege, also given when a new row breaks a
    // row policy. Asking for it keeps a misspelt column, a broken constraint or a failed
    // connection from passing as a refusal.
    EXPECT_NE(write.error.find("42501"), std::string::npos) << forged << ": " << write.error;
  }
}

// Roles are given by a user that may create them: the owner, or an
// administrator the server's administrator made so; anyone else is told why.
// A site added after roles setup gets its technicians' role then.
TEST_P(RolesCommands, AnAdministratorWhoMayCreateRolesGivesThem) {
  // A login that exists on the server but has no role in the record yet. It is not in users, so
  // RunAsUser builds its name from the database's.
  const std::string nuevo = address.database + "_nuevo";
  ASSERT_TRUE(RunAs(address, owner, "CREATE ROLE \"" + nuevo + "\" LOGIN").ok);
  const std::vector<std::string> give{"roles", "add-user", "--user", nuevo, "--role", "tecnico", "--site", "Este"};
  // Refused for the missing right to create roles, before it matters that the site Este does not
  // exist yet.
  EXPECT_EQ(RunAsUser("adm", give), kExitRefused);
  EXPECT_NE(err.str().find("roles add-user necesita un usuario de PostgreSQL que pueda crear papeles (CREATEROLE): " +
                           users["adm"] + " no puede"),
            std::string::npos)
      << err.str();
  // Done by the owner outside the program. The next command opens its own connection and so runs
  // with the new right.
  ASSERT_TRUE(RunAs(address, owner, "ALTER ROLE \"" + users["adm"] + "\" CREATEROLE").ok);
  // Must come before the second try of give: adding the site is what creates the role for its
  // technicians.
  ASSERT_EQ(RunAsUser("adm", {"sites", "add", "Este"}), kExitInControl) << err.str();
  ASSERT_EQ(RunAsUser("adm", {"processors", "add", "Sala 5", "--site", "Este"}), kExitInControl) << err.str();
  ASSERT_EQ(RunAsUser("adm", give), kExitInControl) << err.str();
  EXPECT_EQ(RunAsUser("nuevo", {"status"}), kExitNoReference) << err.str();
  // A position of 0 means that the output starts with this text, so no other site's heading comes
  // before Este.
  EXPECT_EQ(out.str().rfind("Centro: Este\nSala 5: ", 0), 0u) << out.str();
  EXPECT_EQ(out.str().find("Sala 1"), std::string::npos) << out.str();
  // These run as the owner, who may create roles, so the refusal comes from the arguments
  // themselves: an unknown login, a site for a reviewer, a technician without one.
  for (const auto& [args, says] :
       {std::pair{std::vector<std::string>{"roles", "add-user", "--user", "nadie_" + address.database, "--role",
                                           "revisor"},
                  "no hay en el servidor ningún usuario"},
        std::pair{std::vector<std::string>{"roles", "add-user", "--user", nuevo, "--role", "revisor", "--site", "Este"},
                  "solo un técnico es de un centro"},
        std::pair{std::vector<std::string>{"roles", "add-user", "--user", nuevo, "--role", "tecnico"},
                  "un técnico necesita su centro"}}) {
    EXPECT_EQ(Run(args), kExitRefused);
    EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
  }
}

// PostgreSQL alone, since the fixture needs a server with login roles.
INSTANTIATE_TEST_SUITE_P(Backends, RolesCommands, ::testing::Values(Backend::Postgres), testing::BackendName);

// SQLite is a single workstation's record: sites as groups, no users, no
// roles. Both commands say so and change nothing; so does a bad line.
class RolesOnSqlite : public CommandLineTest {};

TEST_P(RolesOnSqlite, AreRefusedSayingWhy) {
  ASSERT_EQ(Run({"sites", "add", "Norte"}), kExitInControl) << err.str();
  ASSERT_EQ(Run({"log"}), kExitInControl);
  // Copied, because the next Run replaces what out holds. Taken after a site was added, it is
  // compared with the log at the end.
  const std::string log = out.str();
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"roles", "setup"},
        std::vector<std::string>{"roles", "add-user", "--user", "ana", "--role", "tecnico", "--site", "Norte"}}) {
    EXPECT_EQ(Run(args), kExitRefused);
    EXPECT_EQ(Lines(err.str()), 1u) << err.str();
    EXPECT_NE(err.str().find("un registro SQLite es de un solo puesto: no tiene usuarios ni papeles"), std::string::npos)
        << err.str();
  }
  // Malformed lines get kExitUsage even here, where a correct roles command is refused: the form
  // of the line is checked before the kind of record. "roles setup --user ana" shows the
  // difference from plain "roles setup" above.
  const std::pair<std::vector<std::string>, const char*> usage[] = {
      {{"roles"}, "roles necesita setup o add-user"},
      {{"roles", "add-user", "--role", "tecnico"}, "falta --user"},
      {{"roles", "add-user", "--user", "ana"}, "falta --role"},
      {{"roles", "add-user", "--user", "ana", "--role", "jefe"}, "--role necesita tecnico, revisor o administrador"},
      {{"roles", "setup", "--user", "ana"}, "roles setup no lleva"},
  };
  for (const auto& [args, says] : usage) {
    EXPECT_EQ(Run(args), kExitUsage);
    EXPECT_NE(err.str().find(says), std::string::npos) << err.str();
  }
  ASSERT_EQ(Run({"log"}), kExitInControl);
  // An unchanged log shows that neither the refused commands nor the malformed ones recorded a
  // change.
  EXPECT_EQ(out.str(), log);
}

INSTANTIATE_TEST_SUITE_P(Backends, RolesOnSqlite, ::testing::Values(Backend::Sqlite), testing::BackendName);

}  // namespace
}  // namespace densilab
