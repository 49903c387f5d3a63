// The floor under the start's overview work (bench/overview_work): the same
// rows of every processor read through SQLite's own interface on as many
// threads as the program uses on SQLite (one per core, up to one per
// processor, each with a connection of its own, the processors taken in
// turn), and each strip's indices, levels and run rules computed with the
// control functions the program calls, and nothing else: no record types,
// no texts kept, only the columns the indices and the counts need (the
// day, the reason a strip is set aside, whether it has a note, base+fog and
// the baseline's three steps). Each processor's latest baseline is computed
// from its strips with the default settings, as the benchmark's records are
// made. Prints the milliseconds from the threads begun to every processor
// computed, as "ms strips needing-action".
//   overview_anchor DATABASE
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "control/control.h"
#include "control/thousandths.h"

namespace {

using densilab::DatedDensities;

std::string_view Column(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text == nullptr ? std::string_view() : std::string_view(text, std::size_t(sqlite3_column_bytes(statement, column)));
}

sqlite3_stmt* Prepare(sqlite3* db, const std::string& sql) {
  sqlite3_stmt* statement = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
    std::fprintf(stderr, "overview_anchor: %s\n", sqlite3_errmsg(db));
    std::exit(1);
  }
  return statement;
}

std::string ReadingColumn(int row) {
  char name[8];
  std::snprintf(name, sizeof name, "r%02d", row);
  return name;
}

struct Counts {
  std::size_t strips = 0;
  std::size_t needingAction = 0;
};

// One processor: its latest baseline from its strips, then every strip against it.
Counts Processor(sqlite3* db, sqlite3_int64 processor) {
  const densilab::ControlSettings settings;
  std::string members = "SELECT s.taken_at";
  for (int row = 1; row <= 21; ++row) members += ", s." + ReadingColumn(row);
  members +=
      " FROM baseline_strips m JOIN strips s ON s.id = m.strip_id WHERE m.baseline_id = "
      "(SELECT max(id) FROM baselines WHERE processor_id = ?1)";
  sqlite3_stmt* statement = Prepare(db, members);
  sqlite3_bind_int64(statement, 1, processor);
  std::vector<DatedDensities> baselineStrips;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    DatedDensities& strip = baselineStrips.emplace_back();
    strip.day = Column(statement, 0).substr(0, 10);
    for (std::size_t i = 0; i < 21; ++i) strip.densities[i] = densilab::ReadingThousandths(Column(statement, int(i) + 1));
  }
  sqlite3_finalize(statement);
  const densilab::BaselineOutcome baseline = densilab::ComputeBaseline(baselineStrips, settings);
  if (!baseline.baseline) return {};
  const densilab::BaselineSteps steps = baseline.baseline->steps;
  const int rows[4] = {1, steps.speed, steps.high, steps.low};

  std::string select = "SELECT taken_at, exclusion, note";
  for (int row : rows) select += ", " + ReadingColumn(row);
  select += " FROM strips WHERE processor_id = ?1 ORDER BY taken_at";
  statement = Prepare(db, select);
  sqlite3_bind_int64(statement, 1, processor);
  std::vector<DatedDensities> strips;
  std::vector<bool> noted;
  while (sqlite3_step(statement) == SQLITE_ROW) {
    DatedDensities& strip = strips.emplace_back();
    strip.day = Column(statement, 0).substr(0, 10);
    strip.excluded = !Column(statement, 1).empty();
    noted.push_back(!Column(statement, 2).empty());
    for (int k = 0; k < 4; ++k) {
      strip.densities[std::size_t(rows[k] - 1)] = densilab::ReadingThousandths(Column(statement, 3 + k));
    }
  }
  sqlite3_finalize(statement);
  const auto control = densilab::ControlHistory(
      strips, {{baseline.baseline->firstDay, steps, baseline.baseline->reference, {}}}, settings);
  Counts counts{strips.size(), 0};
  for (std::size_t i = 0; i < control.size(); ++i) {
    if (control[i] && !strips[i].excluded && control[i]->Worst() >= densilab::Level::Warning && !noted[i]) {
      ++counts.needingAction;
    }
  }
  return counts;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: overview_anchor DATABASE\n");
    return 1;
  }
  const std::string file = argv[1];
  // No count of SQLite's memory: it takes a lock shared by every connection
  // on each allocation (the program turns it off too).
  sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
  // The threads' memory arenas as the program sets them (record/thread_arenas).
  mallopt(M_TOP_PAD, 8 << 20);
  mallopt(M_MMAP_THRESHOLD, 32 << 20);
  std::vector<sqlite3_int64> processors;
  {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
      std::fprintf(stderr, "overview_anchor: %s\n", sqlite3_errmsg(db));
      return 1;
    }
    sqlite3_stmt* statement = Prepare(db, "SELECT id FROM processors ORDER BY name");
    while (sqlite3_step(statement) == SQLITE_ROW) processors.push_back(sqlite3_column_int64(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
  }
  const auto begun = std::chrono::steady_clock::now();
  const std::size_t threads = std::min<std::size_t>(processors.size(), std::max(1u, std::thread::hardware_concurrency()));
  std::atomic<std::size_t> next{0};
  std::vector<Counts> counts(processors.size());
  std::vector<std::thread> running;
  for (std::size_t t = 0; t < threads; ++t) {
    running.emplace_back([&] {
      sqlite3* db = nullptr;
      if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "overview_anchor: %s\n", sqlite3_errmsg(db));
        std::exit(1);
      }
      for (std::size_t i; (i = next.fetch_add(1)) < processors.size();) counts[i] = Processor(db, processors[i]);
      sqlite3_close(db);
    });
  }
  for (std::thread& thread : running) thread.join();
  const auto done = std::chrono::steady_clock::now();
  Counts total;
  for (const Counts& c : counts) {
    total.strips += c.strips;
    total.needingAction += c.needingAction;
  }
  std::printf("%.3f %zu %zu\n", std::chrono::duration<double, std::milli>(done - begun).count(), total.strips,
              total.needingAction);
  return 0;
}
