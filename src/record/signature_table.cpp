/*
 * Appends signatures and reads them back, turning rows into SignatureRecord and the reverse. Add
 * binds its values in the order of its column list, and Of reads through SignatureFrom, which goes
 * by column position, so a new column must be put in the same place in each list and its
 * counterpart. Both leave a failure in the connection's error.
 */
#include "record/signature_table.h"

#include <QSqlQuery>
#include <QVariant>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

// The positions are those of the SELECT in Of, 0 (id) to 14 (change_id); moving a column there
// shifts every later field here.
SignatureRecord SignatureFrom(const QSqlQuery& q) {
  SignatureRecord s;
  s.id = q.value(0).toLongLong();
  s.processorId = q.value(1).toLongLong();
  s.fromDay = S(q.value(2));
  s.toDay = S(q.value(3));
  s.name = S(q.value(4));
  s.login = S(q.value(5));
  s.role = S(q.value(6));
  s.signedAt = S(q.value(7));
  // A code the program does not know is read as Reviewed, so the row still loads.
  s.meaning = SignatureMeaningFromCode(S(q.value(8))).value_or(SignatureMeaning::Reviewed);
  s.comment = S(q.value(9));
  s.strips = q.value(10).toInt();
  s.needingAction = q.value(11).toInt();
  s.withoutAction = q.value(12).toInt();
  s.missingDays = q.value(13).toInt();
  s.changeId = q.value(14).toLongLong();
  return s;
}

}  // namespace

// The record's signedAt and role are filled in before the insert and stay so if it fails; the id
// is set only on success.
bool SignatureTable::Add(SignatureRecord& s) {
  connection_.Error().clear();
  if (s.signedAt.empty()) s.signedAt = connection_.Now();
  // Overwrites whatever the caller put there: the signatures policy accepts only a row whose role
  // is the current user.
  s.role = connection_.role;
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral(
      "INSERT INTO signatures (processor_id, from_day, to_day, name, login, role, signed_at, meaning, comment, "
      "strips, needing_action, without_action, missing_days, change_id) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
  q.addBindValue(static_cast<qlonglong>(s.processorId));
  // Six texts in column order, from_day to signed_at. With the processor before them and the
  // meaning, comment, four counts and change id after, they make the 14 placeholders.
  for (const std::string* text : {&s.fromDay, &s.toDay, &s.name, &s.login, &s.role, &s.signedAt}) {
    q.addBindValue(Q(*text));
  }
  q.addBindValue(QString::fromUtf8(SignatureMeaningCode(s.meaning)));
  q.addBindValue(Q(s.comment));
  for (int count : {s.strips, s.needingAction, s.withoutAction, s.missingDays}) q.addBindValue(count);
  q.addBindValue(static_cast<qlonglong>(s.changeId));
  if (!q.exec() || !q.next()) return connection_.Fail("No se pudo guardar la firma", q);
  s.id = q.value(0).toLongLong();
  q.finish();
  return true;
}

// An empty list means no signatures or a failed read, so check the error.
std::vector<SignatureRecord> SignatureTable::Of(RecordId processorId) {
  connection_.Error().clear();
  std::vector<SignatureRecord> out;
  QString sql = QStringLiteral(
      "SELECT id, processor_id, from_day, to_day, name, login, role, signed_at, meaning, comment, strips, "
      "needing_action, without_action, missing_days, change_id FROM signatures");
  QSqlQuery q(connection_.Db());
  // Must be set before the query runs; the rows are read once, in order, so the driver need not
  // keep them for going back.
  q.setForwardOnly(true);
  if (processorId != 0) {
    if (!connection_.RunWithValue(q, sql + QStringLiteral(" WHERE processor_id = ? ORDER BY id"),
                                  static_cast<qlonglong>(processorId), "No se pudieron leer las firmas")) {
      return out;
    }
  } else if (!q.exec(sql + QStringLiteral(" ORDER BY id"))) {
    connection_.Fail("No se pudieron leer las firmas", q);
    return out;
  }
  while (q.next()) out.push_back(SignatureFrom(q));
  return out;
}

}  // namespace densilab
