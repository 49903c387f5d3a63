#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/record_types.h"

class QString;

namespace densilab {

class RecordConnection;


// The record's roles on PostgreSQL, as the server keeps them: the group
// roles, their members, and each table's GRANTs and row-level security
// policies. PostgreSQL enforces them for every connection, psql's too; the
// program only sets them up and reads them. A failure leaves its reason in
// the store's Error().
class RoleCatalog {
 public:
  explicit RoleCatalog(RecordConnection& connection) : connection_(connection) {}

  // Roles belong to the server, not to one database: the record's group
  // roles are named after its database ("registro_revisor"), so two records
  // on one server never share them.
  struct Names {
    std::string prefix;  // the database's name and "_"
    std::string Technicians() const { return prefix + "tecnico"; }
    std::string TechniciansOf(RecordId site) const { return prefix + "tecnico_" + std::to_string(site); }
    std::string Reviewers() const { return prefix + "revisor"; }
    std::string Administrators() const { return prefix + "administrador"; }
  };
  std::optional<Names> GroupNames();

  // Whether this connection's user may create roles and grant them.
  std::optional<bool> MayCreateRoles();
  std::optional<bool> Exists(const std::string& role);
  std::optional<bool> MayLogIn(const std::string& role);
  // A group role (NOLOGIN), unless there is one of that name already.
  bool CreateGroup(const std::string& role);
  bool Grant(const std::string& group, const std::string& member);

  // Every table's GRANTs for the three groups afresh, its row-level security
  // on and its policies made again: running it twice gives the same.
  bool SetUpPolicies(const Names& names);

  // What this connection's user is in the record, by the groups it is a
  // member of: "administrador", "revisor", "tecnico_3" (site 3).
  std::vector<std::string> Memberships(const Names& names);

 private:
  bool Run(const QString& sql, const char* what);

  RecordConnection& connection_;
};

}  // namespace densilab
