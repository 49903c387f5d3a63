#include "platform/qt_strip_source.h"

#include <QDateTime>
#include <QFileInfo>

#include "ui/file_browser.h"

namespace densilab {

bool QtStripSource::IsFolder(const std::string& path) const {
  return QFileInfo(QString::fromStdString(path)).isDir();
}

std::vector<std::string> QtStripSource::StripFilesIn(const std::string& folder) const {
  std::vector<std::string> names;
  for (const QString& name : StripFileNames(QString::fromStdString(folder))) {
    names.push_back(name.toStdString());
  }
  return names;
}

std::optional<std::string> QtStripSource::ModifiedAt(const std::string& path) const {
  const QDateTime time = QFileInfo(QString::fromStdString(path)).lastModified();
  if (!time.isValid()) return std::nullopt;
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

}  // namespace densilab
