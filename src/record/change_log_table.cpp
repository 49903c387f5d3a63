/*
 * Appends entries to the change log and reads them back in id order, filtered by processor and by
 * day. Adding completes the caller's record with time, author, role and new id, so it matches the
 * stored row. A processor id of 0 stands for none in a record and is stored as NULL; as a filter
 * it means no restriction.
 */
#include "record/change_log_table.h"

#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

// Reads columns by position, so the order must match the SELECT list in Of.
ChangeRecord ChangeFrom(const QSqlQuery& q) {
  ChangeRecord c;
  c.id = q.value(0).toLongLong();
  c.at = S(q.value(1));
  c.who = S(q.value(2));
  c.role = S(q.value(3));
  c.processorId = q.value(4).isNull() ? 0 : q.value(4).toLongLong();
  c.subject = S(q.value(5));
  c.field = S(q.value(6));
  c.oldValue = S(q.value(7));
  c.newValue = S(q.value(8));
  return c;
}

}  // namespace

bool ChangeLogTable::Add(ChangeRecord& c) {
  connection_.Error().clear();
  if (c.at.empty()) c.at = connection_.Now();
  // A name already in the record is kept, while the role below is always overwritten with the
  // connection's.
  if (c.who.empty()) c.who = connection_.actor.empty() ? "desconocido" : connection_.actor;
  c.role = connection_.role;
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral(
      "INSERT INTO change_log (at, who, role, processor_id, subject, field, old_value, new_value) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
  q.addBindValue(Q(c.at));
  q.addBindValue(Q(c.who));
  q.addBindValue(Q(c.role));
  // A typed null keeps the placeholder count right; binding 0 would store a processor id that
  // reads as real.
  q.addBindValue(c.processorId == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(static_cast<qlonglong>(c.processorId)));
  for (const std::string* text : {&c.subject, &c.field, &c.oldValue, &c.newValue}) q.addBindValue(Q(*text));
  if (!q.exec() || !q.next()) return connection_.Fail("No se pudo anotar el cambio en el historial", q);
  c.id = q.value(0).toLongLong();
  q.finish();
  return true;
}

std::vector<ChangeRecord> ChangeLogTable::Of(RecordId processorId, const std::string& fromDay, const std::string& toDay) {
  connection_.Error().clear();
  std::vector<ChangeRecord> out;
  QStringList conditions;
  QVariantList values;
  // Entries stored with a NULL processor appear only without this filter, since NULL never equals
  // a bound id.
  if (processorId != 0) {
    conditions << QStringLiteral("processor_id = ?");
    values << static_cast<qlonglong>(processorId);
  }
  // Only the first ten characters of the time are compared, as text, so both bounds are inclusive
  // and must be written in the same layout as the stored day.
  if (!fromDay.empty()) {
    conditions << QStringLiteral("substr(at, 1, 10) >= ?");
    values << Q(fromDay);
  }
  if (!toDay.empty()) {
    conditions << QStringLiteral("substr(at, 1, 10) <= ?");
    values << Q(toDay);
  }
  QString sql = QStringLiteral(
      "SELECT id, at, who, role, processor_id, subject, field, old_value, new_value FROM change_log");
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY id");
  QSqlQuery q(connection_.Db());
  q.setForwardOnly(true);
  q.prepare(sql);
  // Values were collected in the same order as their conditions, which is what matches each one to
  // its placeholder.
  for (const QVariant& value : values) q.addBindValue(value);
  if (!q.exec()) {
    connection_.Fail("No se pudo leer el historial de cambios", q);
    // Still empty here, so only the error text separates a failed read from a log with no matches.
    return out;
  }
  while (q.next()) out.push_back(ChangeFrom(q));
  return out;
}

}  // namespace densilab
