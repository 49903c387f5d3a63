/*
 * Opens a file read-only with SQLite's own interface and judges whether it is a sound record this
 * program can read. The tests build on each other: the table list shows whether it is a database
 * at all, schema_version whether it is a record, and the version whether it is too new. Only then
 * come the integrity check and the count of each table's rows. The first test that fails decides
 * the answer.
 */
#include "record/record_file_check.h"

#include <sqlite3.h>

#include <functional>

namespace densilab {
namespace {

// Steps `sql`, handing each row to `row`; false with SQLite's reason.
bool EachRow(sqlite3* db, const std::string& sql, const std::function<void(sqlite3_stmt*)>& row,
             std::string& reason) {
  // A successful prepare gives SQLITE_OK, which enters the loop; each row keeps it going, and
  // SQLITE_DONE or an error ends it. A failed prepare skips the loop and leaves a null statement,
  // which finalize accepts. The message is taken before finalize, which could change it.
  sqlite3_stmt* statement = nullptr;
  int rc = sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr);
  while (rc == SQLITE_OK || rc == SQLITE_ROW) {
    rc = sqlite3_step(statement);
    if (rc == SQLITE_ROW) row(statement);
  }
  if (rc != SQLITE_DONE) reason = sqlite3_errmsg(db);
  sqlite3_finalize(statement);
  return rc == SQLITE_DONE;
}

// SQL NULL gives a null pointer, from which a std::string must not be built.
std::string Text(sqlite3_stmt* statement, int column) {
  const unsigned char* text = sqlite3_column_text(statement, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

RecordFileCheck Checked(sqlite3* db, int programVersion) {
  RecordFileCheck check;
  std::string reason;
  std::vector<std::string> tables;
  if (!EachRow(db,
               "SELECT name FROM sqlite_master WHERE type = 'table' AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' "
               "ORDER BY name",
               [&tables](sqlite3_stmt* s) { tables.push_back(Text(s, 0)); }, reason)) {
    // A file cut short still starts as SQLite's; any other is not one.
    const bool damaged = (sqlite3_errcode(db) & 0xff) == SQLITE_CORRUPT;
    check.verdict = damaged ? RecordFileCheck::Verdict::Damaged : RecordFileCheck::Verdict::NotARecord;
    check.reason = (damaged ? "está dañada (" : "no es una base de datos SQLite (") + reason + ")";
    return check;
  }
  bool hasVersion = false;
  for (const std::string& table : tables) hasVersion = hasVersion || table == "schema_version";
  int versions = 0;
  // The table is looked for first, so the query runs only when it exists. No row or several rows
  // also mean that this is not a record.
  if (!hasVersion ||
      !EachRow(db, "SELECT version FROM schema_version",
               [&](sqlite3_stmt* s) {
                 ++versions;
                 check.version = sqlite3_column_int(s, 0);
               },
               reason) ||
      versions != 1) {
    check.verdict = RecordFileCheck::Verdict::NotARecord;
    check.reason = "no es un registro de densilab-registro";
    return check;
  }
  // Only a higher version is turned away; an older one goes on to the integrity check.
  if (check.version > programVersion) {
    check.verdict = RecordFileCheck::Verdict::Newer;
    check.reason = "la escribió una versión más nueva de densilab-registro (esquema " + std::to_string(check.version) +
                   "; este programa conoce hasta el " + std::to_string(programVersion) + ")";
    return check;
  }
  std::string integrity;
  // SQLite answers with the single row "ok" or with one row per problem, which are joined here.
  if (!EachRow(db, "PRAGMA integrity_check",
               [&integrity](sqlite3_stmt* s) { integrity += (integrity.empty() ? "" : "; ") + Text(s, 0); },
               reason) ||
      integrity != "ok") {
    // `reason` is used when the check itself failed to run. The verdict is not set here, so it
    // stays as RecordFileCheck starts.
    check.reason = "está dañada (" + (integrity.empty() || integrity == "ok" ? reason : integrity) + ")";
    return check;
  }
  for (const std::string& table : tables) {
    std::string quoted = "\"";
    // Doubles each quote inside a name, so a"b becomes "a""b" once the query adds the closing
    // quote.
    for (char c : table) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    if (!EachRow(db, "SELECT count(*) FROM " + quoted + "\"",
                 [&](sqlite3_stmt* s) { check.counts[table] = sqlite3_column_int64(s, 0); }, reason)) {
      check.reason = "está dañada (" + reason + ")";
      return check;
    }
  }
  check.verdict = RecordFileCheck::Verdict::Sound;
  return check;
}

}  // namespace

RecordFileCheck CheckRecordFile(const std::string& path, int programVersion) {
  sqlite3* db = nullptr;
  RecordFileCheck check;
  // SQLite reads little on opening, so a file of another kind usually gets through here and fails
  // at the first query in Checked.
  if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    check.reason = std::string("no se pudo abrir (") + (db ? sqlite3_errmsg(db) : "sin memoria") + ")";
  } else {
    check = Checked(db, programVersion);
  }
  // A failed open can still leave a handle to close; a null one is accepted.
  sqlite3_close(db);
  return check;
}

}  // namespace densilab
