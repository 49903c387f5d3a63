#pragma once

#include <string>
#include <vector>

class QSqlDatabase;

namespace densilab {

// The few things the two database systems spell differently.
struct SqlDialect {
  const char* idColumn;      // an identity primary key
  const char* keyType;       // a column that refers to one
  const char* beginWrite;    // a transaction that takes the write lock at once
  static const SqlDialect& For(const QSqlDatabase& db);
};

// One numbered step of the schema. Its statements may use {id} and {key},
// replaced by the dialect's spelling. Each runs in one transaction that also
// writes the new version, so a failure leaves the database at the last good
// revision.
struct SchemaRevision {
  int version;
  const char* description;  // in Spanish: a failed upgrade names it to the user
  std::vector<const char*> statements;
};

// Every revision from the first on; the program's schema is the last one's.
const std::vector<SchemaRevision>& SchemaRevisions();
int CurrentSchemaVersion();

enum class SchemaCheck {
  Fresh,         // no tables yet
  Current,       // at the program's version
  Older,         // at an earlier version: to upgrade
  Newer,         // written by a newer program: refused, never written
  NotARecord,    // tables, but no version: not a record (or damaged)
};

struct SchemaState {
  SchemaCheck check = SchemaCheck::Fresh;
  int version = 0;
  std::string error;  // when it could not be read at all
};
SchemaState ReadSchemaState(QSqlDatabase& db, int programVersion);

// The PostgreSQL advisory lock that each revision's transaction holds, so two
// programs building or upgrading one database take turns.
inline constexpr long long kSchemaLockKey = 0x64656e73696c6162;  // "densilab"

// Runs the revisions above the database's version, up to `target`, each in
// its own transaction, the version re-read inside it (under the lock).
// Returns a Spanish reason, empty on success.
// `built`, when given, says whether this call ran the first revision (made
// the record) rather than another program.
std::string UpgradeSchema(QSqlDatabase& db, const std::vector<SchemaRevision>& revisions,
                          int target, bool* built = nullptr);

}  // namespace densilab
