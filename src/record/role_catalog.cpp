/*
 * Turns two constant tables into PostgreSQL GRANTs and row-level security policies, and answers
 * questions about the server's roles. GroupNames comes first, since its Names feed SetUpPolicies
 * and Memberships; the group roles must exist before SetUpPolicies, which grants to them by name.
 * A statement on the record then needs both a privilege from kGrants and, on every table but
 * schema_version, a row that kPolicies lets through. The public methods clear the connection's
 * error before they ask anything, so after a false, an empty optional or an empty list that error
 * tells a failure from a plain answer.
 */
#include "record/role_catalog.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::QuotedIdentifier;
using sql_values::S;

// PostgreSQL cuts a longer name without a word; a cut name could be another's.
constexpr std::size_t kMaxNameBytes = 63;

// Who may do what, table by table. {T} the technicians (each through the
// role of a site), {R} the reviewers, {A} the administrators.
struct TableGrant {
  const char* table;
  // The three lists go into the GRANT as they stand, so a column list such as UPDATE (note) works.
  // None may be empty: a GRANT without a privilege is a syntax error.
  const char* technicians;
  const char* reviewers;
  const char* administrators;
};
// SetUpPolicies switches row-level security on only for the tables listed here, so a table named
// in kPolicies alone would have policies that are not enforced.
constexpr TableGrant kGrants[] = {
    {"schema_version", "SELECT", "SELECT", "SELECT"},
    {"sites", "SELECT", "SELECT", "SELECT, INSERT, UPDATE"},
    {"processors", "SELECT", "SELECT", "SELECT, INSERT, UPDATE"},
    // A technician writes a strip's note, operator and exclusion, never its readings.
    {"strips", "SELECT, INSERT, UPDATE (note, operator_name, exclusion)", "SELECT", "SELECT"},
    {"events", "SELECT, INSERT, DELETE", "SELECT, INSERT, DELETE", "SELECT"},
    {"crossover_pairs", "SELECT", "SELECT, INSERT", "SELECT"},
    {"baselines", "SELECT", "SELECT, INSERT", "SELECT"},
    {"baseline_strips", "SELECT", "SELECT, INSERT", "SELECT"},
    // Appended to, never changed: nobody is granted UPDATE or DELETE.
    {"change_log", "SELECT, INSERT", "SELECT, INSERT", "SELECT, INSERT"},
    {"signatures", "SELECT", "SELECT, INSERT", "SELECT"},
};

