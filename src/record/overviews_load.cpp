#include "record/overviews_load.h"

#include <algorithm>

#include "record/record_store.h"
#include "record/schema.h"
#include "record/thread_arenas.h"

namespace densilab {
namespace {

// Whether another connection sees the same record as `store`, and would
// change nothing on opening it: its schema is this program's own.
bool ReachableAgain(const RecordStore& store) {
  if (store.Address().kind == DatabaseAddress::Kind::Sqlite &&
      (store.Address().file.empty() || store.Address().file == ":memory:")) {
    return false;
  }
  return store.SchemaVersion() == CurrentSchemaVersion();
}

}  // namespace

OverviewsLoading::OverviewsLoading(RecordStore& store, std::vector<Processor> processors, std::string today,
                                   std::vector<RecordId> keep)
    : store_(store),
      processors_(std::move(processors)),
      today_(std::move(today)),
      keep_(std::move(keep)),
      loads_(processors_.size()),
      histories_(processors_.size()) {
  if (processors_.empty() || !ReachableAgain(store_)) return;
  // A thread for each processor on SQLite, up to one per core but the
  // caller's, which builds its window meanwhile and then takes its share in
  // Take; a PostgreSQL server starts a process for each connection, so it is
  // given a few.
  const std::size_t cores = std::max(2u, std::thread::hardware_concurrency()) - 1;
  const std::size_t connections = store_.Address().kind == DatabaseAddress::Kind::Sqlite ? cores : 4;
  const DatabaseAddress address = store_.Address();  // read here, on the caller's thread
  PadThreadArenas();
  for (std::size_t t = 0; t < std::min(processors_.size(), connections); ++t) {
    threads_.emplace_back([this, address] {
      RecordStore own;
      RecordStore::Options options;
      options.mayCreate = false;
      if (own.Open(address, options).empty()) Work(own);  // else left to the others and to Take
    });
  }
}

OverviewsLoading::~OverviewsLoading() {
  next_ = processors_.size();  // nothing more begun
  Join();
}

void OverviewsLoading::Work(RecordStore& on) {
  for (std::size_t i; (i = next_.fetch_add(1)) < processors_.size();) {
    const bool kept = std::find(keep_.begin(), keep_.end(), processors_[i].id) != keep_.end();
    loads_[i] = LoadOverview(on, processors_[i], today_, kept ? &histories_[i] : nullptr);
  }
}

void OverviewsLoading::Join() {
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

std::vector<OverviewLoad> OverviewsLoading::Take() {
  Work(store_);
  Join();
  return std::move(loads_);
}

std::vector<ProcessorHistory> OverviewsLoading::TakeHistories() {
  std::vector<ProcessorHistory> out;
  for (std::optional<ProcessorHistory>& history : histories_) {
    if (history) out.push_back(std::move(*history));
  }
  histories_.clear();
  return out;
}

OverviewsLoad LoadOverviews(RecordStore& store, const std::vector<Processor>& processors, const std::string& today) {
  OverviewsLoad out;
  for (OverviewLoad& load : OverviewsLoading(store, processors, today).Take()) {
    if (!load.overview) {
      out.error = load.error;
      out.overviews.clear();
      return out;
    }
    out.overviews.push_back(std::move(*load.overview));
  }
  return out;
}

}  // namespace densilab
