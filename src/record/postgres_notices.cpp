#include "record/postgres_notices.h"

#include <dlfcn.h>
#include <libpq-fe.h>

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QVariant>

namespace densilab {
namespace {

void Drop(void*, const char*) {}

// From the copy of libpq Qt's driver loaded, as every libpq call of the
// store: none is linked into the program.
decltype(&PQsetNoticeProcessor) SetNoticeProcessor() {
  static const auto set = []() -> decltype(&PQsetNoticeProcessor) {
    void* library = dlopen("libpq.so.5", RTLD_NOW | RTLD_NOLOAD);
    if (library == nullptr) return nullptr;
    return reinterpret_cast<decltype(&PQsetNoticeProcessor)>(dlsym(library, "PQsetNoticeProcessor"));
  }();
  return set;
}

}  // namespace

void QuietServerNotices(const QSqlDatabase& db) {
  if (db.driverName() != QLatin1String("QPSQL") || !db.isOpen()) return;
  const QVariant handle = db.driver()->handle();
  // Qt names the type by the struct PGconn stands for.
  if (!handle.isValid() || (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)) {
    return;
  }
  PGconn* connection = *static_cast<PGconn* const*>(handle.constData());
  const auto set = SetNoticeProcessor();
  if (connection != nullptr && set != nullptr) set(connection, &Drop, nullptr);
}

}  // namespace densilab
