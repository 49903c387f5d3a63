#pragma once

#include <string>
#include <thread>
#include <vector>

#include "control/record_types.h"
#include "record/history_load.h"

namespace densilab {

class RecordStore;

// Every processor's overview on `today` (one per processor, in their order),
// each from its whole history. Reading and computing ten years of strips is
// most of a processor's overview, and the processors are independent, so
// they are loaded on a few threads, each with a connection of its own to the
// same record; a record that cannot be reached so (another program's schema
// version, an SQLite database in memory) is read on `store` alone.
std::vector<OverviewLoad> LoadOverviews(RecordStore& store, const std::vector<Processor>& processors,
                                        const std::string& today);

// The same, begun on its threads at once and taken when needed, so that the
// caller builds what it must meanwhile. `store` is used again only by Take,
// on the caller's thread, for what the threads could not load.
class OverviewsLoading {
 public:
  OverviewsLoading(RecordStore& store, std::vector<Processor> processors, std::string today);
  ~OverviewsLoading();
  OverviewsLoading(const OverviewsLoading&) = delete;
  OverviewsLoading& operator=(const OverviewsLoading&) = delete;

  const std::vector<Processor>& Processors() const { return processors_; }
  // The overviews, as LoadOverviews gives them, once; waits for the threads.
  std::vector<OverviewLoad> Take();

 private:
  void Join();

  RecordStore& store_;
  const std::vector<Processor> processors_;
  const std::string today_;
  std::vector<OverviewLoad> loads_;
  std::vector<char> done_;
  std::vector<std::thread> workers_;
};

}  // namespace densilab
