/*
 * Copies an SQLite record to a backup file, after refusing targets that must not be overwritten.
 * The checks go from the cheapest to the one that opens the existing file, and each ends the call
 * before anything is written. PlaceCheckedCopy then drives the copy and calls back to have the
 * store fill a temporary file.
 */
#include "record/record_backup.h"

#include <QFileInfo>

#include "record/checked_copy.h"
#include "record/output_guard.h"
#include "record/record_file_check.h"
#include "record/record_store.h"

namespace densilab {
namespace {

BackupOutcome Refused(std::string reason) { return {BackupOutcome::Status::Refused, std::move(reason), {}}; }

}  // namespace

std::string PostgresBackupAdvice(const std::string& database) {
  return "un registro PostgreSQL lo copian las herramientas del propio servidor: pg_dump -Fc -f registro.dump " +
         database + " (y pg_restore para recuperarlo; véase «Copias de seguridad» en README.md)";
}

BackupOutcome BackupRecord(RecordStore& store, const std::string& target) {
  const DatabaseAddress& record = store.Address();
  if (record.kind == DatabaseAddress::Kind::Postgres) return Refused(PostgresBackupAdvice(record.database));
  if (target.empty()) return Refused("falta el archivo de la copia");
  if (std::string refusal = OutputOverwritesRecord(target, record); !refusal.empty()) return Refused(refusal);
  const QFileInfo info(QString::fromStdString(target));
  const std::string where = "no se pudo grabar la copia " + target + ": ";
  // A link whose target is gone does not count as existing, so links are asked for apart; such a
  // link is then refused as not a file. An empty file is replaced without a check, since it would
  // be judged not a record. A damaged backup can be replaced too: only NotARecord blocks.
  if (info.exists() || info.isSymLink()) {
    if (!info.isFile()) return Refused(where + "no es un archivo");
    // Only an earlier backup is replaced: any other file the user named by
    // mistake is kept.
    if (info.size() > 0 &&
        CheckRecordFile(target, store.SchemaVersion()).verdict == RecordFileCheck::Verdict::NotARecord) {
      return Refused(target + " ya existe y no es una copia del registro: no se sustituye");
    }
  }
  WholeRecord::RowCounts copied;
  const std::string failure = PlaceCheckedCopy(
      target, Placement::Replace, store.SchemaVersion(), record.file,
      [&store, &copied](const std::string& temporary, WholeRecord::RowCounts& rows) {
        // An empty string means success here. The counts go both to PlaceCheckedCopy through
        // `rows` and to the outcome through `copied`.
        const std::optional<WholeRecord::RowCounts> counts = store.Whole().CopyTo(temporary);
        if (!counts) return store.Error();
        rows = copied = *counts;
        return std::string();
      });
  if (!failure.empty()) return Refused(where + failure + "; la copia anterior, si la había, sigue igual");
  return {BackupOutcome::Status::Done, {}, copied};
}

}  // namespace densilab
