/*
 * Reader threads claim runs of paths in order, read them without the lock and leave the results in
 * a ring of places, from which Next() takes them one by one. The mutex guards the ring and the
 * counters. Readers sleep on room_ when the ring is full, and Next() sleeps on arrived_ when its
 * run is not in yet.
 */
#include "platform/read_ahead.h"

#include <algorithm>

namespace densilab {

// `paths` is kept by reference, so the caller's vector must outlive this object and stay
// unchanged.
ReadAhead::ReadAhead(const std::vector<std::string>& paths, std::size_t maxBytes, ReadFunction read, int threads,
                     std::size_t filesPerRun, std::size_t runs, bool parseStrips)
    : paths_(paths),
      maxBytes_(maxBytes),
      read_(read),
      parseStrips_(parseStrips),
      filesPerRun_(std::max<std::size_t>(filesPerRun, 1)),
      runs_(std::max<std::size_t>(runs, 1)) {
  // Rounded up, so that a last short run counts: 10 paths in runs of 4 make 3 runs, and no more
  // than 3 threads start.
  const std::size_t runsToRead = (paths_.size() + filesPerRun_ - 1) / filesPerRun_;
  const std::size_t count = std::min(runsToRead, static_cast<std::size_t>(std::max(threads, 1)));
  for (std::size_t i = 0; i < count; ++i) readers_.emplace_back([this] { ReadWhileThereIsRoom(); });
}

ReadAhead::~ReadAhead() {
  {
    // Set under the lock, so a reader cannot miss it between testing its condition and going to
    // sleep.
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  room_.notify_all();
  for (std::thread& reader : readers_) reader.join();
}

void ReadAhead::ReadWhileThereIsRoom() {
  std::unique_lock<std::mutex> lock(mutex_);
  while (true) {
    // Run r's place is free once run r - runs has been taken.
    const auto hasRoom = [this] { return claimed_ < taken_ / filesPerRun_ + runs_.size(); };
    // With 3 places and runs of 4, run 3 shares place 0 with run 0 and must wait until taken_
    // reaches 4.
    if (!stopping_ && claimed_ * filesPerRun_ < paths_.size() && !hasRoom()) {
      ++readersWaiting_;
      room_.wait(lock, [&] { return stopping_ || hasRoom(); });
      --readersWaiting_;
    }
    // Tested again after the wait, as another reader may have claimed the last run meanwhile.
    if (stopping_ || claimed_ * filesPerRun_ >= paths_.size()) return;
    const std::size_t run = claimed_++;
    lock.unlock();
    std::vector<FileService::ReadResult> results;
    const std::size_t first = run * filesPerRun_;
    const std::size_t end = std::min(first + filesPerRun_, paths_.size());
    results.reserve(end - first);
    for (std::size_t i = first; i < end; ++i) {
      FileService::ReadResult& read = results.emplace_back(read_(paths_[i], maxBytes_));
      if (parseStrips_ && read.ok) read.strip = ParseStrip(read.bytes, read.wholeFile);
    }
    lock.lock();
    Run& place = runs_[run % runs_.size()];
    place.results = std::move(results);
    place.ready = true;
    // Runs may end out of order, so the one waiting checks its own place again on waking.
    if (takerWaits_) arrived_.notify_one();
  }
}

// To be called from one thread and at most once per path: past the last one no run would ever
// arrive.
FileService::ReadResult ReadAhead::Next() {
  std::unique_lock<std::mutex> lock(mutex_);
  const std::size_t run = taken_ / filesPerRun_;
  Run& place = runs_[run % runs_.size()];
  if (!place.ready) {
    takerWaits_ = true;
    arrived_.wait(lock, [&] { return place.ready; });
    takerWaits_ = false;
  }
  const std::size_t offset = taken_ - run * filesPerRun_;
  FileService::ReadResult result = std::move(place.results[offset]);
  ++taken_;
  if (offset + 1 == place.results.size()) {
    // The run is all taken: its place goes to the next run to read.
    place.ready = false;
    place.results.clear();
    // One place freed lets one run be claimed, so waking one reader is enough.
    if (readersWaiting_ > 0) room_.notify_one();
  }
  return result;
}

}  // namespace densilab
