#include "record/record_store.h"

#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>
#include <atomic>

#include "record/sql_error_text.h"
#include "record/postgres_notices.h"
#include "record/sql_values.h"
#include "record/sqlite_handle.h"

namespace densilab {
namespace {

using sql_values::Q;

// A value of libpq's connection string, quoted: it may hold spaces.
QString ConnectValue(const std::string& value) {
  QString quoted = Q(value);
  quoted.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
  quoted.replace(QLatin1Char('\''), QStringLiteral("\\'"));
  return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("densilab-record-%1").arg(++counter);
}

}  // namespace

RecordStore::RecordStore() : connection_(NewConnectionName()) { StopSqliteMemoryAccounting(); }

RecordStore::~RecordStore() { Close(); }

void RecordStore::Close() {
  strips_.Close();  // its statements end before the connection closes
  if (QSqlDatabase::contains(connection_.Name())) {
    QSqlDatabase::database(connection_.Name(), false).close();
    QSqlDatabase::removeDatabase(connection_.Name());
  }
}

// Qt's connection to the address, opened; a Spanish message on a refusal.
std::string RecordStore::Connect(const DatabaseAddress& address, const Options& options, const QString& driver,
                                 const std::string& where) {
  const bool sqlite = address.kind == DatabaseAddress::Kind::Sqlite;
  QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_.Name());
  if (sqlite) {
    const QFileInfo file(Q(address.file));
    if (file.exists() && !file.isFile()) return where + "no es un archivo";
    if (!file.exists() && !options.mayCreate) {
      missing_ = true;
      return "no existe el registro " + address.Describe();
    }
    if (!file.absoluteDir().exists() && !(options.makeFolder && QDir().mkpath(file.absolutePath()))) {
      return where + "la carpeta no existe";
    }
    db.setDatabaseName(file.absoluteFilePath());
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(options.busyTimeoutMs));
  } else {
    // No password here: libpq takes it from PGPASSWORD or ~/.pgpass. What
    // is not given is left to libpq (a service's entry, its defaults).
    if (!address.host.empty()) db.setHostName(Q(address.host));
    if (address.port > 0) db.setPort(address.port);
    if (!address.user.empty()) db.setUserName(Q(address.user));
    if (!address.database.empty()) db.setDatabaseName(Q(address.database));
    QStringList options{QStringLiteral("connect_timeout=10")};
    for (const auto& [key, value] : address.parameters) options << Q(key) + QLatin1Char('=') + ConnectValue(value);
    db.setConnectOptions(options.join(QLatin1Char(';')));
  }
  if (!db.open()) return where + SqlErrorText(db.lastError());
  return {};
}

std::string RecordStore::Open(const DatabaseAddress& address, const Options& options) {
  address_ = address;
  created_ = missing_ = false;
  // A second Open (the window's, once the user agreed to create the record)
  // starts from a closed connection.
  Close();
  const std::string where = "No se pudo abrir la base de datos " + address.Describe() + ": ";
  const bool sqlite = address.kind == DatabaseAddress::Kind::Sqlite;
  const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    return where + "falta el controlador " + driver.toStdString() + " de Qt (paquete " +
           (sqlite ? "libqt6sql6-sqlite" : "libqt6sql6-psql") + ")";
  }
  if (std::string failure = Connect(address, options, driver, where); !failure.empty()) return failure;
  QSqlDatabase db = connection_.Db();
  QSqlQuery query(db);
  if (sqlite) {
    // Reads keep a cache of 512 KB, a quarter of SQLite's own: a history or
    // an export passes each page once (the system's cache keeps the file), so
    // a larger one would only grow with the record and fill, page by page,
    // on each connection that histories are read on at once.
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !query.exec(QStringLiteral("PRAGMA cache_size = -512")) ||
        !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
      return where + SqlErrorText(query.lastError());
    }
    // A read left open holds its shared lock: a write begun beside another
    // program's would then be refused at once (SQLite waits for no lock
    // that could wait for it) rather than after the busy timeout.
    query.finish();
  } else if (!query.exec(QStringLiteral("SET lock_timeout = %1").arg(options.busyTimeoutMs)) ||
             !query.exec(QStringLiteral("SELECT current_user")) || !query.next()) {
    return where + SqlErrorText(query.lastError());
  } else {
    connection_.role = query.value(0).toString().toStdString();
    query.finish();
  }
  QuietServerNotices(db);
  strips_.Opened(db);
  connection_.clock = options.clock;
  const std::vector<SchemaRevision>& revisions =
      options.revisions ? *options.revisions : SchemaRevisions();
  const int programVersion = revisions.back().version;
  const SchemaState state = ReadSchemaState(db, programVersion);
  if (IsPermissionRefusal(state.error)) {
    return where + "su usuario de PostgreSQL (" + connection_.role +
           ") no tiene ningún papel en este registro: el administrador se lo da con roles add-user";
  }
  if (!state.error.empty()) return where + state.error;
  switch (state.check) {
    case SchemaCheck::Newer:
      return where + "la escribió una versión más nueva de densilab-registro (esquema " +
             std::to_string(state.version) + "; este programa conoce hasta el " +
             std::to_string(programVersion) + "). Ábrala con esa versión o una posterior.";
    case SchemaCheck::NotARecord:
      return where + "tiene tablas pero no es un registro de densilab-registro";
    case SchemaCheck::Fresh:
      if (!options.mayCreate) {
        missing_ = true;
        return "no existe el registro " + address.Describe() + " (la base de datos está vacía)";
      }
      [[fallthrough]];
    case SchemaCheck::Older:
      if (std::string failure = UpgradeSchema(db, revisions, programVersion, &created_); !failure.empty()) {
        created_ = false;
        return where + failure;
      }
      break;
    case SchemaCheck::Current:
      break;
  }
  schemaVersion_ = programVersion;
  return {};
}

bool RecordStore::Begin() {
  strips_.Writer().Drop();
  connection_.Error().clear();
  QSqlQuery query(connection_.Db());
  // A write's cache is 8 MB, four times SQLite's own: it holds the pages of
  // an import of ten thousand strips; a larger import spills its pages to
  // the file before it commits, which costs it no time that shows, and keeps
  // its memory from growing with its size.
  if (address_.kind == DatabaseAddress::Kind::Sqlite && !query.exec(QStringLiteral("PRAGMA cache_size = -8192"))) {
    return connection_.Fail("No se pudo empezar a escribir", query);
  }
  if (!query.exec(QString::fromUtf8(SqlDialect::For(connection_.Db()).beginWrite))) {
    return connection_.Fail("No se pudo empezar a escribir", query);
  }
  return true;
}

bool RecordStore::Commit() {
  connection_.Error().clear();
  // Batches still on their way are taken first: when one failed,
  // PostgreSQL's COMMIT would end the transaction as a rollback and say
  // nothing.
  if (strips_.Writer().Busy() && !strips_.Writer().Finish()) {
    Rollback();
    return false;
  }
  QSqlQuery query(connection_.Db());
  if (!query.exec(QStringLiteral("COMMIT"))) {
    const bool failed = connection_.Fail("No se pudo terminar de escribir", query);
    query.exec(QStringLiteral("ROLLBACK"));
    return failed;
  }
  if (committed_) committed_();
  return true;
}

void RecordStore::Rollback() {
  // Cleanup after a failure: the failure's reason stays in Error().
  strips_.Writer().Drop();
  QSqlQuery query(connection_.Db());
  query.exec(QStringLiteral("ROLLBACK"));
}

}  // namespace densilab
