/*
 * Reads a whole record through Qt's SQL layer, on SQLite or PostgreSQL, and writes rows into
 * another one. For a copy between databases, TablesByReference gives the order, EachRow reads a
 * table, and Insert on the target's own object gathers rows until a statement is full. The rows
 * waiting, their table and the prepared statement are state that Insert, FlushInserts and
 * SendInserts share, so a table is finished only after a flush. IdentitiesPastRows belongs after
 * the last row. CopyTo takes another path, through SQLite's C interface on the connection's own
 * handle.
 */
#include "record/whole_record.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QStringList>
#include <algorithm>
#include <QVariant>

#include "record/record_connection.h"
#include "record/sqlite_handle.h"
#include "record/sql_values.h"
#include "record/strip_columns.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

bool IsSqlite(const QSqlDatabase& db) { return db.driverName() == QLatin1String("QSQLITE"); }

QString Quoted(const std::string& name) { return sql_values::QuotedIdentifier(name); }

// Ends the read transaction it began, however the copy ends.
class ReadTransaction {
 public:
  // BEGIN fails when this connection already has a transaction open; began_ then stays false, and
  // the destructor does not commit a transaction that belongs to someone else.
  explicit ReadTransaction(sqlite3* db) : db_(db) { began_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK; }
  ~ReadTransaction() {
    if (began_) sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr);
  }
  ReadTransaction(const ReadTransaction&) = delete;
  ReadTransaction& operator=(const ReadTransaction&) = delete;
  explicit operator bool() const { return began_; }

 private:
  sqlite3* db_;
  bool began_ = false;
};

}  // namespace

std::optional<std::vector<std::string>> WholeRecord::Tables() {
  QSqlQuery query(connection_.Db());
  // An underscore is a wildcard in LIKE, so it is escaped: only names that begin with "sqlite_"
  // are left out, not one such as "sqlitex".
  const QString sql = IsSqlite(connection_.Db())
                          ? QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name")
                          : QStringLiteral("SELECT tablename::text FROM pg_tables "
                                           "WHERE schemaname = current_schema() ORDER BY tablename");
  if (!query.exec(sql)) {
    connection_.Fail("No se pudieron leer las tablas del registro", query);
    return std::nullopt;
  }
  std::vector<std::string> tables;
  while (query.next()) tables.push_back(S(query.value(0)));
  return tables;
}

// Each table is counted by its own statement. Outside a transaction a writer elsewhere can come
// between two of them, so the counts need not belong to one moment.
std::optional<WholeRecord::RowCounts> WholeRecord::CountRows() {
  const auto tables = Tables();
  if (!tables) return std::nullopt;
  RowCounts counts;
  QSqlQuery query(connection_.Db());
  for (const std::string& table : *tables) {
    if (!query.exec(QStringLiteral("SELECT count(*) FROM ") + Quoted(table)) || !query.next()) {
      connection_.Fail("No se pudieron contar las filas de " + table, query);
      return std::nullopt;
    }
    counts[table] = query.value(0).toLongLong();
  }
  return counts;
}

std::optional<WholeRecord::RowCounts> WholeRecord::CopyTo(const std::string& path) {
  sqlite3* source = OwnSqliteHandle(connection_.Db());
  if (source == nullptr) {
    connection_.Error() = IsSqlite(connection_.Db())
                              ? "el controlador SQLite de Qt no usa la biblioteca SQLite de este programa"
                              : "solo un registro SQLite se copia así";
    return std::nullopt;
  }
  // Begun on the handle that Qt's queries also use, so CountRows runs inside it. It lasts until
  // the function returns, after the backup has finished.
  const ReadTransaction transaction(source);
  if (!transaction) {
    connection_.Error() = std::string("no se pudo empezar a leer el registro: ") + sqlite3_errmsg(source);
    return std::nullopt;
  }
  // The first read fixes what the transaction sees; the copy below reads
  // the same.
  std::optional<RowCounts> counts = CountRows();
  if (!counts) return std::nullopt;
  sqlite3* target = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &target, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  if (rc == SQLITE_OK) {
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup == nullptr) {
      rc = sqlite3_errcode(target);
    } else {
      // With -1 all pages are copied in one call, which ends in SQLITE_DONE rather than SQLITE_OK.
      // Only then does the result of finish replace it; a step that failed, with SQLITE_BUSY for
      // instance, keeps its own code.
      rc = sqlite3_backup_step(backup, -1);
      const int finished = sqlite3_backup_finish(backup);
      if (rc == SQLITE_DONE) rc = finished;
    }
  }
  // The message is copied before the close, which frees the handle it belongs to. The backup
  // leaves its errors on the target connection, not on the source.
  std::string reason = rc == SQLITE_OK ? std::string() : (target ? sqlite3_errmsg(target) : sqlite3_errstr(rc));
  // SQLite usually gives a handle even when opening fails, so the close is needed on that path
  // too; closing a null one does nothing.
  if (sqlite3_close(target) != SQLITE_OK && reason.empty()) reason = "no se pudo cerrar la copia";
  if (!reason.empty()) {
    connection_.Error() = reason;
    return std::nullopt;
  }
  return counts;
}

