#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/record_types.h"

class QSqlDatabase;
struct sqlite3;
struct sqlite3_stmt;

namespace densilab {

// The strips of a SQLite record read and inserted through SQLite's own
// interface, on the connection Qt opened (so in its transactions). Qt's
// driver turns each value of each row into a QVariant, and names each bound
// value, which costs several times SQLite's own work on a record's largest
// reads and imports.
class SqliteStrips {
 public:
  // None unless the connection is SQLite and its handle belongs to the very
  // SQLite library this program calls.
  static std::unique_ptr<SqliteStrips> On(const QSqlDatabase& db);
  ~SqliteStrips();
  SqliteStrips(const SqliteStrips&) = delete;
  SqliteStrips& operator=(const SqliteStrips&) = delete;

  // Every strip of the processor in the unique index's time order (strips of
  // one time in no set order). Empty `error` on success.
  std::vector<StripRecord> Of(RecordId processorId, std::string& error);
  // The same with only the readings of `rows` (0 to 20, ascending, none
  // twice), the others left empty: for a caller that reads no other.
  std::vector<StripRecord> OfReadings(RecordId processorId, const std::vector<std::size_t>& rows,
                                      std::string& error);
  // Its newest `count` strips, newest first.
  std::vector<StripRecord> Newest(RecordId processorId, std::size_t count, std::string& error);
  // Those of the ids that are strips of the processor, in the ids' order.
  std::vector<StripRecord> ByIds(RecordId processorId, const std::vector<RecordId>& ids, std::string& error);
  // Stores the strip unless the processor has one of this time and readings
  // key: its new id, or none when it was there. A failure fills `error`.
  std::optional<RecordId> AddIfNew(const StripRecord& strip, const std::string& readingsKey, std::string& error);

 private:
  explicit SqliteStrips(sqlite3* db) : db_(db) {}
  sqlite3_stmt* Statement(sqlite3_stmt*& statement, const char* sql, const char* what, std::string& error);
  std::string Failure(const char* what) const;
  // Room in `out` for the processor's strips; false with `error` on a failure.
  bool Reserve(RecordId processorId, std::vector<StripRecord>& out, const char* what, std::string& error);
  // Appends the rows the statement steps to, the columns after the strip's
  // fields being the readings of `readings`; false with `error` on a failure.
  bool Rows(sqlite3_stmt* statement, std::vector<StripRecord>& out, const char* what, std::string& error,
            const std::vector<std::size_t>& readings = AllReadings());
  static const std::vector<std::size_t>& AllReadings();

  sqlite3* db_;
  sqlite3_stmt* count_ = nullptr;
  sqlite3_stmt* newest_ = nullptr;
  sqlite3_stmt* byId_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* insert_ = nullptr;
};

}  // namespace densilab
