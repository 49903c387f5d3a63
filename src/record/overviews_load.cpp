#include "record/overviews_load.h"

#include <algorithm>
#include <atomic>
#include <memory>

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

OverviewsLoading::OverviewsLoading(RecordStore& store, std::vector<Processor> processors, std::string today)
    : store_(store),
      processors_(std::move(processors)),
      today_(std::move(today)),
      loads_(processors_.size()),
      done_(processors_.size(), 0) {
  const unsigned threads =
      std::min<unsigned>({kMostThreads, std::max(1u, std::thread::hardware_concurrency()),
                          static_cast<unsigned>(processors_.size())});
  if (threads < 2 || !ReachableAgain(store_)) return;
  // Each thread takes the next processor not yet taken; the address is read
  // here, on the caller's thread, and only read by the threads.
  auto next = std::make_shared<std::atomic<std::size_t>>(0);
  const DatabaseAddress address = store_.Address();
  for (unsigned t = 0; t < threads; ++t) {
    workers_.emplace_back([this, next, address] {
      RecordStore own;
      RecordStore::Options options;
      options.mayCreate = false;
      if (!own.Open(address, options).empty()) return;  // left to Take
      for (std::size_t i = (*next)++; i < processors_.size(); i = (*next)++) {
        loads_[i] = LoadOverview(own, processors_[i], today_);
        done_[i] = loads_[i].overview.has_value();
      }
    });
  }
}

OverviewsLoading::~OverviewsLoading() { Join(); }

void OverviewsLoading::Join() {
  for (std::thread& worker : workers_) worker.join();
  workers_.clear();
}

std::vector<OverviewLoad> OverviewsLoading::Take() {
  Join();
  // Whatever a thread could not load, on the caller's connection: a
  // failure is said as that connection says it.
  for (std::size_t i = 0; i < processors_.size(); ++i) {
    if (!done_[i]) loads_[i] = LoadOverview(store_, processors_[i], today_);
  }
  return std::move(loads_);
}

std::vector<OverviewLoad> LoadOverviews(RecordStore& store, const std::vector<Processor>& processors,
                                        const std::string& today) {
  return OverviewsLoading(store, processors, today).Take();
}

}  // namespace densilab