// An empty list means the checks ran and found nothing, while none means that one of them could
// not run.
std::optional<std::vector<std::string>> WholeRecord::DatabaseProblems() {
  std::vector<std::string> problems;
  QSqlQuery query(connection_.Db());
  if (!IsSqlite(connection_.Db())) {
    // A foreign key added without its check is the one that may not hold.
    if (!query.exec(QStringLiteral("SELECT conrelid::regclass::text, conname::text FROM pg_constraint "
                                   "WHERE contype = 'f' AND NOT convalidated ORDER BY 1, 2"))) {
      connection_.Fail("No se pudieron leer las claves ajenas", query);
      return std::nullopt;
    }
    while (query.next()) {
      problems.push_back("la clave ajena " + S(query.value(1)) + " de la tabla " + S(query.value(0)) +
                         " no está comprobada");
    }
    return problems;
  }
  if (!query.exec(QStringLiteral("PRAGMA integrity_check"))) {
    connection_.Fail("No se pudo comprobar la integridad de la base de datos", query);
    return std::nullopt;
  }
  // A sound database answers with the single row "ok"; otherwise there is a row for each problem.
  while (query.next()) {
    if (const std::string line = S(query.value(0)); line != "ok") problems.push_back("integridad: " + line);
  }
  if (!query.exec(QStringLiteral("PRAGMA foreign_key_check"))) {
    connection_.Fail("No se pudieron comprobar las claves ajenas", query);
    return std::nullopt;
  }
  while (query.next()) {
    problems.push_back("la fila " + S(query.value(1)) + " de la tabla " + S(query.value(0)) +
                       " apunta a una fila de " + S(query.value(2)) + " que no existe");
  }
  return problems;
}

std::optional<std::vector<int>> WholeRecord::SchemaVersions() {
  QSqlQuery query(connection_.Db());
  if (!query.exec(QStringLiteral("SELECT version FROM schema_version"))) {
    connection_.Fail("No se pudo leer la revisión del esquema", query);
    return std::nullopt;
  }
  std::vector<int> versions;
  while (query.next()) versions.push_back(query.value(0).toInt());
  return versions;
}

std::optional<std::vector<WholeRecord::StoredStrip>> WholeRecord::StripsWithKeys() {
  QSqlQuery query(connection_.Db());
  // Forward only, so that Qt need not keep rows already passed.
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT id, processor_id, readings_key, ") + strip_columns::Readings() +
                  QStringLiteral(" FROM strips ORDER BY id"))) {
    connection_.Fail("No se pudieron leer las tiras", query);
    return std::nullopt;
  }
  std::vector<StoredStrip> strips;
  while (query.next()) {
    StoredStrip strip;
    strip.id = query.value(0).toLongLong();
    strip.processorId = query.value(1).toLongLong();
    strip.readingsKey = S(query.value(2));
    // The readings follow the three columns named in the SELECT: reading 0 is column 3 and reading
    // 20 is column 23. Readings() must therefore list 21 columns, in the array's order.
    for (int i = 0; i < 21; ++i) strip.readings[static_cast<std::size_t>(i)] = S(query.value(3 + i));
    strips.push_back(std::move(strip));
  }
  return strips;
}

}  // namespace densilab

