#include "strip/file_service.h"

namespace densilab {
namespace {

class ReadingEachWhenTaken : public FileService::Reading {
 public:
  ReadingEachWhenTaken(const FileService& files, const std::vector<std::string>& paths, std::size_t maxBytes)
      : files_(files), paths_(paths), maxBytes_(maxBytes) {}
  FileService::ReadResult Next() override { return files_.ReadStart(paths_[next_++], maxBytes_); }

 private:
  const FileService& files_;
  const std::vector<std::string>& paths_;
  std::size_t maxBytes_;
  std::size_t next_ = 0;
};

}  // namespace

std::unique_ptr<FileService::Reading> FileService::ReadInTurn(const std::vector<std::string>& paths,
                                                              std::size_t maxBytes) const {
  return std::make_unique<ReadingEachWhenTaken>(*this, paths, maxBytes);
}

}  // namespace densilab
