#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QSqlDatabase;
struct pg_conn;

namespace densilab {

// A strips insert sent to PostgreSQL through libpq on the connection Qt
// opened (so in its transaction), without waiting for it: the server stores
// one batch while the program reads the files of the next. One statement at
// a time; nothing else may use the connection until its rows are taken.
class PostgresStrips {
 public:
  // None unless the connection is Qt's PostgreSQL one.
  static std::unique_ptr<PostgresStrips> On(const QSqlDatabase& db);

  // Sends `sql` with its text parameters ($1, $2, ...). False with `error`
  // when it could not be sent.
  bool Send(const char* sql, const std::vector<std::string>& parameters, std::string& error);
  // The rows the statement returned, each its values as text; none with
  // `error` when it failed. Waits for it when it is still running.
  std::optional<std::vector<std::vector<std::string>>> Receive(std::string& error);
  bool Sent() const { return sent_; }

 private:
  explicit PostgresStrips(pg_conn* connection) : connection_(connection) {}
  pg_conn* connection_;
  bool sent_ = false;
};

}  // namespace densilab
