/*
 * Copies a record row by row into an empty database and keeps the result only if both sides prove
 * equal. CopyRecord refuses unsuitable targets, opens the destination and hands over to CopyRows,
 * which holds one read on the source and one transaction on the target throughout. The comparison
 * runs inside both, so it sees the same source rows that were copied, and a difference ends the
 * transaction without a commit.
 */
#include "record/record_copy.h"

#include <QFile>
#include <QFileInfo>

#include "control/csv_export.h"
#include "record/history_load.h"
#include "record/output_guard.h"
#include "record/sql_transaction.h"

namespace densilab {
namespace {

CopyOutcome Refused(std::string reason) { return {CopyOutcome::Status::Refused, std::move(reason), {}}; }
CopyOutcome Failed(std::string reason) { return {CopyOutcome::Status::Failed, std::move(reason), {}}; }

// SQLite files go through the output guard rather than a comparison of paths. PostgreSQL addresses
// are compared as written, so two names of one host count as different; the test for rows in
// CopyRecord still refuses a target that holds data.
bool SameDatabase(const DatabaseAddress& a, const DatabaseAddress& b) {
  if (a.kind != b.kind) return false;
  if (a.kind == DatabaseAddress::Kind::Sqlite) return !OutputOverwritesRecord(b.file, a).empty();
  return a.host == b.host && a.port == b.port && a.database == b.database;
}

// Every processor's history as the CSV computes it: every value the record
// derives from its rows, strip by strip.
std::optional<std::string> ComputedValues(RecordStore& store, std::string& error) {
  std::vector<ProcessorHistory> histories;
  for (const Processor& p : store.Processors().All()) {
    HistoryLoad load = LoadHistory(store, p);
    if (!load.history) {
      error = load.error;
      return std::nullopt;
    }
    histories.push_back(std::move(*load.history));
  }
  // A failed read of the processors gives an empty list and skips the loop, so without this test
  // it would pass for a record with no values.
  if (!store.Error().empty()) {
    error = store.Error();
    return std::nullopt;
  }
  return ExportCsv(histories, CsvFormat{});
}

// The rows copied, then the values computed, the same on both sides.
std::string Differences(RecordStore& source, RecordStore& target, const std::vector<std::string>& tables) {
  for (const std::string& table : tables) {
    const auto from = source.Whole().CanonicalRows(table);
    if (!from) return source.Error();
    const auto to = target.Whole().CanonicalRows(table);
    if (!to) return target.Error();
    if (*from != *to) return "la tabla " + table + " no tiene las mismas filas en los dos";
  }
  std::string error;
  const auto from = ComputedValues(source, error);
  if (!from) return error;
  const auto to = ComputedValues(target, error);
  if (!to) return error;
  return *from == *to ? std::string() : "los valores calculados no son los mismos en los dos";
}

CopyOutcome CopyRows(RecordStore& source, RecordStore& target, CopyProgress* progress) {
  if (!source.Whole().BeginRead()) return Failed(source.Error());
  // Ends the source's read on every return below. The transaction is declared later and so is
  // destroyed first, while the read still stands.
  struct EndRead {
    RecordStore& store;
    ~EndRead() { store.Whole().EndRead(); }
  } endRead{source};
  // Tables come in the order of their references, so that a row's referenced rows are stored
  // before it.
  const auto tables = target.Whole().TablesByReference();
  if (!tables) return Failed(target.Error());
  const auto counts = source.Whole().CountRows();
  if (!counts) return Failed(source.Error());
  long long total = 0;
  // Counts only the tables that will be copied, so that `done` can reach `total`.
  for (const std::string& table : *tables) total += counts->count(table) ? counts->at(table) : 0;

  SqlTransaction transaction(target);
  if (!transaction) return Failed(target.Error());
  long long done = 0;
  for (const std::string& table : *tables) {
    // The target's columns are used for both the read and the insert, so values pair up even if
    // the source declares them in another order.
    const std::vector<std::string> columns = target.Whole().Columns(table);
    bool written = true;
    const bool read = source.Whole().EachRow(table, columns, [&](const WholeRecord::Row& row) {
      written = target.Whole().Insert(table, columns, row);
      // With 1200 rows this reports at 500, 1000 and 1200.
      if (written && progress && (++done % 500 == 0 || done == total)) progress->Advanced(done, total);
      return written;
    });
    // A failed insert also stops the read, so it is tested first; otherwise the source's error
    // would be given for the target's failure.
    if (!written) return Failed(target.Error());
    if (!read) return Failed(source.Error());
    // Rows still held back must be stored before the next table, which may refer to them, and
    // before the comparison.
    if (!target.Whole().FlushInserts()) return Failed(target.Error());
  }
  if (!target.Whole().IdentitiesPastRows(*tables)) return Failed(target.Error());
  if (std::string differ = Differences(source, target, *tables); !differ.empty()) {
    return Failed("la copia no es igual al registro: " + differ + "; no se ha guardado nada");
  }
  if (!transaction.Commit()) return Failed(target.Error());
  if (progress) progress->Advanced(total, total);
  return {CopyOutcome::Status::Done, {}, *counts};
}

}  // namespace

CopyOutcome CopyRecord(RecordStore& source, const DatabaseAddress& target, const RecordStore::Options& options,
                       CopyProgress* progress) {
  if (SameDatabase(source.Address(), target)) return Refused("el destino es el propio registro");
  const bool newFile = target.kind == DatabaseAddress::Kind::Sqlite;
  if (newFile) {
    const QFileInfo file(QString::fromStdString(target.file));
    if (file.exists() || file.isSymLink()) {
      return Refused(target.Describe() + " ya existe: la copia va a un archivo nuevo");
    }
  }
  CopyOutcome outcome;
  bool created = false;
  {
    // The inner block closes the destination before the file is removed below; an open file cannot
    // be removed on every platform.
    RecordStore destination;
    RecordStore::Options open = options;
    open.mayCreate = true;
    if (std::string error = destination.Open(target, open); !error.empty()) return Failed(error);
    created = destination.Created();
    destination.SetActor(source.Actor());
    const auto counts = destination.Whole().CountRows();
    if (!counts) return Failed(destination.Error());
    for (const auto& [table, rows] : *counts) {
      // The schema_version table has its row even in a new record, so it does not count as data.
      if (table != "schema_version" && rows > 0) {
        return Refused(target.Describe() + " no está vacío: la tabla " + table + " tiene " + std::to_string(rows) +
                       " filas");
      }
    }
    outcome = CopyRows(source, destination, progress);
  }
  // A new file that did not become the copy is not left behind as an empty record.
  if (outcome.status != CopyOutcome::Status::Done && newFile && created) {
    QFile::remove(QString::fromStdString(target.file));
    // SQLite keeps its rollback journal under this name. Left behind, it could be applied to a
    // later database of the same name.
    QFile::remove(QString::fromStdString(target.file + "-journal"));
  }
  return outcome;
}

}  // namespace densilab
