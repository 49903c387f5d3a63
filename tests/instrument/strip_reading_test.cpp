#include "instrument/strip_reading.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include "strip/number_text.h"

namespace densilab {
namespace {

TEST(ConvertReading, OneStoredFormWhoseNumberIsTheOneTyped) {
  struct Case {
    const char* typed;
    const char* stored;  // empty with `refused` or for an empty text
    bool refused;
  } const cases[] = {
      {"1,09", "1.09", false},  // TextToNumber of the text as typed would read 1
      {"1.09", "1.09", false},
      {" 1.09 ", "1.09", false},
      {"\t1,09", "1.09", false},
      {"+1.09", "1.09", false},
      {"+1,09", "1.09", false},
      {"1", "1.00", false},
      {"1.2", "1.20", false},
      {"1,2", "1.20", false},
      {"0.234", "0.234", false},
      {"6.00", "6.00", false},
      {"0", "0.00", false},
      {"", "", false},
      {"   ", "", false},
      {"-0.01", "", true},
      {"-0.00", "", true},
      {"1,0,9", "", true},   // a comma left in would also split the strip file's line
      {"10,9", "", true},    // the comma not in second place is not a decimal one
      {"abc", "", true},
      {"1.09abc", "", true},
      {"1.", "", true},
      {".5", "", true},
      {"+", "", true},
      {"1 09", "", true},
      {"6.01", "", true},
      {"12", "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("«") + c.typed + "»");
    const ReadingConversion out = ConvertReading(c.typed);
    EXPECT_EQ(out.reading, c.stored);
    EXPECT_EQ(!out.why.empty(), c.refused) << out.why;
    if (!out.reading.empty()) {
      // Stored again it stays as it is: the file, the row and the preview agree.
      EXPECT_EQ(ConvertReading(out.reading).reading, out.reading);
      EXPECT_EQ(NormalizeReading(out.reading), out.reading);
    }
  }
  EXPECT_EQ(ConvertReading("-0.01").why, "una densidad no puede ser negativa");
  EXPECT_EQ(ConvertReading("7").why, "lectura imposible: más de 6.00");
}

TEST(StripInProgress, ReadingsFromTheInstrumentFillTheBoxesInTurn) {
  StripInProgress strip;
  EXPECT_EQ(strip.Current(), 1);
  EXPECT_FALSE(strip.Dirty());
  for (int row = 1; row <= 21; ++row) {
    EXPECT_EQ(strip.Take(std::to_string(row % 6) + ".5"), "");
  }
  EXPECT_TRUE(strip.Complete());
  EXPECT_EQ(strip.Filled(), 21);
  EXPECT_EQ(strip.Reading(7), "1.50");  // one conversion for the instrument's text too
  EXPECT_EQ(strip.Current(), 21);       // past the last box it stays
  EXPECT_EQ(strip.Take("2.91"), "");
  EXPECT_EQ(strip.Reading(21), "2.91");
  EXPECT_EQ(strip.Reading(20), "2.50");

  // A box chosen again is re-read, and the next one follows it.
  strip.Choose(3);
  EXPECT_EQ(strip.Take("0.24"), "");
  EXPECT_EQ(strip.Reading(3), "0.24");
  EXPECT_EQ(strip.Current(), 4);
  // Not a reading: nothing moves.
  EXPECT_EQ(strip.Take("abc"), ConvertReading("abc").why);
  EXPECT_EQ(strip.Current(), 4);
  EXPECT_EQ(strip.Reading(4), "4.50");
  EXPECT_EQ(strip.Take(""), "lectura vacía");
  EXPECT_EQ(strip.Current(), 4);

  strip.Choose(0);
  EXPECT_EQ(strip.Current(), 1);
  strip.Choose(40);
  EXPECT_EQ(strip.Current(), 21);
  EXPECT_EQ(strip.Readings()[2], "0.24");
}

TEST(StripInProgress, TypedBoxesHoldTheStoredFormOrTheirReason) {
  StripInProgress strip;
  EXPECT_EQ(strip.Type(10, "1,09"), "");
  EXPECT_EQ(strip.Reading(10), "1.09");
  EXPECT_EQ(strip.Shown(10), "1.09");
  EXPECT_EQ(strip.Current(), 1);  // typing does not move the instrument's box
  EXPECT_TRUE(strip.Dirty());

  EXPECT_NE(strip.Type(10, "1,0,9"), "");
  EXPECT_EQ(strip.Reading(10), "");  // no reading, and the text the user typed kept in sight
  EXPECT_EQ(strip.Shown(10), "1,0,9");
  EXPECT_EQ(strip.Refusal(10), ConvertReading("1,0,9").why);
  EXPECT_EQ(strip.Readings()[9], "");
  EXPECT_EQ(strip.FirstRefused(), 10);
  EXPECT_EQ(strip.Filled(), 0);

  EXPECT_EQ(strip.Type(10, ""), "");
  EXPECT_EQ(strip.FirstRefused(), 0);
  for (int row = 1; row <= 21; ++row) strip.Type(row, "1");
  EXPECT_TRUE(strip.Complete());
  strip.Type(21, "x");
  EXPECT_FALSE(strip.Complete());
  EXPECT_EQ(strip.Filled(), 20);

  EXPECT_THROW(strip.Type(0, "1"), std::out_of_range);
  EXPECT_THROW(strip.Reading(22), std::out_of_range);
}

TEST(StripInProgress, DirtyUntilSavedOrCleared) {
  StripInProgress strip;
  strip.Type(1, "");  // the box as it was: nothing entered
  EXPECT_FALSE(strip.Dirty());
  strip.Take("0.20");
  EXPECT_TRUE(strip.Dirty());
  strip.MarkSaved();
  EXPECT_FALSE(strip.Dirty());
  strip.Type(1, "0.20");  // the same text again
  EXPECT_FALSE(strip.Dirty());
  strip.Type(2, "abc");  // a refused text is still something typed
  EXPECT_TRUE(strip.Dirty());

  strip.Choose(5);
  strip.Clear();
  EXPECT_FALSE(strip.Dirty());
  EXPECT_EQ(strip.Filled(), 0);
  EXPECT_EQ(strip.FirstRefused(), 0);
  EXPECT_EQ(strip.Shown(2), "");
  EXPECT_EQ(strip.Current(), 1);
}

}  // namespace
}  // namespace densilab
