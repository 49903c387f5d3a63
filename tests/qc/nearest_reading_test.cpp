#include "qc/nearest_reading.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

namespace densilab {
namespace {

// A table of zeros with the given rows set.
ReadingTable TableWith(const std::map<int, const char*>& readings) {
  ReadingTable table;
  for (const auto& [row, text] : readings) table.SetReading(row, text);
  return table;
}

TEST(FindNearestReading, AllZeroTableYieldsNoRowFromEveryCaller) {
  const ReadingTable table;
  const double b = table.Density(1);
  EXPECT_EQ(FindNearestReading(table, 1.0, std::abs(1.0 - b), SideCondition::AnySide), 0);
  EXPECT_EQ(FindNearestReading(table, b + 1.0, std::abs(b + 1.0), SideCondition::AnySide), 0);
  EXPECT_EQ(FindNearestReading(table, 2.2, 2.2, SideCondition::AtOrBelow), 0);
  EXPECT_EQ(FindNearestReading(table, 0.45, 0.45, SideCondition::AtOrAbove), 0);
  EXPECT_EQ(FindNearestReading(table, b + 2.0, b + 2.0, SideCondition::AtOrAbove), 0);
  EXPECT_EQ(FindNearestReading(table, b + 0.25, b + 0.25, SideCondition::AtOrBelow), 0);
  EXPECT_EQ(FindNearestReading(table, 1.0, 1, SideCondition::AnySide), 0);
  EXPECT_EQ(FindNearestReading(table, b + 1.0, b + 1.0, SideCondition::AnySide), 0);
  EXPECT_EQ(FindNearestReading(table, 2.0, 2, SideCondition::AnySide), 0);
}

TEST(FindNearestReading, TiesGoToTheLowerRow) {
  // 0.80 and 1.20 lie at exactly equal double distances from 1.0.
  EXPECT_EQ(FindNearestReading(TableWith({{5, "0.80"}, {9, "1.20"}}), 1.0, 1, SideCondition::AnySide), 5);
  // 0.9 lies nearer than 1.1 in double arithmetic, whichever row holds it.
  EXPECT_EQ(FindNearestReading(TableWith({{5, "0.90"}, {9, "1.10"}}), 1.0, 1, SideCondition::AnySide), 5);
  EXPECT_EQ(FindNearestReading(TableWith({{5, "1.10"}, {9, "0.90"}}), 1.0, 1, SideCondition::AnySide), 9);
  EXPECT_EQ(FindNearestReading(TableWith({{7, "2.0"}, {3, "2.0"}}), 2.2, 2.2, SideCondition::AtOrBelow), 3);
}

TEST(FindNearestReading, BoundIsExclusiveAndSideConditionInclusive) {
  struct Case {
    std::map<int, const char*> readings;
    double target, bound;
    SideCondition side;
    int row;
  } const cases[] = {
      // Method 2's lower density: 0.30 fails the side, 0.95 lies outside the bound.
      {{{3, "0.30"}, {6, "0.50"}, {9, "0.95"}}, 0.45, 0.45, SideCondition::AtOrAbove, 6},
      {{{3, "0.30"}, {6, "0.90"}}, 0.45, 0.45, SideCondition::AtOrAbove, 0},
      {{{3, "0.30"}, {6, "0.95"}, {9, "1.5"}}, 0.45, 0.45, SideCondition::AtOrAbove, 0},
      // Method 2's upper density: exactly 2.2 is chosen, 2.25 never.
      {{{14, "2.2"}}, 2.2, 2.2, SideCondition::AtOrBelow, 14},
      {{{14, "2.25"}}, 2.2, 2.2, SideCondition::AtOrBelow, 0},
      // Methods 4 and 6: speed readings strictly between 0 and 2.0.
      {{{4, "1.999"}}, 1.0, 1, SideCondition::AnySide, 4},
      {{{4, "2.0"}}, 1.0, 1, SideCondition::AnySide, 0},
      {{{4, "-0.5"}}, 1.0, 1, SideCondition::AnySide, 0},
      {{{4, "3.99"}}, 2.0, 2, SideCondition::AnySide, 4},
      {{{4, "4.0"}}, 2.0, 2, SideCondition::AnySide, 0},
      // A negative bound admits nothing.
      {{{4, "1.0"}}, 1.0, -1, SideCondition::AnySide, 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FindNearestReading(TableWith(c.readings), c.target, c.bound, c.side), c.row)
        << "target " << c.target;
  }
}

TEST(FindNearestReading, MethodOneNeverChoosesRowOneItself) {
  // Row 1 as near to 1.0 as every other reading: nothing is strictly nearer.
  auto table = TableWith({{1, "0.8"}, {5, "1.2"}});
  EXPECT_EQ(FindNearestReading(table, 1.0, std::abs(1.0 - table.Density(1)), SideCondition::AnySide), 0);
  // A reading of 0 can only be chosen by method 1, when D(1) lies above 2.0.
  table = TableWith({{1, "2.5"}});
  EXPECT_EQ(FindNearestReading(table, 1.0, std::abs(1.0 - table.Density(1)), SideCondition::AnySide), 2);
}

TEST(FindNearestReading, BaseRelativeSearchesFindRowOneWhenBaseIsPositive) {
  const auto table = TableWith({{1, "0.01"}});
  const double b = table.Density(1);
  EXPECT_EQ(FindNearestReading(table, b + 1.0, std::abs(b + 1.0), SideCondition::AnySide), 1);
  EXPECT_EQ(FindNearestReading(table, b + 1.0, b + 1.0, SideCondition::AnySide), 1);
  EXPECT_EQ(FindNearestReading(table, b + 2.0, b + 2.0, SideCondition::AnySide), 1);
  // With D(1) = 0 row 1 lies exactly on the bound.
  const ReadingTable zeros;
  EXPECT_EQ(FindNearestReading(zeros, 1.0, 1.0, SideCondition::AnySide), 0);
}

}  // namespace
}  // namespace densilab
