#include "record/overviews_load.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "record/history_load.h"
#include "record/record_store.h"
#include "record/test_databases.h"
#include "record/test_writes.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

// More processors than there are connections, each with strips of its own:
// the overviews read at once come back in the processors' order, each as
// the one read alone on the store.
class OverviewsLoadTest : public ::testing::TestWithParam<Backend> {
 protected:
  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-12-22T08:15:00"};
  RecordStore store;
};

TEST_P(OverviewsLoadTest, EachProcessorsOverviewInTheirOrderAsReadAlone) {
  ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "MG", address), "");
  std::vector<Processor> processors(12);
  testing::Writes writes(store);
  ASSERT_TRUE(writes.Begin());
  for (std::size_t i = 0; i < processors.size(); ++i) {
    processors[i].name = "Sala " + std::to_string(processors.size() - i);  // not the ids' order
    ASSERT_TRUE(store.Processors().Add(processors[i]));
    for (std::size_t day = 1; day <= 1 + i % 4; ++day) {
      StripRecord s;
      s.processorId = processors[i].id;
      s.takenAt = "2026-12-0" + std::to_string(day) + "T08:00:00";
      for (std::size_t row = 0; row < 21; ++row) s.readings[row] = "0." + std::to_string(10 + row + i);
      ASSERT_TRUE(store.Strips().Add(s));
    }
  }
  ASSERT_TRUE(writes.Commit());
  std::reverse(processors.begin(), processors.end());

  const OverviewsLoad all = LoadOverviews(store, processors, "2026-12-22");
  ASSERT_EQ(all.error, "");
  ASSERT_EQ(all.overviews.size(), processors.size());
  for (std::size_t i = 0; i < processors.size(); ++i) {
    SCOPED_TRACE(processors[i].name);
    const OverviewLoad alone = LoadOverview(store, processors[i], "2026-12-22");
    ASSERT_TRUE(alone.overview) << alone.error;
    EXPECT_EQ(all.overviews[i].name, processors[i].name);
    ASSERT_TRUE(all.overviews[i].lastStrip);
    EXPECT_EQ(all.overviews[i].lastStrip->id, alone.overview->lastStrip->id);
    EXPECT_EQ(all.overviews[i].lastStrip->readings, alone.overview->lastStrip->readings);
    EXPECT_EQ(all.overviews[i].todaysStripMissing, alone.overview->todaysStripMissing);
  }
  EXPECT_TRUE(LoadOverviews(store, {}, "2026-12-22").overviews.empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, OverviewsLoadTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
