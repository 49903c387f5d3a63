#include "record/postgres_strips.h"

#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>

#include "record/sql_error_text.h"

namespace densilab {
namespace {

// libpq's words as Qt's driver would report them, for the one way of saying
// a failure.
std::string FailureText(const char* message, const char* sqlState) {
  const QSqlError error(QStringLiteral("QPSQL: Unable to create query"), QString::fromUtf8(message ? message : ""),
                        QSqlError::StatementError, QString::fromLatin1(sqlState ? sqlState : ""));
  return SqlErrorText(error);
}

}  // namespace

std::unique_ptr<PostgresStrips> PostgresStrips::On(const QSqlDatabase& db) {
  if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // Qt names the type by the struct PGconn stands for.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)) {
    return nullptr;
  }
  PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
  if (connection == nullptr || PQstatus(connection) != CONNECTION_OK) return nullptr;
  return std::unique_ptr<PostgresStrips>(new PostgresStrips(connection));
}

bool PostgresStrips::Send(const char* sql, const std::vector<std::string>& parameters, std::string& error) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& p : parameters) {
    values.push_back(p.c_str());
    lengths.push_back(static_cast<int>(p.size()));
  }
  // Parameters travel apart from the statement, as text.
  if (PQsendQueryParams(connection_, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                        nullptr, 0) == 0) {
    error = FailureText(PQerrorMessage(connection_), nullptr);
    return false;
  }
  sent_ = true;
  return true;
}

std::optional<std::vector<std::vector<std::string>>> PostgresStrips::Receive(std::string& error) {
  std::optional<std::vector<std::vector<std::string>>> rows;
  if (!sent_) return rows;
  sent_ = false;
  rows.emplace();
  // Every result up to the end, so the connection is free again however it went.
  while (PGresult* result = PQgetResult(connection_)) {
    if (PQresultStatus(result) == PGRES_TUPLES_OK || PQresultStatus(result) == PGRES_COMMAND_OK) {
      for (int r = 0; r < PQntuples(result); ++r) {
        std::vector<std::string>& row = rows->emplace_back();
        for (int c = 0; c < PQnfields(result); ++c) {
          row.emplace_back(PQgetvalue(result, r, c), static_cast<std::size_t>(PQgetlength(result, r, c)));
        }
      }
    } else if (error.empty()) {
      error = FailureText(PQresultErrorMessage(result), PQresultErrorField(result, PG_DIAG_SQLSTATE));
    }
    PQclear(result);
  }
  if (!error.empty()) rows.reset();
  return rows;
}

}  // namespace densilab
