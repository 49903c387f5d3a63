/*
 * Stores, reads and edits the strips over two routes: Opened picks the native access by driver,
 * and later calls test the pointer, falling back to Qt statements where there is none.
 * PostgreSQL's native access serves only the batches of writer_, which hands strips back to
 * AddIfNew when it cannot send them. Inserts leave it to the unique index on processor, time and
 * readings key to tell a repeated strip. Operations clear the connection's shared Error() as they
 * begin, so a caller must read a failure's reason before its next call.
 */
#include "record/strip_table.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <algorithm>

#include "record/postgres_strips.h"
#include "record/record_connection.h"
#include "record/sql_values.h"
#include "record/sqlite_strips.h"
#include "record/strip_columns.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

// "SELECT <the strip columns> FROM strips ".
const QString& StripSelect() {
  // StripFrom reads these columns by position, so the two must change together: seven fixed ones
  // at 0 to 6, then the readings from 7.
  static const QString select =
      QStringLiteral("SELECT id, processor_id, taken_at, source_file, note, operator_name, exclusion, %1 FROM strips ")
          .arg(strip_columns::Readings());
  return select;
}

StripRecord StripFrom(const QSqlQuery& q) {
  StripRecord s;
  s.id = q.value(0).toLongLong();
  s.processorId = q.value(1).toLongLong();
  s.takenAt = S(q.value(2));
  s.sourceFile = S(q.value(3));
  s.note = S(q.value(4));
  s.operatorName = S(q.value(5));
  s.exclusion = S(q.value(6));
  // Reading 0 is column 7 and reading 20 is column 27, the last of the select.
  for (int i = 0; i < 21; ++i) s.readings[static_cast<std::size_t>(i)] = S(q.value(7 + i));
  return s;
}

// The insert and Has must build the key the same way, or a strip already recorded would not be
// found by it.
QString ReadingsKey(const std::array<std::string, 21>& readings) {
  return QString::fromStdString(strip_columns::ReadingsKeyHex(readings));
}

// One row of the strips insert, in the order of its columns: processor,
// time, readings key, file, note, operator, exclusion, the 21 readings.
void BindStripRow(QSqlQuery& q, const StripRecord& s, const QString& takenAt, const QString& readingsKey) {
  // Values bind by position: these seven and the 21 readings fill the 28 marks of the insert in
  // AddIfNew.
  q.addBindValue(static_cast<qlonglong>(s.processorId));
  q.addBindValue(takenAt);
  q.addBindValue(readingsKey);
  q.addBindValue(Q(s.sourceFile));
  q.addBindValue(Q(s.note));
  q.addBindValue(Q(s.operatorName));
  q.addBindValue(Q(s.exclusion));
  for (const std::string& reading : s.readings) q.addBindValue(Q(reading));
}

}  // namespace

// writer_ takes *this before the table is fully built, which holds because its constructor only
// keeps the references. Declared last, it is also destroyed first, before the native access it
// uses.
StripTable::StripTable(RecordConnection& connection) : connection_(connection), writer_(connection, *this) {}

// Harmless after an earlier Close: the pointers are null by then and Drop returns early with no
// batch pending.
StripTable::~StripTable() { Close(); }

void StripTable::Opened(const QSqlDatabase& db) {
  if (db.driverName() == QStringLiteral("QSQLITE")) {
    sqlite_ = SqliteStrips::On(db);
  } else {
    postgres_ = PostgresStrips::On(db);
  }
}

void StripTable::Close() {
  has_.reset();
  add_.reset();
  // Must come before postgres_ goes: Drop takes the answers of batches still on their way through
  // that pointer.
  writer_.Drop();
  sqlite_.reset();  // its statements end before the connection closes
  postgres_.reset();
}

namespace {

// SQLite gives the time order from its unique index, byte for byte; the
// strips of one time are put in order here, which spares SQLite a sort of
// every row.
void OrderWithinTimes(std::vector<StripRecord>& strips) {
  // Needs strips of equal time to be adjacent already. With times 08:00, 08:00, 09:00 the first
  // two are sorted between themselves and the third, a run of one, is left alone.
  for (auto first = strips.begin(); first != strips.end();) {
    const auto last =
        std::find_if(first + 1, strips.end(), [&](const StripRecord& s) { return s.takenAt != first->takenAt; });
    if (last - first > 1) std::sort(first, last, InRecordOrder);
    first = last;
  }
}

}  // namespace

std::vector<StripRecord> StripTable::OfReadings(RecordId processorId, const std::vector<std::size_t>& rows) {
  // Without SQLite's own access the whole strips come back, which satisfies "at least" the rows
  // asked for.
  if (!sqlite_) return Of(processorId);
  std::string& error = connection_.Error();
  error.clear();
  std::vector<StripRecord> out = sqlite_->OfReadings(processorId, rows, error);
  OrderWithinTimes(out);
  return out;
}

