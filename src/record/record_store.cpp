#include "record/record_store.h"

#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <tuple>
#include <unordered_map>

#include "control/clock.h"
#include "record/sql_error_text.h"
#include "record/postgres_notices.h"
#include "record/postgres_strips.h"
#include "record/sqlite_strips.h"

namespace densilab {
namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QVariant& value) { return value.toString().toStdString(); }

QString NewConnectionName() {
  static std::atomic<int> counter{0};
  return QStringLiteral("densilab-record-%1").arg(++counter);
}

constexpr const char* kProcessorColumns =
    "id, name, location, film, chemistry, notes, speed_target, high_target, low_target, "
    "warning_limit, action_limit, fog_limit, serial_port, serial_baud, serial_data_bits, "
    "serial_parity, serial_stop_bits, strip_folder, working_days, run_rules";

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
  p.workingDays = WorkingDays::FromCode(S(q.value(18))).value_or(WorkingDays{});
  p.settings.runRules = RunRulesFromCode(S(q.value(19))).value_or(ControlSettings{}.runRules);
  return p;
}

const QString& ReadingColumns() {
  static const QString columns = [] {
    QStringList names;
    for (int row = 1; row <= 21; ++row) names << QStringLiteral("r%1").arg(row, 2, 10, QLatin1Char('0'));
    return names.join(QStringLiteral(", "));
  }();
  return columns;
}

// "SELECT <the strip columns> FROM strips ".
const QString& StripSelect() {
  static const QString select =
      QStringLiteral("SELECT id, processor_id, taken_at, source_file, note, operator_name, exclusion, %1 FROM strips ")
          .arg(ReadingColumns());
  return select;
}

StripRecord StripFrom(const QSqlQuery& q) {
  StripRecord s;
  s.id = q.value(0).toLongLong();
  s.processorId = q.value(1).toLongLong();
  s.takenAt = S(q.value(2));
  s.sourceFile = S(q.value(3));
  s.note = S(q.value(4));
  s.operatorName = S(q.value(5));
  s.exclusion = S(q.value(6));
  for (int i = 0; i < 21; ++i) s.readings[static_cast<std::size_t>(i)] = S(q.value(7 + i));
  return s;
}

// The 21 texts as one key, each prefixed by its length so no two lists of
// texts share one; hashed to keep the index small. Records already hold
// these keys, so the bytes hashed stay exactly these; they are gathered in
// one buffer and hashed in one call.
std::string ReadingsKeyHex(const std::array<std::string, 21>& readings) {
  std::string bytes;
  std::size_t size = 0;
  for (const std::string& reading : readings) size += reading.size() + 21;
  bytes.reserve(size);
  for (const std::string& reading : readings) {
    bytes += std::to_string(reading.size());
    bytes += ':';
    bytes += reading;
  }
  const QByteArray hex = QCryptographicHash::hash(QByteArrayView(bytes.data(), qsizetype(bytes.size())),
                                                  QCryptographicHash::Sha256)
                            .toHex();
  return std::string(hex.constData(), std::size_t(hex.size()));
}

QString ReadingsKey(const std::array<std::string, 21>& readings) {
  return QString::fromStdString(ReadingsKeyHex(readings));
}

// One row of the strips insert, in the order of its columns: processor,
// time, readings key, file, note, operator, exclusion, the 21 readings.
void BindStripRow(QSqlQuery& q, const StripRecord& s, const QString& takenAt, const QString& readingsKey) {
  q.addBindValue(static_cast<qlonglong>(s.processorId));
  q.addBindValue(takenAt);
  q.addBindValue(readingsKey);
  q.addBindValue(Q(s.sourceFile));
  q.addBindValue(Q(s.note));
  q.addBindValue(Q(s.operatorName));
  q.addBindValue(Q(s.exclusion));
  for (const std::string& reading : s.readings) q.addBindValue(Q(reading));
}

void BindSerial(QSqlQuery& q, const Processor& p) {
  q.addBindValue(Q(p.serial.port));
  q.addBindValue(p.serial.baud);
  q.addBindValue(p.serial.dataBits);
  q.addBindValue(Q(p.serial.parity));
  q.addBindValue(p.serial.stopBits);
  q.addBindValue(Q(p.stripFolder));
  q.addBindValue(Q(p.workingDays.Code()));
  q.addBindValue(Q(RunRulesCode(p.settings.runRules)));
}

EventRecord EventFrom(const QSqlQuery& q) {
  EventRecord e;
  e.id = q.value(0).toLongLong();
  e.processorId = q.value(1).toLongLong();
  e.at = S(q.value(2));
  e.kind = EventKindFromCode(S(q.value(3))).value_or(EventKind::Other);
  e.text = S(q.value(4));
  return e;
}

