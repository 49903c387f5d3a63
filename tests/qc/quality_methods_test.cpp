/*
 * Checks the texts that the calculation methods write into the result fields and the marker calls
 * they make, which a recorder keeps instead of drawing. The methods look for the rows nearest to
 * their target densities and turn them into a step, a speed density or a contrast. The fields are
 * input as well as output: methods 4, 5 and 6 read the speed density back from its field, so text
 * left by an earlier run counts when no speed row is found. Several tests therefore set fields
 * before running a method.
 */
#include "qc/quality_methods.h"

#include <gtest/gtest.h>

#include "support/recording_markers.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

using testing::Fill;
using testing::kGradientExample;
using testing::kSpeedExample;
using testing::RecordingMarkers;

class QualityMethodsTest : public ::testing::Test {
 protected:
  std::string Text(ResultField f) const { return results.Text(f); }
  // A table of 0.5 everywhere but the speed row, which holds exactly 1.0.
  void SpeedRowAt(int row) {
    // The other rows read 0.05, so a contrast taken from one of them is 0.05 - 1.0 = -0.95, which
    // the four-character field shows as "-0.9".
    for (int r = 1; r <= 21; ++r) table.SetReading(r, r == row ? "1.0" : "0.05");
  }

  ReadingTable table;
  ResultFields results;
  RecordingMarkers markers;
  QualityMethods methods{table, results, markers};
};

TEST_F(QualityMethodsTest, WorkedExampleFillsEveryField) {
  Fill(table, kSpeedExample);
  methods.RunAll();
  // The contrasts can be traced by hand: method 2 gives 2.02 - 0.45 = 1.57, method 4 gives 1.82 -
  // 0.98 = 0.84 from the row four below the speed row, method 5 gives 2.21 - 1.19 = 1.02 and
  // method 6 gives 2.02 - 0.98 = 1.04.
  struct Expected {
    MethodResult method;
    const char *paso, *iv, *ic;
  } const expected[] = {
      {kMethod1, "9", "0.98", "0.41"},  {kMethod2, "10", "1.19", "1.57"},
      {kMethod4, "9", "0.98", "0.84"},  {kMethod5, "10", "1.19", "1.02"},
      {kMethod6, "9", "0.98", "1.04"},
  };
  for (const auto& e : expected) {
    EXPECT_EQ(Text(e.method.paso), e.paso) << FieldName(e.method.paso);
    EXPECT_EQ(Text(e.method.iv), e.iv) << FieldName(e.method.iv);
    EXPECT_EQ(Text(e.method.ic), e.ic) << FieldName(e.method.ic);
  }
  ASSERT_EQ(markers.speedContrast.size(), 1u);
  EXPECT_EQ(markers.speedContrast[0].contrastRow, 15);
  EXPECT_EQ(markers.speedContrast[0].topDensity, 2.84);
}

TEST_F(QualityMethodsTest, ResultsUseTheGivenDecimalSeparator) {
  Fill(table, kSpeedExample);
  methods.SetDecimalSeparator(",");
  methods.FixedDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Ic2), "1,57");
}

TEST_F(QualityMethodsTest, AllZeroTableReachesEveryLimitWithoutReadingOutside) {
  results.Set(ResultField::Iv6, "0.5");  // an earlier run's text
  // With no contrast row the density counts as 0, so Ic5 becomes 0 - 0.25 = -0.25, cut to "-0.2".
  // Ic6 likewise becomes 0 - 0.5.
  results.Set(ResultField::Iv5, "0.25");
  methods.RunAll();
  EXPECT_EQ(Text(ResultField::Paso1), "0");
  EXPECT_EQ(Text(ResultField::Iv1), "0");
  EXPECT_EQ(Text(ResultField::Ic1), "-");
  EXPECT_EQ(Text(ResultField::Paso2), "0");
  EXPECT_EQ(Text(ResultField::Ic2), "0");
  EXPECT_EQ(Text(ResultField::Ic3), "-");
  EXPECT_EQ(Text(ResultField::Ic4), "0");  // row 4 minus the old iv4 "0"
  EXPECT_EQ(Text(ResultField::Ic5), "-0.2");
  EXPECT_EQ(Text(ResultField::Ic6), "-0.5");
  EXPECT_TRUE(markers.gradient.empty());
  ASSERT_EQ(markers.speedContrast.size(), 1u);
  EXPECT_EQ(markers.speedContrast[0].contrastRow, 0);
}

