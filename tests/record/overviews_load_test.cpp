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
  // Twelve processors, each with one to four strips, listed in another
  // order than their ids'.
  void SetUp() override {
    ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "MG", address), "");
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
  }
  // Each overview as the one read alone on the store.
  void ExpectAsReadAlone(const std::vector<ProcessorOverview>& overviews) {
    ASSERT_EQ(overviews.size(), processors.size());
    for (std::size_t i = 0; i < processors.size(); ++i) {
      SCOPED_TRACE(processors[i].name);
      const OverviewLoad alone = LoadOverview(store, processors[i], "2026-12-22");
      ASSERT_TRUE(alone.overview) << alone.error;
      EXPECT_EQ(overviews[i].name, processors[i].name);
      ASSERT_TRUE(overviews[i].lastStrip);
      EXPECT_EQ(overviews[i].lastStrip->id, alone.overview->lastStrip->id);
      EXPECT_EQ(overviews[i].lastStrip->readings, alone.overview->lastStrip->readings);
      EXPECT_EQ(overviews[i].todaysStripMissing, alone.overview->todaysStripMissing);
      EXPECT_EQ(overviews[i].withoutNote, alone.overview->withoutNote);
    }
  }

  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-12-22T08:15:00"};
  RecordStore store;
  std::vector<Processor> processors = std::vector<Processor>(12);
};

TEST_P(OverviewsLoadTest, EachProcessorsOverviewInTheirOrderAsReadAlone) {
  const OverviewsLoad all = LoadOverviews(store, processors, "2026-12-22");
  ASSERT_EQ(all.error, "");
  ExpectAsReadAlone(all.overviews);
  EXPECT_TRUE(LoadOverviews(store, {}, "2026-12-22").overviews.empty());
}

// Begun, the caller's connection read meanwhile, and taken: the same.
TEST_P(OverviewsLoadTest, BegunAndTakenLaterAsReadAlone) {
  OverviewsLoading begun(store, processors, "2026-12-22");
  ASSERT_EQ(store.Processors().All().size(), processors.size());
  std::vector<ProcessorOverview> overviews;
  for (OverviewLoad& load : begun.Take()) {
    ASSERT_TRUE(load.overview) << load.error;
    overviews.push_back(std::move(*load.overview));
  }
  ExpectAsReadAlone(overviews);
}

// The histories asked to be kept are those of the asked processors only,
// each as read alone; the overviews are the same as without keeping.
TEST_P(OverviewsLoadTest, KeptHistoriesAreThoseAskedAsReadAlone) {
  const std::vector<RecordId> keep = {processors[2].id, processors[7].id, 999999};
  OverviewsLoading loading(store, processors, "2026-12-22", keep);
  std::vector<ProcessorOverview> overviews;
  for (OverviewLoad& load : loading.Take()) {
    ASSERT_TRUE(load.overview) << load.error;
    overviews.push_back(std::move(*load.overview));
  }
  ExpectAsReadAlone(overviews);
  const std::vector<ProcessorHistory> kept = loading.TakeHistories();
  ASSERT_EQ(kept.size(), 2u);
  for (const ProcessorHistory& history : kept) {
    SCOPED_TRACE(history.processor.name);
    const auto asked = std::find(keep.begin(), keep.end(), history.processor.id);
    ASSERT_NE(asked, keep.end());
    const HistoryLoad alone = LoadHistory(store, *store.Processors().ById(history.processor.id));
    ASSERT_TRUE(alone.history) << alone.error;
    ASSERT_EQ(history.strips.size(), alone.history->strips.size());
    for (std::size_t s = 0; s < history.strips.size(); ++s) {
      EXPECT_EQ(history.strips[s].id, alone.history->strips[s].id);
      EXPECT_EQ(history.strips[s].readings, alone.history->strips[s].readings);
    }
    EXPECT_EQ(history.control.size(), alone.history->control.size());
  }
  EXPECT_TRUE(OverviewsLoading(store, processors, "2026-12-22").TakeHistories().empty());
}

INSTANTIATE_TEST_SUITE_P(Backends, OverviewsLoadTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
