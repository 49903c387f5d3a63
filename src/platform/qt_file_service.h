#pragma once

#include "strip/file_service.h"

namespace densilab {

// The file system of the machine, through file_access.
class QtFileService : public FileService {
 public:
  bool IsOrdinaryFile(const std::string& path) const override;
  ReadResult ReadStart(const std::string& path, std::size_t maxBytes) const override;
  // On a few threads, a little ahead of the one taken.
  std::unique_ptr<Reading> ReadInTurn(const std::vector<std::string>& paths, std::size_t maxBytes,
                                      bool parseStrips = false) const override;
  std::string WriteWhole(const std::string& path, const std::string& bytes) override;
  // Each piece reaches the temporary file as it comes.
  std::unique_ptr<PartsWrite> WriteInParts(const std::string& path) override;
  std::string Remove(const std::string& path) override;
};

}  // namespace densilab
