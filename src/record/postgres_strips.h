#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSqlDatabase;
struct pg_conn;

namespace densilab {

// Strips inserts sent to PostgreSQL through libpq on the connection Qt
// opened (so in its transaction), without waiting for them: the server stores
// one batch while the program reads the files of the next and sends it.
// Nothing else may use the connection until every statement's rows are taken.
class PostgresStrips {
 public:
  // None unless the connection is Qt's PostgreSQL one.
  static std::unique_ptr<PostgresStrips> On(const QSqlDatabase& db);

  // Sends `sql` with its parameters ($1, $2, ...) in PostgreSQL's binary
  // form, behind any statements still on their way. False with `error` when
  // it could not be sent.
  bool Send(const char* sql, const std::vector<std::string>& parameters, std::string& error);
  struct Answer {
    std::vector<std::vector<std::string>> rows;  // each its values as text
    long long affected = 0;                      // rows the command stored
  };
  // What the oldest statement on its way returned; none with `error` when it
  // failed. Waits for it when it still runs.
  std::optional<Answer> Receive(std::string& error);
  int InFlight() const { return inFlight_; }

 private:
  explicit PostgresStrips(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
  int inFlight_ = 0;
};

}  // namespace densilab
