#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "control/history_fixture.h"
#include "control/processor_history.h"
#include "control/qc_log.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

// Everything the control says of one strip that a test compares.
std::string Summary(const std::optional<StripControl>& c) {
  if (!c) return "sin referencia";
  std::string text;
  for (const IndexControl* i : {&c->fog, &c->speed, &c->contrast}) {
    text += std::to_string(i->difference) + "/" + LevelText(i->level) + (i->endsTrend ? "/fin" : "") +
            (i->inTrend ? "/en" : "") + " ";
  }
  return text + StatusText(c);
}

std::vector<StripRecord> Without(std::vector<StripRecord> strips) {
  strips.erase(std::remove_if(strips.begin(), strips.end(), [](const StripRecord& s) { return s.Excluded(); }),
               strips.end());
  return strips;
}

// Baseline strips 1 to 5 on 2026-11-01 to 05 (IV 1.190), then one strip a
// day from 2026-11-06, id 6 on, with the given speed shifts; the ids in
// `excluded` set aside.
std::vector<StripRecord> Daily(std::vector<Thousandths> shifts, std::set<RecordId> excluded) {
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
  for (std::size_t k = 0; k < shifts.size(); ++k) {
    const auto id = static_cast<RecordId>(6 + k);
    strips.push_back(ExampleStrip(id, DayText(11, int(6 + k)) + "T08:00:00", shifts[k]));
  }
  for (StripRecord& s : strips) {
    if (excluded.count(s.id)) s.exclusion = "exposición errónea";
  }
  return strips;
}

// The same strips with strip `id` moved by `shift` and set aside.
std::vector<StripRecord> MovedAndExcluded(std::vector<StripRecord> strips, RecordId id, Thousandths shift) {
  for (StripRecord& s : strips) {
    if (s.id != id) continue;
    s = ExampleStrip(id, s.takenAt, shift);
    s.exclusion = "exposición errónea";
  }
  return strips;
}

const BaselineRecord kNovember{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, "inicio"};