// The rows each may reach. A technician's are those of its sites' processors
// ({TP}); a row of the change log or a signature names who wrote it as the
// role it was written with, so none can be written in another's name.
struct Policy {
  // Unique within its table, not over the whole list: PostgreSQL keeps policy names per table, so
  // "tecnico_lee" can serve many.
  const char* name;
  const char* table;
  const char* command;
  char role;  // 'T', 'R' or 'A'
  // Null leaves the clause out. PostgreSQL takes no USING for an INSERT policy and no WITH CHECK
  // for a SELECT or DELETE one.
  const char* reach;  // USING: the rows it reads, changes or deletes
  const char* check;  // WITH CHECK: the rows it may write
};
constexpr const char* kOwnSites = "id IN (SELECT densilab_tecnico_sites())";
// Asks for the sites and not for densilab_tecnico_processors(): that function reads processors, so
// a policy on processors that called it would need its own answer first.
constexpr const char* kOwnSiteProcessors = "site_id IN (SELECT densilab_tecnico_sites())";
constexpr const char* kOwn = "processor_id IN (SELECT densilab_tecnico_processors())";
constexpr const char* kOwnNotCrossover = "processor_id IN (SELECT densilab_tecnico_processors()) AND kind <> 'cruce'";
// The role test ties the row to the user PostgreSQL runs the statement as, so the program must
// write that same name in the row's role column or the insert is refused.
constexpr const char* kOwnAsSelf = "processor_id IN (SELECT densilab_tecnico_processors()) AND role = current_user";
constexpr const char* kAsSelf = "role = current_user";
// PostgreSQL joins the policies that apply to a user and command with OR, so someone in two groups
// reaches the rows of both. A privilege in kGrants without a policy here reaches no rows, and a
// policy gives no privilege: "administrador_todo" covers ALL, yet administrators cannot delete by
// it, as kGrants gives them no DELETE.
constexpr Policy kPolicies[] = {
    {"tecnico_lee", "sites", "SELECT", 'T', kOwnSites, nullptr},
    {"revisor_lee", "sites", "SELECT", 'R', "true", nullptr},
    {"administrador_todo", "sites", "ALL", 'A', "true", "true"},
    {"tecnico_lee", "processors", "SELECT", 'T', kOwnSiteProcessors, nullptr},
    {"revisor_lee", "processors", "SELECT", 'R', "true", nullptr},
    {"administrador_todo", "processors", "ALL", 'A', "true", "true"},
    {"tecnico_lee", "strips", "SELECT", 'T', kOwn, nullptr},
    {"tecnico_anade", "strips", "INSERT", 'T', nullptr, kOwn},
    {"tecnico_cambia", "strips", "UPDATE", 'T', kOwn, kOwn},
    {"revisor_lee", "strips", "SELECT", 'R', "true", nullptr},
    {"administrador_lee", "strips", "SELECT", 'A', "true", nullptr},
    // Crossovers are the reviewer's; every other event the technician's.
    {"tecnico_lee", "events", "SELECT", 'T', kOwn, nullptr},
    {"tecnico_anade", "events", "INSERT", 'T', nullptr, kOwnNotCrossover},
    {"tecnico_borra", "events", "DELETE", 'T', kOwnNotCrossover, nullptr},
    {"revisor_lee", "events", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "events", "INSERT", 'R', nullptr, "kind = 'cruce'"},
    {"revisor_borra", "events", "DELETE", 'R', "kind = 'cruce'", nullptr},
    {"administrador_lee", "events", "SELECT", 'A', "true", nullptr},
    {"tecnico_lee", "crossover_pairs", "SELECT", 'T',
     "event_id IN (SELECT e.id FROM events e WHERE e.processor_id IN (SELECT densilab_tecnico_processors()))", nullptr},
    {"revisor_lee", "crossover_pairs", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "crossover_pairs", "INSERT", 'R', nullptr, "true"},
    {"administrador_lee", "crossover_pairs", "SELECT", 'A', "true", nullptr},
    {"tecnico_lee", "baselines", "SELECT", 'T', kOwn, nullptr},
    {"revisor_lee", "baselines", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "baselines", "INSERT", 'R', nullptr, "true"},
    {"administrador_lee", "baselines", "SELECT", 'A', "true", nullptr},
    {"tecnico_lee", "baseline_strips", "SELECT", 'T',
     "baseline_id IN (SELECT b.id FROM baselines b WHERE b.processor_id IN (SELECT densilab_tecnico_processors()))",
     nullptr},
    {"revisor_lee", "baseline_strips", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "baseline_strips", "INSERT", 'R', nullptr, "true"},
    {"administrador_lee", "baseline_strips", "SELECT", 'A', "true", nullptr},
    {"tecnico_lee", "change_log", "SELECT", 'T', kOwn, nullptr},
    {"tecnico_anade", "change_log", "INSERT", 'T', nullptr, kOwnAsSelf},
    {"revisor_lee", "change_log", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "change_log", "INSERT", 'R', nullptr, kAsSelf},
    {"administrador_lee", "change_log", "SELECT", 'A', "true", nullptr},
    {"administrador_anade", "change_log", "INSERT", 'A', nullptr, kAsSelf},
    {"tecnico_lee", "signatures", "SELECT", 'T', kOwn, nullptr},
    {"revisor_lee", "signatures", "SELECT", 'R', "true", nullptr},
    {"revisor_anade", "signatures", "INSERT", 'R', nullptr, kAsSelf},
    {"administrador_lee", "signatures", "SELECT", 'A', "true", nullptr},
};

// The sites whose technicians' role this connection's user is a member of,
// read from the server's roles: "<database>_tecnico_<site id>"; and those
// sites' processors. Every name in them is the catalog's or the record's
// schema's ({schema}), and the path puts pg_temp last: a table of the user's
// own (a temporary "processors") never stands for the record's.
constexpr const char* kTechnicianSites = R"(
CREATE OR REPLACE FUNCTION {schema}.densilab_tecnico_sites() RETURNS SETOF bigint
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $body$
  SELECT substr(r.rolname, length(current_database()) + 10)::bigint
  FROM pg_catalog.pg_roles r
  WHERE starts_with(r.rolname, current_database() || '_tecnico_')
    AND substr(r.rolname, length(current_database()) + 10) ~ '^[0-9]{1,18}$'
    AND pg_catalog.pg_has_role(current_user, r.oid, 'MEMBER')
$body$)";
// Neither function is SECURITY DEFINER, so both run as the user who asks: current_user is that
// user, and this read of processors passes through the table's own policies too.
constexpr const char* kTechnicianProcessors = R"(
CREATE OR REPLACE FUNCTION {schema}.densilab_tecnico_processors() RETURNS SETOF bigint
LANGUAGE sql STABLE SET search_path = pg_catalog, pg_temp AS $body$
  SELECT p.id FROM {schema}.processors p WHERE p.site_id IN (SELECT {schema}.densilab_tecnico_sites())
