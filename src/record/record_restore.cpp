/*
 * Makes a new record file out of a backup, going from cheap checks of the two paths to the full
 * check of the backup, and only then to the copy. A refusal on the way returns at once with its
 * reason, before the copy starts. The row counts found by the check serve both the copy and the
 * outcome.
 */
#include "record/record_restore.h"

#include <QFileInfo>

#include "record/checked_copy.h"
#include "record/record_file_check.h"
#include "record/schema.h"

namespace densilab {
namespace {

RestoreOutcome Refused(std::string reason) { return {false, std::move(reason), {}}; }

}  // namespace

RestoreOutcome RestoreRecord(const std::string& backup, const std::string& target) {
  const QFileInfo from(QString::fromStdString(backup));
  const QFileInfo to(QString::fromStdString(target));
  if (!from.exists()) return Refused("no existe la copia " + backup);
  if (!from.isFile()) return Refused(backup + " no es un archivo");
  // isSymLink() is asked too because exists() follows a link and is false for one that points
  // nowhere.
  if (to.exists() || to.isSymLink()) return Refused(target + " ya existe: la recuperación nunca escribe sobre un archivo");
  // SQLite would take a journal left under the new name for the record's
  // own, and roll it into the copy.
  for (const char* side : {"-journal", "-wal", "-shm"}) {
    if (QFileInfo::exists(to.filePath() + QLatin1String(side))) {
      return Refused("ya existe " + target + side + ": quítelo o elija otro nombre");
    }
  }
  if (from.canonicalFilePath() == to.absoluteFilePath()) return Refused("la copia y el registro nuevo son el mismo archivo");
  const RecordFileCheck check = CheckRecordFile(backup, CurrentSchemaVersion());
  if (!check.Sound()) return Refused(backup + " " + check.reason);
  // An empty text means success. The lambda fills the temporary file and hands over the rows
  // already counted in the backup.
  const std::string failure =
      PlaceCheckedCopy(target, Placement::NewOnly, check.version, backup,
                       [&](const std::string& temporary, WholeRecord::RowCounts& rows) {
                         rows = check.counts;
                         return CopySqliteFile(backup, temporary);
                       });
  if (!failure.empty()) return Refused("no se pudo grabar " + target + ": " + failure);
  return {true, {}, check.counts};
}

}  // namespace densilab
