#include "record/output_guard.h"

#include <QDir>
#include <QFileInfo>
#include <QString>
#include <array>

namespace densilab {
namespace {

// Where a path really leads: its canonical path when it exists; for a link
// whose target is not there yet, where the link points; else its canonical
// folder and its name.
QString Resolved(const QString& path, int depth = 0) {
  const QFileInfo info(path);
  if (const QString canonical = info.canonicalFilePath(); !canonical.isEmpty()) return canonical;
  if (info.isSymLink() && depth < 16) return Resolved(info.symLinkTarget(), depth + 1);
  const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
  return folder.isEmpty() ? QDir::cleanPath(info.absoluteFilePath()) : QDir(folder).filePath(info.fileName());
}

}  // namespace

std::string OutputOverwritesRecord(const std::string& output, const DatabaseAddress& record) {
  if (record.kind != DatabaseAddress::Kind::Sqlite || output.empty() || record.file.empty()) return {};
  const QString target = Resolved(QString::fromStdString(output));
  const QString database = QString::fromStdString(record.file);
  // SQLite names its side files after the path it was given, and the store
  // opens the absolute path: both spellings, each resolved.
  const std::array<QString, 2> spellings = {database, QFileInfo(database).absoluteFilePath()};
  for (const QString& base : spellings) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"}) {
      if (Resolved(base + QLatin1String(suffix)) == target) {
        return "no se graba en " + output + ": es " +
               (*suffix ? std::string("un archivo de la base de datos del registro")
                        : std::string("la base de datos del registro"));
      }
    }
  }
  // The side files also sit beside the database's real file when it is
  // reached through a link.
  const QString real = Resolved(database);
  for (const char* suffix : {"-journal", "-wal", "-shm"}) {
    if (Resolved(real + QLatin1String(suffix)) == target) {
      return "no se graba en " + output + ": es un archivo de la base de datos del registro";
    }
  }
  return {};
}

}  // namespace densilab