$body$)";

}  // namespace

// Does not clear the error itself; its callers do, directly or through Exists. `what` opens the
// message if the statement fails.
bool RoleCatalog::Run(const QString& sql, const char* what) {
  QSqlQuery q(connection_.Db());
  return q.exec(sql) || connection_.Fail(what, q);
}

// An empty optional means the name could not be read or is too long; the error says which.
std::optional<RoleCatalog::Names> RoleCatalog::GroupNames() {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!q.exec(QStringLiteral("SELECT current_database()")) || !q.next()) {
    connection_.Fail("No se pudo leer el nombre de la base de datos", q);
    return std::nullopt;
  }
  Names names{S(q.value(0)) + "_"};
  // Sizes are in bytes, and the longest name decides. "_tecnico_1000000" adds 16 bytes to the
  // database's name and "_administrador" 14, so a name of 47 bytes just fits (47 + 16 = 63) and
  // one of 48 is refused. A seven-digit site id is the longest allowed for.
  if (names.Administrators().size() > kMaxNameBytes || names.TechniciansOf(1000000).size() > kMaxNameBytes) {
    connection_.Error() = "el nombre de la base de datos es demasiado largo para nombrar sus papeles (" +
                          std::to_string(kMaxNameBytes) + " bytes con «_administrador»)";
    return std::nullopt;
  }
  return names;
}

// Looks at the user's own attributes: PostgreSQL does not hand CREATEROLE or superuser down
// through membership of a role.
std::optional<bool> RoleCatalog::MayCreateRoles() {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!q.exec(QStringLiteral("SELECT rolcreaterole OR rolsuper FROM pg_catalog.pg_roles WHERE rolname = current_user")) ||
      !q.next()) {
    connection_.Fail("No se pudo leer qué puede hacer el usuario", q);
    return std::nullopt;
  }
  return q.value(0).toBool();
}

// False means the server answered and has no such role; an empty optional means it could not be
// asked.
std::optional<bool> RoleCatalog::Exists(const std::string& role) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, QStringLiteral("SELECT 1 FROM pg_catalog.pg_roles WHERE rolname = ?"), Q(role),
                                "No se pudieron leer los usuarios del servidor")) {
    return std::nullopt;
  }
  return q.next();
}

std::optional<bool> RoleCatalog::MayLogIn(const std::string& role) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, QStringLiteral("SELECT rolcanlogin FROM pg_catalog.pg_roles WHERE rolname = ?"),
                                Q(role), "No se pudieron leer los usuarios del servidor")) {
    return std::nullopt;
  }
  // A role that does not exist gives false, the same as one with NOLOGIN; Exists tells them apart.
  return q.next() && q.value(0).toBool();
}

bool RoleCatalog::CreateGroup(const std::string& role) {
  // Exists also clears the error. A failed lookup must stop here, or it would be taken for a
  // missing role. A role already there is left as it is.
  const std::optional<bool> there = Exists(role);
  if (!there) return false;
  if (*there) return true;
  return Run(QStringLiteral("CREATE ROLE %1 NOLOGIN").arg(QuotedIdentifier(role)), "No se pudo crear el papel");
}

// Names of roles cannot be bound as values in a GRANT, so both are quoted into the text. Granting
// a membership that exists already is only a notice in PostgreSQL, so repeating it succeeds.
bool RoleCatalog::Grant(const std::string& group, const std::string& member) {
  connection_.Error().clear();
  return Run(QStringLiteral("GRANT %1 TO %2").arg(QuotedIdentifier(group), QuotedIdentifier(member)),
             "No se pudo dar el papel");
}

