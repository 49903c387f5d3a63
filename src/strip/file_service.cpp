/*
 * Supplies a FileService's stock ways to read many files in turn and to write one file in pieces,
 * both built on the whole-file calls that a concrete service implements. Reading passes each path
 * to ReadStart as it is taken; writing gathers the pieces in memory and hands them to WriteWhole
 * in one go. Both helpers keep a reference to the service that made them, so it must outlive them.
 */
#include "strip/file_service.h"

#include <utility>

namespace densilab {
namespace {

class ReadingEachWhenTaken : public FileService::Reading {
 public:
  ReadingEachWhenTaken(const FileService& files, const std::vector<std::string>& paths, std::size_t maxBytes,
                       bool parseStrips)
      : files_(files), paths_(paths), maxBytes_(maxBytes), parseStrips_(parseStrips) {}
  FileService::ReadResult Next() override {
    // The index moves on even when the read fails, and nothing stops it at the end of the list: a
    // call too many would read past the vector.
    FileService::ReadResult read = files_.ReadStart(paths_[next_++], maxBytes_);
    if (parseStrips_ && read.ok) read.strip = ParseStrip(read.bytes, read.wholeFile);
    return read;
  }

 private:
  const FileService& files_;
  const std::vector<std::string>& paths_;
  std::size_t maxBytes_;
  bool parseStrips_;
  std::size_t next_ = 0;
};

class PartsHeldInMemory : public FileService::PartsWrite {
 public:
  PartsHeldInMemory(FileService& files, std::string path) : files_(files), path_(std::move(path)) {}
  std::string Append(std::string_view bytes) override {
    bytes_.append(bytes);
    return {};
  }
  std::string Commit() override { return files_.WriteWhole(path_, bytes_); }

 private:
  FileService& files_;
  std::string path_;
  std::string bytes_;
};

}  // namespace

std::unique_ptr<FileService::PartsWrite> FileService::WriteInParts(const std::string& path) {
  return std::make_unique<PartsHeldInMemory>(*this, path);
}

std::unique_ptr<FileService::Reading> FileService::ReadInTurn(const std::vector<std::string>& paths,
                                                              std::size_t maxBytes, bool parseStrips) const {
  return std::make_unique<ReadingEachWhenTaken>(*this, paths, maxBytes, parseStrips);
}

}  // namespace densilab
