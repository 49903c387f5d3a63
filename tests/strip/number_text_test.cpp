/*
 * Checks number conversion both ways: reading a double from loose text, and writing doubles and
 * integers as plain decimal text. Tables fix the expected results case by case, with "-" as the
 * text of a number that can't be written. A seeded round trip then ties reader and writer
 * together, so changing the rounding of one can break the other's tests.
 */
#include "strip/number_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

namespace densilab {
namespace {

struct TextCase {
  const char* text;
  double number;
};

TEST(TextToNumber, ReadsTheLeadingNumber) {
  // Spaces between digits are skipped, a comma ends the number, an exponent without digits is
  // dropped ("1.5E+" gives 1.5), and text with no leading number gives 0.
  const TextCase cases[] = {
      {"Base +Velo", 0},   {"", 0},          {"1,25", 1},       {"1.25", 1.25},
      {"1 .2 5", 1.25},    {".5", 0.5},      {"-0.3", -0.3},    {"1.2.3", 1.2},
      {"1.5E2", 150},      {"-", 0},         {"abc", 0},        {"+5", 5},
      {"\t-0.3\n", -0.3},  {"1.5e-1", 0.15}, {"1.5E", 1.5},     {"1.5E+", 1.5},
      {"2e+1x", 20},       {"5.E3", 5},      {"5.", 5},         {".", 0},
      {"-.5", -0.5},       {"+-1", 0},       {"1.2x", 1.2},     {"0,85", 0},
      {"  12 ", 12},       {"007", 7},       {"1e0001", 10},    {"2.21", 2.21},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TextToNumber(c.text), c.number) << '"' << c.text << '"';
  }
}

TEST(TextToNumber, BeyondTheRangeOfADoubleSaturatesToInfinityOrZero) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(TextToNumber("1e400"), inf);
  EXPECT_EQ(TextToNumber("-1e400"), -inf);
  EXPECT_EQ(TextToNumber("123456789e99999999999999999999"), inf);
  EXPECT_EQ(TextToNumber(std::string(400, '9')), inf);
  EXPECT_EQ(TextToNumber("10e9223372036854775807"), inf);  // the largest exponent, and more digits
  // The first nonzero digit lies two places down, so the combined exponent falls just below the
  // 64-bit minimum and must not wrap round to a huge value.
  EXPECT_EQ(TextToNumber("0.01e-9223372036854775807"), 0.0);
  EXPECT_EQ(TextToNumber("1e-400"), 0.0);
  EXPECT_EQ(TextToNumber("0.000001e-99999999999999999999"), 0.0);
  // -0.0 compares equal to 0.0, so only the sign bit shows that the minus survived.
  EXPECT_TRUE(std::signbit(TextToNumber("-1e-400")));
  // The digits alone would underflow to 0; combined with the exponent first, 10^-401 times 10^400
  // gives 0.1.
  EXPECT_EQ(TextToNumber("0." + std::string(400, '0') + "1e400"), 0.1);
}

struct NumberCase {
  double number;
  const char* text;
};

TEST(NumberToText, WritesFixedPointRoundedTo15SignificantDigits) {
  const NumberCase cases[] = {
      {2.2 - 0.45, "1.75"},
      {0.5, "0.5"},
      {-0.25, "-0.25"},
      {3, "3"},
      {-0.0, "0"},
      {0.0, "0"},
      {7.0 / 12.0, "0.583333333333333"},
      {-0.125, "-0.125"},
      {0.1 + 0.2, "0.3"},
      {1.02, "1.02"},
      {0.00002, "0.00002"},
      {-1.5e-7, "-0.00000015"},
      {0.0001, "0.0001"},
      {100, "100"},
      {123456.789, "123456.789"},
      {999999999999999.0, "999999999999999"},
      {1e15, "-"},
      {-1e15, "-"},
      {999999999999999.9, "-"},  // rounds up to 10^15
      {std::numeric_limits<double>::infinity(), "-"},
      {-std::numeric_limits<double>::infinity(), "-"},
      {std::numeric_limits<double>::quiet_NaN(), "-"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NumberToText(c.number), c.text) << c.number;
  }
}

TEST(NumberToText, UsesTheGivenDecimalSeparator) {
  EXPECT_EQ(NumberToText(2.2 - 0.45, ","), "1,75");
  EXPECT_EQ(NumberToText(-0.25, ","), "-0,25");
  EXPECT_EQ(NumberToText(3, ","), "3");
  // A comma result reads back as its integer part only.
  EXPECT_EQ(TextToNumber(NumberToText(1.57, ",")), 1);
}

TEST(NumberToText, ReadsBackToTheNumberItPrinted) {
  std::mt19937_64 random(20261222);
  // 10^14.9 is about 7.9e14, below the 1e15 where "-" begins.
  std::uniform_real_distribution<double> exponent(-4, 14.9);
  for (int i = 0; i < 2000; ++i) {
    const double value = std::pow(10.0, exponent(random)) * (i % 2 ? -1 : 1);
    const std::string text = NumberToText(value);
    ASSERT_NE(text, "-") << value;
    const double back = TextToNumber(text);
    // Rounding to 15 digits shifts a value by at most 5e-15 of itself, half this tolerance.
    EXPECT_NEAR(back, value, std::abs(value) * 1e-14) << text;
    EXPECT_EQ(NumberToText(back), text);
  }
}

TEST(IntegerToText, WritesDecimalDigits) {
  EXPECT_EQ(IntegerToText(0), "0");
  EXPECT_EQ(IntegerToText(21), "21");
  EXPECT_EQ(IntegerToText(-5), "-5");
  EXPECT_EQ(IntegerToText(32767), "32767");
  EXPECT_EQ(IntegerToText(-32768), "-32768");
}

}  // namespace
}  // namespace densilab