ChangeRecord ChangeFrom(const QSqlQuery& q) {
  ChangeRecord c;
  c.id = q.value(0).toLongLong();
  c.at = S(q.value(1));
  c.who = S(q.value(2));
  c.role = S(q.value(3));
  c.processorId = q.value(4).isNull() ? 0 : q.value(4).toLongLong();
  c.subject = S(q.value(5));
  c.field = S(q.value(6));
  c.oldValue = S(q.value(7));
  c.newValue = S(q.value(8));
  return c;
}

}  // namespace

RecordStore::RecordStore() : connection_(NewConnectionName()) {}

RecordStore::~RecordStore() {
  hasStrip_.reset();
  addStrip_.reset();
  DropPendingStrips();
  sqliteStrips_.reset();  // its statements end before the connection closes
  postgresStrips_.reset();
  if (QSqlDatabase::contains(connection_)) {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
}

QSqlDatabase RecordStore::Db() const { return QSqlDatabase::database(connection_, false); }

bool RecordStore::RunWithValue(QSqlQuery& query, const QString& sql, const QVariant& value, const char* what) {
  query.prepare(sql);
  query.addBindValue(value);
  return query.exec() || Fail(what, query);
}

QSqlQuery& RecordStore::Prepared(std::unique_ptr<QSqlQuery>& query, const QString& sql) {
  if (!query) {
    query = std::make_unique<QSqlQuery>(Db());
    query->prepare(sql);
  }
  return *query;
}

bool RecordStore::Fail(const std::string& what, const QSqlQuery& query) {
  error_ = what + ": " + SqlErrorText(query.lastError());
  return false;
}

std::string RecordStore::Open(const DatabaseAddress& address, const Options& options) {
  address_ = address;
  created_ = missing_ = false;
  // A second Open (the window's, once the user agreed to create the record)
  // starts from a closed connection.
  hasStrip_.reset();
  addStrip_.reset();
  sqliteStrips_.reset();
  postgresStrips_.reset();
  if (QSqlDatabase::contains(connection_)) {
    QSqlDatabase::database(connection_, false).close();
    QSqlDatabase::removeDatabase(connection_);
  }
  const std::string where = "No se pudo abrir la base de datos " + address.Describe() + ": ";
  const bool sqlite = address.kind == DatabaseAddress::Kind::Sqlite;
  const QString driver = sqlite ? QStringLiteral("QSQLITE") : QStringLiteral("QPSQL");
  if (!QSqlDatabase::isDriverAvailable(driver)) {
    return where + "falta el controlador " + driver.toStdString() + " de Qt (paquete " +
           (sqlite ? "libqt6sql6-sqlite" : "libqt6sql6-psql") + ")";
  }
  {
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, connection_);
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
      // No password here: libpq takes it from PGPASSWORD or ~/.pgpass.
      db.setHostName(Q(address.host));
      db.setPort(address.port);
      db.setUserName(Q(address.user));
      db.setDatabaseName(Q(address.database));
      db.setConnectOptions(QStringLiteral("connect_timeout=10"));
    }
    if (!db.open()) return where + SqlErrorText(db.lastError());
  }
  QSqlDatabase db = Db();
  QSqlQuery query(db);
  if (sqlite) {
    // A cache of 8 MB, four times SQLite's own: it holds the pages of an
    // import of ten thousand strips; a larger import spills its pages to the
    // file before it commits, which costs it no time that shows, and keeps
    // its memory from growing with its size.
    if (!query.exec(QStringLiteral("PRAGMA foreign_keys = ON")) ||
        !query.exec(QStringLiteral("PRAGMA cache_size = -8192")) ||
        !query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"))) {
      return where + SqlErrorText(query.lastError());
    }
  } else if (!query.exec(QStringLiteral("SET lock_timeout = %1").arg(options.busyTimeoutMs)) ||
             !query.exec(QStringLiteral("SELECT current_user")) || !query.next()) {
    return where + SqlErrorText(query.lastError());
  } else {
    role_ = S(query.value(0));
    query.finish();
  }
  if (sqlite) {
    sqliteStrips_ = SqliteStrips::On(db);
  } else {
    QuietServerNotices(db);
    postgresStrips_ = PostgresStrips::On(db);
  }
  clock_ = options.clock;
  const std::vector<SchemaRevision>& revisions =
      options.revisions ? *options.revisions : SchemaRevisions();
  const int programVersion = revisions.back().version;
  const SchemaState state = ReadSchemaState(db, programVersion);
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
  DropPendingStrips();
  error_.clear();
  QSqlQuery query(Db());
  if (!query.exec(QString::fromUtf8(SqlDialect::For(Db()).beginWrite))) {
    return Fail("No se pudo empezar a escribir", query);
  }
  return true;
}

bool RecordStore::Commit() {
  error_.clear();
  // Batches still on their way are taken first: when one failed,
  // PostgreSQL's COMMIT would end the transaction as a rollback and say
  // nothing.
  while (!pending_.empty()) {
    if (!ReceiveStripCount()) {
      Rollback();
      return false;
    }
  }
  QSqlQuery query(Db());
  if (!query.exec(QStringLiteral("COMMIT"))) {
    const bool failed = Fail("No se pudo terminar de escribir", query);
    query.exec(QStringLiteral("ROLLBACK"));
    return failed;
  }
  return true;
}

