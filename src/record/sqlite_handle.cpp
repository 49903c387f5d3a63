/*
 * Takes SQLite's native handle out of an open Qt connection, once it is shown to belong to the
 * library linked here, and turns off that library's memory statistics.
 */
#include "record/sqlite_handle.h"

#include <sqlite3.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlQuery>
#include <QVariant>

namespace densilab {

sqlite3* OwnSqliteHandle(const QSqlDatabase& db) {
  if (db.driverName() != QLatin1String("QSQLITE") || !db.isOpen()) return nullptr;
  const QVariant handle = db.driver()->handle();
  // The type name is checked before the cast below, which would otherwise read an unrelated value
  // as a pointer.
  if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0) return nullptr;
  sqlite3* native = *static_cast<sqlite3* const*>(handle.constData());
  if (native == nullptr) return nullptr;
  QSqlQuery query(db);
  // The query is answered by the driver's SQLite and sqlite3_sourceid() by the linked one;
  // differing ids mean two libraries, and the handle is withheld.
  if (!query.exec(QStringLiteral("SELECT sqlite_source_id()")) || !query.next() ||
      query.value(0).toString() != QString::fromLatin1(sqlite3_sourceid())) {
    return nullptr;
  }
  return native;
}

void StopSqliteMemoryAccounting() {
  // A static local is initialised once, even with several threads calling, so later calls do
  // nothing.
  static const int once = sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  (void)once;
}

}  // namespace densilab