// Method 1 needs the rows on both sides of the speed row, so row 21 gives "-". Method 4 needs the
// row four further on: 17 + 4 = 21 still exists, while 18 + 4 = 22 does not.
TEST_F(QualityMethodsTest, NeighbourRowsAtTheEdgesOfTheTable) {
  struct Case {
    int speedRow;
    const char *ic1, *ic4;
  } const cases[] = {
      {2, "0", "-0.9"},   // ic1 = D(3) - D(1); -0.95 cut to four characters
      {17, "0", "-0.9"},  // ic4 uses row 21
      {18, "0", "-"},  {20, "0", "-"}, {21, "-", "-"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speedRow);
    SpeedRowAt(c.speedRow);
    // Neighbouring cases expect equal texts, so a value left over from the case before could pass
    // unnoticed without this reset.
    results.Set(ResultField::Ic1, "x");
    results.Set(ResultField::Ic4, "x");
    methods.NeighbourStepsMethod();
    methods.FourStepsMethod();
    EXPECT_EQ(Text(ResultField::Paso1), ReadingTable::StepCaption(c.speedRow).substr(0, 4));
    EXPECT_EQ(Text(ResultField::Ic1), c.ic1);
    EXPECT_EQ(Text(ResultField::Paso4), ReadingTable::StepCaption(c.speedRow).substr(0, 4));
    EXPECT_EQ(Text(ResultField::Iv4), "1.0");
    EXPECT_EQ(Text(ResultField::Ic4), c.ic4);
  }
}

TEST_F(QualityMethodsTest, SpeedRowOneShowsItsCaptionOrItsNumber) {
  SpeedRowAt(1);  // D(1) = 1.0, every other reading 0.05
  methods.FourStepsMethod();
  methods.GrossDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Paso4), "Base");
  EXPECT_EQ(Text(ResultField::Ic4), "-0.9");
  EXPECT_EQ(Text(ResultField::Paso6), "Base");
  // Method 2 finds row 1 when nothing else lies strictly within 1.0 of D(1) + 1.0.
  for (int r = 2; r <= 21; ++r) table.SetReading(r, "0");
  // The target is now 0.2 + 1.0 = 1.2. Row 1 lies 1.0 away from it and the zeros 1.2, so row 1
  // wins.
  table.SetReading(1, "0.2");
  methods.FixedDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Paso2), "1");
  EXPECT_EQ(Text(ResultField::Iv2), "0.2");
}

TEST_F(QualityMethodsTest, SpeedDensityIsReadBackFromTheCutField) {
  Fill(table, kSpeedExample);
  // The field cuts 1.005 to "1.00". Subtracting the full reading would give 0.815 and show "0.81"
  // instead of "0.82".
  table.SetReading(9, "1.005");
  methods.FourStepsMethod();
  methods.NetDensitiesMethod();
  methods.GrossDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Iv4), "1.00");
  EXPECT_EQ(Text(ResultField::Ic4), "0.82");  // 1.82 - 1.00, not 1.82 - 1.005
  EXPECT_EQ(Text(ResultField::Ic6), "1.02");  // 2.02 - 1.00
  // The same for method 5: the cut 1.19 gives 1.02, while 1.195 would give 1.015 and show "1.01".
  table.SetReading(10, "1.195");
  methods.NetDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Iv5), "1.19");
  EXPECT_EQ(Text(ResultField::Ic5), "1.02");  // 2.21 - 1.19
}

TEST_F(QualityMethodsTest, NoSpeedRowKeepsTheOldTextsAndUsesThem) {
  results.Set(ResultField::Iv4, "0.3");
  results.Set(ResultField::Paso4, "7");
  // Not finding a speed row leaves the row number at 0, so the contrast row becomes 0 + 4 = 4,
  // which is why this row is the one filled.
  table.SetReading(4, "2.5");  // too far from 1.0 to be a speed row
  methods.FourStepsMethod();
  EXPECT_EQ(Text(ResultField::Iv4), "0.3");
  EXPECT_EQ(Text(ResultField::Paso4), "7");
  EXPECT_EQ(Text(ResultField::Ic4), "2.2");  // row 4 minus the old 0.3
}

// Method 2 differs here from method 4: it writes the step even when the search finds nothing, but
// the speed density only when there is a row.
TEST_F(QualityMethodsTest, FixedDensitiesWritesItsStepInEveryRun) {
  Fill(table, kSpeedExample);
  methods.FixedDensitiesMethod();
  ASSERT_EQ(Text(ResultField::Paso2), "10");
  for (int r = 1; r <= 21; ++r) table.SetReading(r, "0");
  methods.FixedDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Paso2), "0");   // no speed row now
  EXPECT_EQ(Text(ResultField::Iv2), "1.19");  // the density keeps its old text
}

