/*
 * Checks the control arithmetic, which runs in whole thousandths of density so that a value
 * exactly on a limit or a half is decided exactly. The tests follow the data: text to thousandths,
 * five days of strips to a baseline, later strips to differences, levels and trends, and pairs of
 * strips to a shift of the reference. Example() and FiveDays() supply nearly all the strips, and
 * the expected steps and differences are worked out from their numbers, so changing one reading
 * there changes results in many tests.
 */
#include "control/control.h"

#include <gtest/gtest.h>

#include "qc/nearest_reading.h"
#include "control/thousandths.h"
#include "strip/number_text.h"
#include "strip/reading_table.h"

namespace densilab {
namespace {

// 1.2345 is 1234.5 thousandths and goes to 1235, its negative to -1235. Reading stops at the first
// character that does not fit, so "2,5" is 2.000 and "abc" is 0. Values too large, even for a
// double, are held at the maximum with their sign.
TEST(Thousandths, DensitiesAreDecimalsRoundedHalfAwayFromZero) {
  struct Case {
    const char* text;
    Thousandths expected;
  } const cases[] = {
      {"1.2", 1200},   {"1.205", 1205}, {"1.2345", 1235}, {"1.2344", 1234}, {"-1.2345", -1235},
      {"0.0005", 1},   {"0.0004", 0},   {"0", 0},         {"abc", 0},       {"2,5", 2000},
      {"3.9995", 4000}, {"1e-30", 0},   {"1e400", kMaxThousandths},       {"-1e12", -kMaxThousandths},
  };
  for (const Case& c : cases) EXPECT_EQ(ReadingThousandths(c.text), c.expected) << c.text;
}

TEST(Thousandths, DifferencesAndAveragesRoundHalfAwayFromZero) {
  // Raw doubles would put 1.30 - 1.20 above 0.10 and round 1.31 - 1.205 down.
  EXPECT_EQ(RoundToHundredths(ReadingThousandths("1.30") - ReadingThousandths("1.20")), 100);
  // 1310 - 1205 is 105, exactly half way between two hundredths, and goes up to 110; the 104 below
  // falls back to 100.
  EXPECT_EQ(RoundToHundredths(ReadingThousandths("1.31") - ReadingThousandths("1.205")), 110);
  EXPECT_EQ(RoundToHundredths(-105), -110);
  EXPECT_EQ(RoundToHundredths(104), 100);
  EXPECT_EQ(RoundedQuotient(1002 + 1003, 2), 1003);   // 1002.5
  EXPECT_EQ(RoundedQuotient(-2005, 2), -1003);
  EXPECT_EQ(RoundedQuotient(6001, 5), 1200);          // 1200.2
  // The second argument is the number of decimals; the separator is a point unless a third one is
  // given.
  EXPECT_EQ(ThousandthsToText(-50, 2), "-0.05");
  EXPECT_EQ(ThousandthsToText(1205, 3, ","), "1,205");
}

// The worked example's readings, each row moved by `shift` thousandths from
// row 2 on (base+fog stays), as a developer's drift moves them.
StripDensities Example(Thousandths shift = 0, Thousandths fog = 200) {
  const Thousandths rows[21] = {200,  210,  230,  270,  340,  450,  600,  780,  980,  1190, 1400,
                                1610, 1820, 2020, 2210, 2380, 2530, 2650, 2740, 2800, 2840};
  StripDensities d{};
  // Fog replaces only index 0 and is not shifted. Since the shift reaches all other rows alike, it
  // moves the speed but not the contrast: Example(40) has 1230 on row 10, and 2060 - 490 is still
  // 1570.
  for (std::size_t i = 0; i < 21; ++i) d[i] = i == 0 ? fog : rows[i] + shift;
  return d;
}

// Days 1, 3 and 5 lie 2 above the shift and days 2 and 4 lie 2 below. The mean is 0.4 above it,
// which rounds away, so the averages equal Example(shift) although no strip does.
std::vector<DatedDensities> FiveDays(Thousandths shift = 0) {
  std::vector<DatedDensities> strips;
  for (int day = 1; day <= 5; ++day) {
    strips.push_back({"2026-11-0" + std::to_string(day), Example(shift + (day % 2 ? 2 : -2))});
  }
  return strips;
}

TEST(Baseline, StepsAndReferenceFromTheAverages) {
  const BaselineOutcome outcome = ComputeBaseline(FiveDays(), ControlSettings{});
  // Stops the test here when there is no baseline, because the next line dereferences it.
  ASSERT_TRUE(outcome.baseline) << outcome.refusal;
  const Baseline& b = *outcome.baseline;
  EXPECT_EQ(b.firstDay, "2026-11-01");
  EXPECT_EQ(b.averages[9], 1190);  // (3 x 1192 + 2 x 1188) / 5 = 1190.4
  EXPECT_EQ(b.steps, (BaselineSteps{10, 14, 6}));  // 1.19 nearest 1.20; 2.21 is above 2.20
  EXPECT_EQ(b.reference.fog, 200);
  EXPECT_EQ(b.reference.speed, b.averages[9]);
  // Steps are row numbers from 1 and averages are indexed from 0, so rows 14 and 6 are read at 13
  // and 5: 2020 - 450 = 1570.
  EXPECT_EQ(b.reference.contrast, b.averages[13] - b.averages[5]);
}

TEST(Baseline, SearchAgreesWithFindNearestReading) {
  // The integer search and the window's search pick the same rows.
  const StripDensities d = Example();
  ReadingTable table;
  for (int row = 1; row <= 21; ++row) {
    table.SetReading(row, NumberToText(static_cast<double>(d[static_cast<std::size_t>(row - 1)]) / 1000));
  }
  // 1085 lies 105 from both row 9 (980) and row 10 (1190), so the two searches must also settle a
  // tie the same way, one in integers and the other in doubles.
  for (const auto& [target, side] : {std::pair{1200, SideCondition::AnySide},
                                     std::pair{2200, SideCondition::AtOrBelow},
                                     std::pair{450, SideCondition::AtOrAbove},
                                     std::pair{2210, SideCondition::AnySide},
                                     std::pair{1085, SideCondition::AnySide}}) {
    EXPECT_EQ(FindNearestThousandths(d, target, target, side),
              FindNearestReading(table, target / 1000.0, target / 1000.0, side))
        << target;
  }
  // A tie goes to the lower row.
  StripDensities tie = d;
  // Rows 9 and 10 are now both 50 away from 1200.
  tie[8] = 1150;
  tie[9] = 1250;
  EXPECT_EQ(FindNearestThousandths(tie, 1200, 1200, SideCondition::AnySide), 9);
}

TEST(Baseline, RefusedWithItsReason) {
  struct Case {
    const char* what;
    std::vector<DatedDensities> strips;
    const char* says;
  } cases[] = {
      {"four strips", FiveDays(), "al menos 5 tiras de 5 días"},
      {"five strips of four days", FiveDays(), "al menos 5 tiras de 5 días"},
      {"no speed step", FiveDays(), "cerca de 1.20"},
      {"speed step on row 1", FiveDays(), "base más velo"},
      {"high not above low", FiveDays(), "no está por encima"},
  };
  // Each case starts from five strips that would be accepted and is then spoiled in one way, so
  // the refusal can have only that cause.
  cases[0].strips.pop_back();
  cases[1].strips[4].day = cases[1].strips[3].day;
  for (DatedDensities& s : cases[2].strips) {
    for (Thousandths& v : s.densities) v = 3000;  // every step far above every target
  }
  // A base+fog of 1.20 is nearer the target than the 1.19 of row 10, so the search lands on row 1.
  for (DatedDensities& s : cases[3].strips) s.densities = Example(0, 1200);
  for (DatedDensities& s : cases[4].strips) {
    // 2100 is first found on row 2 and 460 on row 11, so the step of the high density comes before
    // that of the low one.
    for (std::size_t i = 1; i < 21; ++i) s.densities[i] = i < 10 ? 2100 : 460;  // falling
  }
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const BaselineOutcome outcome = ComputeBaseline(c.strips, ControlSettings{});
    EXPECT_FALSE(outcome.baseline);
    EXPECT_NE(outcome.refusal.find(c.says), std::string::npos) << outcome.refusal;
  }
}

// Five baseline days, then a drift: the speed index rises by 0.04 a day.
TEST(ControlHistory, LimitsAndTheFourStripTrend) {
  const Baseline b = *ComputeBaseline(FiveDays(), ControlSettings{}).baseline;
  std::vector<DatedDensities> strips = FiveDays();
  const Thousandths drift[] = {0, -20, 40, 80, 120, 160, 150};
  for (std::size_t i = 0; i < std::size(drift); ++i) {
    strips.push_back({"2026-11-1" + std::to_string(i), Example(drift[i])});
  }
  strips.push_back({"2026-11-20", Example(0, 240)});  // fog 0.04 above
  // Goes in front and moves the rest up by one: the baseline days are at 1 to 5, the drift at 6 to
  // 12 and the strip with the higher fog at the end.
  strips.insert(strips.begin(), {"2026-10-31", Example()});  // before the baseline
  ControlSettings trendOnly;
  // Leaves only the first of the four run rules on, so the others cannot add to the status text
  // checked below.
  trendOnly.runRules = {true, false, false, false};
  const auto control = ControlHistory(strips, {{b.firstDay, b.steps, b.reference, {}}}, trendOnly);
  ASSERT_EQ(control.size(), strips.size());
  // A strip dated before the first period has no reference, so its entry is empty and has its own
  // status text.
  EXPECT_FALSE(control[0]);
  EXPECT_EQ(StatusText(control[0]), "sin referencia");

  struct Expected {
    Thousandths speedDifference;
    Level level;
    bool trend;
  } const expected[] = {
      {0, Level::InControl, false},  // 2026-11-10
      {-20, Level::InControl, false},
      {40, Level::InControl, false},
      {80, Level::InControl, false},
      {120, Level::Warning, true},        // beyond 0.10, and the fourth rise in a row
      {160, Level::OutOfControl, true},   // beyond 0.15, the run goes on
      {150, Level::Warning, false},       // 0.15 exactly is not beyond it
  };
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(i);
    const StripControl& c = *control[6 + i];
    EXPECT_EQ(c.speed.difference, expected[i].speedDifference);
    EXPECT_EQ(c.speed.level, expected[i].level);
    EXPECT_EQ(c.speed.endsTrend, expected[i].trend);
    EXPECT_EQ(c.contrast.level, Level::InControl);  // a uniform shift keeps the contrast
  }
  // The run is made of the strips at -20, 40, 80 and 120. The one at -20 belongs to it as its
  // starting point, although it lies below the strip before it.
  EXPECT_TRUE(control[7]->speed.inTrend);  // the run began on 2026-11-11
  EXPECT_FALSE(control[6]->speed.inTrend);
  EXPECT_EQ(StatusText(control[11]), "fuera de control, tendencia: 4 seguidas en aumento");
  const StripControl& fog = *control.back();
  EXPECT_EQ(fog.fog.difference, 40);
  EXPECT_EQ(fog.fog.level, Level::OutOfControl);
}

