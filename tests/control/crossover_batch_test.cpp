#include <gtest/gtest.h>

#include <algorithm>
#include <optional>

#include "control/history_fixture.h"
#include "control/processor_history.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

// A strip of IV `iv` thousandths: the worked example has IV 1.190 at the
// speed step.
StripRecord StripOfIv(RecordId id, const std::string& takenAt, Thousandths iv) {
  return ExampleStrip(id, takenAt, iv - 1190);
}

// Baseline 2026-11-01 to 05 at IV 1.200 (ids 1 to 5). A first crossover's
// pairs on 10 to 14 November, old batch 10 + k at 08:00, new 20 + k at 09:00:
// the new batch +0.050 on average, rising day by day; the old batch's 1.140
// on the fourth day. Strip 30, of no batch, on 12 November at noon, IV
// 1.250. A second crossover's pairs on 20 to 24 November, old 40 + k at
// IV 1.250 (the first one's new film), new 50 + k at IV 1.280: +0.030.
// Strip 31, of no batch, on 25 November at IV 1.280.
class CrossoverBatchTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int day = 1; day <= 5; ++day) strips.push_back(StripOfIv(day, DayText(11, day) + "T08:00:00", 1200));
    const Thousandths olds[] = {1180, 1190, 1200, 1140, 1260};
    const Thousandths news[] = {1220, 1230, 1240, 1260, 1270};
    for (int k = 0; k < 5; ++k) {
      strips.push_back(StripOfIv(10 + k, DayText(11, 10 + k) + "T08:00:00", olds[k]));
      strips.push_back(StripOfIv(20 + k, DayText(11, 10 + k) + "T09:00:00", news[k]));
      strips.push_back(StripOfIv(40 + k, DayText(11, 20 + k) + "T08:00:00", 1250));
      strips.push_back(StripOfIv(50 + k, DayText(11, 20 + k) + "T09:00:00", 1280));
    }
    strips.push_back(StripOfIv(30, "2026-11-12T12:00:00", 1250));
    strips.push_back(StripOfIv(31, "2026-11-25T08:00:00", 1280));
    std::sort(strips.begin(), strips.end(), InRecordOrder);
  }

  static EventRecord Crossover(RecordId id, const std::string& at, RecordId oldFirst, RecordId newFirst) {
    EventRecord e;
    e.id = id;
    e.processorId = 1;
    e.at = at;
    e.kind = EventKind::FilmCrossover;
    for (RecordId k = 0; k < 5; ++k) e.crossoverPairs.push_back({oldFirst + k, newFirst + k});
    return e;
  }
  const std::optional<StripControl>& ControlOf(const ProcessorHistory& h, RecordId id) const {
    const auto at = std::find_if(h.strips.begin(), h.strips.end(), [id](const StripRecord& s) { return s.id == id; });
    return h.control[static_cast<std::size_t>(at - h.strips.begin())];
  }

  std::vector<StripRecord> strips;
  const BaselineRecord baseline{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""};
};

