/*
 * Makes the day's copy of an SQLite record and then thins out the older ones. MakeDailyCopy checks
 * the folder, opens a store of its own, has BackupRecord write the copy, and only after that
 * succeeds asks the retention which days to drop. The file names are the only register of which
 * copies exist: DailyCopyName writes the day into the name and CopyDays reads it back, so the two
 * must change together.
 */
#include "record/daily_copy.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStorageInfo>

#include "record/record_backup.h"
#include "record/record_store.h"

namespace densilab {
namespace {

// Only the last suffix goes: "registro.sala2.sqlite" gives "registro.sala2".
QString Stem(const std::string& recordFile) { return QFileInfo(QString::fromStdString(recordFile)).completeBaseName(); }

// The days of the record's copies in the folder, from their names alone:
// any other file there is not the copies' to remove.
std::vector<std::string> CopyDays(const QDir& folder, const std::string& recordFile) {
  // The stem is escaped so that a dot or bracket in the record's name matches only itself, and the
  // anchors keep out names that merely contain a copy's name.
  const QRegularExpression name(QStringLiteral("^") + QRegularExpression::escape(Stem(recordFile)) +
                                QStringLiteral("-(\\d{4}-\\d{2}-\\d{2})\\.sqlite$"));
  std::vector<std::string> days;
  // Hidden files are listed too, since a record whose name starts with a dot has copies that do.
  for (const QFileInfo& file : folder.entryInfoList(QDir::Files | QDir::Hidden)) {
    const QRegularExpressionMatch match = name.match(file.fileName());
    if (match.hasMatch() && !file.isSymLink()) days.push_back(match.captured(1).toStdString());
  }
  return days;
}

// Rounded up to whole units of 1048576 bytes: 1 byte gives 1, 1048577 bytes give 2.
QString Megabytes(qint64 bytes) { return QString::number((bytes + (1 << 20) - 1) >> 20); }

}  // namespace

std::string DailyCopyName(const std::string& recordFile, const std::string& day) {
  return (Stem(recordFile) + QLatin1Char('-') + QString::fromStdString(day) + QStringLiteral(".sqlite")).toStdString();
}

std::string CopyFolderProblem(const std::string& folder, const std::string& recordFile) {
  const QString path = QString::fromStdString(folder);
  const QFileInfo info(path);
  // The checks go from the general to the particular, so the reason names the first cause: a
  // missing folder is not reported as one that cannot be written.
  if (folder.empty()) return "no se ha elegido una carpeta para las copias";
  if (!info.exists()) return "la carpeta de las copias " + folder + " no está (¿un disco desconectado?)";
  if (!info.isDir()) return "la carpeta de las copias " + folder + " no es una carpeta";
  if (!info.isWritable()) return "no se puede escribir en la carpeta de las copias " + folder;
  // The copy needs about the record's size beside the copy it replaces.
  const qint64 needed = QFileInfo(QString::fromStdString(recordFile)).size();
  // When the storage cannot be identified, its free space is unknown and does not count as a
  // problem.
  const QStorageInfo storage(path);
  if (storage.isValid() && storage.bytesAvailable() < needed) {
    return "no queda sitio en la carpeta de las copias " + folder + ": " +
           Megabytes(storage.bytesAvailable()).toStdString() + " MB libres y la copia ocupa unos " +
           Megabytes(needed).toStdString() + " MB";
  }
  return {};
}

DailyCopyOutcome MakeDailyCopy(const DatabaseAddress& record, const std::string& folder, const std::string& today,
                               const CopyRetention& keep) {
  DailyCopyOutcome outcome;
  // A PostgreSQL record is not copied here; the outcome carries advice for its database as the
  // reason.
  if (record.kind != DatabaseAddress::Kind::Sqlite) {
    outcome.reason = PostgresBackupAdvice(record.database);
    return outcome;
  }
  if (outcome.reason = CopyFolderProblem(folder, record.file); !outcome.reason.empty()) return outcome;
  RecordStore store;
  RecordStore::Options options;
  options.mayCreate = false;
  if (outcome.reason = store.Open(record, options); !outcome.reason.empty()) return outcome;
  const QDir dir(QString::fromStdString(folder));
  const std::string target = dir.filePath(QString::fromStdString(DailyCopyName(record.file, today))).toStdString();
  const BackupOutcome backup = BackupRecord(store, target);
  if (backup.status != BackupOutcome::Status::Done) {
    outcome.reason = backup.reason;
    return outcome;
  }
  outcome.done = true;
  outcome.copy = target;
  // Reached only with today's copy in place. The days are turned back into names, so only files
  // CopyDays recognised can be removed.
  for (const std::string& day : CopiesToRemove(CopyDays(dir, record.file), today, keep)) {
    const QString old = dir.filePath(QString::fromStdString(DailyCopyName(record.file, day)));
    // A file that cannot be removed does not undo the copy's success: it is left out of the list,
    // and its name is found again on the next run.
    if (QFile::remove(old)) outcome.removed.push_back(old.toStdString());
  }
  return outcome;
}

}  // namespace densilab
