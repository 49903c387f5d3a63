/*
 * Stores and reads events together with the strip pairs of film crossovers, which live in a second
 * table keyed by the event's id. Of and ById both go through Where, which reads the events first
 * and then runs one query per crossover for its pairs. The public methods clear the store's error
 * before they start, so after a call it speaks of that call alone. An empty result can mean
 * nothing was found or the read failed; the error tells which.
 */
#include "record/event_table.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <tuple>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

// Reads by position, so it must match the column order of the SELECT in Where.
EventRecord EventFrom(const QSqlQuery& q) {
  EventRecord e;
  e.id = q.value(0).toLongLong();
  e.processorId = q.value(1).toLongLong();
  e.at = S(q.value(2));
  // A code this program does not know is read as Other, so the event still appears.
  e.kind = EventKindFromCode(S(q.value(3))).value_or(EventKind::Other);
  e.text = S(q.value(4));
  return e;
}

}  // namespace

std::vector<EventRecord> EventTable::Of(RecordId processorId) {
  connection_.Error().clear();
  return Where("processor_id", static_cast<qlonglong>(processorId));
}

std::optional<EventRecord> EventTable::ById(RecordId eventId) {
  connection_.Error().clear();
  std::vector<EventRecord> found = Where("id", static_cast<qlonglong>(eventId));
  if (found.empty()) return std::nullopt;
  return found.front();
}

// `column` goes into the SQL text itself and must be one of the constants Of and ById pass; only
// `value` is bound.
std::vector<EventRecord> EventTable::Where(const char* column, const QVariant& value) {
  std::vector<EventRecord> out;
  QSqlQuery q(connection_.Db());
  const QString sql = QStringLiteral("SELECT id, processor_id, at, kind, text FROM events WHERE %1 = ?").arg(QLatin1String(column));
  if (!connection_.RunWithValue(q, sql, value, "No se pudieron leer los sucesos")) return out;
  while (q.next()) out.push_back(EventFrom(q));
  // `at` is compared as text, which follows time while the stamps share one ISO format; the id
  // settles equal ones.
  std::sort(out.begin(), out.end(), [](const EventRecord& a, const EventRecord& b) {
    return std::tie(a.at, a.id) < std::tie(b.at, b.id);
  });
  const QString pairsSql = QStringLiteral(
      "SELECT old_strip_id, new_strip_id FROM crossover_pairs WHERE event_id = ? ORDER BY old_strip_id");
  for (EventRecord& e : out) {
    if (e.kind != EventKind::FilmCrossover) continue;
    QSqlQuery pairs(connection_.Db());
    if (!connection_.RunWithValue(pairs, pairsSql, static_cast<qlonglong>(e.id), "No se pudieron leer los cruces")) {
      // A failed read drops the whole list: a crossover returned without its pairs would look like
      // one that has none.
      return {};
    }
    while (pairs.next()) e.crossoverPairs.emplace_back(pairs.value(0).toLongLong(), pairs.value(1).toLongLong());
  }
  return out;
}

// Begins no transaction here: a caller that needs the event and its pairs kept or dropped together
// makes the call inside one.
bool EventTable::Add(EventRecord& e) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral(
      "INSERT INTO events (processor_id, at, kind, text) VALUES (?, ?, ?, ?) RETURNING id"));
  q.addBindValue(static_cast<qlonglong>(e.processorId));
  q.addBindValue(Q(e.at));
  q.addBindValue(QString::fromLatin1(EventKindCode(e.kind)));
  q.addBindValue(Q(e.text));
  // RETURNING gives the new id as a result row, so the insert counts as done only once next() has
  // reached it.
  if (!q.exec() || !q.next()) return connection_.Fail("No se pudo guardar el suceso", q);
  e.id = q.value(0).toLongLong();
  // Ends the first statement, its id already read, before the pairs are inserted on the same
  // connection.
  q.finish();
  QSqlQuery pair(connection_.Db());
  pair.prepare(QStringLiteral(
      "INSERT INTO crossover_pairs (event_id, old_strip_id, new_strip_id) VALUES (?, ?, ?)"));
  // Prepared once and run per pair; after each exec the added values start again at the first
  // placeholder.
  for (const auto& [oldStrip, newStrip] : e.crossoverPairs) {
    pair.addBindValue(static_cast<qlonglong>(e.id));
    pair.addBindValue(static_cast<qlonglong>(oldStrip));
    pair.addBindValue(static_cast<qlonglong>(newStrip));
    if (!pair.exec()) return connection_.Fail("No se pudo guardar el cruce", pair);
  }
  return true;
}

bool EventTable::Delete(RecordId eventId) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  // ChangedOne looks at this query's result, so it runs only when the DELETE itself has succeeded.
  return connection_.RunWithValue(q, QStringLiteral("DELETE FROM events WHERE id = ?"), static_cast<qlonglong>(eventId),
                                  "No se pudo borrar el suceso") &&
         connection_.ChangedOne(q, "No se pudo borrar el suceso");
}

}  // namespace densilab