TEST_F(QualityMethodsTest, FixedDensitiesWithoutLowerOrUpperDensity) {
  Fill(table, kSpeedExample);
  // The lower density must be at least 0.45 and less than 0.45 away from it. 0.3 fails the first
  // condition and 0.95, at a distance of 0.5, the second, so 0 is subtracted from 2.02.
  for (int r = 4; r <= 8; ++r) table.SetReading(r, r < 6 ? "0.3" : "0.95");
  methods.FixedDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Ic2), "2.02");  // the upper density alone
  // No reading above 0 and up to 2.2: no lower density either.
  for (int r = 1; r <= 21; ++r) table.SetReading(r, r == 9 ? "-0.5" : "2.5");
  methods.FixedDensitiesMethod();
  EXPECT_EQ(Text(ResultField::Ic2), "0");
}

TEST_F(QualityMethodsTest, AverageGradientWorkedExamples) {
  Fill(table, kGradientExample);
  methods.AverageGradientMethod();
  EXPECT_EQ(Text(ResultField::Ic3), "1.34");
  ASSERT_EQ(markers.gradient.size(), 1u);
  const GradientPoints& p = markers.gradient[0];
  // The upper density 2.2 falls four ninths of the way from row 14 to row 15. The two steps lie
  // 8.675 apart for a density difference of 1.75, which gives the gradient 1.34.
  EXPECT_NEAR(p.upperStep, 14.4444444444, 1e-9);
  EXPECT_NEAR(p.lowerStep, 5.7692307692, 1e-9);
  EXPECT_DOUBLE_EQ(p.upperDensity, 2.2);
  EXPECT_DOUBLE_EQ(p.lowerDensity, 0.45);
  EXPECT_EQ(p.topDensity, 2.79);

  // Row 15 now sits exactly on the upper density, so the step is a whole 15. The distance grows to
  // 9.23 steps and the gradient falls to 1.26.
  table.SetReading(15, "2.20");
  methods.AverageGradientMethod();
  EXPECT_EQ(Text(ResultField::Ic3), "1.26");
  EXPECT_DOUBLE_EQ(markers.gradient[1].upperStep, 15);

  // G = 1.3188...: the second decimal rounds up, it is not cut.
  table.SetReading(15, "2.25");
  methods.AverageGradientMethod();
  EXPECT_EQ(Text(ResultField::Ic3), "1.32");
}

TEST_F(QualityMethodsTest, AverageGradientLimitsShowNoValueAndDrawNothing) {
  // The upper density is 2.2 and is looked for at or above that value: 1.9 is too low, and 4.5
  // lies 2.3 away, outside the bound of 2.2. With row 1 at 0 the lower target is 0.25 and row 1
  // lies exactly on its bound, which is excluded. A lower row 21 has no following row to
  // interpolate towards, and rows 5 and 6 both at 0.35 would mean dividing by zero.
  struct Case {
    const char* what;
    std::vector<std::pair<int, const char*>> changes;
  } const cases[] = {
      {"no upper row", {{14, "1.9"}, {15, "1.9"}, {16, "4.5"}, {17, "4.5"}, {18, "4.5"}, {19, "4.5"}, {20, "4.5"}, {21, "4.5"}}},
      {"no lower row", {{2, "0.5"}, {3, "0.5"}, {4, "0.5"}, {5, "0.5"}, {1, "0"}}},
      {"lower row 21", {{2, "0.5"}, {3, "0.5"}, {4, "0.5"}, {5, "0.5"}, {21, "0.4"}}},
      {"flat lower pair", {{6, "0.35"}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Fill(table, kGradientExample);
    for (const auto& [row, text] : c.changes) table.SetReading(row, text);
    markers.gradient.clear();
    methods.AverageGradientMethod();
    EXPECT_EQ(Text(ResultField::Ic3), "-");
    EXPECT_TRUE(markers.gradient.empty());
  }
}

TEST_F(QualityMethodsTest, AverageGradientIsWrittenEvenWhenTheTopReadsZero) {
  Fill(table, kGradientExample);
  table.SetReading(21, "x");
  methods.AverageGradientMethod();
  EXPECT_EQ(Text(ResultField::Ic3), "1.34");
  ASSERT_EQ(markers.gradient.size(), 1u);  // the plot skips markers it cannot place
  EXPECT_EQ(markers.gradient[0].topDensity, 0);
}

TEST_F(QualityMethodsTest, HugeReadingsNeverGiveARowOutsideTheTable) {
  // Adding 2.0 to 1e300 leaves a double unchanged, so targets relative to the base coincide with
  // the readings, and equal readings give no slope to interpolate on. 1e400 exceeds the range of
  // double altogether.
  for (const char* huge : {"1e300", "1e400", "-1e400", "1e308"}) {
    SCOPED_TRACE(huge);
    for (int r = 1; r <= 21; ++r) table.SetReading(r, huge);
    methods.RunAll();
    EXPECT_EQ(Text(ResultField::Ic3), "-");
  }
}

}  // namespace
}  // namespace densilab