// The batch a strip was named in decides its reference on every pair day:
// the old batch the reference before its crossover (earlier crossovers
// included), the new batch the shifted one; a strip of neither follows its
// day. The old batch takes no place in the runs.
TEST_F(CrossoverBatchTest, TheBatchAStripWasNamedInDecidesWhateverItsDay) {
  const EventRecord onFirstDay = Crossover(7, "2026-11-10T10:00:00", 10, 20);
  const EventRecord onLastDay = Crossover(7, "2026-11-14T10:00:00", 10, 20);
  const EventRecord second = Crossover(8, "2026-11-22T10:00:00", 40, 50);
  struct Case {
    const char* what;
    std::vector<EventRecord> events;
    RecordId strip;
    Thousandths difference;  // IV
    Level level;
    Batch batch;
    std::optional<std::string> rule;  // IV's, when it matters
  } const cases[] = {
      // Dated on the first pair day.
      {"old 1.140 on the fourth day, against 1.200", {onFirstDay}, 13, -60, Level::InControl, Batch::Old, ""},
      {"old on the crossover's day", {onFirstDay}, 10, -20, Level::InControl, Batch::Old, ""},
      {"new on the crossover's day, against 1.250", {onFirstDay}, 20, -30, Level::InControl, Batch::New, ""},
      // The new batch rises by a hundredth a strip through the centre:
      // within the densitometer's repeatability, no run; nor does the old
      // batch's 1.140 start a falling one.
      {"no batch on a later pair day: the shift", {onFirstDay}, 30, 0, Level::InControl, Batch::None, ""},
      {"the new batch, the old batch left out", {onFirstDay}, 23, 10, Level::InControl, Batch::New, ""},
      // Dated on the last pair day.
      {"new on an earlier pair day, against 1.250", {onLastDay}, 21, -20, Level::InControl, Batch::New, std::nullopt},
      {"old on an earlier pair day", {onLastDay}, 11, -10, Level::InControl, Batch::Old, std::nullopt},
      {"old on the crossover's day", {onLastDay}, 14, 60, Level::InControl, Batch::Old, std::nullopt},
      {"no batch before the crossover's day: no shift", {onLastDay}, 30, 50, Level::InControl, Batch::None,
       std::nullopt},
      // Two crossovers in one period: the second's old batch keeps the
      // first's shift, its new batch adds its own.
      {"second's old after its day", {onFirstDay, second}, 43, 0, Level::InControl, Batch::Old, std::nullopt},
      {"second's old on its day", {onFirstDay, second}, 42, 0, Level::InControl, Batch::Old, std::nullopt},
      {"second's new before its day", {onFirstDay, second}, 51, 0, Level::InControl, Batch::New, std::nullopt},
      {"first's new, the second not yet", {onFirstDay, second}, 23, 10, Level::InControl, Batch::New, std::nullopt},
      {"first's old", {onFirstDay, second}, 13, -60, Level::InControl, Batch::Old, std::nullopt},
      {"no batch after both", {onFirstDay, second}, 31, 0, Level::InControl, Batch::None, std::nullopt},
      {"the second's strips named in none", {onFirstDay}, 43, 0, Level::InControl, Batch::None, std::nullopt},
      {"the second's new named in none", {onFirstDay}, 51, 30, Level::InControl, Batch::None, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {baseline}, c.events);
    ASSERT_TRUE(h.problems.empty()) << h.problems.front();
    const std::optional<StripControl>& control = ControlOf(h, c.strip);
    ASSERT_TRUE(control);
    EXPECT_EQ(control->speed.difference, c.difference);
    EXPECT_EQ(control->speed.level, c.level);
    EXPECT_EQ(control->batch, c.batch);
    if (c.rule) {
      EXPECT_EQ(control->speed.rule, *c.rule);
    }
    EXPECT_EQ(control->contrast.difference, 0);  // a uniform shift keeps the contrast
  }
  const ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {baseline}, {onFirstDay, second});
  ASSERT_EQ(h.periods.size(), 1u);
  ASSERT_EQ(h.periods[0].shifts.size(), 2u);
  EXPECT_EQ(h.periods[0].shifts[0].by, (ReferenceValues{0, 50, 0}));
  EXPECT_EQ(h.periods[0].shifts[1].by, (ReferenceValues{0, 30, 0}));
  // No old-batch strip is part of a run, whatever it did.
  for (std::size_t i = 0; i < h.strips.size(); ++i) {
    if (h.control[i] && h.control[i]->batch == Batch::Old) {
      EXPECT_FALSE(h.control[i]->speed.inTrend) << h.strips[i].id;
      EXPECT_FALSE(h.control[i]->Trend()) << h.strips[i].id;
    }
  }
}

// The shifts' own order decides "before", not the order they are given in;
// a batch whose crossover shifts nothing is judged by its day.
TEST(CrossoverBatchControl, ShiftsByDayAndUnknownCrossoversIgnored) {
  ControlPeriod period{"2026-11-01", {10, 14, 6}, {200, 1200, 1570}, {}};
  period.shifts.push_back({"2026-11-22", {0, 30, 0}, 8});
  period.shifts.push_back({"2026-11-10", {0, 50, 0}, 7});
  const auto strip = [](const std::string& day, Thousandths iv, Batch batch, std::int64_t crossover) {
    DatedDensities d;
    d.day = day;
    d.densities[0] = 200;
    d.densities[9] = iv;
    d.densities[13] = 2020 + 10;
    d.densities[5] = 450 + 10;
    d.batch = batch;
    d.crossover = crossover;
    return d;
  };
  const std::vector<DatedDensities> strips{
      strip("2026-11-23", 1250, Batch::Old, 8),   // before 8: 7's shift only
      strip("2026-11-21", 1280, Batch::New, 8),   // with both
      strip("2026-11-23", 1250, Batch::Old, 99),  // no such crossover: its day
      strip("2026-11-09", 1200, Batch::None, 0),
  };
  const auto control = ControlHistory(strips, {period}, ControlSettings{});
  EXPECT_EQ(control[0]->speed.difference, 0);
  EXPECT_EQ(control[0]->batch, Batch::Old);
  EXPECT_EQ(control[1]->speed.difference, 0);
  EXPECT_EQ(control[2]->speed.difference, -30);
  EXPECT_EQ(control[2]->batch, Batch::None);
  EXPECT_EQ(control[3]->speed.difference, 0);
}

}  // namespace
}  // namespace densilab
