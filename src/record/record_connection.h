#pragma once

#include <QString>
#include <memory>
#include <string>

class QSqlDatabase;
class QSqlQuery;
class QVariant;

namespace densilab {

class Clock;

// The one connection every table of the store works over, who and when its
// changes are made, and the Spanish reason of its last failure, which the
// store's Error() gives whichever table failed. The store owns it.
class RecordConnection {
 public:
  explicit RecordConnection(QString name) : name_(std::move(name)) {}

  const QString& Name() const { return name_; }
  QSqlDatabase Db() const;

  std::string& Error() { return error_; }
  const std::string& Error() const { return error_; }
  // Sets Error() to `what` and the query's reason; false, for `return Fail(...)`.
  bool Fail(const std::string& what, const QSqlQuery& query);
  // After a statement that must change exactly one row it reads: none
  // changed is row-level security's silent refusal, failed as such.
  bool ChangedOne(const QSqlQuery& query, const std::string& what);
  // Prepares and runs `sql` with its one value; a failure is `what` and the reason.
  bool RunWithValue(QSqlQuery& query, const QString& sql, const QVariant& value, const char* what);
  // Statements an import runs once per file, prepared once.
  QSqlQuery& Prepared(std::unique_ptr<QSqlQuery>& query, const QString& sql);

  // "2026-12-22T08:15:00" from the clock; without one, the computer's local time.
  std::string Now() const;
  const Clock* clock = nullptr;
  std::string actor;  // who the changes are made by, as the change log names them
  std::string role;   // PostgreSQL's role of the connection; empty on SQLite

 private:
  QString name_;
  std::string error_;
};

}  // namespace densilab
