/*
 * Reads and inserts strips through SQLite's C interface on a connection Qt opened. On gives an
 * object when the native handle can be used; the object borrows that handle, so it must not be
 * used once the connection is closed. Statement prepares a query on first use and keeps it in a
 * member, ResetOnExit readies it for the next call, and the destructor finalizes it. Reads bind
 * their ids and pass through Rows, which appends to a list that the caller empties or drops if a
 * step fails.
 */
#include "record/sqlite_strips.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "record/sql_error_text.h"
#include "record/sqlite_handle.h"

namespace densilab {
namespace {

// The columns of a strip, in the order Rows reads them: the readings last.
#define DENSILAB_STRIP_FIELDS "SELECT id, processor_id, taken_at, source_file, note, operator_name, exclusion"
#define DENSILAB_STRIP_SELECT                                                                          \
  DENSILAB_STRIP_FIELDS                                                                                \
  ", r01, r02, r03, r04, r05, r06, r07, r08, r09, r10, r11, r12, r13, r14, r15, r16, r17, r18, r19, r20, r21 "
// Columns 0 to 6 are the strip's own fields, so r01 is column 7 and, in the whole select, r21 is
// column 27. A field added to the select moves this number and the indexes in Rows.
constexpr int kReadingsFrom = 7;

constexpr const char* kSelect = DENSILAB_STRIP_SELECT
    "FROM strips WHERE processor_id = ?1 ORDER BY taken_at";

constexpr const char* kCount = "SELECT count(*) FROM strips WHERE processor_id = ?1";

constexpr const char* kNewest = DENSILAB_STRIP_SELECT
    "FROM strips WHERE processor_id = ?1 ORDER BY taken_at DESC LIMIT ?2";

// The processor is part of the condition, so the id of another processor's strip finds no row
// instead of returning a strip that is not its own.
constexpr const char* kById = DENSILAB_STRIP_SELECT
    "FROM strips WHERE id = ?1 AND processor_id = ?2";

// Seven fields and 21 readings make 28 parameters, bound by position in AddIfNew: a change of
// order here must be made there too. A strip already stored meets the conflict clause and is
// skipped without an error.
constexpr const char* kInsert =
    "INSERT INTO strips (processor_id, taken_at, readings_key, source_file, note, operator_name, exclusion, "
    "r01, r02, r03, r04, r05, r06, r07, r08, r09, r10, r11, r12, r13, r14, r15, r16, r17, r18, r19, r20, r21) "
    "VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, ?19, ?20, "
    "?21, ?22, ?23, ?24, ?25, ?26, ?27, ?28) "
    "ON CONFLICT (processor_id, taken_at, readings_key) DO NOTHING";

// A text column as the bytes SQLite stores (UTF-8: every text was written as
// such); NULL as empty, as Qt reads it.
std::string TextAt(sqlite3_stmt* statement, int column) {
  // The text is asked for before its size: sqlite3_column_bytes then gives the length of that same
  // UTF-8 form, and the length keeps any zero byte inside the text.
  const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  if (bytes == nullptr) return {};
  return std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(statement, column)));
}

int BindText(sqlite3_stmt* statement, int index, const std::string& text) {
  // The strings outlive the step the statement is reset after.
  return sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

// Clears the statement for its next use on every way out.
class ResetOnExit {
 public:
  explicit ResetOnExit(sqlite3_stmt* statement) : statement_(statement) {}
  ~ResetOnExit() {
    sqlite3_reset(statement_);
    // A reset alone keeps the bindings, and those made by BindText point into strings of the
    // caller that may soon be gone.
    sqlite3_clear_bindings(statement_);
  }
  ResetOnExit(const ResetOnExit&) = delete;
  ResetOnExit& operator=(const ResetOnExit&) = delete;

 private:
  sqlite3_stmt* statement_;
};

}  // namespace

// Every reading, in the order of the whole select.
const std::vector<std::size_t>& SqliteStrips::AllReadings() {
  static const std::vector<std::size_t> all = [] {
    // Index i stands for column r(i+1): 0 is r01 and 20 is r21.
    std::vector<std::size_t> rows(21);
    for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = i;
    return rows;
  }();
  return all;
}

std::unique_ptr<SqliteStrips> SqliteStrips::On(const QSqlDatabase& db) {
  sqlite3* native = OwnSqliteHandle(db);
  if (native == nullptr) return nullptr;
  // The constructor is private, which std::make_unique could not reach.
  return std::unique_ptr<SqliteStrips>(new SqliteStrips(native));
}

