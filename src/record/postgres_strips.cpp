#include "record/postgres_strips.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QVariant>
#include <cstdlib>

#include "record/sql_error_text.h"

namespace densilab {
namespace {

// libpq's calls, taken from the copy Qt's driver loaded: linking libpq into
// the program would load it, and what it loads, into every command, though
// only a PostgreSQL record needs it.
struct LibPq {
  decltype(&PQstatus) status = nullptr;
  decltype(&PQsendQueryParams) sendQueryParams = nullptr;
  decltype(&PQgetResult) getResult = nullptr;
  decltype(&PQresultStatus) resultStatus = nullptr;
  decltype(&PQntuples) ntuples = nullptr;
  decltype(&PQnfields) nfields = nullptr;
  decltype(&PQgetvalue) getvalue = nullptr;
  decltype(&PQgetlength) getlength = nullptr;
  decltype(&PQcmdTuples) cmdTuples = nullptr;
  decltype(&PQresultErrorMessage) resultErrorMessage = nullptr;
  decltype(&PQresultErrorField) resultErrorField = nullptr;
  decltype(&PQerrorMessage) errorMessage = nullptr;
  decltype(&PQclear) clear = nullptr;
  decltype(&PQenterPipelineMode) enterPipelineMode = nullptr;
  decltype(&PQexitPipelineMode) exitPipelineMode = nullptr;
  decltype(&PQpipelineSync) pipelineSync = nullptr;
  bool complete = false;
};

template <typename F>
bool Take(void* library, const char* name, F& function) {
  function = reinterpret_cast<F>(dlsym(library, name));
  return function != nullptr;
}

// None unless libpq is already loaded (RTLD_NOLOAD: never a second copy).
const LibPq& Loaded() {
  static const LibPq pq = [] {
    LibPq p;
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return p;
    p.complete = Take(library, "PQstatus", p.status) && Take(library, "PQsendQueryParams", p.sendQueryParams) &&
                 Take(library, "PQgetResult", p.getResult) && Take(library, "PQresultStatus", p.resultStatus) &&
                 Take(library, "PQntuples", p.ntuples) && Take(library, "PQnfields", p.nfields) &&
                 Take(library, "PQgetvalue", p.getvalue) && Take(library, "PQgetlength", p.getlength) &&
                 Take(library, "PQcmdTuples", p.cmdTuples) &&
                 Take(library, "PQresultErrorMessage", p.resultErrorMessage) &&
                 Take(library, "PQresultErrorField", p.resultErrorField) &&
                 Take(library, "PQerrorMessage", p.errorMessage) && Take(library, "PQclear", p.clear) &&
                 Take(library, "PQenterPipelineMode", p.enterPipelineMode) &&
                 Take(library, "PQexitPipelineMode", p.exitPipelineMode) &&
                 Take(library, "PQpipelineSync", p.pipelineSync);
    return p;  // the library stays loaded with the driver: its handle is kept
  }();
  return pq;
}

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
  const LibPq& pq = Loaded();
  if (connection == nullptr || !pq.complete || pq.status(connection) != CONNECTION_OK) return nullptr;
  return std::unique_ptr<PostgresStrips>(new PostgresStrips(connection));
}

bool PostgresStrips::Send(const char* sql, const std::vector<std::string>& parameters, std::string& error) {
  std::vector<const char*> values;
  std::vector<int> lengths;
  for (const std::string& p : parameters) {
    values.push_back(p.data());
    lengths.push_back(static_cast<int>(p.size()));
  }
  const std::vector<int> binary(parameters.size(), 1);
  // In pipeline mode a statement goes while the one before it still runs;
  // each ends at a sync point of its own, so one statement's failure is
  // reported as its own. The connection stays in Qt's transaction.
  const LibPq& pq = Loaded();
  if (inFlight_ == 0 && pq.enterPipelineMode(connection_) == 0) {
    error = FailureText(pq.errorMessage(connection_), nullptr);
    return false;
  }
  if (pq.sendQueryParams(connection_, sql, static_cast<int>(values.size()), nullptr, values.data(), lengths.data(),
                         binary.data(), 0) == 0 ||
      pq.pipelineSync(connection_) == 0) {
    error = FailureText(pq.errorMessage(connection_), nullptr);
    // A statement that never went leaves nothing to wait for.
    if (inFlight_ == 0) pq.exitPipelineMode(connection_);
    return false;
  }
  ++inFlight_;
  return true;
}

std::optional<PostgresStrips::Answer> PostgresStrips::Receive(std::string& error) {
  std::optional<Answer> answer;
  if (inFlight_ == 0) return answer;
  --inFlight_;
  answer.emplace();
  // The statement's results up to its end, then its sync point, so the
  // connection is ready for the next however it went.
  const LibPq& pq = Loaded();
  while (PGresult* result = pq.getResult(connection_)) {
    const ExecStatusType status = pq.resultStatus(result);
    if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK) {
      answer->affected += std::atoll(pq.cmdTuples(result));
      for (int r = 0; r < pq.ntuples(result); ++r) {
        std::vector<std::string>& row = answer->rows.emplace_back();
        for (int c = 0; c < pq.nfields(result); ++c) {
          row.emplace_back(pq.getvalue(result, r, c), static_cast<std::size_t>(pq.getlength(result, r, c)));
        }
      }
    } else if (error.empty()) {
      error = FailureText(pq.resultErrorMessage(result), pq.resultErrorField(result, PG_DIAG_SQLSTATE));
    }
    pq.clear(result);
  }
  PGresult* sync = pq.getResult(connection_);
  if (sync == nullptr || pq.resultStatus(sync) != PGRES_PIPELINE_SYNC) {
    if (error.empty()) error = FailureText(pq.errorMessage(connection_), nullptr);
  }
  if (sync != nullptr) pq.clear(sync);
  // Qt's own statements need the connection out of pipeline mode.
  if (inFlight_ == 0 && pq.exitPipelineMode(connection_) == 0 && error.empty()) {
    error = FailureText(pq.errorMessage(connection_), nullptr);
  }
  if (!error.empty()) answer.reset();
  return answer;
}

}  // namespace densilab
