#include "platform/qt_strip_source.h"

#include <sys/stat.h>

#include <QDateTime>
#include <QFileInfo>
#include <cstdio>
#include <ctime>

#include "ui/file_browser.h"

namespace densilab {
namespace {

// The local wall-clock time of a file time, as QDateTime would show it, from
// glibc's rule read once: QDateTime calls tzset() on every conversion, and
// with TZ unset that stats /etc/localtime each time. localtime_r keeps the
// rule it has.
std::optional<std::string> LocalWallClock(std::time_t seconds) {
  static const bool ruleRead = (tzset(), true);
  (void)ruleRead;
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::nullopt;
  char text[64];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", local.tm_year + 1900,
                local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
  return std::string(text);
}

}  // namespace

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
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  // Qt's own reading where it differs: the epoch's first second, which it
  // takes for no time, times before it, and years past 9999.
  if (status.st_mtim.tv_sec > 0 && status.st_mtim.tv_sec < 253402300800) {  // 10000-01-01
    if (std::optional<std::string> text = LocalWallClock(status.st_mtim.tv_sec)) return text;
  }
  const QDateTime time = QFileInfo(QString::fromStdString(path)).lastModified();
  if (!time.isValid()) return std::nullopt;
  return time.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

}  // namespace densilab
