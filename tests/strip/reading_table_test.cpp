/*
 * Checks the table of 21 readings: its fixed captions, the text and density kept for a row, the
 * change listener and the row bounds. Rows count from 1, so the tests subtract one to index their
 * own arrays. A text enters through SetReading, and both the density and the listener's call
 * follow from it.
 */
#include "strip/reading_table.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

namespace densilab {
namespace {

TEST(ReadingTable, HasTheFixedCaptionsOfTheWedge) {
  const char* const step[] = {"Base +Velo", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11",
                              "12", "13", "14", "15", "16", "17", "18", "19", "20", "21"};
  const char* const logE[] = {"0.00", "0.15", "0.30", "0.45", "0.60", "0.75", "0.90",
                              "1.05", "1.20", "1.35", "1.50", "1.65", "1.80", "1.95",
                              "2.10", "2.25", "2.40", "2.55", "2.70", "2.85", "3.00"};
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(ReadingTable::StepCaption(row), step[row - 1]);
    EXPECT_EQ(ReadingTable::LogExposureCaption(row), logE[row - 1]);
    // Row 1 is captioned "Base +Velo", not with a number, so its step is 0; row 2 gives 2 and row
    // 21 gives 21.
    EXPECT_EQ(ReadingTable::Step(row), row == 1 ? 0 : row);
  }
  EXPECT_DOUBLE_EQ(ReadingTable::LogExposure(21), 3.0);
}

TEST(ReadingTable, StartsAtZeroAndKeepsTextsAsTyped) {
  ReadingTable table;
  for (int row = 1; row <= 21; ++row) EXPECT_EQ(table.Reading(row), "0");

  std::vector<int> changed;
  table.SetChangeListener([&](int row) { changed.push_back(row); });
  table.SetReading(3, " 1,25x");
  table.SetReading(3, " 1,25x");  // the same text again reports nothing
  table.SetReading(21, "2.84");
  EXPECT_EQ(table.Reading(3), " 1,25x");
  // The comma ends the number, so " 1,25x" has density 1 while its text keeps the blank, the comma
  // and the "x".
  EXPECT_EQ(table.Density(3), 1);
  EXPECT_EQ(table.Density(21), 2.84);
  EXPECT_EQ(changed, (std::vector<int>{3, 21}));
}

// The density is read when the text is set, so it must follow every change,
// already when the listener hears of it.
TEST(ReadingTable, ADensityFollowsItsTextAsTheListenerHearsOfIt) {
  ReadingTable table;
  std::vector<double> heard;
  table.SetChangeListener([&](int row) { heard.push_back(table.Density(row)); });
  for (const char* text : {"1.5", "abc", "2e-1", "0.2", "", "-0.1"}) table.SetReading(7, text);
  // "2e-1" and "0.2" are both 0.2, yet both are heard: the listener follows the text, not the
  // density.
  EXPECT_EQ(heard, (std::vector<double>{1.5, 0, 0.2, 0.2, 0, -0.1}));
  EXPECT_EQ(table.Density(7), -0.1);
  EXPECT_EQ(table.Density(8), 0);
}

TEST(ReadingTable, HasNoRowOutsideOneToTwentyOne) {
  ReadingTable table;
  for (int row : {0, 22, -1}) {
    EXPECT_THROW(table.Reading(row), std::out_of_range);
    EXPECT_THROW(table.SetReading(row, "1"), std::out_of_range);
    EXPECT_THROW(ReadingTable::StepCaption(row), std::out_of_range);
  }
}

}  // namespace
}  // namespace densilab
