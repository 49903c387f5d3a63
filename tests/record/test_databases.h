#pragma once

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <atomic>
#include <ostream>
#include <string>

#include "control/clock.h"
#include "record/database_address.h"
#include "record/record_store.h"

namespace densilab::testing {

enum class Backend { Sqlite, Postgres };

inline std::string BackendName(const ::testing::TestParamInfo<Backend>& info) {
  return info.param == Backend::Sqlite ? "Sqlite" : "Postgres";
}

// How GoogleTest names the parameter in its listings.
inline void PrintTo(Backend backend, std::ostream* os) {
  *os << (backend == Backend::Sqlite ? "SQLite" : "PostgreSQL");
}

// A fresh, empty database of each kind for one test. PostgreSQL is the
// throwaway server the test run starts (tests/record/postgres_cluster.sh); its
// address is in the file that DENSILAB_TEST_PG_FILE names. Without it the test
// fails with the reason: a configured backend is never skipped.
class TestDatabases {
 public:
  // Empty `error` on success.
  DatabaseAddress Make(Backend backend, std::string& error) {
    if (backend == Backend::Sqlite) {
      DatabaseAddress a;
      a.file = folder_.filePath(QStringLiteral("registro-%1.sqlite").arg(++count_)).toStdString();
      return a;
    }
    const QByteArray file = qgetenv("DENSILAB_TEST_PG_FILE");
    QFile info(QString::fromLocal8Bit(file));
    if (file.isEmpty() || !info.open(QIODevice::ReadOnly)) {
      error = "no PostgreSQL server for the tests: DENSILAB_TEST_PG_FILE='" + file.toStdString() +
              "' names no readable file (ctest starts one in record.pg.start)";
      return {};
    }
    const std::string server = info.readAll().trimmed().toStdString();  // postgresql://user@host:port/
    // One database per test, named after this process and a counter.
    static std::atomic<int> serial{0};
    const std::string name = "registro_" + std::to_string(QCoreApplication::applicationPid()) + "_" +
                             std::to_string(++serial);
    const auto admin = ParseDatabaseAddress(server + "postgres");
    if (!admin.address) {
      error = "bad test server address " + server + ": " + admin.error;
      return {};
    }
    {
      const QString connection = QString::fromStdString("admin-" + name);
      QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
      db.setHostName(QString::fromStdString(admin.address->host));
      db.setPort(admin.address->port);
      db.setUserName(QString::fromStdString(admin.address->user));
      db.setDatabaseName(QStringLiteral("postgres"));
      if (!db.open()) {
        error = "cannot reach the test PostgreSQL server: " + db.lastError().text().toStdString();
      } else {
        QSqlQuery q(db);
        if (!q.exec(QString::fromStdString("CREATE DATABASE " + name))) {
          error = "cannot create a test database: " + q.lastError().text().toStdString();
        }
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(QString::fromStdString("admin-" + name));
    DatabaseAddress a = *admin.address;
    a.database = name;
    return a;
  }

  QString Folder() const { return folder_.path(); }

  // A trigger that makes every `when` (INSERT, UPDATE) on `table` fail, as a
  // full disk or a constraint would; DropRefusal takes it away.
  // A new database of `backend` opened by `store`, "now" from `clock` and
  // the changes by `actor`; its address in `address`. Empty, or the reason.
  std::string OpenNew(Backend backend, RecordStore& store, const Clock& clock, const std::string& actor,
                      DatabaseAddress& address) {
    std::string error;
    address = Make(backend, error);
    if (!error.empty()) return error;
    RecordStore::Options options;
    options.clock = &clock;
    if (std::string opened = store.Open(address, options); !opened.empty()) return opened;
    store.SetActor(actor);
    return {};
  }

  static bool RefuseWrites(const DatabaseAddress& a, const std::string& table, const std::string& when,
                           std::string& error) {
    const bool sqlite = a.kind == DatabaseAddress::Kind::Sqlite;
    if (!sqlite && !Exec(a,
                         "CREATE OR REPLACE FUNCTION refuse_write() RETURNS trigger LANGUAGE plpgsql AS "
                         "$$ BEGIN RAISE EXCEPTION 'refused'; END $$",
                         error)) {
      return false;
    }
    const std::string create = "CREATE TRIGGER refuse_" + table + " BEFORE " + when + " ON " + table +
                               (sqlite ? " BEGIN SELECT RAISE(ABORT, 'refused'); END"
                                       : " FOR EACH ROW EXECUTE FUNCTION refuse_write()");
    return Exec(a, create.c_str(), error);
  }
  static bool DropRefusal(const DatabaseAddress& a, const std::string& table, std::string& error) {
    const bool sqlite = a.kind == DatabaseAddress::Kind::Sqlite;
    const std::string drop = "DROP TRIGGER refuse_" + table + (sqlite ? "" : " ON " + table);
    return Exec(a, drop.c_str(), error);
  }

  // Runs one statement on its own connection, as another program would.
  static bool Exec(const DatabaseAddress& a, const char* sql, std::string& error) {
    static std::atomic<int> serial{0};
    const QString connection = QStringLiteral("raw-%1").arg(++serial);
    bool ok = false;
    {
      const bool sqlite = a.kind == DatabaseAddress::Kind::Sqlite;
      QSqlDatabase db = QSqlDatabase::addDatabase(sqlite ? "QSQLITE" : "QPSQL", connection);
      db.setDatabaseName(QString::fromStdString(sqlite ? a.file : a.database));
      if (!sqlite) {
        db.setHostName(QString::fromStdString(a.host));
        db.setPort(a.port);
        db.setUserName(QString::fromStdString(a.user));
      }
      if (!db.open()) {
        error = db.lastError().text().toStdString();
      } else {
        QSqlQuery q(db);
        ok = q.exec(QString::fromUtf8(sql));
        if (!ok) error = q.lastError().text().toStdString();
      }
      db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
  }

 private:
  QTemporaryDir folder_;
  int count_ = 0;
};

}  // namespace densilab::testing