TEST(ControlHistory, ExactlyAtALimitIsNotBeyondIt) {
  const std::vector<DatedDensities> strips = {{"2026-11-01", Example(10, 230)}};  // fog +0.03
  const BaselineSteps steps{10, 14, 6};
  // The reference is given as fog, speed and contrast. Row 10 reads 1190 + 10 = 1200, and the fog
  // is 230 - 200 = 30; both sit on their limits and stay in control.
  const auto c = ControlHistory(strips, {{"2026-11-01", steps, {200, 1100, 1570}, {}}}, ControlSettings{});
  // IV 1.200 against 1.100: exactly 0.10, at the limit.
  EXPECT_EQ(c[0]->speed.difference, 100);
  EXPECT_EQ(c[0]->speed.level, Level::InControl);
  EXPECT_EQ(c[0]->fog.level, Level::InControl);
  // A lower fog is never flagged.
  const auto low = ControlHistory({{"2026-11-01", Example(0, 0)}}, {{"2026-11-01", steps, {200, 1190, 1570}, {}}},
                                  ControlSettings{});
  // The fog is 0.20 below its reference, far more than the 0.03 allowed above it, and still in
  // control.
  EXPECT_EQ(low[0]->fog.difference, -200);
  EXPECT_EQ(low[0]->fog.level, Level::InControl);
}

