#include "platform/qt_file_service.h"

#include "platform/file_access.h"

namespace densilab {

bool QtFileService::IsOrdinaryFile(const std::string& path) const {
  return IsOrdinaryFilePath(path);
}

FileService::ReadResult QtFileService::ReadStart(const std::string& path,
                                                 std::size_t maxBytes) const {
  return ReadFileStart(path, maxBytes);
}

std::string QtFileService::WriteWhole(const std::string& path, const std::string& bytes) {
  return WriteFileAtomically(path, bytes);
}

std::string QtFileService::Remove(const std::string& path) { return RemoveOrdinaryFile(path); }

}  // namespace densilab