void RecordStore::Rollback() {
  // Cleanup after a failure: the failure's reason stays in Error().
  DropPendingStrips();
  QSqlQuery query(Db());
  query.exec(QStringLiteral("ROLLBACK"));
}

std::string RecordStore::Now() const {
  if (clock_) return clock_->Now();
  return QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

std::vector<Processor> RecordStore::Processors() {
  error_.clear();
  std::vector<Processor> out;
  QSqlQuery q(Db());
  if (!q.exec(QStringLiteral("SELECT %1 FROM processors").arg(kProcessorColumns))) {
    Fail("No se pudieron leer las procesadoras", q);
    return out;
  }
  while (q.next()) out.push_back(ProcessorFrom(q));
  // Sorted here, byte for byte, so both database systems give one order.
  std::sort(out.begin(), out.end(),
            [](const Processor& a, const Processor& b) { return a.name < b.name; });
  return out;
}

std::optional<Processor> RecordStore::FindProcessor(const std::string& name) {
  error_.clear();
  return ProcessorWhere("name", Q(name));
}

std::optional<Processor> RecordStore::ProcessorById(RecordId id) {
  error_.clear();
  return ProcessorWhere("id", static_cast<qlonglong>(id));
}

std::optional<Processor> RecordStore::ProcessorWhere(const char* column, const QVariant& value) {
  QSqlQuery q(Db());
  const QString sql = QStringLiteral("SELECT %1 FROM processors WHERE %2 = ?").arg(kProcessorColumns, QLatin1String(column));
  if (!RunWithValue(q, sql, value, "No se pudo leer la procesadora") || !q.next()) return std::nullopt;
  return ProcessorFrom(q);
}

bool RecordStore::AddProcessor(Processor& p) {
  error_.clear();
  QSqlQuery q(Db());
  q.prepare(QStringLiteral(
      "INSERT INTO processors (name, location, film, chemistry, notes, speed_target, "
      "high_target, low_target, warning_limit, action_limit, fog_limit, serial_port, serial_baud, "
      "serial_data_bits, serial_parity, serial_stop_bits, strip_folder, working_days, run_rules) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
  for (const std::string* text : {&p.name, &p.location, &p.film, &p.chemistry, &p.notes}) {
    q.addBindValue(Q(*text));
  }
  for (Thousandths value : {p.settings.speedTarget, p.settings.highTarget, p.settings.lowTarget,
                            p.settings.warningLimit, p.settings.actionLimit, p.settings.fogLimit}) {
    q.addBindValue(static_cast<qlonglong>(value));
  }
  BindSerial(q, p);
  if (!q.exec() || !q.next()) return Fail("No se pudo añadir la procesadora " + p.name, q);
  p.id = q.value(0).toLongLong();
  q.finish();  // a statement left open would keep the transaction from committing
  return true;
}

std::optional<Processor> RecordStore::FindOrAddProcessor(const std::string& name, bool& added) {
  error_.clear();
  added = false;
  // No error when another transaction has just added the name: PostgreSQL
  // waits for it and then does nothing, where a plain INSERT would fail on
  // the unique name once the other commits.
  QSqlQuery q(Db());
  if (!RunWithValue(q, QStringLiteral("INSERT INTO processors (name) VALUES (?) ON CONFLICT (name) DO NOTHING RETURNING id"),
                    Q(name), "No se pudo añadir la procesadora")) {
    return std::nullopt;
  }
  added = q.next();
  q.finish();
  std::optional<Processor> found = ProcessorWhere("name", Q(name));
  if (!found && error_.empty()) error_ = "No se pudo leer la procesadora " + name;
  return found;
}

bool RecordStore::UpdateProcessor(const Processor& p) {
  error_.clear();
  QSqlQuery q(Db());
  q.prepare(QStringLiteral(
      "UPDATE processors SET name = ?, location = ?, film = ?, chemistry = ?, notes = ?, "
      "speed_target = ?, high_target = ?, low_target = ?, warning_limit = ?, "
      "action_limit = ?, fog_limit = ?, serial_port = ?, serial_baud = ?, serial_data_bits = ?, "
      "serial_parity = ?, serial_stop_bits = ?, strip_folder = ?, working_days = ?, run_rules = ? WHERE id = ?"));
  for (const std::string* text : {&p.name, &p.location, &p.film, &p.chemistry, &p.notes}) {
    q.addBindValue(Q(*text));
  }
  for (Thousandths value : {p.settings.speedTarget, p.settings.highTarget, p.settings.lowTarget,
                            p.settings.warningLimit, p.settings.actionLimit, p.settings.fogLimit}) {
    q.addBindValue(static_cast<qlonglong>(value));
  }
  BindSerial(q, p);
  q.addBindValue(static_cast<qlonglong>(p.id));
  if (!q.exec()) return Fail("No se pudo guardar la procesadora " + p.name, q);
  return true;
}

std::vector<StripRecord> RecordStore::StripsOf(RecordId processorId) {
  error_.clear();
  std::vector<StripRecord> out;
  if (sqliteStrips_) {
    // SQLite gives the time order from its unique index, byte for byte; the
    // strips of one time are put in order here, which spares SQLite a sort
    // of every row.
    out = sqliteStrips_->Of(processorId, error_);
    for (auto first = out.begin(); first != out.end();) {
      const auto last =
          std::find_if(first + 1, out.end(), [&](const StripRecord& s) { return s.takenAt != first->takenAt; });
      if (last - first > 1) std::sort(first, last, InRecordOrder);
      first = last;
    }
    return out;
  }
  QSqlQuery q(Db());
  q.setForwardOnly(true);
  if (!RunWithValue(q, StripSelect() + QStringLiteral("WHERE processor_id = ? ORDER BY taken_at, source_file, id"),
                    static_cast<qlonglong>(processorId), "No se pudieron leer las tiras")) {
    return out;
  }
  while (q.next()) out.push_back(StripFrom(q));
  // The record's order is byte for byte. A PostgreSQL collation may give
  // another, and only then is the list sorted here.
  if (!std::is_sorted(out.begin(), out.end(), InRecordOrder)) std::sort(out.begin(), out.end(), InRecordOrder);
  return out;
}

std::vector<StripRecord> RecordStore::NewestStripsOf(RecordId processorId, std::size_t count, bool& all) {
  error_.clear();
  std::vector<StripRecord> out;
  // One more than asked says whether there are older ones.
  if (sqliteStrips_) {
    out = sqliteStrips_->Newest(processorId, count + 1, error_);
  } else {
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    q.prepare(StripSelect() + QStringLiteral("WHERE processor_id = ? ORDER BY taken_at DESC LIMIT ?"));
    q.addBindValue(static_cast<qlonglong>(processorId));
    q.addBindValue(static_cast<qlonglong>(count + 1));
    if (!q.exec()) Fail("No se pudieron leer las tiras", q);
    while (q.next()) out.push_back(StripFrom(q));
  }
  if (!error_.empty()) return {};
  all = out.size() <= count;
  std::sort(out.begin(), out.end(), InRecordOrder);
  if (!all) {
    // The oldest time read may have more strips than were read: it goes.
    const std::string oldest = out.front().takenAt;
    out.erase(out.begin(), std::find_if(out.begin(), out.end(),
                                        [&](const StripRecord& s) { return s.takenAt != oldest; }));
  }
  return out;
}

std::vector<StripRecord> RecordStore::StripsByIds(RecordId processorId, const std::vector<RecordId>& ids) {
  error_.clear();
  if (sqliteStrips_) return sqliteStrips_->ByIds(processorId, ids, error_);
  std::vector<StripRecord> out;
  constexpr std::size_t kPerQuery = 500;
  for (std::size_t first = 0; first < ids.size(); first += kPerQuery) {
    const std::size_t count = std::min(kPerQuery, ids.size() - first);
    QStringList marks;
    for (std::size_t i = 0; i < count; ++i) marks << QStringLiteral("?");
    QSqlQuery q(Db());
    q.setForwardOnly(true);
    q.prepare(StripSelect() + QStringLiteral("WHERE processor_id = ? AND id IN (%1)").arg(marks.join(QLatin1Char(','))));
    q.addBindValue(static_cast<qlonglong>(processorId));
    for (std::size_t i = first; i < first + count; ++i) q.addBindValue(static_cast<qlonglong>(ids[i]));
    if (!q.exec()) {
      Fail("No se pudieron leer las tiras", q);
      return {};
    }
    while (q.next()) out.push_back(StripFrom(q));
  }
  return out;
}

std::optional<StripRecord> RecordStore::StripById(RecordId stripId) {
  error_.clear();
  QSqlQuery q(Db());
  if (!RunWithValue(q, StripSelect() + QStringLiteral("WHERE id = ?"), static_cast<qlonglong>(stripId),
                    "No se pudo leer la tira") ||
      !q.next()) {
    return std::nullopt;
  }
  return StripFrom(q);
}

bool RecordStore::UpdateStrip(const StripRecord& s) {
  error_.clear();
  QSqlQuery q(Db());
  q.prepare(QStringLiteral("UPDATE strips SET note = ?, operator_name = ?, exclusion = ? WHERE id = ?"));
  q.addBindValue(Q(s.note));
  q.addBindValue(Q(s.operatorName));
  q.addBindValue(Q(s.exclusion));
  q.addBindValue(static_cast<qlonglong>(s.id));
  if (!q.exec()) return Fail("No se pudo guardar la tira " + std::to_string(s.id), q);
  return true;
}

std::optional<bool> RecordStore::HasStrip(const StripRecord& s) {
  error_.clear();
  static const QString sql = QStringLiteral(
                                 "SELECT %1 FROM strips WHERE processor_id = ? AND taken_at = ? "
                                 "AND readings_key = ?")
                                 .arg(ReadingColumns());
  QSqlQuery& q = Prepared(hasStrip_, sql);
  q.addBindValue(static_cast<qlonglong>(s.processorId));
  q.addBindValue(Q(s.takenAt));
  q.addBindValue(ReadingsKey(s.readings));
  if (!q.exec()) {
    Fail("No se pudieron leer las tiras", q);
    return std::nullopt;
  }
  bool same = false;
  if (q.next()) {
    same = true;
    for (int i = 0; i < 21 && same; ++i) same = S(q.value(i)) == s.readings[static_cast<std::size_t>(i)];
  }
  q.finish();
  return same;
}

bool RecordStore::AddStrip(StripRecord& s) {
  const std::optional<bool> added = AddStripIfNew(s);
  if (added && !*added) error_ = "La tira " + s.sourceFile + " ya estaba en el registro";
  return added.value_or(false);
}

std::optional<bool> RecordStore::AddStripIfNew(StripRecord& s) {
  error_.clear();
  if (sqliteStrips_) {
    const std::optional<RecordId> id = sqliteStrips_->AddIfNew(s, ReadingsKeyHex(s.readings), error_);
    if (!error_.empty()) return std::nullopt;
    if (id) s.id = *id;
    return id.has_value();
  }
  // A strip of the same processor, time and readings is already there: the
  // unique index says so, and nothing is inserted.
  static const QString sql = [] {
    QStringList marks;
    for (int i = 0; i < 21; ++i) marks << QStringLiteral("?");
    return QStringLiteral("INSERT INTO strips (processor_id, taken_at, readings_key, source_file, "
                          "note, operator_name, exclusion, %1) VALUES (?, ?, ?, ?, ?, ?, ?, %2) "
                          "ON CONFLICT (processor_id, taken_at, readings_key) DO NOTHING RETURNING id")
        .arg(ReadingColumns(), marks.join(QStringLiteral(", ")));
  }();
  QSqlQuery& q = Prepared(addStrip_, sql);
  BindStripRow(q, s, Q(s.takenAt), ReadingsKey(s.readings));
  if (!q.exec()) {
    Fail("No se pudo guardar la tira " + s.sourceFile, q);
    q.finish();
    return std::nullopt;
  }
  const bool added = q.next();
  if (added) s.id = q.value(0).toLongLong();
  q.finish();  // a statement left open would keep the transaction from committing
  return added;
}

namespace {

// Strips per statement on PostgreSQL: each statement is a round trip, and its
// values travel as one array per column.
constexpr std::size_t kStripsPerInsert = 1000;

// INSERT of a batch of strips given as 28 arrays, one per column, that
// returns what each stored row is known by, or only how many were stored.
// Each array is one parameter, where a row of placeholders per strip costs
// a conversion per value.
const std::string& InsertStripArraysSql(bool countOnly) {
  static const std::array<std::string, 2> sql = [] {
    QStringList arrays{QStringLiteral("$1::bigint[]")};
    for (int i = 2; i <= 28; ++i) arrays << QStringLiteral("$%1::text[]").arg(i);
    const QString insert = QStringLiteral("INSERT INTO strips (processor_id, taken_at, readings_key, source_file, "
                                          "note, operator_name, exclusion, %1) SELECT * FROM unnest(%2) "
                                          "ON CONFLICT (processor_id, taken_at, readings_key) DO NOTHING")
                               .arg(ReadingColumns(), arrays.join(QStringLiteral(", ")));
    return std::array<std::string, 2>{
        (insert + QStringLiteral(" RETURNING id, processor_id, taken_at, readings_key")).toStdString(),
        insert.toStdString()};
  }();
  return sql[countOnly ? 1 : 0];
}

// PostgreSQL's binary form of a one-dimensional array without nulls
// (array_recv): dimensions, flags, element type, length and lower bound,
// then each element as its length and bytes, all integers big-endian. The
// server takes its elements as they are, with nothing to unquote or parse.
class BinaryArray {
 public:
  static constexpr std::uint32_t kBigint = 20;  // the types' oids in pg_type
  static constexpr std::uint32_t kText = 25;
  explicit BinaryArray(std::uint32_t elementType) : elementType_(elementType) {}
  void Add(const std::string& text) {
    Put(static_cast<std::uint32_t>(text.size()));
    elements_ += text;
    ++count_;
  }
  void Add(std::int64_t value) {
    Put(8);
    const auto bits = static_cast<std::uint64_t>(value);
    Put(static_cast<std::uint32_t>(bits >> 32));
    Put(static_cast<std::uint32_t>(bits));
    ++count_;
  }
  std::string Bytes() const {
    BinaryArray header(elementType_);
    for (const std::uint32_t word : {1u, 0u, elementType_, count_, 1u}) header.Put(word);
    return header.elements_ + elements_;
  }

 private:
  void Put(std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) elements_ += static_cast<char>((word >> shift) & 0xff);
  }
  std::uint32_t elementType_;
  std::uint32_t count_ = 0;
  std::string elements_;
};

// What the unique index tells strips apart by, as one text.
std::string UniqueKeyOf(const std::string& processorId, const std::string& takenAt, const std::string& readingsKey) {
  return processorId + '\n' + readingsKey + takenAt;
}

}  // namespace

// A batch sent and not yet received: the strips, and for each stored row the
// strip it is, by its unique key (the first of equal strips in a statement is
// the one stored: rows go in in the order given, and the others meet it in
// the unique index); or, when only the count is wanted, neither. A batch
// stored at once, or one whose answer has been taken from the server, keeps
// its outcome here instead.
struct RecordStore::PendingStrips {
  std::vector<StripRecord> strips;
  bool countOnly = false;
  std::unordered_map<std::string, std::size_t> firstOf;
  std::optional<std::vector<bool>> outcome;  // each strip's, unless countOnly
  std::optional<std::size_t> stored;         // how many were stored
  std::string error;
  bool Settled() const { return !error.empty() || stored; }
};

bool RecordStore::SendStrips(std::vector<StripRecord> strips, bool countOnly) {
  error_.clear();
  auto pending = std::make_unique<PendingStrips>();
  pending->strips = std::move(strips);
  pending->countOnly = countOnly;
  PendingStrips& p = *pending;
  if (!postgresStrips_ || p.strips.size() > kStripsPerInsert || p.strips.empty()) {
    // Stored at once, with its outcome kept for ReceiveStrips; the batches
    // before it first, as their statements hold the connection.
    SettlePendingStrips();
    std::vector<bool> added(p.strips.size(), false);
    for (std::size_t i = 0; i < p.strips.size(); ++i) {
      const std::optional<bool> stored = AddStripIfNew(p.strips[i]);
      if (!stored) {
        p.error = error_;
        error_.clear();
        break;
      }
      added[i] = *stored;
    }
    if (p.error.empty()) {
      p.stored = static_cast<std::size_t>(std::count(added.begin(), added.end(), true));
      p.outcome = std::move(added);
    }
    pending_.push_back(std::move(pending));
    return true;
  }
  BinaryArray processors(BinaryArray::kBigint);
  std::vector<BinaryArray> columns(27, BinaryArray(BinaryArray::kText));
  for (std::size_t i = 0; i < p.strips.size(); ++i) {
    const StripRecord& s = p.strips[i];
    const std::string key = ReadingsKeyHex(s.readings);
    if (!countOnly) p.firstOf.emplace(UniqueKeyOf(std::to_string(s.processorId), s.takenAt, key), i);
    processors.Add(static_cast<std::int64_t>(s.processorId));
    std::size_t column = 0;
    for (const std::string* text : {&s.takenAt, &key, &s.sourceFile, &s.note, &s.operatorName, &s.exclusion}) {
      columns[column++].Add(*text);
    }
    for (const std::string& reading : s.readings) columns[column++].Add(reading);
  }
  std::vector<std::string> parameters{processors.Bytes()};
  for (const BinaryArray& column : columns) parameters.push_back(column.Bytes());
  std::string failure;
  if (!postgresStrips_->Send(InsertStripArraysSql(countOnly).c_str(), parameters, failure)) {
    error_ = "No se pudo guardar la tira " + p.strips.front().sourceFile + ": " + failure;
    return false;
  }
  pending_.push_back(std::move(pending));
  return true;
}

void RecordStore::Settle(PendingStrips& p) {
  if (p.Settled()) return;
  std::string failure;
  const auto answer = postgresStrips_->Receive(failure);
  if (!answer) {
    p.error = "No se pudo guardar la tira " + p.strips.front().sourceFile + ": " + failure;
    return;
  }
  p.stored = static_cast<std::size_t>(answer->affected);
  if (p.countOnly) return;
  std::vector<bool> added(p.strips.size(), false);
  for (const std::vector<std::string>& row : answer->rows) {
    if (row.size() != 4) continue;
    const auto found = p.firstOf.find(UniqueKeyOf(row[1], row[2], row[3]));
    if (found == p.firstOf.end()) continue;
    added[found->second] = true;
    p.strips[found->second].id = std::stoll(row[0]);
  }
  p.outcome = std::move(added);
}

void RecordStore::SettlePendingStrips() {
  // The server answers in the order sent, and batches are settled in it.
  for (const std::unique_ptr<PendingStrips>& p : pending_) Settle(*p);
}

std::unique_ptr<RecordStore::PendingStrips> RecordStore::TakeOldestStrips() {
  error_.clear();
  if (pending_.empty()) {
    error_ = "No se pudieron guardar las tiras: no hay ningún lote enviado";
    return nullptr;
  }
  // Only the oldest is waited for; later ones may still be on the server.
  std::unique_ptr<PendingStrips> p = std::move(pending_.front());
  pending_.pop_front();
  Settle(*p);
  error_ = p->error;
  return p;
}

std::optional<std::vector<bool>> RecordStore::ReceiveStrips(std::vector<StripRecord>* stored) {
  const std::unique_ptr<PendingStrips> p = TakeOldestStrips();
  if (!p || !p->error.empty()) return std::nullopt;
  if (!p->outcome) {
    error_ = "No se pudieron guardar las tiras: el lote se envió para contarlas";
    return std::nullopt;
  }
  if (stored) *stored = std::move(p->strips);
  return p->outcome;
}

std::optional<std::size_t> RecordStore::ReceiveStripCount() {
  const std::unique_ptr<PendingStrips> p = TakeOldestStrips();
  if (!p || !p->error.empty()) return std::nullopt;
  return p->stored;
}

void RecordStore::DropPendingStrips() {
  if (pending_.empty()) return;
  const std::string error = error_;
  SettlePendingStrips();
  pending_.clear();
  error_ = error;  // the reason of the failure being cleaned up after stays
}

std::optional<std::vector<bool>> RecordStore::AddStripsIfNew(std::vector<StripRecord>& strips) {
  error_.clear();
  std::vector<bool> added;
  for (std::size_t first = 0; first < strips.size(); first += kStripsPerInsert) {
    const std::size_t count = std::min(kStripsPerInsert, strips.size() - first);
    std::vector<StripRecord> batch(strips.begin() + std::ptrdiff_t(first), strips.begin() + std::ptrdiff_t(first + count));
    if (!SendStrips(std::move(batch))) return std::nullopt;
    const std::optional<std::vector<bool>> stored = ReceiveStrips(&batch);
    if (!stored) return std::nullopt;
    for (std::size_t i = 0; i < count; ++i) {
      if ((*stored)[i]) strips[first + i].id = batch[i].id;
    }
    added.insert(added.end(), stored->begin(), stored->end());
  }
  return added;
}

std::vector<EventRecord> RecordStore::EventsOf(RecordId processorId) {
  error_.clear();
  return EventsWhere("processor_id", static_cast<qlonglong>(processorId));
}

std::optional<EventRecord> RecordStore::EventById(RecordId eventId) {
  error_.clear();
  std::vector<EventRecord> found = EventsWhere("id", static_cast<qlonglong>(eventId));
  if (found.empty()) return std::nullopt;
  return found.front();
}

std::vector<EventRecord> RecordStore::EventsWhere(const char* column, const QVariant& value) {
  std::vector<EventRecord> out;
  QSqlQuery q(Db());
  const QString sql = QStringLiteral("SELECT id, processor_id, at, kind, text FROM events WHERE %1 = ?").arg(QLatin1String(column));
  if (!RunWithValue(q, sql, value, "No se pudieron leer los sucesos")) return out;
  while (q.next()) out.push_back(EventFrom(q));
  std::sort(out.begin(), out.end(), [](const EventRecord& a, const EventRecord& b) {
    return std::tie(a.at, a.id) < std::tie(b.at, b.id);
  });
  const QString pairsSql = QStringLiteral(
      "SELECT old_strip_id, new_strip_id FROM crossover_pairs WHERE event_id = ? ORDER BY old_strip_id");
  for (EventRecord& e : out) {
    if (e.kind != EventKind::FilmCrossover) continue;
    QSqlQuery pairs(Db());
    if (!RunWithValue(pairs, pairsSql, static_cast<qlonglong>(e.id), "No se pudieron leer los cruces")) return {};
    while (pairs.next()) e.crossoverPairs.emplace_back(pairs.value(0).toLongLong(), pairs.value(1).toLongLong());
  }
  return out;
}

bool RecordStore::AddEvent(EventRecord& e) {
  error_.clear();
  QSqlQuery q(Db());
  q.prepare(QStringLiteral(
      "INSERT INTO events (processor_id, at, kind, text) VALUES (?, ?, ?, ?) RETURNING id"));
  q.addBindValue(static_cast<qlonglong>(e.processorId));
  q.addBindValue(Q(e.at));
  q.addBindValue(QString::fromLatin1(EventKindCode(e.kind)));
  q.addBindValue(Q(e.text));
  if (!q.exec() || !q.next()) return Fail("No se pudo guardar el suceso", q);
  e.id = q.value(0).toLongLong();
  q.finish();
  QSqlQuery pair(Db());
  pair.prepare(QStringLiteral(
      "INSERT INTO crossover_pairs (event_id, old_strip_id, new_strip_id) VALUES (?, ?, ?)"));
  for (const auto& [oldStrip, newStrip] : e.crossoverPairs) {
    pair.addBindValue(static_cast<qlonglong>(e.id));
    pair.addBindValue(static_cast<qlonglong>(oldStrip));
    pair.addBindValue(static_cast<qlonglong>(newStrip));
    if (!pair.exec()) return Fail("No se pudo guardar el cruce", pair);
  }
  return true;
}

bool RecordStore::DeleteEvent(RecordId eventId) {
  error_.clear();
  QSqlQuery q(Db());
  return RunWithValue(q, QStringLiteral("DELETE FROM events WHERE id = ?"), static_cast<qlonglong>(eventId),
                      "No se pudo borrar el suceso");
}

std::vector<BaselineRecord> RecordStore::BaselinesOf(RecordId processorId) {
  error_.clear();
  std::vector<BaselineRecord> out;
  QSqlQuery q(Db());
  if (!RunWithValue(q, QStringLiteral("SELECT id, processor_id, created_at, reason FROM baselines WHERE processor_id = ? ORDER BY id"),
              static_cast<qlonglong>(processorId), "No se pudieron leer las referencias")) {
    return out;
  }
  while (q.next()) {
    BaselineRecord b;
    b.id = q.value(0).toLongLong();
    b.processorId = q.value(1).toLongLong();
    b.createdAt = S(q.value(2));
    b.reason = S(q.value(3));
    out.push_back(b);
  }
  const QString stripsSql = QStringLiteral("SELECT strip_id FROM baseline_strips WHERE baseline_id = ? ORDER BY strip_id");
  for (BaselineRecord& b : out) {
    QSqlQuery strips(Db());
    if (!RunWithValue(strips, stripsSql, static_cast<qlonglong>(b.id), "No se pudieron leer las referencias")) return {};
    while (strips.next()) b.stripIds.push_back(strips.value(0).toLongLong());
  }
  return out;
}

bool RecordStore::AddBaseline(BaselineRecord& b) {
  error_.clear();
  if (b.createdAt.empty()) b.createdAt = Now();
  QSqlQuery q(Db());
  q.prepare(QStringLiteral(
      "INSERT INTO baselines (processor_id, created_at, reason) VALUES (?, ?, ?) RETURNING id"));
  q.addBindValue(static_cast<qlonglong>(b.processorId));
  q.addBindValue(Q(b.createdAt));
  q.addBindValue(Q(b.reason));
  if (!q.exec() || !q.next()) return Fail("No se pudo guardar la referencia", q);
  b.id = q.value(0).toLongLong();
  q.finish();
  QSqlQuery member(Db());
  member.prepare(QStringLiteral("INSERT INTO baseline_strips (baseline_id, strip_id) VALUES (?, ?)"));
  for (RecordId strip : b.stripIds) {
    member.addBindValue(static_cast<qlonglong>(b.id));
    member.addBindValue(static_cast<qlonglong>(strip));
    if (!member.exec()) return Fail("No se pudo guardar la referencia", member);
  }
  return true;
}

bool RecordStore::AddChange(ChangeRecord& c) {
  error_.clear();
  if (c.at.empty()) c.at = Now();
  if (c.who.empty()) c.who = actor_.empty() ? "desconocido" : actor_;
  c.role = role_;
  QSqlQuery q(Db());
  q.prepare(QStringLiteral(
      "INSERT INTO change_log (at, who, role, processor_id, subject, field, old_value, new_value) "
      "VALUES (?, ?, ?, ?, ?, ?, ?, ?) RETURNING id"));
  q.addBindValue(Q(c.at));
  q.addBindValue(Q(c.who));
  q.addBindValue(Q(c.role));
  q.addBindValue(c.processorId == 0 ? QVariant(QMetaType(QMetaType::LongLong)) : QVariant(static_cast<qlonglong>(c.processorId)));
  for (const std::string* text : {&c.subject, &c.field, &c.oldValue, &c.newValue}) q.addBindValue(Q(*text));
  if (!q.exec() || !q.next()) return Fail("No se pudo anotar el cambio en el historial", q);
  c.id = q.value(0).toLongLong();
  q.finish();
  return true;
}

std::vector<ChangeRecord> RecordStore::Changes(RecordId processorId, const std::string& fromDay,
                                               const std::string& toDay) {
  error_.clear();
  std::vector<ChangeRecord> out;
  QStringList conditions;
  QVariantList values;
  if (processorId != 0) {
    conditions << QStringLiteral("processor_id = ?");
    values << static_cast<qlonglong>(processorId);
  }
  if (!fromDay.empty()) {
    conditions << QStringLiteral("substr(at, 1, 10) >= ?");
    values << Q(fromDay);
  }
  if (!toDay.empty()) {
    conditions << QStringLiteral("substr(at, 1, 10) <= ?");
    values << Q(toDay);
  }
  QString sql = QStringLiteral(
      "SELECT id, at, who, role, processor_id, subject, field, old_value, new_value FROM change_log");
  if (!conditions.isEmpty()) sql += QStringLiteral(" WHERE ") + conditions.join(QStringLiteral(" AND "));
  sql += QStringLiteral(" ORDER BY id");
  QSqlQuery q(Db());
  q.setForwardOnly(true);
  q.prepare(sql);
  for (const QVariant& value : values) q.addBindValue(value);
  if (!q.exec()) {
    Fail("No se pudo leer el historial de cambios", q);
    return out;
  }
  while (q.next()) out.push_back(ChangeFrom(q));
  return out;
}

}  // namespace densilab
