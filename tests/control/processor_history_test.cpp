#include "control/processor_history.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "control/history_fixture.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

// Five baseline strips, 2026-11-01 to 05 (ids 1 to 5, reference IV 1.190),
// then a crossover's strips: on 2026-12-01 two old-batch strips (11, 13) and
// two new (12 at +0.02, 14 at +0.08), alternating; on 2026-12-02 to 05 one
// old (20 + day) and one new (30 + day, +0.05) each.
class CrossoverPlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
    strips.push_back(ExampleStrip(11, "2026-12-01T08:00:00"));
    strips.push_back(ExampleStrip(12, "2026-12-01T09:00:00", 20));
    strips.push_back(ExampleStrip(13, "2026-12-01T10:00:00"));
    strips.push_back(ExampleStrip(14, "2026-12-01T11:00:00", 80));
    for (int day = 2; day <= 5; ++day) {
      strips.push_back(ExampleStrip(20 + day, DayText(12, day) + "T08:00:00"));
      strips.push_back(ExampleStrip(30 + day, DayText(12, day) + "T09:00:00", 50));
    }
  }
  ProcessorHistory History() const {
    return ComputeHistory(ExampleProcessor(), strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
  }

  std::vector<StripRecord> strips;
  // Given out of the record's order: the pairing follows the record.
  std::vector<RecordId> olds{13, 11, 22, 23, 24, 25};
  std::vector<RecordId> news{14, 12, 32, 33, 34, 35};
};

TEST_F(CrossoverPlanTest, TheKthOldStripOfADayPairsWithItsKthNewStrip) {
  const ProcessorHistory history = History();
  const CrossoverPlan plan = PlanCrossover(history, "2026-12-05", olds, news);
  ASSERT_EQ(plan.refusal, "");
  EXPECT_EQ(plan.pairs, (std::vector<std::pair<RecordId, RecordId>>{
                            {11, 12}, {13, 14}, {22, 32}, {23, 33}, {24, 34}, {25, 35}}));
  ASSERT_NE(plan.period, nullptr);
  EXPECT_EQ(plan.period->record.id, 1);
  // (0.02 + 0.08 + 4 x 0.05) / 6: the mean over every pair.
  EXPECT_EQ(plan.shift, (ReferenceValues{0, 50, 0}));
}

TEST_F(CrossoverPlanTest, RefusedWithItsReason) {
  struct Case {
    const char* what;
    std::vector<RecordId> olds, news;
    std::string day;
    const char* says;
    bool shiftRefused;
  } const cases[] = {
      {"a strip of another processor", {11, 999, 22, 23, 24, 25}, news, "2026-12-05", "la tira 999 no es de Sala 1",
       false},
      {"no new-batch strip that day", olds, {14, 12, 32, 34, 35}, "2026-12-05",
       "ninguna tira del lote nuevo es del 2026-12-03", false},
      {"two old strips and one new on a day", olds, {12, 32, 33, 34, 35}, "2026-12-05", "el 2026-12-01 tiene 2",
       false},
      {"one old strip and two new on a day", {11, 22, 23, 24, 25}, news, "2026-12-05", "el 2026-12-01 tiene 1",
       false},
      {"a strip of both batches", {11, 13, 22, 23, 24, 25}, {12, 13, 32, 33, 34, 35}, "2026-12-05",
       "la tira 13 no puede ser de los dos lotes", false},
      {"no baseline in force", olds, news, "2026-10-31", "no hay ninguna referencia el 2026-10-31", false},
      {"four pairs", {22, 23, 24, 25}, {32, 33, 34, 35}, "2026-12-05", "al menos 5 parejas", true},
      // Five pairs, but two of them of one day.
      {"five pairs of four days", {11, 13, 22, 23, 24}, {12, 14, 32, 33, 34}, "2026-12-05", "5 días distintos",
       true},
  };
  const ProcessorHistory history = History();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const CrossoverPlan plan = PlanCrossover(history, c.day, c.olds, c.news);
    EXPECT_NE(plan.refusal.find(c.says), std::string::npos) << plan.refusal;
    EXPECT_EQ(plan.shiftRefused, c.shiftRefused);
  }
}

