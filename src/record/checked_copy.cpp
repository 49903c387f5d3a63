/*
 * Puts a copy of a record in place only after the finished file has been reopened and verified.
 * PlaceCheckedCopy owns the order of steps: clear leftovers, write through the caller's function,
 * check, sync, then rename or link. Each step returns early with its reason, and the PartialFile
 * on the stack looks after the temporary name on every such exit. CopySqliteFile does the copying
 * for a source that is itself an SQLite file.
 */
#include "record/checked_copy.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

#include "record/partial_file.h"
#include "record/record_file_check.h"

namespace densilab {
namespace {

// fsync of a file or folder by its path; empty on success.
std::string Synced(const QString& path, int flags) {
  const int fd = ::open(QFile::encodeName(path).constData(), flags | O_CLOEXEC);
  if (fd < 0) return std::strerror(errno);
  const int rc = ::fsync(fd);
  // Kept before close(), which may set errno itself.
  const int error = errno;
  ::close(fd);
  return rc == 0 ? std::string() : std::strerror(error);
}

// Empty when both hold the same tables with the same number of rows; otherwise the first
// difference, worded to follow "la copia ".
std::string RowsDiffer(const WholeRecord::RowCounts& expected, const WholeRecord::RowCounts& copy) {
  for (const auto& [table, rows] : expected) {
    const auto found = copy.find(table);
    if (found == copy.end()) return "le falta la tabla " + table;
    if (found->second != rows) {
      return "su tabla " + table + " tiene " + std::to_string(found->second) + " filas y debía tener " +
             std::to_string(rows);
    }
  }
  // Every expected table was found above, so a different size can only mean extra tables.
  return copy.size() == expected.size() ? std::string() : "tiene tablas de más";
}

}  // namespace

std::string PlaceCheckedCopy(const std::string& target, Placement placement, int version, const std::string& like,
                             const CopyWriter& write) {
  const QFileInfo info(QString::fromStdString(target));
  if (!info.absoluteDir().exists()) return "la carpeta no existe";
  // What an earlier copy killed part-way left beside this target goes first.
  RemoveStalePartials(info.absoluteFilePath());
  PartialFile copy(info.absoluteFilePath(), like);
  if (!copy.Error().empty()) return copy.Error();
  const QByteArray temporary = QFile::encodeName(copy.Path());

  WholeRecord::RowCounts rows;
  if (std::string error = write(temporary.toStdString(), rows); !error.empty()) return error;
  const RecordFileCheck check = CheckRecordFile(temporary.toStdString(), version);
  if (!check.Sound()) return "la copia " + check.reason;
  if (check.version != version) {
    return "la copia tiene la revisión " + std::to_string(check.version) + " del esquema y debía tener la " +
           std::to_string(version);
  }
  if (std::string differ = RowsDiffer(rows, check.counts); !differ.empty()) return "la copia " + differ;
  // The contents must be on disk before the name is: otherwise a power cut could leave the target
  // naming a file without its data.
  if (std::string error = Synced(copy.Path(), O_RDONLY); !error.empty()) return error;
  const QByteArray placed = QFile::encodeName(info.absoluteFilePath());
  if (placement == Placement::Replace) {
    if (::rename(temporary.constData(), placed.constData()) != 0) return std::strerror(errno);
    // The rename used up the temporary name, so nothing is left to remove. After link() that name
    // still exists beside the new one, and Placed() is not called.
    copy.Placed();
  } else {
    // link() never replaces: a file made meanwhile under that name is kept.
    if (::link(temporary.constData(), placed.constData()) != 0) return std::strerror(errno);
  }
  // The new name reaches the disk with its folder.
  return Synced(info.absolutePath(), O_RDONLY | O_DIRECTORY);
}

std::string CopySqliteFile(const std::string& source, const std::string& temporary) {
  sqlite3* from = nullptr;
  sqlite3* to = nullptr;
  std::string reason;
  // SQLite usually gives a handle even when opening fails, and it carries the message; a null one
  // means it could not be allocated.
  if (sqlite3_open_v2(source.c_str(), &from, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
    reason = from ? sqlite3_errmsg(from) : "sin memoria";
  } else if (sqlite3_open_v2(temporary.c_str(), &to, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
    reason = to ? sqlite3_errmsg(to) : "sin memoria";
  } else if (sqlite3_backup* backup = sqlite3_backup_init(to, "main", from, "main"); backup == nullptr) {
    reason = sqlite3_errmsg(to);
  } else {
    // -1 copies all the pages in a single step, so SQLITE_DONE is the only result that means a
    // whole copy.
    const int stepped = sqlite3_backup_step(backup, -1);
    // Finish comes first in the condition because it must run whatever the step returned: it
    // releases the backup.
    if (sqlite3_backup_finish(backup) != SQLITE_OK || stepped != SQLITE_DONE) reason = sqlite3_errmsg(to);
  }
  // Both closes run on every path; closing a null handle does nothing. An earlier reason is kept
  // over this one.
  if (sqlite3_close(to) != SQLITE_OK && reason.empty()) reason = "no se pudo cerrar la copia";
  sqlite3_close(from);
  return reason;
}

}  // namespace densilab
