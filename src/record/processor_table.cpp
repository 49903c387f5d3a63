/*
 * Reads and writes the processors table through the store's shared connection. One column list
 * drives the selects and another the insert and the update; both pair with their values by
 * position only, so their order must match ProcessorFrom and BindWrittenColumns. Each public
 * method first clears the connection's error, which lets a caller tell an absent processor (no
 * value, empty error) from a failed read (no value, a reason). FindOrAdd also relies on that
 * difference before it decides to insert.
 */
#include "record/processor_table.h"

#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

#include "record/record_connection.h"
#include "record/sql_values.h"

namespace densilab {
namespace {

using sql_values::Q;
using sql_values::S;

// ProcessorFrom reads these by index, from id at 0 to site_id at 20. A column put in the middle
// shifts every index after it, so a new one is best added at the end, here and in kWrittenColumns.
constexpr const char* kProcessorColumns =
    "id, name, location, film, chemistry, notes, speed_target, high_target, low_target, "
    "warning_limit, action_limit, fog_limit, serial_port, serial_baud, serial_data_bits, "
    "serial_parity, serial_stop_bits, strip_folder, working_days, run_rules, site_id";

// Expects `q` to stand on a row selected with kProcessorColumns.
Processor ProcessorFrom(const QSqlQuery& q) {
  Processor p;
  p.id = q.value(0).toLongLong();
  p.name = S(q.value(1));
  p.location = S(q.value(2));
  p.film = S(q.value(3));
  p.chemistry = S(q.value(4));
  p.notes = S(q.value(5));
  p.settings.speedTarget = q.value(6).toLongLong();
  p.settings.highTarget = q.value(7).toLongLong();
  p.settings.lowTarget = q.value(8).toLongLong();
  p.settings.warningLimit = q.value(9).toLongLong();
  p.settings.actionLimit = q.value(10).toLongLong();
  p.settings.fogLimit = q.value(11).toLongLong();
  p.serial.port = S(q.value(12));
  p.serial.baud = q.value(13).toInt();
  p.serial.dataBits = q.value(14).toInt();
  p.serial.parity = S(q.value(15));
  p.serial.stopBits = q.value(16).toInt();
  p.stripFolder = S(q.value(17));
  // A working-days or run-rules code that does not parse falls back to the default value, so one
  // odd row does not stop the whole table from being read.
  p.workingDays = WorkingDays::FromCode(S(q.value(18))).value_or(WorkingDays{});
  p.settings.runRules = RunRulesFromCode(S(q.value(19))).value_or(ControlSettings{}.runRules);
  // A NULL site becomes 0 in memory; BindWrittenColumns turns 0 back into NULL.
  p.siteId = q.value(20).isNull() ? 0 : q.value(20).toLongLong();
  return p;
}

// The 20 columns a processor writes, in the order of kProcessorColumns after
// the id, as the insert and the update both name them.
constexpr const char* kWrittenColumns[] = {
    "name", "location", "film", "chemistry", "notes", "speed_target", "high_target", "low_target",
    "warning_limit", "action_limit", "fog_limit", "serial_port", "serial_baud", "serial_data_bits",
    "serial_parity", "serial_stop_bits", "strip_folder", "working_days", "run_rules", "site_id"};

// Binds 20 values in the order of kWrittenColumns: 5 texts, 6 thousandths, then 9 one by one from
// the serial port to the site. The marks are positional, so a value out of order would land in
// another column without an error.
void BindWrittenColumns(QSqlQuery& q, const Processor& p) {
  for (const std::string* text : {&p.name, &p.location, &p.film, &p.chemistry, &p.notes}) {
    q.addBindValue(Q(*text));
  }
  for (Thousandths value : {p.settings.speedTarget, p.settings.highTarget, p.settings.lowTarget,
                            p.settings.warningLimit, p.settings.actionLimit, p.settings.fogLimit}) {
    q.addBindValue(static_cast<qlonglong>(value));
  }
  q.addBindValue(Q(p.serial.port));
  q.addBindValue(p.serial.baud);
  q.addBindValue(p.serial.dataBits);
  q.addBindValue(Q(p.serial.parity));
  q.addBindValue(p.serial.stopBits);
  q.addBindValue(Q(p.stripFolder));
  q.addBindValue(Q(p.workingDays.Code()));
  q.addBindValue(Q(RunRulesCode(p.settings.runRules)));
  // The NULL carries the integer type, so the driver binds it as a LongLong like any other site
  // id.
  q.addBindValue(p.siteId == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(static_cast<qlonglong>(p.siteId)));
}

// Built on the first call and kept, one `?` for each written column. RETURNING gives Add the new
// id from the same statement.
const QString& InsertSql() {
  static const QString sql = [] {
    QStringList names;
    QStringList marks;
    for (const char* column : kWrittenColumns) {
      names << QLatin1String(column);
      marks << QStringLiteral("?");
    }
    return QStringLiteral("INSERT INTO processors (%1) VALUES (%2) RETURNING id")
        .arg(names.join(QStringLiteral(", ")), marks.join(QStringLiteral(", ")));
  }();
  return sql;
}

// The id's mark comes after the 20 columns, so Update must bind it last, as the 21st value.
const QString& UpdateSql() {
  static const QString sql = [] {
    QStringList sets;
    for (const char* column : kWrittenColumns) sets << QStringLiteral("%1 = ?").arg(QLatin1String(column));
    return QStringLiteral("UPDATE processors SET %1 WHERE id = ?").arg(sets.join(QStringLiteral(", ")));
  }();
  return sql;
}

}  // namespace

// An empty list can mean an empty table or a failed read; the caller must look at Error() to know
// which.
std::vector<Processor> ProcessorTable::All() {
  connection_.Error().clear();
  std::vector<Processor> out;
  QSqlQuery q(connection_.Db());
  if (!q.exec(QStringLiteral("SELECT %1 FROM processors").arg(kProcessorColumns))) {
    connection_.Fail("No se pudieron leer las procesadoras", q);
    return out;
  }
  while (q.next()) out.push_back(ProcessorFrom(q));
  // Sorted here, byte for byte, so both database systems give one order.
  std::sort(out.begin(), out.end(),
            [](const Processor& a, const Processor& b) { return a.name < b.name; });
  return out;
}

std::optional<Processor> ProcessorTable::Find(const std::string& name) {
  connection_.Error().clear();
  return Where("name", Q(name));
}

std::optional<Processor> ProcessorTable::ById(RecordId id) {
  connection_.Error().clear();
  return Where("id", static_cast<qlonglong>(id));
}

// Leaves the error as it finds it, so the caller clears it first. `column` goes into the SQL as it
// is and must be a fixed name from this code, while `value` is bound.
std::optional<Processor> ProcessorTable::Where(const char* column, const QVariant& value) {
  QSqlQuery q(connection_.Db());
  const QString sql = QStringLiteral("SELECT %1 FROM processors WHERE %2 = ?").arg(kProcessorColumns, QLatin1String(column));
  if (!connection_.RunWithValue(q, sql, value, "No se pudo leer la procesadora") || !q.next()) return std::nullopt;
  return ProcessorFrom(q);
}

// `p.id` changes only when the insert gave back a row; after a failure it keeps its old value.
bool ProcessorTable::Add(Processor& p) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  q.prepare(InsertSql());
  BindWrittenColumns(q, p);
  if (!q.exec() || !q.next()) return connection_.Fail("No se pudo añadir la procesadora " + p.name, q);
  p.id = q.value(0).toLongLong();
  q.finish();  // a statement left open would keep the transaction from committing
  return true;
}

