#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace densilab {

// Where the record lives: an SQLite file, or a PostgreSQL database given as
// postgresql://user@host:port/dbname (host may be a socket folder written
// with %2F for "/"), optionally with libpq's connection parameters after a
// "?": ?sslmode=verify-full&sslrootcert=ca.crt for an encrypted connection
// to a server whose certificate is checked, ?service=NAME for an entry of
// libpq's service file (pg_service.conf), which may then give the rest. A
// password never travels in the address: PostgreSQL takes it from
// PGPASSWORD or ~/.pgpass (or the passfile parameter's file).
struct DatabaseAddress {
  enum class Kind { Sqlite, Postgres };
  Kind kind = Kind::Sqlite;
  std::string file;  // SQLite
  std::string user;  // PostgreSQL; with a service, each of these may be empty
  std::string host;
  int port = 5432;   // 0: not given (a service's, or libpq's own)
  std::string database;
  std::vector<std::pair<std::string, std::string>> parameters;  // libpq's, in the order given

  // For messages: the file, or the address without anything secret in it.
  std::string Describe() const;
};

struct AddressParse {
  std::optional<DatabaseAddress> address;
  std::string error;  // Spanish, when no address
};
AddressParse ParseDatabaseAddress(const std::string& text);

}  // namespace densilab