namespace densilab {

// Repeatedly takes the first table that no longer waits for another. If a refers to c and c to b,
// the first pass takes b, the second c and the third a.
std::optional<std::vector<std::string>> WholeRecord::TablesByReference() {
  const auto tables = Tables();
  if (!tables) return std::nullopt;
  // Which table each refers to, by the database's own account of its keys.
  std::map<std::string, std::vector<std::string>> parents;
  QSqlQuery query(connection_.Db());
  if (IsSqlite(connection_.Db())) {
    for (const std::string& table : *tables) {
      if (!query.exec(QStringLiteral("SELECT \"table\" FROM pragma_foreign_key_list(%1)").arg(Quoted(table).replace('"', '\'')))) {
        connection_.Fail("No se pudieron leer las claves ajenas de " + table, query);
        return std::nullopt;
      }
      while (query.next()) parents[table].push_back(S(query.value(0)));
    }
  } else {
    if (!query.exec(QStringLiteral("SELECT conrelid::regclass::text, confrelid::regclass::text FROM pg_constraint "
                                   "WHERE contype = 'f'"))) {
      connection_.Fail("No se pudieron leer las claves ajenas", query);
      return std::nullopt;
    }
    while (query.next()) parents[S(query.value(0))].push_back(S(query.value(1)));
  }
  std::vector<std::string> ordered;
  std::vector<std::string> left;
  for (const std::string& table : *tables) {
    // Left out here, it is also never waited for: a parent that is not in `left` counts as already
    // placed.
    if (table != "schema_version") left.push_back(table);
  }
  while (!left.empty()) {
    const auto ready = std::find_if(left.begin(), left.end(), [&](const std::string& table) {
      for (const std::string& parent : parents[table]) {
        // A table that refers to itself would otherwise wait for itself and be reported as a
        // circle.
        if (parent != table && std::find(left.begin(), left.end(), parent) != left.end()) return false;
      }
      return true;
    });
    // Each pass either removes a table or stops here, so the loop ends even when tables refer to
    // each other.
    if (ready == left.end()) {
      connection_.Error() = "las tablas del registro se refieren unas a otras en círculo";
      return std::nullopt;
    }
    ordered.push_back(*ready);
    left.erase(ready);
  }
  return ordered;
}

// Qt gives an empty record for a table it does not find, so the list is then empty.
std::vector<std::string> WholeRecord::Columns(const std::string& table) {
  const QSqlRecord record = connection_.Db().record(Q(table));
  std::vector<std::string> columns;
  for (int i = 0; i < record.count(); ++i) columns.push_back(record.fieldName(i).toStdString());
  return columns;
}

// PostgreSQL's default isolation takes a new snapshot for each statement; REPEATABLE READ keeps
// the first one. In SQLite the snapshot is taken at the first read and held until the COMMIT.
bool WholeRecord::BeginRead() {
  QSqlQuery query(connection_.Db());
  const QString sql = IsSqlite(connection_.Db()) ? QStringLiteral("BEGIN")
                                                 : QStringLiteral("BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY");
  return query.exec(sql) || connection_.Fail("No se pudo empezar a leer el registro", query);
}

void WholeRecord::EndRead() {
  QSqlQuery query(connection_.Db());
  query.exec(QStringLiteral("COMMIT"));
}

namespace {

QString ColumnList(const std::vector<std::string>& columns) {
  QStringList quoted;
  for (const std::string& column : columns) quoted << Quoted(column);
  return quoted.join(QStringLiteral(", "));
}

}  // namespace

bool WholeRecord::EachRow(const std::string& table, const std::vector<std::string>& columns,
                          const std::function<bool(const Row&)>& row) {
  QSqlQuery query(connection_.Db());
  query.setForwardOnly(true);
  if (!query.exec(QStringLiteral("SELECT ") + ColumnList(columns) + QStringLiteral(" FROM ") + Quoted(table))) {
    return connection_.Fail("No se pudieron leer las filas de " + table, query);
  }
  // One buffer serves all the rows, so a callback that keeps a row must copy it, as Insert does.
  Row values(columns.size());
  while (query.next()) {
    for (std::size_t i = 0; i < columns.size(); ++i) values[i] = query.value(static_cast<int>(i));
    if (!row(values)) return false;
  }
  // next() returns false both at the end and on an error; without this check a read cut short
  // would pass for a whole table.
  if (query.lastError().isValid()) return connection_.Fail("No se pudieron leer las filas de " + table, query);
  return true;
}

namespace {

// A statement's values stay well under SQLite's 32,766 and PostgreSQL's
// 65,535 parameters; one round trip a row is what made a copy to a server slow.
constexpr std::size_t kValuesPerStatement = 8000;

}  // namespace

bool WholeRecord::Insert(const std::string& table, const std::vector<std::string>& columns, const Row& row) {
  // Rows waiting for the earlier table go out first, while its name and columns are still the ones
  // SendInserts uses.
  if (!pending_.empty() && (table != pendingTable_ || columns != pendingColumns_) && !FlushInserts()) return false;
  if (table != pendingTable_ || columns != pendingColumns_) {
    pendingTable_ = table;
    pendingColumns_ = columns;
    preparedRows_ = 0;
  }
  pending_.push_back(row);
  // With 26 columns this is 8000 / 26 = 307 rows, or 7,982 values. The two lower bounds avoid
  // dividing by zero and a batch of no rows.
  const std::size_t perStatement = std::max<std::size_t>(1, kValuesPerStatement / std::max<std::size_t>(1, columns.size()));
  // True may only mean that the row is waiting; its failure can then surface at a later Insert or
  // at the flush.
  return pending_.size() < perStatement || SendInserts(perStatement);
}

bool WholeRecord::FlushInserts() { return pending_.empty() || SendInserts(pending_.size()); }

bool WholeRecord::SendInserts(std::size_t rows) {
  // The SQL depends on the number of rows, so full batches reuse one statement. At 307 a batch,
  // 700 rows take two full ones and a last one of 86, prepared anew.
  if (preparedRows_ != rows) {
    insert_ = std::make_shared<QSqlQuery>(connection_.Db());
    QStringList marks;
    for (std::size_t i = 0; i < pendingColumns_.size(); ++i) marks << QStringLiteral("?");
    const QString one = QStringLiteral("(") + marks.join(QStringLiteral(", ")) + QStringLiteral(")");
    QStringList values;
    for (std::size_t i = 0; i < rows; ++i) values << one;
    // Cleared before preparing, so a statement that failed to prepare is not taken for a ready one
    // next time.
    preparedRows_ = 0;
    if (!insert_->prepare(QStringLiteral("INSERT INTO ") + Quoted(pendingTable_) + QStringLiteral(" (") +
                          ColumnList(pendingColumns_) + QStringLiteral(") VALUES ") + values.join(QStringLiteral(", ")))) {
      pending_.clear();
      return connection_.Fail("No se pudo copiar la tabla " + pendingTable_, *insert_);
    }
    preparedRows_ = rows;
  }
  // Marks are numbered across rows: with three columns, the second value of the second row is mark
  // 4. Each row must hold exactly one value per column.
  int mark = 0;
  for (const Row& row : pending_) {
    for (const QVariant& value : row) insert_->bindValue(mark++, value);
  }
  // The values are already bound. Clearing before exec means a batch that fails is not sent again
  // by a later flush.
  pending_.clear();
  return insert_->exec() || connection_.Fail("No se pudieron copiar las filas de " + pendingTable_, *insert_);
}

bool WholeRecord::IdentitiesPastRows(const std::vector<std::string>& tables) {
  if (IsSqlite(connection_.Db())) return true;
  QSqlQuery query(connection_.Db());
  for (const std::string& table : tables) {
    const std::vector<std::string> columns = Columns(table);
    if (std::find(columns.begin(), columns.end(), "id") == columns.end()) continue;
    // PostgreSQL parses this argument as an identifier, folding unquoted names to lower case, so
    // the double quotes stay inside the string literal.
    const QString literal = QLatin1Char('\'') + Quoted(table) + QLatin1Char('\'');
    // The final false makes the given number itself the next one handed out: 42 when the highest
    // id is 41, and 1 for an empty table.
    if (!query.exec(QStringLiteral("SELECT setval(pg_get_serial_sequence(%1, 'id'), COALESCE(max(id), 0) + 1, false) "
                                   "FROM %2")
                        .arg(literal, Quoted(table)))) {
      return connection_.Fail("No se pudo poner al día la numeración de " + table, query);
    }
  }
  return true;
}

std::optional<std::vector<std::string>> WholeRecord::CanonicalRows(const std::string& table) {
  const std::vector<std::string> columns = Columns(table);
  std::vector<std::string> rows;
  const bool read = EachRow(table, columns, [&rows](const Row& row) {
    std::string text;
    // The separator after each value keeps "ab", "c" apart from "a", "bc", and the mark for null
    // keeps it apart from an empty text.
    for (const QVariant& value : row) text += (value.isNull() ? std::string("\\N") : S(value)) + '\x1f';
    rows.push_back(std::move(text));
    return true;
  });
  if (!read) return std::nullopt;
  // The SELECT asks for no order, so two databases may return the same rows differently.
  std::sort(rows.begin(), rows.end());
  return rows;
}

}  // namespace densilab