// Finalizing null does nothing, so statements that were never needed take no special care.
SqliteStrips::~SqliteStrips() {
  sqlite3_finalize(count_);
  sqlite3_finalize(newest_);
  sqlite3_finalize(byId_);
  sqlite3_finalize(select_);
  sqlite3_finalize(insert_);
}

std::string SqliteStrips::Failure(const char* what) const {
  // Dressed as a QSqlError so that failures here get the same wording as those of Qt's driver. The
  // message and code are the connection's latest, so this must run before another call on the
  // connection replaces them.
  const QSqlError error(QStringLiteral("Unable to fetch row"), QString::fromUtf8(sqlite3_errmsg(db_)),
                        QSqlError::StatementError, QString::number(sqlite3_extended_errcode(db_)));
  return std::string(what) + ": " + SqlErrorText(error);
}

sqlite3_stmt* SqliteStrips::Statement(sqlite3_stmt*& statement, const char* sql, const char* what,
                                      std::string& error) {
  // The reference is the caller's own slot: a member stays filled and is prepared once, while a
  // local starts null and is prepared on each call. The flag tells SQLite the statement will be
  // kept for long.
  if (statement == nullptr &&
      sqlite3_prepare_v3(db_, sql, -1, SQLITE_PREPARE_PERSISTENT, &statement, nullptr) != SQLITE_OK) {
    error = Failure(what);
    sqlite3_finalize(statement);
    // Null in the slot lets the next call try to prepare it again, for instance after a passing
    // lock.
    statement = nullptr;
  }
  return statement;
}

bool SqliteStrips::Rows(sqlite3_stmt* statement, std::vector<StripRecord>& out, const char* what,
                        std::string& error, const std::vector<std::size_t>& readings) {
  int rc;
  // Rows are appended and nothing is cleared, which lets ByIds gather several runs in one list.
  // After a failure the rows already read are still in it.
  while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
    StripRecord& strip = out.emplace_back();
    strip.id = sqlite3_column_int64(statement, 0);
    strip.processorId = sqlite3_column_int64(statement, 1);
    strip.takenAt = TextAt(statement, 2);
    strip.sourceFile = TextAt(statement, 3);
    strip.note = TextAt(statement, 4);
    strip.operatorName = TextAt(statement, 5);
    strip.exclusion = TextAt(statement, 6);
    int column = kReadingsFrom;
    // The column runs on by one while row picks the slot: for readings 4 and 9, column 7 goes to
    // readings[4] and column 8 to readings[9].
    for (std::size_t row : readings) strip.readings[row] = TextAt(statement, column++);
  }
  if (rc == SQLITE_DONE) return true;
  error = Failure(what);
  return false;
}

bool SqliteStrips::Reserve(RecordId processorId, std::vector<StripRecord>& out, const char* what,
                           std::string& error) {
  sqlite3_stmt* count = Statement(count_, kCount, what, error);
  if (count == nullptr) return false;
  // Resets the count as Reserve returns, before the caller steps its own select.
  ResetOnExit reset(count);
  sqlite3_bind_int64(count, 1, processorId);
  // This is just a hint of size: the list still grows if more rows come than were counted.
  if (sqlite3_step(count) == SQLITE_ROW) out.reserve(static_cast<std::size_t>(sqlite3_column_int64(count, 0)));
  return true;
}

std::vector<StripRecord> SqliteStrips::Of(RecordId processorId, std::string& error) {
  std::vector<StripRecord> out;
  const char* what = "No se pudieron leer las tiras";
  // Counted first so the records are not moved as the list grows.
  if (!Reserve(processorId, out, what, error)) return out;
  sqlite3_stmt* s = Statement(select_, kSelect, what, error);
  if (s == nullptr) return out;
  ResetOnExit reset(s);
  sqlite3_bind_int64(s, 1, processorId);
  if (!Rows(s, out, what, error)) out.clear();
  return out;
}

