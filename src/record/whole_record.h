#pragma once

#include <QVariant>
#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "control/record_types.h"

class QSqlQuery;

namespace densilab {

class RecordConnection;

// The database as a whole rather than one table: its tables and their rows,
// a copy of it, the database's own checks. Reads only. A failure leaves its
// reason in the store's Error().
class WholeRecord {
 public:
  explicit WholeRecord(RecordConnection& connection) : connection_(connection) {}

  // How many rows each table holds, by name (the database's own tables left out).
  using RowCounts = std::map<std::string, long long>;

  // SQLite only: copies the whole database into the SQLite file at `path`
  // (which must be empty or new) through SQLite's online backup, in one read
  // transaction that also counts every table: a writer on another connection
  // waits or is left out whole, and the counts are the copy's own.
  std::optional<RowCounts> CopyTo(const std::string& path);
  std::optional<RowCounts> CountRows();

  // The database's own checks, one line each as the database words it:
  // SQLite's integrity_check and foreign_key_check; nothing on PostgreSQL,
  // whose foreign keys and types hold by construction. None when the checks
  // could not run.
  std::optional<std::vector<std::string>> DatabaseProblems();

  // Every version row of schema_version (a sound record has exactly one).
  std::optional<std::vector<int>> SchemaVersions();

  struct StoredStrip {
    RecordId id = 0;
    RecordId processorId = 0;
    std::array<std::string, 21> readings;
    std::string readingsKey;
  };
  // Every strip with its stored readings key, by id.
  std::optional<std::vector<StoredStrip>> StripsWithKeys();

  // For a copy between databases. The record's tables but schema_version,
  // each after the tables it refers to.
  std::optional<std::vector<std::string>> TablesByReference();
  std::vector<std::string> Columns(const std::string& table);
  // A read of one moment across several statements: a writer elsewhere
  // shows all of its change or none. EndRead ends it.
  bool BeginRead();
  void EndRead();
  // Every row of the table, its `columns` in that order, to `row` (which
  // stops the read by returning false).
  using Row = std::vector<QVariant>;
  bool EachRow(const std::string& table, const std::vector<std::string>& columns,
               const std::function<bool(const Row&)>& row);
  // Inside the caller's transaction: one row as read by EachRow. Rows are
  // sent many to a statement, so a row may wait until the next Insert into
  // the same table or FlushInserts, which must follow the table's last row.
  bool Insert(const std::string& table, const std::vector<std::string>& columns, const Row& row);
  bool FlushInserts();
  // PostgreSQL: each identity's next value past the highest id stored, so
  // rows copied with their ids are followed by new ones. Nothing on SQLite.
  bool IdentitiesPastRows(const std::vector<std::string>& tables);
  // Every row of the table as one text, sorted: equal on two databases
  // exactly when they hold the same rows.
  std::optional<std::vector<std::string>> CanonicalRows(const std::string& table);

 private:
  std::optional<std::vector<std::string>> Tables();

  RecordConnection& connection_;
  bool SendInserts(std::size_t rows);

  std::string pendingTable_;
  std::vector<std::string> pendingColumns_;
  std::vector<Row> pending_;         // rows not yet sent
  std::size_t preparedRows_ = 0;     // how many rows `insert_` takes
  std::shared_ptr<QSqlQuery> insert_;
};

}  // namespace densilab