// An empty list means either no strips or a failure; only Error() tells them apart.
std::vector<StripRecord> StripTable::Of(RecordId processorId) {
  std::string& error = connection_.Error();
  error.clear();
  std::vector<StripRecord> out;
  if (sqlite_) {
    out = sqlite_->Of(processorId, error);
    OrderWithinTimes(out);
    return out;
  }
  QSqlQuery q(connection_.Db());
  // The rows are read once, front to back, so Qt need not keep those already passed.
  q.setForwardOnly(true);
  if (!connection_.RunWithValue(q, StripSelect() + QStringLiteral("WHERE processor_id = ? ORDER BY taken_at, source_file, id"),
                                static_cast<qlonglong>(processorId), "No se pudieron leer las tiras")) {
    return out;
  }
  while (q.next()) out.push_back(StripFrom(q));
  // The record's order is byte for byte. A PostgreSQL collation may give
  // another, and only then is the list sorted here.
  if (!std::is_sorted(out.begin(), out.end(), InRecordOrder)) std::sort(out.begin(), out.end(), InRecordOrder);
  return out;
}

// With `count` 2 and strips at 08:00, 09:00, 09:00 and 10:00, three are read (10:00 and both of
// 09:00), `all` is false, and dropping 09:00 leaves just 10:00. If the strips read all share one
// time, the result is empty with `all` false.
std::vector<StripRecord> StripTable::Newest(RecordId processorId, std::size_t count, bool& all) {
  std::string& error = connection_.Error();
  error.clear();
  std::vector<StripRecord> out;
  // One more than asked says whether there are older ones.
  if (sqlite_) {
    out = sqlite_->Newest(processorId, count + 1, error);
  } else {
    QSqlQuery q(connection_.Db());
    q.setForwardOnly(true);
    // Strips of one time come in no set order here, so the limit may cut anywhere among them.
    q.prepare(StripSelect() + QStringLiteral("WHERE processor_id = ? ORDER BY taken_at DESC LIMIT ?"));
    q.addBindValue(static_cast<qlonglong>(processorId));
    q.addBindValue(static_cast<qlonglong>(count + 1));
    if (!q.exec()) connection_.Fail("No se pudieron leer las tiras", q);
    while (q.next()) out.push_back(StripFrom(q));
  }
  // On a failure `all` keeps whatever value the caller gave it.
  if (!error.empty()) return {};
  all = out.size() <= count;
  std::sort(out.begin(), out.end(), InRecordOrder);
  if (!all) {
    // The oldest time read may have more strips than were read: it goes.
    const std::string oldest = out.front().takenAt;
    // Removes at least one of the count + 1 strips, which keeps the result within `count`. The
    // list cannot be empty here, since `all` is false only when more than `count` were read.
    out.erase(out.begin(), std::find_if(out.begin(), out.end(),
                                        [&](const StripRecord& s) { return s.takenAt != oldest; }));
  }
  return out;
}

std::vector<StripRecord> StripTable::ByIds(RecordId processorId, const std::vector<RecordId>& ids) {
  connection_.Error().clear();
  if (sqlite_) return sqlite_->ByIds(processorId, ids, connection_.Error());
  std::vector<StripRecord> out;
  constexpr std::size_t kPerQuery = 500;
  for (std::size_t first = 0; first < ids.size(); first += kPerQuery) {
    // 1200 ids go as queries of 500, 500 and 200. An id repeated within one query gives its strip
    // once, but repeated across two queries gives it twice.
    const std::size_t count = std::min(kPerQuery, ids.size() - first);
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    QSqlQuery q(connection_.Db());
    q.setForwardOnly(true);
    // An id of another processor is left out without an error, so a caller that needs them all
    // must compare what came back.
    q.prepare(StripSelect() + QStringLiteral("WHERE processor_id = ? AND id IN (%1)").arg(marks.join(QLatin1Char(','))));
    q.addBindValue(static_cast<qlonglong>(processorId));
    for (std::size_t i = first; i < first + count; ++i) q.addBindValue(static_cast<qlonglong>(ids[i]));
    if (!q.exec()) {
      connection_.Fail("No se pudieron leer las tiras", q);
      // Strips of earlier queries are discarded too, so a failure never passes for a partial
      // answer.
      return {};
    }
    while (q.next()) out.push_back(StripFrom(q));
  }
  return out;
}

// Looks in the strips of all processors; a caller that expects a certain one must check
// processorId itself.
std::optional<StripRecord> StripTable::ById(RecordId stripId) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, StripSelect() + QStringLiteral("WHERE id = ?"), static_cast<qlonglong>(stripId),
                                "No se pudo leer la tira") ||
      !q.next()) {
    return std::nullopt;
  }
  return StripFrom(q);
}