std::vector<StripRecord> SqliteStrips::OfReadings(RecordId processorId, const std::vector<std::size_t>& rows,
                                                  std::string& error) {
  std::vector<StripRecord> out;
  const char* what = "No se pudieron leer las tiras";
  if (!Reserve(processorId, out, what, error)) return out;
  std::string sql = DENSILAB_STRIP_FIELDS;
  for (std::size_t row : rows) {
    // Row 8 becomes "9" and so r09; row 9 becomes "10" and so r10. The order of the columns
    // follows `rows`, which is how Rows matches them up again.
    const std::string number = std::to_string(row + 1);
    sql += (number.size() == 1 ? ", r0" : ", r") + number;
  }
  sql += " FROM strips WHERE processor_id = ?1 ORDER BY taken_at";
  // A statement of this call's own: the rows differ with the baselines.
  sqlite3_stmt* s = nullptr;
  if (Statement(s, sql.c_str(), what, error) == nullptr) return out;
  // Finalizes the statement on every return below, so it needs no ResetOnExit.
  const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> owned(s, sqlite3_finalize);
  sqlite3_bind_int64(s, 1, processorId);
  if (!Rows(s, out, what, error, rows)) out.clear();
  return out;
}

std::vector<StripRecord> SqliteStrips::Newest(RecordId processorId, std::size_t count, std::string& error) {
  std::vector<StripRecord> out;
  const char* what = "No se pudieron leer las tiras";
  sqlite3_stmt* s = Statement(newest_, kNewest, what, error);
  if (s == nullptr) return out;
  ResetOnExit reset(s);
  sqlite3_bind_int64(s, 1, processorId);
  // A count of 0 gives an empty list, and one above the strips stored gives them all.
  sqlite3_bind_int64(s, 2, static_cast<sqlite3_int64>(count));
  if (!Rows(s, out, what, error)) out.clear();
  return out;
}

std::vector<StripRecord> SqliteStrips::ByIds(RecordId processorId, const std::vector<RecordId>& ids,
                                             std::string& error) {
  std::vector<StripRecord> out;
  const char* what = "No se pudieron leer las tiras";
  sqlite3_stmt* s = Statement(byId_, kById, what, error);
  if (s == nullptr) return out;
  for (RecordId id : ids) {
    // Inside the loop on purpose: a statement that has been stepped must be reset before it can be
    // bound again. An id listed twice gives its strip twice, and one that matches nothing adds
    // nothing.
    ResetOnExit reset(s);
    sqlite3_bind_int64(s, 1, id);
    sqlite3_bind_int64(s, 2, processorId);
    // One failed id drops the strips already found, so a caller does not take a partial list for
    // the whole.
    if (!Rows(s, out, what, error)) return {};
  }
  return out;
}

std::optional<RecordId> SqliteStrips::AddIfNew(const StripRecord& strip, const std::string& readingsKey,
                                               std::string& error) {
  const std::string what = "No se pudo guardar la tira " + strip.sourceFile;
  sqlite3_stmt* s = Statement(insert_, kInsert, what.c_str(), error);
  if (s == nullptr) return std::nullopt;
  ResetOnExit reset(s);
  int rc = sqlite3_bind_int64(s, 1, strip.processorId);
  // Parameter 1 is the processor; the six texts take 2 to 7 and the readings 8 to 28. After a
  // failed binding the rest are skipped, so rc keeps the first failure.
  int index = 2;
  for (const std::string* text : {&strip.takenAt, &readingsKey, &strip.sourceFile, &strip.note,
                                  &strip.operatorName, &strip.exclusion}) {
    if (rc == SQLITE_OK) rc = BindText(s, index++, *text);
  }
  for (const std::string& reading : strip.readings) {
    if (rc == SQLITE_OK) rc = BindText(s, index++, reading);
  }
  // Checked before the step, since an unbound parameter counts as NULL and the row would be stored
  // without that text.
  if (rc != SQLITE_OK) {
    error = Failure(what.c_str());
    return std::nullopt;
  }
  // Both an inserted row and one skipped by the conflict clause end in SQLITE_DONE; the count of
  // changes tells them apart.
  if (sqlite3_step(s) != SQLITE_DONE) {
    error = Failure(what.c_str());
    return std::nullopt;
  }
  // The row this statement wrote, if any: rows a trigger writes count in
  // neither (RETURNING would cost SQLite a table of its own per statement).
  if (sqlite3_changes(db_) == 0) return std::nullopt;
  // After a skipped insert this would still give the id of some earlier one, so it is read once a
  // change is known to have been made.
  return sqlite3_last_insert_rowid(db_);
}

}  // namespace densilab