// An excluded strip leaves status, trends, baselines, the overview and the
// suggestion exactly as if it were not in the record at all.
TEST(ExcludedStrip, EverythingCountedIsAsIfItWereAbsent) {
  struct Case {
    const char* what;
    std::vector<StripRecord> strips;
    std::vector<BaselineRecord> baselines;
    std::string lastStatus;          // the overview's latest counted strip
    std::vector<RecordId> suggested;  // with no events
  } const cases[] = {
      // 0.02, 0.03, (0.09), 0.04, 0.06: four rising counted strips.
      {"in the middle of a trend run", Daily({20, 30, 90, 40, 60}, {8}), {kNovember},
       "en control, tendencia: 4 seguidas en aumento", {1, 2, 3, 4, 5}},
      // Two rises, then an excluded fall, then two more rises.
      {"a fall that would break the run", Daily({20, 30, -50, 40, 60}, {8}), {kNovember},
       "en control, tendencia: 4 seguidas en aumento", {1, 2, 3, 4, 5}},
      {"the latest strip excluded", Daily({0, 200}, {7}), {kNovember}, "en control", {1, 2, 3, 4, 5}},
      {"every strip after the baseline excluded", Daily({200, 300}, {6, 7}), {kNovember}, "en control",
       {1, 2, 3, 4, 5}},
      // Strip 2 is the only one of 2026-11-02: that day is passed over.
      {"in a suggestion's days", Daily({0, 0}, {2}), {}, "sin referencia", {1, 3, 4, 5, 6}},
      // Six strips, the third far off and set aside: the baseline of the other five.
      {"an old baseline holding one",
       MovedAndExcluded(Daily({0}, {}), 3, 300),
       {{1, 1, "2026-11-07T00:00:00", {1, 2, 3, 4, 5, 6}, ""}},
       "en control",
       {1, 2, 4, 5, 6}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorHistory full = ComputeHistory(ExampleProcessor(), c.strips, c.baselines, {});
    const ProcessorHistory absent = ComputeHistory(ExampleProcessor(), Without(c.strips), c.baselines, {});
    ASSERT_EQ(full.periods.size(), absent.periods.size());
    for (std::size_t p = 0; p < full.periods.size(); ++p) {
      EXPECT_EQ(full.periods[p].baseline.averages, absent.periods[p].baseline.averages);
      EXPECT_EQ(full.periods[p].baseline.firstDay, absent.periods[p].baseline.firstDay);
    }
    std::size_t k = 0;
    for (std::size_t i = 0; i < full.strips.size(); ++i) {
      if (full.strips[i].Excluded()) {
        // Still compared, so it can be drawn apart, but never a trend.
        if (full.control[i]) {
          EXPECT_TRUE(full.control[i]->excluded);
          EXPECT_EQ(StatusText(full.control[i]), "apartada");
          EXPECT_FALSE(full.control[i]->Trend());
          EXPECT_FALSE(full.control[i]->speed.inTrend);
        }
        continue;
      }
      ASSERT_EQ(full.strips[i].id, absent.strips[k].id);
      EXPECT_EQ(Summary(full.control[i]), Summary(absent.control[k])) << "strip " << full.strips[i].id;
      ++k;
    }
    const ProcessorOverview overview = OverviewOf(full, "2026-11-20");
    const ProcessorOverview expected = OverviewOf(absent, "2026-11-20");
    ASSERT_TRUE(overview.lastStrip);
    EXPECT_EQ(overview.lastStrip->id, expected.lastStrip->id);
    EXPECT_EQ(StatusText(overview.lastControl), c.lastStatus);
    EXPECT_EQ(overview.openActions, expected.openActions);
    EXPECT_EQ(SuggestBaselineStrips(full.strips, {}), c.suggested);
    EXPECT_EQ(SuggestBaselineStrips(absent.strips, {}), c.suggested);
  }
}

TEST(ExcludedStrip, KeepsItsDifferencesAgainstItsPeriod) {
  const ProcessorHistory h = ComputeHistory(ExampleProcessor(), Daily({0, 200}, {7}), {kNovember}, {});
  ASSERT_TRUE(h.control[6]);
  EXPECT_EQ(h.control[6]->speed.difference, 200);
  EXPECT_EQ(h.control[6]->Worst(), Level::OutOfControl);  // how far off it was
  EXPECT_TRUE(h.problems.empty());
}

TEST(ExcludedStrip, ABaselineHoldingOneIsComputedWithoutItAndSaysSo) {
  // Five strips, one of them set aside: four left, so no baseline.
  const ProcessorHistory four = ComputeHistory(ExampleProcessor(), Daily({}, {3}), {kNovember}, {});
  EXPECT_TRUE(four.periods.empty());
  ASSERT_EQ(four.problems.size(), 2u);
  EXPECT_EQ(four.problems[0], "la referencia 1 usa la tira 3, apartada (exposición errónea): se calcula sin ella");
  EXPECT_NE(four.problems[1].find("la referencia 1 ya no se puede calcular: una referencia necesita al menos 5 "
                                  "tiras de 5 días distintos (hay 4 tiras de 4 días); la tira 3 está apartada"),
            std::string::npos)
      << four.problems[1];

  // Six strips: the other five still make it, and the problem is listed.
  const ProcessorHistory six =
      ComputeHistory(ExampleProcessor(), Daily({0}, {3}), {{1, 1, "2026-11-07T00:00:00", {1, 2, 3, 4, 5, 6}, ""}}, {});
  ASSERT_EQ(six.periods.size(), 1u);
  ASSERT_EQ(six.problems.size(), 1u);
  EXPECT_NE(six.problems[0].find("usa la tira 3"), std::string::npos);
}

TEST(ExcludedStrip, BaselineFromStripsLeavesItOutAndNamesItInARefusal) {
  const std::vector<StripRecord> strips = Daily({0}, {2, 4});
  const BaselineOutcome outcome = BaselineFromStrips(strips, ControlSettings{});
  EXPECT_FALSE(outcome.baseline);
  EXPECT_NE(outcome.refusal.find("(hay 4 tiras de 4 días); las tiras 2, 4 están apartadas y no cuentan"),
            std::string::npos)
      << outcome.refusal;
}

// A crossover of 2026-12-01 to 05: old-batch strips 20 + day, new-batch
// 30 + day at +0.04.
class ExcludedCrossoverTest : public ::testing::Test {
 protected:
  void SetUp() override {
    strips = Daily({}, {});
    for (int day = 1; day <= 5; ++day) {
      strips.push_back(ExampleStrip(20 + day, DayText(12, day) + "T08:00:00"));
      strips.push_back(ExampleStrip(30 + day, DayText(12, day) + "T09:00:00", 40));
    }
    crossover.at = "2026-12-05T12:00:00";
    crossover.kind = EventKind::FilmCrossover;
    for (RecordId day = 1; day <= 5; ++day) crossover.crossoverPairs.push_back({20 + day, 30 + day});
  }
  void Exclude(RecordId id) {
    for (StripRecord& s : strips) {
      if (s.id == id) s.exclusion = "mal revelada";
    }
  }
  std::vector<StripRecord> strips;
  EventRecord crossover;
};

TEST_F(ExcludedCrossoverTest, APairWithAnExcludedStripIsLeftOut) {
  ProcessorHistory h = ComputeHistory(ExampleProcessor(), strips, {kNovember}, {crossover});
  ASSERT_TRUE(h.problems.empty());
  ASSERT_EQ(h.periods[0].shifts.size(), 1u);

  // Four pairs left: no crossover, and the problem says why.
  Exclude(33);
  h = ComputeHistory(ExampleProcessor(), strips, {kNovember}, {crossover});
  EXPECT_TRUE(h.periods[0].shifts.empty());
  ASSERT_EQ(h.problems.size(), 1u);
  EXPECT_EQ(h.problems[0],
            "el cruce del 2026-12-05 no se puede calcular: un cruce necesita al menos 5 parejas de tiras de 5 días "
            "distintos (sin las parejas de las tiras apartadas 33)");

  const CrossoverPlan plan = PlanCrossover(h, "2026-12-05", {21, 22, 23, 24, 25}, {31, 32, 33, 34, 35});
  EXPECT_EQ(plan.refusal, "la tira 33 está apartada y no puede formar parte de un cruce");
}

}  // namespace
}  // namespace densilab