TEST(SuggestBaselineStrips, TheFirstStripOfEachOfFiveDaysAfterTheLatestNewStart) {
  // Two strips a day from 2026-11-01 to 10: id 2d-1 at 08:00, id 2d at 14:00.
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 10; ++day) {
    strips.push_back(ExampleStrip(2 * day - 1, DayText(11, day) + "T08:00:00"));
    strips.push_back(ExampleStrip(2 * day, DayText(11, day) + "T14:00:00"));
  }
  const auto event = [](const char* at, EventKind kind) {
    EventRecord e;
    e.at = at;
    e.kind = kind;
    return e;
  };
  struct Case {
    const char* what;
    std::vector<EventRecord> events;
    std::vector<RecordId> expected;
  } const cases[] = {
      {"from the start", {}, {1, 3, 5, 7, 9}},
      {"a refill and a crossover start nothing",
       {event("2026-11-02T09:00:00", EventKind::ChemistryRefill), event("2026-11-03T09:00:00", EventKind::FilmCrossover),
        event("2026-11-04T09:00:00", EventKind::Other)},
       {1, 3, 5, 7, 9}},
      // The day's afternoon strip is the first after the event.
      {"new chemistry at noon", {event("2026-11-02T12:00:00", EventKind::NewChemistry)}, {4, 5, 7, 9, 11}},
      {"the latest of new film and maintenance",
       {event("2026-11-04T09:00:00", EventKind::Maintenance), event("2026-11-02T09:00:00", EventKind::NewFilm),
        event("2026-11-08T09:00:00", EventKind::ChemistryRefill)},
       {8, 9, 11, 13, 15}},
      {"fewer days left", {event("2026-11-08T00:00:00", EventKind::NewFilm)}, {15, 17, 19}},
      {"none after", {event("2026-11-10T14:00:00", EventKind::Maintenance)}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(SuggestBaselineStrips(strips, c.events), c.expected);
  }
}

// Baselines of five strips each: 2026-11-01 to 05 and 2026-12-01 to 05.
class ComputeHistoryTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int day = 1; day <= 5; ++day) {
      strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
      strips.push_back(ExampleStrip(10 + day, DayText(11, day) + "T14:00:00", 30));
    }
    for (int day = 1; day <= 10; ++day) strips.push_back(ExampleStrip(20 + day, DayText(12, day) + "T08:00:00", 100));
    std::sort(strips.begin(), strips.end(),
              [](const StripRecord& a, const StripRecord& b) { return a.takenAt < b.takenAt; });
  }
  const std::optional<StripControl>& ControlOf(const ProcessorHistory& h, RecordId id) const {
    const auto at = std::find_if(h.strips.begin(), h.strips.end(), [id](const StripRecord& s) { return s.id == id; });
    return h.control[static_cast<std::size_t>(at - h.strips.begin())];
  }

  std::vector<StripRecord> strips;
  const BaselineRecord november{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""};
  const BaselineRecord december{2, 1, "2026-12-06T00:00:00", {21, 22, 23, 24, 25}, ""};
};

TEST_F(ComputeHistoryTest, EachStripAgainstThePeriodItFallsIn) {
  const ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {december, november}, {});
  ASSERT_EQ(h.periods.size(), 2u);
  EXPECT_EQ(h.periods[0].record.id, 1);
  EXPECT_EQ(h.periods[0].baseline.firstDay, "2026-11-01");
  EXPECT_EQ(h.periods[1].baseline.reference.speed, 1290);
  EXPECT_TRUE(h.problems.empty());
  EXPECT_EQ(ControlOf(h, 11)->speed.difference, 30);  // November's afternoon strips
  EXPECT_EQ(ControlOf(h, 30)->speed.difference, 0);   // December's own level
}

TEST_F(ComputeHistoryTest, OfTwoBaselinesStartingTheSameDayTheLaterApplies) {
  // The afternoon strips of the same five days: IV 1.220.
  const BaselineRecord redone{3, 1, "2026-11-07T00:00:00", {11, 12, 13, 14, 15}, ""};
  const ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {november, redone}, {});
  ASSERT_EQ(h.periods.size(), 1u);
  EXPECT_EQ(h.periods[0].record.id, 3);
  EXPECT_EQ(h.periods[0].baseline.reference.speed, 1220);
  EXPECT_EQ(ControlOf(h, 1)->speed.difference, -30);
  EXPECT_EQ(ControlOf(h, 11)->speed.difference, 0);
}

