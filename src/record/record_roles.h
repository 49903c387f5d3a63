#pragma once

#include <optional>
#include <string>
#include <vector>

#include "record/record_writes.h"

namespace densilab {

class RecordStore;

// The roles of a record shared on PostgreSQL. What each may do is written
// in the server's own GRANTs and row-level security policies
// (RoleCatalog), so it holds for any program that connects; these only set
// them up. An SQLite record is a single workstation's: it has no users and
// no roles, and both refuse it, saying so.
enum class RecordRole { Technician, Reviewer, Administrator };
std::optional<RecordRole> RecordRoleFromCode(const std::string& code);  // tecnico, revisor, administrador

// The group roles (a technicians' role per site, reviewers, administrators),
// every table's GRANTs and policies: made, or made again, in one
// transaction. Needs a user that may create roles and owns the tables.
// `made`, when given, gets the roles created by this call.
WriteOutcome SetUpRoles(RecordStore& store, std::vector<std::string>* made = nullptr);

// Makes the login role `user` a member of `role` (for a technician, of the
// technicians of `site`), logged in the change log.
WriteOutcome AddRoleUser(RecordStore& store, const std::string& user, RecordRole role, const std::string& site);

// What this connection's user is in the record, as a refusal names it:
// "tecnico de Centro Norte", "revisor", "administrador" (several joined with
// a comma); "ana, sin papel en este registro" for none.
std::string RoleDescription(RecordStore& store);

}  // namespace densilab
