/*
 * Fixes the text rules of a strip: how a reading is normalized, how 21 readings become
 * Windows-1252 bytes, how bytes are split back into fields, and how paths and titles are made.
 * Parsing accepts more than encoding writes, such as commas, quotes and lone line ends. Its second
 * argument tells whether the bytes are the whole file, which decides if a missing field means a
 * short file or one cut off too early.
 */
#include "strip/strip_format.h"

#include <gtest/gtest.h>

namespace densilab {
namespace {

// One character gets ".00"; a comma in second place becomes a point; three characters with a point
// there get a "0". So "1,2" turns into "1.2" and then "1.20". In "12,5" the comma stands third, so
// nothing changes. "ñ" counts as one character although it takes two bytes.
TEST(NormalizeReading, LooksOnlyAtTheCommaPlaceAndTheLength) {
  const std::pair<const char*, const char*> cases[] = {
      {"0", "0.00"},   {"5", "5.00"},   {"1,2", "1.20"},    {"1,25", "1.25"},
      {"1.2", "1.20"}, {"1.25", "1.25"}, {"1,", "1."},      {"12,5", "12,5"},
      {"2.105", "2.105"}, {"", ""},     {"ab", "ab"},       {"ñ", "ñ.00"},
  };
  for (const auto& [before, after] : cases) EXPECT_EQ(NormalizeReading(before), after) << before;
}

TEST(EncodeStrip, WritesOneWindows1252LinePerReadingEndedByCrLf) {
  StripReadings readings;
  readings.fill("0.00");
  readings[1] = "1,2é€";
  readings[2] = "Ω";  // not in the code page
  // Each accented letter and the euro sign take one byte in this code page, while a character
  // outside it is written as "?" and cannot be read back.
  std::string expected;
  for (int i = 0; i < 21; ++i) {
    expected += i == 1 ? std::string("1,2\xE9\x80") : i == 2 ? "?" : "0.00";
    expected += "\r\n";
  }
  EXPECT_EQ(EncodeStrip(readings), expected);
  EXPECT_EQ(DecodeWindows1252("1,2\xE9\x80"), "1,2é€");
}

// The texts given fill the first rows and `rest` fills the others; there must be no more than 21.
StripReadings Lines(std::initializer_list<const char*> first, const char* rest = "0.00") {
  StripReadings r;
  r.fill(rest);
  std::size_t i = 0;
  for (const char* text : first) r[i++] = text;
  return r;
}

std::string Repeat(const std::string& line, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += line;
  return out;
}

TEST(ParseStrip, SplitsTheFileIntoItsFirst21Fields) {
  // Each case must yield 21 fields however they are separated: "1.2,3.4" gives two, so 19 more
  // lines follow. Blanks before a field are dropped and those after it kept. Text between a
  // closing quote and the next comma is dropped.
  struct Case {
    const char* what;
    std::string bytes;
    StripReadings readings;
  } const cases[] = {
      {"saved file", Repeat("0.00\r\n", 21), Lines({})},
      {"more than 21 lines", Repeat("0.00\r\n", 21) + "9\r\n9\r\n", Lines({})},
      {"commas split fields", "1.2,3.4\r\n" + Repeat("0.00\r\n", 19), Lines({"1.2", "3.4"})},
      {"one line of 21 values", Repeat("0.00,", 20) + "0.00", Lines({})},
      {"blanks before a field", "   1.25\r\n\t2\r\n" + Repeat("0.00\r\n", 19), Lines({"1.25", "2"})},
      {"blanks after a field kept", "1.25  \r\n" + Repeat("0.00\r\n", 20), Lines({"1.25  "})},
      {"quoted field", "\"1,5\" junk,\"x\"\r\n" + Repeat("0.00\r\n", 19), Lines({"1,5", "x"})},
      {"empty lines", "\r\n\n" + Repeat("0.00\r\n", 19), Lines({"", ""})},
      {"lone LF and lone CR", "1\n2\r3\r\n" + Repeat("0.00\n", 18), Lines({"1", "2", "3"})},
      {"no line end at the end", "2.84\r\n" + Repeat("0.00\r\n", 19) + "0.00", Lines({"2.84"})},
      {"last line of blanks alone", Repeat("0.00\r\n", 20) + "  \t", [] {
         StripReadings r = Lines({});
         // The 21st field is set by hand, since Lines fills from the front. A last line of blanks
         // counts as an empty field, not as a missing one.
         r[20] = "";
         return r;
       }()},
      {"open quote in the last field", Repeat("0.00\r\n", 20) + "\"1.5\r\n", [] {
         StripReadings r = Lines({});
         // A quote left open in the 21st field runs to the end of the bytes, line end included,
         // and is accepted.
         r[20] = "1.5\r\n";
         return r;
       }()},
      {"code page", "\xE9\r\n" + Repeat("0.00\r\n", 20), Lines({"é"})},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const StripParse parse = ParseStrip(c.bytes, true);
    EXPECT_EQ(parse.error, StripParseError::None);
    EXPECT_EQ(parse.readings, c.readings);
  }
}

TEST(ParseStrip, RefusesWhatIsNotAStrip) {
  EXPECT_EQ(ParseStrip("", true).error, StripParseError::TooFewFields);
  EXPECT_EQ(ParseStrip(Repeat("1\r\n", 20), true).error, StripParseError::TooFewFields);
  // The length 6 keeps the NUL and the line end after it. The NUL decides the outcome although
  // more than 21 lines are there.
  EXPECT_EQ(ParseStrip(std::string("1\r\n\0\r\n", 6) + Repeat("1\r\n", 20), true).error,
            StripParseError::NotText);
  // A start of a longer file whose fields do not end within it.
  EXPECT_EQ(ParseStrip(std::string(1000, '7'), false).error, StripParseError::TooLarge);
  // The open quote might close beyond these bytes, so the 21st field is not known. With the whole
  // file at hand the same field would be taken as it stands.
  EXPECT_EQ(ParseStrip(Repeat("1\r\n", 20) + "\"2", false).error, StripParseError::TooLarge);
  // All 21 fields end within the bytes, so it does not matter that the file goes on.
  EXPECT_EQ(ParseStrip(Repeat("1\r\n", 21), false).error, StripParseError::None);
  // Nothing at all after the 20th line end is no 21st field.
  EXPECT_EQ(ParseStrip(Repeat("1\r\n", 20), true).error, StripParseError::TooFewFields);

  // The quote opens the fourth field and swallows the 17 lines after it, so only four fields are
  // found. The row reported counts from 1.
  const StripParse open = ParseStrip(Repeat("1\r\n", 3) + "\"2\r\n" + Repeat("1\r\n", 17), true);
  EXPECT_EQ(open.error, StripParseError::UnclosedQuote);
  EXPECT_EQ(open.row, 4);
  const StripParse longField =
      ParseStrip("1\r\n" + std::string(32768, '5') + "\r\n" + Repeat("1\r\n", 19), true);
  EXPECT_EQ(longField.error, StripParseError::FieldTooLong);
  EXPECT_EQ(longField.row, 2);
}

TEST(SingleLineText, LineBreaksBecomeOneSpaceAndNulIsDropped) {
  EXPECT_EQ(SingleLineText("1.5\n2.5"), "1.5 2.5");
  EXPECT_EQ(SingleLineText("1.5\r\n2.5\r3"), "1.5 2.5 3");
  // The literal is split because "\05" would be read as one octal escape instead of a NUL and a
  // "5".
  EXPECT_EQ(SingleLineText(std::string("1.\0" "5", 4)), "1.5");
  EXPECT_EQ(SingleLineText("1.25"), "1.25");
  EXPECT_TRUE(BreaksStripLine("1\r"));
  EXPECT_TRUE(BreaksStripLine(std::string("1\0", 2)));
  // Commas and quotes do not count as breaking a line; only line ends and NUL are checked for
  // here.
  EXPECT_FALSE(BreaksStripLine("1,5 \"x\""));
}

TEST(StripNames, JoinAndTitle) {
  EXPECT_EQ(JoinPath("/home/lab", "tira01.qcw"), "/home/lab/tira01.qcw");
  EXPECT_EQ(JoinPath("/", "a.qcw"), "/a.qcw");
  EXPECT_EQ(JoinPath("/home/lab", ""), "/home/lab/");
  EXPECT_EQ(TitleFor("tira01.qcw"), "Densilab   tira01");
  // The last four characters go whatever they are, so ".txt" is cut like ".qcw", and a name of
  // four or fewer leaves nothing.
  EXPECT_EQ(TitleFor("data.txt"), "Densilab   data");
  EXPECT_EQ(TitleFor(".qcw"), "Densilab   ");
  EXPECT_EQ(TitleFor("ab"), "Densilab   ");
  EXPECT_EQ(TitleFor("años.qcw"), "Densilab   años");
}

}  // namespace
}  // namespace densilab
