#include "platform/qt_file_service.h"

#include "platform/file_access.h"

#include <algorithm>
#include <thread>

#include "platform/read_ahead.h"

namespace densilab {

bool QtFileService::IsOrdinaryFile(const std::string& path) const {
  return IsOrdinaryFilePath(path);
}

FileService::ReadResult QtFileService::ReadStart(const std::string& path,
                                                 std::size_t maxBytes) const {
  return ReadFileStart(path, maxBytes);
}

std::unique_ptr<FileService::Reading> QtFileService::ReadInTurn(const std::vector<std::string>& paths,
                                                               std::size_t maxBytes, bool parseStrips) const {
  // Four readers take most of what reading at once gains on a local disk;
  // runs of 16 files, 8 of them ahead, keep them busy and hold at most 8 MB
  // of strips.
  const int threads = static_cast<int>(std::clamp(std::thread::hardware_concurrency(), 1u, 4u));
  return std::make_unique<ReadAhead>(paths, maxBytes, &ReadFileStart, threads, 16, 8, parseStrips);
}

std::string QtFileService::WriteWhole(const std::string& path, const std::string& bytes) {
  return WriteFileAtomically(path, bytes);
}

std::unique_ptr<FileService::PartsWrite> QtFileService::WriteInParts(const std::string& path) {
  return WriteFileInParts(path);
}

std::string QtFileService::Remove(const std::string& path) { return RemoveOrdinaryFile(path); }

}  // namespace densilab
