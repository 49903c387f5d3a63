#pragma once

#include <atomic>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "control/qc_log.h"
#include "control/record_types.h"
#include "record/history_load.h"

namespace densilab {

class RecordStore;

// Every processor's overview on `today`, one per processor in their order,
// each from its whole history (see LoadOverview), begun at once and taken
// when needed, so that the caller builds what it must meanwhile. Reading and
// computing the histories is most of the work and each processor's stands
// alone, so they are read on a few threads, each on a connection of its own
// to the same record; Take puts the caller's thread, on `store`, to the
// processors still left, among them those of a thread whose connection did
// not open. A record that another connection would not see the same (an
// SQLite database in memory, a schema this program would upgrade) is read on
// `store` alone. `store` is used only by Take, on the caller's thread.
// The histories of the processors in `keep` (ids) are kept once computed,
// for a caller that shows one of them next and need not read it again.
class OverviewsLoading {
 public:
  OverviewsLoading(RecordStore& store, std::vector<Processor> processors, std::string today,
                   std::vector<RecordId> keep = {});
  ~OverviewsLoading();
  OverviewsLoading(const OverviewsLoading&) = delete;
  OverviewsLoading& operator=(const OverviewsLoading&) = delete;

  const std::vector<Processor>& Processors() const { return processors_; }
  // Each processor's overview or its database failure, once; waits for the threads.
  std::vector<OverviewLoad> Take();
  // After Take: the kept histories whose overview was computed.
  std::vector<ProcessorHistory> TakeHistories();

 private:
  void Work(RecordStore& on);
  void Join();

  RecordStore& store_;
  const std::vector<Processor> processors_;
  const std::string today_;
  const std::vector<RecordId> keep_;
  std::vector<OverviewLoad> loads_;
  std::vector<std::optional<ProcessorHistory>> histories_;  // one per processor, of those kept
  std::atomic<std::size_t> next_{0};
  std::vector<std::thread> threads_;
};

// The same at once, all or nothing: the first database failure, in the
// processors' order, is in `error`.
struct OverviewsLoad {
  std::vector<ProcessorOverview> overviews;
  std::string error;
};
OverviewsLoad LoadOverviews(RecordStore& store, const std::vector<Processor>& processors, const std::string& today);

}  // namespace densilab
