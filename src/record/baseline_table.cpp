/*
 * Reads and writes baselines across two tables, a parent row in baselines and one baseline_strips
 * row per member strip. Reading fetches the parents first and then each one's strips; writing
 * inserts the parent first, because the member rows need the id it returns. Both clear the shared
 * connection's error text on entry, so what it holds afterwards belongs to the latest call.
 */
#include "record/baseline_table.h"

#include <QSqlQuery>
#include <QVariant>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

}  // namespace

// An empty result means either no baselines or a failed read; the connection's error text tells
// the two apart.
std::vector<BaselineRecord> BaselineTable::Of(RecordId processorId) {
  connection_.Error().clear();
  std::vector<BaselineRecord> out;
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(
          q, QStringLiteral("SELECT id, processor_id, created_at, reason FROM baselines WHERE processor_id = ? ORDER BY id"),
          static_cast<qlonglong>(processorId), "No se pudieron leer las referencias")) {
    return out;
  }
  while (q.next()) {
    BaselineRecord b;
    b.id = q.value(0).toLongLong();
    b.processorId = q.value(1).toLongLong();
    b.createdAt = S(q.value(2));
    b.reason = S(q.value(3));
    out.push_back(b);
  }
  const QString stripsSql = QStringLiteral("SELECT strip_id FROM baseline_strips WHERE baseline_id = ? ORDER BY strip_id");
  for (BaselineRecord& b : out) {
    QSqlQuery strips(connection_.Db());
    if (!connection_.RunWithValue(strips, stripsSql, static_cast<qlonglong>(b.id), "No se pudieron leer las referencias")) {
      // Drops the baselines already read, so a caller never gets one whose strip list is missing
      // or cut short.
      return {};
    }
    while (strips.next()) b.stripIds.push_back(strips.value(0).toLongLong());
  }
  return out;
}

bool BaselineTable::Add(BaselineRecord& b) {
  connection_.Error().clear();
  if (b.createdAt.empty()) b.createdAt = connection_.Now();
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral(
      "INSERT INTO baselines (processor_id, created_at, reason) VALUES (?, ?, ?) RETURNING id"));
  q.addBindValue(static_cast<qlonglong>(b.processorId));
  q.addBindValue(Q(b.createdAt));
  q.addBindValue(Q(b.reason));
  if (!q.exec() || !q.next()) return connection_.Fail("No se pudo guardar la referencia", q);
  b.id = q.value(0).toLongLong();
  // Ends the RETURNING statement, which still has an open result, before the member inserts use
  // the same connection.
  q.finish();
  QSqlQuery member(connection_.Db());
  member.prepare(QStringLiteral("INSERT INTO baseline_strips (baseline_id, strip_id) VALUES (?, ?)"));
  // Prepared once and run per strip: exec restarts positional binding, so both values are bound
  // again each time. Two strips give two rows; an empty list adds none and still succeeds.
  for (RecordId strip : b.stripIds) {
    member.addBindValue(static_cast<qlonglong>(b.id));
    member.addBindValue(static_cast<qlonglong>(strip));
    if (!member.exec()) return connection_.Fail("No se pudo guardar la referencia", member);
  }
  return true;
}

}  // namespace densilab
