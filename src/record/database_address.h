#pragma once

#include <optional>
#include <string>

namespace densilab {

// Where the record lives: an SQLite file, or a PostgreSQL database given as
// postgresql://user@host:port/dbname (host may be a socket folder written
// with %2F for "/"). A password never travels in the address: PostgreSQL
// takes it from PGPASSWORD or ~/.pgpass.
struct DatabaseAddress {
  enum class Kind { Sqlite, Postgres };
  Kind kind = Kind::Sqlite;
  std::string file;  // SQLite
  std::string user;  // PostgreSQL
  std::string host;
  int port = 5432;
  std::string database;

  // For messages: the file, or the address without anything secret in it.
  std::string Describe() const;
};

struct AddressParse {
  std::optional<DatabaseAddress> address;
  std::string error;  // Spanish, when no address
};
AddressParse ParseDatabaseAddress(const std::string& text);

}  // namespace densilab
