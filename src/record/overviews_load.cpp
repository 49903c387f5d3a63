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
  // processor's stands alone. A few connections are enough: beyond them the
  // threads wait on each other and a server counts its connections.
  const std::size_t others = std::min<std::size_t>(
      {processors.size() > 0 ? processors.size() - 1 : 0, std::max(1u, std::thread::hardware_concurrency()) - 1, 7});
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
