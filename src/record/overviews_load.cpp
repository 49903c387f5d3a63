#include "record/overviews_load.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "record/record_store.h"
#include "record/schema.h"

namespace densilab {
namespace {

constexpr unsigned kMostThreads = 8;

// Whether another connection sees the same record as `store`, and would
// change nothing on opening it: its schema is this program's own.
bool ReachableAgain(const RecordStore& store) {
  const DatabaseAddress& address = store.Address();
  if (address.file == ":memory:" || (address.database.empty() && address.file.empty())) return false;
  return store.SchemaVersion() == CurrentSchemaVersion();
}

}  // namespace

std::vector<OverviewLoad> LoadOverviews(RecordStore& store, const std::vector<Processor>& processors,
                                        const std::string& today) {
  std::vector<OverviewLoad> loads(processors.size());
  std::vector<char> done(processors.size(), 0);
  const unsigned threads =
      std::min<unsigned>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()),
                          static_cast<unsigned>(processors.size())});
  if (threads > 1 && ReachableAgain(store)) {
    std::atomic<std::size_t> next{0};
    std::vector<std::thread> workers;
    for (unsigned t = 0; t < threads; ++t) {
      workers.emplace_back([&] {
        RecordStore own;
        RecordStore::Options options;
        options.mayCreate = false;
        if (!own.Open(store.Address(), options).empty()) return;  // left to `store` below
        for (std::size_t i = next++; i < processors.size(); i = next++) {
          loads[i] = LoadOverview(own, processors[i], today);
          done[i] = loads[i].overview.has_value();
        }
      });
    }
    for (std::thread& worker : workers) worker.join();
  }
  // Whatever a thread could not load, on the caller's connection: a
  // failure is said as that connection says it.
  for (std::size_t i = 0; i < processors.size(); ++i) {
    if (!done[i]) loads[i] = LoadOverview(store, processors[i], today);
  }
  return loads;
}

}  // namespace densilab
