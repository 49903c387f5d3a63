#include "record/overviews_load.h"

#include <algorithm>
#include <atomic>
#include <thread>

#include "record/history_load.h"
#include "record/record_store.h"

namespace densilab {

OverviewsLoad LoadOverviews(RecordStore& store, const std::vector<Processor>& processors, const std::string& today) {
  std::vector<OverviewLoad> loads(processors.size());
  std::atomic<std::size_t> next{0};
  const auto work = [&](RecordStore& on) {
    for (std::size_t i; (i = next.fetch_add(1)) < processors.size();) loads[i] = LoadOverview(on, processors[i], today);
  };
  // Reading and parsing the strips' rows is most of the work, and each
  // processor's stands alone: a thread for each on SQLite, up to one per
  // core; a PostgreSQL server starts a process for each connection, so it is
  // given a few.
  const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
  const std::size_t connections = store.Address().kind == DatabaseAddress::Kind::Sqlite ? cores : 4;
  const std::size_t others = std::min(processors.size(), connections) - (processors.empty() ? 0 : 1);
  std::vector<std::thread> threads;
  for (std::size_t t = 0; t < others; ++t) {
    threads.emplace_back([&] {
      RecordStore own;
      RecordStore::Options options;
      options.mayCreate = false;
      if (own.Open(store.Address(), options).empty()) work(own);
    });
  }
  work(store);
  for (std::thread& thread : threads) thread.join();
  OverviewsLoad out;
  for (OverviewLoad& load : loads) {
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