// Writes the three fields together, so `s` must carry the current value of those not being
// changed: an empty one replaces what was stored.
bool StripTable::Update(const StripRecord& s) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral("UPDATE strips SET note = ?, operator_name = ?, exclusion = ? WHERE id = ?"));
  q.addBindValue(Q(s.note));
  q.addBindValue(Q(s.operatorName));
  q.addBindValue(Q(s.exclusion));
  q.addBindValue(static_cast<qlonglong>(s.id));
  const std::string what = "No se pudo guardar la tira " + std::to_string(s.id);
  if (!q.exec()) return connection_.Fail(what, q);
  // An UPDATE whose id matches no row still executes without error, so the count of changed rows
  // is checked as well.
  return connection_.ChangedOne(q, what);
}

std::optional<bool> StripTable::Has(const StripRecord& s) {
  connection_.Error().clear();
  static const QString sql = QStringLiteral(
                                 "SELECT %1 FROM strips WHERE processor_id = ? AND taken_at = ? "
                                 "AND readings_key = ?")
                                 .arg(strip_columns::Readings());
  QSqlQuery& q = connection_.Prepared(has_, sql);
  q.addBindValue(static_cast<qlonglong>(s.processorId));
  q.addBindValue(Q(s.takenAt));
  q.addBindValue(ReadingsKey(s.readings));
  if (!q.exec()) {
    connection_.Fail("No se pudieron leer las tiras", q);
    return std::nullopt;
  }
  bool same = false;
  if (q.next()) {
    same = true;
    // The key finds the row, but the answer is true only if the 21 stored texts also equal the
    // strip's.
    for (int i = 0; i < 21 && same; ++i) same = S(q.value(i)) == s.readings[static_cast<std::size_t>(i)];
  }
  // Ends this read while has_ stays prepared for the next call.
  q.finish();
  return same;
}

// Folds AddIfNew's three outcomes into two: a repeated strip gets its own message here, while a
// failure keeps the one already in Error().
bool StripTable::Add(StripRecord& s) {
  const std::optional<bool> added = AddIfNew(s);
  if (added && !*added) connection_.Error() = "La tira " + s.sourceFile + " ya estaba en el registro";
  return added.value_or(false);
}

std::optional<bool> StripTable::AddIfNew(StripRecord& s) {
  std::string& error = connection_.Error();
  error.clear();
  if (sqlite_) {
    const std::optional<RecordId> id = sqlite_->AddIfNew(s, strip_columns::ReadingsKeyHex(s.readings), error);
    // Checked before the id, because a missing id alone would read as a strip already there.
    if (!error.empty()) return std::nullopt;
    if (id) s.id = *id;
    return id.has_value();
  }
  // A strip of the same processor, time and readings is already there: the
  // unique index says so, and nothing is inserted.
  static const QString sql = [] {
    QStringList marks;
    for (int i = 0; i < 21; ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO strips (processor_id, taken_at, readings_key, source_file, "
                          "note, operator_name, exclusion, %1) VALUES (?, ?, ?, ?, ?, ?, ?, %2) "
                          "ON CONFLICT (processor_id, taken_at, readings_key) DO NOTHING RETURNING id")
        .arg(strip_columns::Readings(), marks.join(QStringLiteral(", ")));
  }();
  QSqlQuery& q = connection_.Prepared(add_, sql);
  BindStripRow(q, s, Q(s.takenAt), ReadingsKey(s.readings));
  if (!q.exec()) {
    connection_.Fail("No se pudo guardar la tira " + s.sourceFile, q);
    q.finish();
    return std::nullopt;
  }
  // RETURNING gives a row only for a strip really inserted; no row means the index already had it,
  // and `s` keeps the id it came with.
  const bool added = q.next();
  if (added) s.id = q.value(0).toLongLong();
  q.finish();  // a statement left open would keep the transaction from committing
  return added;
}

std::optional<std::vector<bool>> StripTable::AddAllIfNew(std::vector<StripRecord>& strips) {
  connection_.Error().clear();
  constexpr std::size_t kPerBatch = StripWriter::kStripsPerStatement;
  // Filled batch by batch in the order given, so added[k] speaks of strips[k]; an empty list gives
  // an empty vector, not none.
  std::vector<bool> added;
  for (std::size_t first = 0; first < strips.size(); first += kPerBatch) {
    const std::size_t count = std::min(kPerBatch, strips.size() - first);
    // A copy, since Send takes the batch over and the caller's strips must keep their contents.
    std::vector<StripRecord> batch(strips.begin() + std::ptrdiff_t(first), strips.begin() + std::ptrdiff_t(first + count));
    if (!writer_.Send(std::move(batch), false)) return std::nullopt;
    // Receive answers for the writer's oldest batch, so this one is matched rightly only if no
    // import has batches pending. It also needs the `false` given to Send: a batch sent for its
    // count has no outcome per strip.
    const std::optional<std::vector<bool>> stored = writer_.Receive(&batch);
    if (!stored) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
      if ((*stored)[i]) strips[first + i].id = batch[i].id;
    }
    added.insert(added.end(), stored->begin(), stored->end());
  }
  return added;
}

}  // namespace densilab
