#include "platform/file_access.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>
#include <cerrno>
#include <utility>

#include "platform/system_error_text.h"

namespace densilab {
namespace {

constexpr const char* kNulInName = "el nombre contiene un carácter nulo";

bool HoldsNul(const std::string& path) { return path.find('\0') != std::string::npos; }

FileSyncFunction fileSync = ::fsync;

// The reason for the error just reported by errno, or a general one when the
// failing call left none.
std::string ErrnoReason(int error, const char* general) {
  return error != 0 ? SystemErrorText(error) : std::string(general);
}

// Closes the descriptor whatever way the read ends.
class Descriptor {
 public:
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

}  // namespace

bool IsOrdinaryFilePath(const std::string& path) {
  if (HoldsNul(path)) return false;
  return QFileInfo(QString::fromStdString(path)).isFile();
}

FileService::ReadResult ReadFileStart(const std::string& path, std::size_t maxBytes) {
  FileService::ReadResult result;
  if (HoldsNul(path)) {
    result.error = kNulInName;
    return result;
  }
  const Descriptor fd(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC));
  if (fd.get() < 0) {
    result.error = ErrnoReason(errno, "no se puede abrir");
    return result;
  }
  struct stat info {};
  if (::fstat(fd.get(), &info) != 0) {
    result.error = ErrnoReason(errno, "no se puede abrir");
    return result;
  }
  if (!S_ISREG(info.st_mode)) {
    result.error = "no es un archivo normal";
    return result;
  }
  // One byte more than asked says whether the file goes on past the limit;
  // the size the file has now only sizes the buffer (it may still grow).
  const auto size = static_cast<std::size_t>(info.st_size > 0 ? info.st_size : 0);
  std::string bytes(std::min(size, maxBytes) + 1, '\0');
  std::size_t filled = 0;
  while (true) {
    if (filled == bytes.size()) {
      if (bytes.size() > maxBytes) break;
      bytes.resize(std::min(bytes.size() * 2, maxBytes + 1));
    }
    const ssize_t got = ::read(fd.get(), bytes.data() + filled, bytes.size() - filled);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      result.error = ErrnoReason(errno, "error de lectura");
      return result;
    }
    if (got == 0) break;
    filled += static_cast<std::size_t>(got);
    // The size it had when opened, and not the byte asked past it: the file
    // is whole, no read is needed to see its end. Short of that size a read
    // may just be short (a network file system); past it, the file grew.
    if (filled == size) break;
  }
  result.ok = true;
  result.modifiedAt = FileTime{info.st_mtim.tv_sec, static_cast<std::int32_t>(info.st_mtim.tv_nsec)};
  result.wholeFile = filled <= maxBytes;
  bytes.resize(filled <= maxBytes ? filled : maxBytes);
  result.bytes = std::move(bytes);
  return result;
}

namespace {

// A QSaveFile written unbuffered through a buffer of our own, so each write's
// failure is seen when it happens: a buffered QSaveFile may flush only inside
// commit(), and Qt 6.4's commit() renames even when that flush failed.
// Dropped before Commit(), QSaveFile removes its temporary file.
class SaveFileInParts : public FileService::PartsWrite {
 public:
  explicit SaveFileInParts(const std::string& path) : file_(QString::fromStdString(path)) {
    if (HoldsNul(path)) {
      error_ = kNulInName;
      return;
    }
    const QFileInfo info(file_.fileName());
    const bool danglingLink = info.isSymLink() && !info.exists();
    if (!danglingLink && info.exists() && !info.isFile()) {
      error_ = "el destino no es un archivo normal";
      return;
    }
    errno = 0;
    if (!file_.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
      error_ = ErrnoReason(errno, "no se puede crear el archivo");
    }
  }
  std::string Append(std::string_view bytes) override {
    if (!error_.empty()) return error_;
    if (buffer_.size() + bytes.size() > kBufferBytes && !Flush()) return error_;
    if (bytes.size() >= kBufferBytes) {
      WriteOut(bytes);
    } else {
      buffer_.append(bytes);
    }
    return error_;
  }

  std::string Commit() override {
    if (!error_.empty() || !Flush()) return error_;
    // A file system may report a full device only when the data is synced.
    errno = 0;
    if (fileSync(file_.handle()) != 0) return Cancel(errno, "error de escritura");
    errno = 0;
    if (!file_.commit()) error_ = ErrnoReason(errno, "no se pudo reemplazar el archivo");
    return error_;
  }

 private:
  static constexpr std::size_t kBufferBytes = 256 << 10;

  bool Flush() {
    if (!buffer_.empty()) WriteOut(buffer_);
    buffer_.clear();
    return error_.empty();
  }
  void WriteOut(std::string_view bytes) {
    errno = 0;
    const auto size = static_cast<qint64>(bytes.size());
    if (file_.write(bytes.data(), size) != size) Cancel(errno, "error de escritura");
  }
  const std::string& Cancel(int error, const char* general) {
    error_ = ErrnoReason(error, general);
    file_.cancelWriting();
    return error_;
  }

  QSaveFile file_;
  std::string buffer_;
  std::string error_;
};

}  // namespace

std::unique_ptr<FileService::PartsWrite> WriteFileInParts(const std::string& path) {
  return std::make_unique<SaveFileInParts>(path);
}

std::string WriteFileAtomically(const std::string& path, std::string_view bytes) {
  const std::unique_ptr<FileService::PartsWrite> file = WriteFileInParts(path);
  if (std::string error = file->Append(bytes); !error.empty()) return error;
  return file->Commit();
}

FileSyncFunction ReplaceFileSyncForTests(FileSyncFunction sync) { return std::exchange(fileSync, sync); }

std::string RemoveOrdinaryFile(const std::string& path) {
  if (HoldsNul(path)) return kNulInName;
  struct stat info {};
  if (::lstat(path.c_str(), &info) != 0) return ErrnoReason(errno, "no se puede borrar");
  if (!S_ISREG(info.st_mode)) return "no es un archivo normal";
  if (::unlink(path.c_str()) != 0) return ErrnoReason(errno, "no se puede borrar");
  return {};
}

}  // namespace densilab
