/*
 * Holds what the store's tables share: access to the named Qt connection, the text of the last
 * failure, and helpers that run a statement and turn its failure into that text. The helpers set
 * the error but do not clear it, so each operation must clear it before it starts.
 */
#include "record/record_connection.h"

#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "control/clock.h"
#include "record/sql_error_text.h"

namespace densilab {

// Looked up by name at each call; `false` keeps the lookup from opening a closed connection.
QSqlDatabase RecordConnection::Db() const { return QSqlDatabase::database(name_, false); }

bool RecordConnection::Fail(const std::string& what, const QSqlQuery& query) {
  error_ = what + ": " + SqlErrorText(query.lastError());
  return false;
}

bool RecordConnection::ChangedOne(const QSqlQuery& query, const std::string& what) {
  if (query.numRowsAffected() == 1) return true;
  error_ = what + ": " + PermissionRefusedReason();
  return false;
}

bool RecordConnection::RunWithValue(QSqlQuery& query, const QString& sql, const QVariant& value, const char* what) {
  query.prepare(sql);
  query.addBindValue(value);
  return query.exec() || Fail(what, query);
}

// `sql` counts only on the first call, so each pointer must stay with one statement.
QSqlQuery& RecordConnection::Prepared(std::unique_ptr<QSqlQuery>& query, const QString& sql) {
  if (!query) {
    query = std::make_unique<QSqlQuery>(Db());
    query->prepare(sql);
  }
  return *query;
}

std::string RecordConnection::Now() const {
  if (clock) return clock->Now();
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

}  // namespace densilab
