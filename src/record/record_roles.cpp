/*
 * Sets up a shared record's PostgreSQL group roles, puts login users into them and describes the
 * current user's place in them. Both writers refuse SQLite and users that may not create roles,
 * then do their work and its change log row in one SqlTransaction, so a return before Commit()
 * leaves neither behind. SetUpRoles must have run before AddRoleUser, which looks for the group it
 * made. The SQL itself is RoleCatalog's; here are the order of the steps and the wording of
 * refusals.
 */
#include "record/record_roles.h"

#include <cstdlib>

#include "record/record_store.h"
#include "record/sql_error_text.h"
#include "record/sql_transaction.h"

namespace densilab {
namespace {

constexpr const char* kSqliteHasNoRoles =
    "un registro SQLite es de un solo puesto: no tiene usuarios ni papeles (los centros sí, como grupos); "
    "los papeles los hace cumplir PostgreSQL, en un registro compartido en un servidor (véase copy)";

bool IsSqlite(const RecordStore& store) { return store.Address().kind == DatabaseAddress::Kind::Sqlite; }

WriteOutcome Failed(const RecordStore& store) { return WriteOutcome::Failed(store.Error()); }

// A refusal for a user that may not manage roles, before anything is tried.
std::optional<WriteOutcome> ManagerRefusal(RecordStore& store, const char* command) {
  if (IsSqlite(store)) return WriteOutcome::Refused(kSqliteHasNoRoles);
  // Three answers: no value means the question itself failed, which is reported as a failure;
  // false is a refusal that names the user.
  const std::optional<bool> may = store.Roles().MayCreateRoles();
  if (!may) return Failed(store);
  if (!*may) {
    // Giving a role needs CREATEROLE alone; setting them up, the tables' owner too.
    const bool setup = std::string(command) == "roles setup";
    return WriteOutcome::Refused(std::string(command) + " necesita un usuario de PostgreSQL que pueda crear papeles " +
                                 "(CREATEROLE)" + (setup ? " y sea dueño de las tablas del registro" : "") + ": " +
                                 store.Role() + " no puede crear papeles");
  }
  return std::nullopt;
}

// The database's own refusal of a step: only the tables' owner may change
// their security.
WriteOutcome StepFailed(RecordStore& store) {
  // Reads the reason the failed step left in the store's Error(), so it has to be called before
  // another call on the store replaces it.
  if (IsPermissionRefusal(store.Error())) {
    return WriteOutcome::Refused("solo el dueño de las tablas del registro puede preparar sus papeles (" +
                                 store.Error() + ")");
  }
  return Failed(store);
}

// Adds the row inside the caller's transaction, so the log never tells of a role change that was
// rolled back.
bool LogRole(RecordStore& store, const std::string& field, const std::string& value) {
  ChangeRecord change;
  change.subject = "papeles";
  change.field = field;
  change.newValue = value;
  return store.ChangeLog().Add(change);
}

}  // namespace

// The match is exact, so "Revisor" or an empty code gives nullopt.
std::optional<RecordRole> RecordRoleFromCode(const std::string& code) {
  if (code == "tecnico") return RecordRole::Technician;
  if (code == "revisor") return RecordRole::Reviewer;
  if (code == "administrador") return RecordRole::Administrator;
  return std::nullopt;
}

WriteOutcome SetUpRoles(RecordStore& store, std::vector<std::string>* made) {
  if (auto refusal = ManagerRefusal(store, "roles setup")) return *refusal;
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  RoleCatalog& roles = store.Roles();
  const std::optional<RoleCatalog::Names> names = roles.GroupNames();
  // Without the names no group can be looked up or made, so nothing is tried.
  if (!names) return WriteOutcome::Refused(store.Error());
  const std::vector<SiteRecord> sites = store.Sites().All();
  // All() returns a plain list: only Error() tells a record without sites from a failed read.
  if (!store.Error().empty()) return Failed(store);
  // Three groups for the whole record and one more per site: with two sites, five.
  std::vector<std::string> groups{names->Technicians(), names->Reviewers(), names->Administrators()};
  for (const SiteRecord& site : sites) groups.push_back(names->TechniciansOf(site.id));
  std::vector<std::string> created;
  for (const std::string& group : groups) {
    const std::optional<bool> there = roles.Exists(group);
    if (!there) return Failed(store);
    // Groups already there are kept, so running the setup again makes only those that are missing,
    // such as the one of a newer site.
    if (*there) continue;
    if (!roles.CreateGroup(group)) return StepFailed(store);
    created.push_back(group);
  }
  for (const SiteRecord& site : sites) {
    // Grant() takes the group first and its member second: each site's technicians become a member
    // of the general technicians' group. This covers all sites, not just those whose group is new.
    if (!roles.Grant(names->Technicians(), names->TechniciansOf(site.id))) return StepFailed(store);
  }
  // Comes after the groups because PostgreSQL refuses a GRANT or a policy that names a role that
  // does not exist.
  if (!roles.SetUpPolicies(*names)) return StepFailed(store);
  std::string value = "papeles de " + names->prefix + "*";
  if (!created.empty()) value += "; nuevos: " + std::to_string(created.size());
  if (!LogRole(store, "preparados", value) || !transaction.Commit()) return Failed(store);
  // Filled only after the commit; on a refusal or failure the caller's list stays as it was.
  if (made) *made = std::move(created);
  return {};
}

WriteOutcome AddRoleUser(RecordStore& store, const std::string& user, RecordRole role, const std::string& site) {
  // Asked before the arguments are looked at, so on SQLite the answer is that there are no roles,
  // not that a user or a site is lacking.
  if (IsSqlite(store)) return WriteOutcome::Refused(kSqliteHasNoRoles);
  if (user.empty()) return WriteOutcome::Refused("falta el usuario");
  // size() counts bytes, as PostgreSQL does, so an "ñ" in UTF-8 takes two. PostgreSQL cuts longer
  // names short, and the cut name could be another user's.
  if (user.size() > 63) return WriteOutcome::Refused("el nombre del usuario tiene más de 63 bytes, los que PostgreSQL guarda");
  if (role == RecordRole::Technician && site.empty()) return WriteOutcome::Refused("un técnico necesita su centro");
  if (role != RecordRole::Technician && !site.empty()) {
    return WriteOutcome::Refused("solo un técnico es de un centro: el revisor y el administrador ven todos");
  }
  if (auto refusal = ManagerRefusal(store, "roles add-user")) return *refusal;
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  RoleCatalog& roles = store.Roles();
  const std::optional<RoleCatalog::Names> names = roles.GroupNames();
  if (!names) return WriteOutcome::Refused(store.Error());
  const std::optional<bool> userThere = roles.MayLogIn(user);
  if (!userThere) return Failed(store);
  if (!*userThere) {
    return WriteOutcome::Refused("no hay en el servidor ningún usuario «" + user +
                                 "» que pueda conectarse: créelo antes (createuser " + user + ")");
  }
  const std::string base = role == RecordRole::Reviewer ? names->Reviewers()
                           : role == RecordRole::Administrator ? names->Administrators()
                                                               : names->Technicians();
  // The general group stands as the sign that roles setup has run. For a technician it is looked
  // up instead of the site's own group, which may not exist yet.
  const std::optional<bool> set = roles.Exists(base);
  if (!set) return Failed(store);
  if (!*set) return WriteOutcome::Refused("el registro aún no tiene sus papeles: ejecute antes roles setup");
  std::string group = base;
  std::string shown = role == RecordRole::Reviewer ? "revisor" : role == RecordRole::Administrator ? "administrador" : "";
  if (role == RecordRole::Technician) {
    const std::optional<SiteRecord> named = store.Sites().Find(site);
    // Find() gives no value both for a failed read and for an unknown site, so the error is tested
    // first.
    if (!store.Error().empty()) return Failed(store);
    if (!named) return WriteOutcome::Refused("no hay ningún centro llamado " + site);
    // A site added after roles setup gets its technicians' role here.
    group = names->TechniciansOf(named->id);
    if (!roles.CreateGroup(group) || !roles.Grant(names->Technicians(), group)) return StepFailed(store);
    shown = "tecnico de " + named->name;
  }
  if (!roles.Grant(group, user)) return StepFailed(store);
  // Logged as "ana: tecnico de Centro Norte" or "ana: revisor", in the transaction that grants the
  // role.
  if (!LogRole(store, "usuario", user + ": " + shown) || !transaction.Commit()) return Failed(store);
  return {};
}

std::string RoleDescription(RecordStore& store) {
  std::string description;
  if (!IsSqlite(store)) {
    const std::optional<RoleCatalog::Names> names = store.Roles().GroupNames();
    // When the group names cannot be read the loop runs over an empty list, and the user is
    // described as having no role.
    for (const std::string& group : names ? store.Roles().Memberships(*names) : std::vector<std::string>{}) {
      std::string shown;
      if (group == "revisor" || group == "administrador") {
        shown = group;
      } else if (group.starts_with("tecnico_")) {
        // The prefix "tecnico_" is 8 characters long, so "tecnico_12" gives site 12. If that site
        // is not found, its number is shown in place of its name.
        const RecordId id = std::strtoll(group.c_str() + 8, nullptr, 10);
        const std::optional<SiteRecord> site = store.Sites().ById(id);
        shown = "tecnico de " + (site ? site->name : "el centro " + group.substr(8));
      }
      // A group of neither form leaves `shown` empty and is passed over.
      if (!shown.empty()) description += (description.empty() ? "" : ", ") + shown;
    }
  }
  return description.empty() ? store.Role() + ", sin papel en este registro" : description;
}

}  // namespace densilab