// The functions come first, because CREATE POLICY looks up the functions its expressions call;
// then the grants, then the policies. It stops at the first failure and opens no transaction of
// its own: only one held by the caller can undo the statements already run.
bool RoleCatalog::SetUpPolicies(const Names& names) {
  connection_.Error().clear();
  const QString technicians = QuotedIdentifier(names.Technicians());
  const QString reviewers = QuotedIdentifier(names.Reviewers());
  const QString administrators = QuotedIdentifier(names.Administrators());
  QSqlQuery q(connection_.Db());
  if (!q.exec(QStringLiteral("SELECT current_schema()")) || !q.next()) {
    return connection_.Fail("No se pudo leer el esquema del registro", q);
  }
  const std::string schemaName = S(q.value(0));
  q.finish();
  // Written inside the functions' $body$ quotes: a name that could end them is refused.
  if (schemaName.find('$') != std::string::npos) {
    // Quoting the identifier is no help here: PostgreSQL looks for the closing $body$ before it
    // reads anything inside, double quotes included.
    connection_.Error() = "el esquema del registro (" + schemaName + ") lleva «$»: no se pueden preparar sus papeles";
    return false;
  }
  const QString schema = QuotedIdentifier(schemaName);
  // The sites' function is made first, as the other calls it and PostgreSQL checks a SQL
  // function's body on creation. In a database "registro" (8 characters) it reads
  // "registro_tecnico_3" from character 18, past the nine of "_tecnico_", and gets site 3. At most
  // 18 digits are let through, which fit a bigint.
  if (!Run(QString::fromUtf8(kTechnicianSites).replace(QStringLiteral("{schema}"), schema),
           "No se pudo crear la función de los centros") ||
      !Run(QString::fromUtf8(kTechnicianProcessors).replace(QStringLiteral("{schema}"), schema),
           "No se pudo crear la función de las procesadoras")) {
    return false;
  }
  for (const TableGrant& grant : kGrants) {
    const QString table = QuotedIdentifier(grant.table);
    const std::string what = std::string("No se pudieron dar los permisos de ") + grant.table;
    // Starting from nothing makes a privilege taken out of kGrants go away on the next run.
    // Revoking on the table also drops column privileges, such as the technicians' UPDATE on a
    // strip's note.
    if (!Run(QStringLiteral("REVOKE ALL ON %1 FROM %2, %3, %4").arg(table, technicians, reviewers, administrators),
             what.c_str())) {
      return false;
    }
    for (const auto& [privileges, role] : {std::pair{grant.technicians, technicians},
                                           std::pair{grant.reviewers, reviewers},
                                           std::pair{grant.administrators, administrators}}) {
      if (!Run(QStringLiteral("GRANT %1 ON %2 TO %3").arg(QLatin1String(privileges), table, role), what.c_str())) {
        return false;
      }
    }
    // It has no entry in kPolicies, and with row-level security on and no policy the groups would
    // see no version row at all.
    if (std::string(grant.table) == "schema_version") continue;
    if (!Run(QStringLiteral("ALTER TABLE %1 ENABLE ROW LEVEL SECURITY").arg(table), what.c_str())) return false;
  }
  for (const Policy& policy : kPolicies) {
    const QString name = QuotedIdentifier(std::string("densilab_") + policy.name);
    const QString table = QuotedIdentifier(policy.table);
    // Any letter but 'T' and 'R' falls to the administrators, so a new kind of role needs its own
    // branch here.
    const QString role = policy.role == 'T' ? technicians : policy.role == 'R' ? reviewers : administrators;
    QString sql = QStringLiteral("CREATE POLICY %1 ON %2 FOR %3 TO %4")
                      .arg(name, table, QLatin1String(policy.command), role);
    if (policy.reach) sql += QStringLiteral(" USING (%1)").arg(QLatin1String(policy.reach));
    if (policy.check) sql += QStringLiteral(" WITH CHECK (%1)").arg(QLatin1String(policy.check));
    const std::string what = std::string("No se pudo crear la regla de acceso ") + policy.name + " de " + policy.table;
    // PostgreSQL has no CREATE OR REPLACE POLICY, so the old one is dropped first; IF EXISTS lets
    // the first run pass.
    if (!Run(QStringLiteral("DROP POLICY IF EXISTS %1 ON %2").arg(name, table), what.c_str()) ||
        !Run(sql, what.c_str())) {
      return false;
    }
  }
  return true;
}

// With the prefix "registro_" (9 characters) the cut starts at character 10, so "registro_revisor"
// gives "revisor". The match uses starts_with because in LIKE the prefix's "_" would stand for any
// character. Membership through another role counts too.
std::vector<std::string> RoleCatalog::Memberships(const Names& names) {
  connection_.Error().clear();
  std::vector<std::string> out;
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral("SELECT substr(rolname, length(?) + 1) FROM pg_catalog.pg_roles "
                           "WHERE starts_with(rolname, ?) AND pg_catalog.pg_has_role(current_user, oid, 'MEMBER') "
                           "ORDER BY 1"));
  // Bound twice: once for the length to cut, once for the match.
  q.addBindValue(Q(names.prefix));
  q.addBindValue(Q(names.prefix));
  if (!q.exec()) {
    connection_.Fail("No se pudieron leer los papeles del usuario", q);
    return out;
  }
  while (q.next()) out.push_back(S(q.value(0)));
  return out;
}

}  // namespace densilab