std::optional<Processor> ProcessorTable::FindOrAdd(const std::string& name, bool& added) {
  connection_.Error().clear();
  added = false;
  // One that is there is only read: a user that may add strips but not
  // processors (a technician on PostgreSQL) imports into it.
  if (std::optional<Processor> there = Where("name", Q(name)); there || !connection_.Error().empty()) return there;
  // No error when another transaction has just added the name: PostgreSQL
  // waits for it and then does nothing, where a plain INSERT would fail on
  // the unique name once the other commits.
  QSqlQuery q(connection_.Db());
  if (!connection_.RunWithValue(
          q, QStringLiteral("INSERT INTO processors (name) VALUES (?) ON CONFLICT (name) DO NOTHING RETURNING id"),
          Q(name), "No se pudo añadir la procesadora")) {
    return std::nullopt;
  }
  // The insert returns a row only when it stored one. After a conflict it returns none, so `added`
  // stays false although the processor exists.
  added = q.next();
  q.finish();
  // Read again in both cases: after a conflict the row is the other writer's, and after an insert
  // the columns besides the name were filled by the database.
  std::optional<Processor> found = Where("name", Q(name));
  if (!found && connection_.Error().empty()) connection_.Error() = "No se pudo leer la procesadora " + name;
  return found;
}

// Writes every column but the id, so `p` must hold the whole processor and not just the changed
// fields. An id that matches no row fails in ChangedOne.
bool ProcessorTable::Update(const Processor& p) {
  connection_.Error().clear();
  QSqlQuery q(connection_.Db());
  q.prepare(UpdateSql());
  BindWrittenColumns(q, p);
  q.addBindValue(static_cast<qlonglong>(p.id));
  if (!q.exec()) return connection_.Fail("No se pudo guardar la procesadora " + p.name, q);
  return connection_.ChangedOne(q, "No se pudo guardar la procesadora " + p.name);
}

}  // namespace densilab
