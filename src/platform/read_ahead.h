#pragma once

#include <condition_variable>
#include <cstddef>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "strip/file_service.h"

namespace densilab {

// The starts of many files, read on a few threads a little ahead of the one
// taken: opening and reading small files is mostly waiting on the system,
// which several readers do at once (and, on a network folder, overlap).
// Each reader takes a run of consecutive files and hands them over together,
// so the threads meet once a run, not once a file. Results come in the order
// of the paths whatever order the reads end in; the reads stop at most
// `runs` runs past the one being taken, and when the reading is dropped.
// With `parseStrips`, the readers also parse each file read as a strip, so
// the one taking them has only to store them.
class ReadAhead : public FileService::Reading {
 public:
  using ReadFunction = FileService::ReadResult (*)(const std::string& path, std::size_t maxBytes);
  ReadAhead(const std::vector<std::string>& paths, std::size_t maxBytes, ReadFunction read, int threads,
            std::size_t filesPerRun, std::size_t runs, bool parseStrips = false);
  ~ReadAhead() override;
  ReadAhead(const ReadAhead&) = delete;
  ReadAhead& operator=(const ReadAhead&) = delete;

  FileService::ReadResult Next() override;

 private:
  struct Run {
    bool ready = false;
    std::vector<FileService::ReadResult> results;
  };
  void ReadWhileThereIsRoom();

  const std::vector<std::string>& paths_;
  const std::size_t maxBytes_;
  const ReadFunction read_;
  const bool parseStrips_;
  const std::size_t filesPerRun_;
  std::mutex mutex_;
  std::condition_variable arrived_;  // the run being taken is ready
  std::condition_variable room_;     // a run was taken, or the reading ends
  std::vector<Run> runs_;            // run r in runs_[r % runs_.size()]
  std::size_t claimed_ = 0;          // the next run a reader takes
  std::size_t taken_ = 0;            // the next path Next() gives
  bool takerWaits_ = false;
  int readersWaiting_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> readers_;
};

}  // namespace densilab
