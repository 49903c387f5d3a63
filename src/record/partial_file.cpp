#include "record/partial_file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace densilab {
namespace {

QString Prefix(const QString& target) { return QFileInfo(target).fileName() + QStringLiteral(".parcial-"); }
const QString kJournal = QStringLiteral("-journal");

// The six letters or digits mkstemp puts in place of XXXXXX.
bool IsSuffix(QStringView text) {
  if (text.size() != 6) return false;
  for (const QChar c : text) {
    if (!(c.isDigit() || (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))) return false;
  }
  return true;
}

// Whether `fd` still is the file named `path`: a cleaner may have removed the
// name between its creation and its lock.
bool StillNamed(int fd, const QByteArray& path) {
  struct stat opened {};
  struct stat named {};
  return ::fstat(fd, &opened) == 0 && ::lstat(path.constData(), &named) == 0 && opened.st_dev == named.st_dev &&
         opened.st_ino == named.st_ino;
}

}  // namespace

PartialFile::PartialFile(const QString& target, const std::string& like) {
  const QFileInfo info(target);
  // A fresh name until one is both made and locked under that name.
  for (int attempt = 0; attempt < 8 && fd_ < 0; ++attempt) {
    QByteArray name = QFile::encodeName(info.absoluteDir().filePath(Prefix(target) + QStringLiteral("XXXXXX")));
    const int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
      error_ = std::strerror(errno);
      return;
    }
    if (::flock(fd, LOCK_EX | LOCK_NB) == 0 && StillNamed(fd, name)) {
      fd_ = fd;
      path_ = QFile::decodeName(name);
    } else {
      ::close(fd);
    }
  }
  if (fd_ < 0) {
    error_ = "no se pudo reservar un archivo temporal";
    return;
  }
  struct stat model {};
  if (::stat(like.c_str(), &model) == 0) ::fchmod(fd_, model.st_mode & 07777);
}

PartialFile::~PartialFile() {
  if (fd_ < 0) return;
  // Removed while still locked, so no cleaner takes it for stale meanwhile.
  if (!placed_) QFile::remove(path_);
  QFile::remove(path_ + kJournal);
  ::close(fd_);
}

void RemoveStalePartials(const QString& target) {
  const QFileInfo info(target);
  const QDir folder = info.absoluteDir();
  const QString prefix = Prefix(target);
  for (const QString& name : folder.entryList(QDir::Files | QDir::Hidden | QDir::System)) {
    if (!name.startsWith(prefix)) continue;
    const QStringView rest = QStringView(name).mid(prefix.size());
    const QString path = folder.filePath(name);
    if (rest.endsWith(kJournal) && IsSuffix(rest.chopped(kJournal.size()))) {
      // A journal whose copy is gone belongs to nobody.
      if (!QFileInfo::exists(path.chopped(kJournal.size()))) QFile::remove(path);
      continue;
    }
    if (!IsSuffix(rest)) continue;
    const QByteArray encoded = QFile::encodeName(path);
    const int fd = ::open(encoded.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat opened {};
    // Held: another copy is writing it. Taken: its copy was killed.
    if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0 &&
        StillNamed(fd, encoded)) {
      QFile::remove(path);
      QFile::remove(path + kJournal);
    }
    ::close(fd);
  }
}

}  // namespace densilab
