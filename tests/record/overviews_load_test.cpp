#include <gtest/gtest.h>

#include "record/history_load.h"
#include "record/new_strip_save.h"
#include "record/overviews_load.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/test_databases.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

std::array<std::string, 21> Readings() {
  std::array<std::string, 21> r;
  for (int row = 1; row <= 21; ++row) r[std::size_t(row - 1)] = "0." + std::to_string(10 + row);
  return r;
}

// The overviews loaded on threads of their own are each processor's, in the
// processors' order, as one connection loads them.
class OverviewsLoadTest : public ::testing::TestWithParam<Backend> {
 protected:
  void SetUp() override { ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "ana", address), ""); }

  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-12-05T09:00:00"};
  RecordStore store;
  testing::FakeFiles files;
};

TEST_P(OverviewsLoadTest, EachProcessorsOverviewInOrderAsOneConnectionLoadsIt) {
  std::vector<Processor> processors;
  for (int n = 1; n <= 11; ++n) {
    Processor p;
    p.name = "Sala " + std::to_string(n);
    ASSERT_TRUE(SaveProcessor(store, p));
    // Sala n has n - 1 strips, one a day up to the 4th, then none.
    for (int day = 1; day < n && day <= 4; ++day) {
      const std::string at = "2026-12-0" + std::to_string(day) + "T08:00:00";
      ASSERT_TRUE(SaveNewStrip(store, files, {p.id, at, Readings(), "/tiras", p.name + at + ".qcw", "AG"}));
    }
    processors.push_back(p);
  }
  // At once, or begun and taken after the caller's connection has read meanwhile.
  OverviewsLoading begun(store, processors, "2026-12-05");
  ASSERT_EQ(store.Processors().All().size(), processors.size());
  for (const std::vector<OverviewLoad>& loads : {LoadOverviews(store, processors, "2026-12-05"), begun.Take()}) {
    ASSERT_EQ(loads.size(), processors.size());
    for (std::size_t i = 0; i < processors.size(); ++i) {
      const OverviewLoad one = LoadOverview(store, processors[i], "2026-12-05");
      ASSERT_TRUE(loads[i].overview.has_value()) << loads[i].error;
      const ProcessorOverview& o = *loads[i].overview;
      EXPECT_EQ(o.name, processors[i].name);
      EXPECT_EQ(o.hasStrips, one.overview->hasStrips) << i;
      EXPECT_EQ(o.lastStrip ? o.lastStrip->id : 0, one.overview->lastStrip ? one.overview->lastStrip->id : 0) << i;
      EXPECT_EQ(o.todaysStripMissing, one.overview->todaysStripMissing) << i;
      EXPECT_EQ(o.withoutNote, one.overview->withoutNote) << i;
    }
    EXPECT_FALSE(loads[0].overview->hasStrips);
    EXPECT_EQ(loads[10].overview->lastStrip->takenAt, "2026-12-04T08:00:00");
  }
}

INSTANTIATE_TEST_SUITE_P(Backends, OverviewsLoadTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