TEST(ControlHistory, EachStripAgainstItsOwnPeriodAndCrossover) {
  const BaselineSteps steps{10, 14, 6};
  const ControlPeriod first{"2026-11-01", steps, {200, 1190, 1570}, {}};
  ControlPeriod second{"2026-12-01", steps, {200, 1290, 1570}, {}};
  second.shifts.push_back({"2026-12-10", {0, 50, 0}});
  const std::vector<DatedDensities> strips = {
      {"2026-11-30", Example(100)},  // first period: +0.10
      {"2026-12-01", Example(100)},  // second period begins: 0
      {"2026-12-09", Example(150)},  // +0.05
      {"2026-12-10", Example(150)},  // the crossover moved the reference: 0
  };
  // The periods are passed latest first, so each strip must find its own by date and not by
  // position. Example(100) has a speed of 1290: +100 against 1190, but 0 from the day the second
  // period starts. Example(150) has 1340, which the crossover's +50 meets from its own day on.
  const auto c = ControlHistory(strips, {second, first}, ControlSettings{});
  EXPECT_EQ(c[0]->speed.difference, 100);
  EXPECT_EQ(c[1]->speed.difference, 0);
  EXPECT_EQ(c[2]->speed.difference, 50);
  EXPECT_EQ(c[3]->speed.difference, 0);
}

TEST(Crossover, ShiftsByTheMeanDifferencesOfFivePairs) {
  const BaselineSteps steps{10, 14, 6};
  std::vector<CrossoverPair> pairs;
  for (int day = 1; day <= 5; ++day) {
    const std::string d = "2026-12-0" + std::to_string(day);
    // Four pairs differ by 30 and the last by 34, so the mean speed shift is 154 / 5 = 30.8. The
    // fog differs by 1 in all five, and the contrast by 0 because rows 6 and 14 move together.
    pairs.push_back({{d, Example(0)}, {d, Example(day == 5 ? 34 : 30, 201)}});
  }
  const CrossoverOutcome outcome = ComputeCrossoverShift(pairs, steps);
  ASSERT_TRUE(outcome.shift) << outcome.refusal;
  EXPECT_EQ(*outcome.shift, (ReferenceValues{1, 31, 0}));  // 30.8 rounds to 31
  pairs[4].newBatch.day = "2026-12-06";
  EXPECT_NE(ComputeCrossoverShift(pairs, steps).refusal.find("mismo día"), std::string::npos);
  // Removes the pair with unequal days, so the refusal that follows comes from the count of four
  // alone.
  pairs.pop_back();
  EXPECT_NE(ComputeCrossoverShift(pairs, steps).refusal.find("al menos 5 parejas"), std::string::npos);
}

}  // namespace
}  // namespace densilab