TEST_F(ComputeHistoryTest, ACrossoverShiftsTheBaselineInForceOnItsDay) {
  EventRecord crossover;
  crossover.id = 7;
  crossover.at = "2026-12-08T12:00:00";
  crossover.kind = EventKind::FilmCrossover;
  // Pairs of different days (December's days 1 to 5 with 6 to 10) cannot
  // shift anything: a problem, and nothing moves.
  for (RecordId k = 0; k < 5; ++k) crossover.crossoverPairs.push_back({21 + k, 26 + k});
  ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {november, december}, {crossover});
  ASSERT_EQ(h.problems.size(), 1u);
  EXPECT_NE(h.problems[0].find("el cruce del 2026-12-08 no se puede calcular"), std::string::npos) << h.problems[0];

  // Same-day pairs: a new batch 0.04 faster on each of December's days 6 to 10.
  for (int day = 6; day <= 10; ++day) strips.push_back(ExampleStrip(40 + day, DayText(12, day) + "T09:00:00", 140));
  std::sort(strips.begin(), strips.end(),
            [](const StripRecord& a, const StripRecord& b) { return a.takenAt < b.takenAt; });
  crossover.crossoverPairs.clear();
  for (RecordId day = 6; day <= 10; ++day) crossover.crossoverPairs.push_back({20 + day, 40 + day});
  h = ComputeHistory(ExampleProcessor(), strips, {november, december}, {crossover});
  EXPECT_TRUE(h.problems.empty());
  ASSERT_EQ(h.periods.size(), 2u);
  EXPECT_TRUE(h.periods[0].shifts.empty());
  ASSERT_EQ(h.periods[1].shifts.size(), 1u);
  EXPECT_EQ(h.periods[1].shifts[0].day, "2026-12-08");
  EXPECT_EQ(h.periods[1].shifts[0].by, (ReferenceValues{0, 40, 0}));
  // Every pair day alike: the old batch is judged as before the crossover,
  // the new against the shifted reference, even before the crossover's day.
  for (RecordId day = 6; day <= 10; ++day) {
    SCOPED_TRACE(day);
    EXPECT_EQ(ControlOf(h, 20 + day)->speed.difference, 0);
    EXPECT_EQ(ControlOf(h, 20 + day)->batch, Batch::Old);
    EXPECT_EQ(ControlOf(h, 40 + day)->speed.difference, 0);
    EXPECT_EQ(ControlOf(h, 40 + day)->batch, Batch::New);
  }
  EXPECT_EQ(ControlOf(h, 25)->speed.difference, 0);  // 2026-12-05, of no batch: before the crossover
  EXPECT_EQ(ControlOf(h, 25)->batch, Batch::None);
}

TEST_F(ComputeHistoryTest, WhatNoLongerComputesIsListedAsAProblem) {
  const BaselineRecord lost{3, 1, "2026-12-20T00:00:00", {21, 22, 23, 999}, ""};  // a strip gone
  EventRecord early;
  early.at = "2026-10-15T08:00:00";
  early.kind = EventKind::FilmCrossover;
  const ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {november, lost}, {early});
  EXPECT_EQ(h.periods.size(), 1u);
  ASSERT_EQ(h.problems.size(), 2u);
  // Named by the processor's own number: the second of its baselines.
  EXPECT_NE(h.problems[0].find("la referencia 2 ya no se puede calcular: una referencia necesita al menos 5 tiras"),
            std::string::npos)
      << h.problems[0];
  EXPECT_EQ(h.problems[1], "el cruce del 2026-10-15 es anterior a toda referencia");
}

// A run of rising differences does not carry over into a new baseline: the
// trend rule starts afresh with each period.
TEST(ControlHistoryTrend, ANewBaselineStartsTheTrendAfresh) {
  const BaselineSteps steps{10, 14, 6};
  const ReferenceValues reference{200, 1190, 1570};
  const std::vector<ControlPeriod> periods = {{"2026-11-01", steps, reference, {}},
                                              {"2026-11-13", steps, reference, {}}};
  std::vector<DatedDensities> strips;
  const Thousandths speed[] = {0, 20, 40, 60, 70, 80, 90};  // 2026-11-10 to 16
  for (int i = 0; i < 7; ++i) {
    const std::string day = DayText(11, 10 + i);
    strips.push_back({day, DensitiesOf(ExampleStrip(0, day + "T08:00:00", speed[i]).readings)});
  }
  const auto control = ControlHistory(strips, periods, ControlSettings{});
  std::vector<bool> ends;
  for (const auto& c : control) ends.push_back(c->speed.endsTrend);
  // The fourth rise overall falls on 2026-11-13, the first of the new period.
  EXPECT_EQ(ends, (std::vector<bool>{false, false, false, false, false, false, true}));
  EXPECT_FALSE(control[2]->speed.inTrend);
  EXPECT_TRUE(control[3]->speed.inTrend);
}

}  // namespace
}  // namespace densilab
