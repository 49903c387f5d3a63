// Every processor's overview as the record window's start builds it, and
// nothing else: the record opened (not timed), then OverviewsLoading begun
// on its threads and taken, as the window does, the list's first
// processor's history kept. Prints the milliseconds from the loading begun
// to the overviews taken; bench/overview_anchor does the same reading and
// computing with nothing of the program around it.
//   overview_work DATABASE
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/system_clock.h"
#include "record/database_address.h"
#include "record/overviews_load.h"
#include "record/record_store.h"

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: overview_work DATABASE\n");
    return 1;
  }
  const densilab::AddressParse address = densilab::ParseDatabaseAddress(argv[1]);
  if (!address.address) {
    std::fprintf(stderr, "overview_work: %s\n", address.error.c_str());
    return 1;
  }
  densilab::SystemClock clock;
  densilab::RecordStore store;
  densilab::RecordStore::Options options;
  options.clock = &clock;
  options.mayCreate = false;
  if (const std::string error = store.Open(*address.address, options); !error.empty()) {
    std::fprintf(stderr, "overview_work: %s\n", error.c_str());
    return 1;
  }
  std::vector<densilab::Processor> processors = store.Processors().All();
  if (processors.empty()) {
    std::fprintf(stderr, "overview_work: the record has no processor\n");
    return 1;
  }
  std::vector<densilab::RecordId> keep{processors.front().id};
  const auto begun = std::chrono::steady_clock::now();
  densilab::OverviewsLoading loading(store, std::move(processors), clock.Today(), std::move(keep));
  const std::vector<densilab::OverviewLoad> loads = loading.Take();
  const auto taken = std::chrono::steady_clock::now();
  for (const densilab::OverviewLoad& load : loads) {
    if (!load.overview) {
      std::fprintf(stderr, "overview_work: %s\n", load.error.c_str());
      return 1;
    }
  }
  std::printf("%.3f\n", std::chrono::duration<double, std::milli>(taken - begun).count());
  return 0;
}
