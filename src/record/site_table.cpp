/*
 * Reads, adds and renames the record's sites, each call a single statement on the shared
 * connection. Calls clear the connection's error first, so it speaks only of the latest one. Find
 * and ById return an empty optional both for no such site and for a failed read, and the error
 * tells which.
 */
#include "record/site_table.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

SiteRecord SiteFrom(const QSqlQuery& q) { return {q.value(0).toLongLong(), S(q.value(1))}; }

}  // namespace

std::vector<SiteRecord> SiteTable::All() {
  connection_.Error().clear();
  std::vector<SiteRecord> out;
  QSqlQuery q(connection_.Db());
  if (!q.exec(QStringLiteral("SELECT id, name FROM sites"))) {
    connection_.Fail("No se pudieron leer los centros", q);
    return out;
  }
  while (q.next()) out.push_back(SiteFrom(q));
  // Sorted here by bytes, so the order does not depend on the database's collation. In UTF-8 an
  // accented capital comes after "Z": "Ávila" follows "Zamora".
  std::sort(out.begin(), out.end(), [](const SiteRecord& a, const SiteRecord& b) { return a.name < b.name; });
  return out;
}

std::optional<SiteRecord> SiteTable::Find(const std::string& name) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, QStringLiteral("SELECT id, name FROM sites WHERE name = ?"), Q(name),
                                "No se pudo leer el centro") ||
      !q.next()) {
    return std::nullopt;
  }
  return SiteFrom(q);
}

std::optional<SiteRecord> SiteTable::ById(RecordId id) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, QStringLiteral("SELECT id, name FROM sites WHERE id = ?"),
                                static_cast<qlonglong>(id), "No se pudo leer el centro") ||
      !q.next()) {
    return std::nullopt;
  }
  return SiteFrom(q);
}

// Only the name is read from `site`; an id already in it is ignored, and replaced on success.
bool SiteTable::Add(SiteRecord& site) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(q, QStringLiteral("INSERT INTO sites (name) VALUES (?) RETURNING id"), Q(site.name),
                                "No se pudo añadir el centro")) {
    return false;
  }
  // The statement ran but gave back no id, so the site cannot count as added.
  if (!q.next()) return connection_.Fail("No se pudo añadir el centro " + site.name, q);
  site.id = q.value(0).toLongLong();
  q.finish();
  return true;
}

// The new name is bound first, as SET comes before WHERE.
bool SiteTable::Rename(RecordId id, const std::string& name) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  q.prepare(QStringLiteral("UPDATE sites SET name = ? WHERE id = ?"));
  q.addBindValue(Q(name));
  q.addBindValue(static_cast<qlonglong>(id));
  if (!q.exec()) return connection_.Fail("No se pudo cambiar el nombre del centro", q);
  // An UPDATE that matches no row is no SQL error, so exec alone cannot tell that the id does not
  // exist.
  return connection_.ChangedOne(q, "No se pudo cambiar el nombre del centro");
}

}  // namespace densilab
