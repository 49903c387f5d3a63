#include "platform/qt_strip_source.h"

#include <dirent.h>
#include <sys/stat.h>

#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstdint>
#include <memory>
#include <cstdio>
#include <ctime>

#include "strip/strip_file_names.h"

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

// What QDir::Files | Hidden | System lists: every entry but a folder or a
// link to one. A broken link, a pipe or a device count (they are "system"
// files); a link is followed to see what it names.
bool IsListedAsAFile(const std::string& folder, const dirent& entry) {
  switch (entry.d_type) {
    case DT_DIR:
      return false;
    case DT_LNK:
    case DT_UNKNOWN: {
      struct stat status {};
      const std::string path = folder + '/' + entry.d_name;
      return ::stat(path.c_str(), &status) != 0 || !S_ISDIR(status.st_mode);
    }
    default:
      return true;
  }
}

}  // namespace

bool QtStripSource::IsFolder(const std::string& path) const {
  return QFileInfo(QString::fromStdString(path)).isDir();
}

std::vector<std::string> QtStripSource::StripFilesIn(const std::string& folder) const {
  // The names and order of the Densilab window's file list (QDir's listing of
  // files, hidden and system ones included, by name ignoring case). Read with
  // readdir, one entry at a time, which says most entries' kind itself:
  // QDirIterator looks each one up again, a tenth of an import's time on a
  // folder of ten thousand, and QDir would hold a QFileInfo of every file
  // while it sorts. Names equal but for case, which QDir leaves in no set
  // order, go in their own order.
  std::vector<std::string> names;
  const std::unique_ptr<DIR, int (*)(DIR*)> entries(::opendir(folder.c_str()), &::closedir);
  if (!entries) return {};
  bool ascii = true;
  while (const dirent* entry = ::readdir(entries.get())) {
    if (!IsListedAsAFile(folder, *entry) || !IsStripFileName(entry->d_name)) continue;
    names.emplace_back(entry->d_name);
    ascii = ascii && std::all_of(names.back().begin(), names.back().end(),
                                 [](char c) { return static_cast<unsigned char>(c) < 0x80; });
  }
  if (ascii) {
    // Qt's lower case and order of ASCII names are the bytes' own.
    std::vector<std::pair<std::string, std::string>> found;  // lower case, name
    found.reserve(names.size());
    for (std::string& name : names) {
      std::string lower = name;
      for (char& c : lower) c = (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
      found.emplace_back(std::move(lower), std::move(name));
    }
    std::sort(found.begin(), found.end());
    for (std::size_t i = 0; i < found.size(); ++i) names[i] = std::move(found[i].second);
    return names;
  }
  std::vector<std::pair<QString, QString>> found;  // lower case, name
  found.reserve(names.size());
  for (const std::string& bytes : names) {
    QString name = QFile::decodeName(QByteArray::fromStdString(bytes));
    found.emplace_back(name.toLower(), std::move(name));
  }
  std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
    const int byLower = a.first.compare(b.first);
    return byLower != 0 ? byLower < 0 : a.second.compare(b.second) < 0;
  });
  for (std::size_t i = 0; i < found.size(); ++i) names[i] = found[i].second.toStdString();
  return names;
}

std::optional<std::string> QtStripSource::ModifiedAt(const std::string& path) const {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return std::nullopt;
  return LocalTimeOf({status.st_mtim.tv_sec, static_cast<std::int32_t>(status.st_mtim.tv_nsec)});
}

std::optional<std::string> QtStripSource::LocalTimeOf(const FileTime& time) const {
  if (time.seconds > 0 && time.seconds < 253402300800) {  // 10000-01-01
    if (std::optional<std::string> text = LocalWallClock(time.seconds)) return text;
  }
  // Where it differs, Qt's reading, as QFileInfo::lastModified() makes it:
  // whole milliseconds, and none at all for the epoch's first millisecond,
  // which it takes for no time. Its milliseconds wrap some 290 million years
  // out (a tmpfs keeps such a time); these wrap alike, in unsigned numbers.
  const auto msecs = static_cast<qint64>(static_cast<quint64>(time.seconds) * 1000u +
                                         static_cast<quint64>(time.nanoseconds / 1000000));
  if (msecs == 0) return std::nullopt;
  const QDateTime local = QDateTime::fromMSecsSinceEpoch(msecs, Qt::UTC).toLocalTime();
  if (!local.isValid()) return std::nullopt;
  return local.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")).toStdString();
}

}  // namespace densilab
