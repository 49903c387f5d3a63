/*
 * Checks the two steps that turn an instrument's bytes into readings. InstrumentLineSplitter
 * gathers the pieces fed to it into lines, and ParseInstrumentLine sorts one line into a reading,
 * a refused value or something to ignore. The steps meet in the last test, where an overlong run
 * of digits leaves the splitter in pieces that the parser then turns down.
 */
#include "instrument/instrument_line.h"

#include <gtest/gtest.h>

namespace densilab {
namespace {

using Kind = InstrumentLine::Kind;

TEST(InstrumentLine, TheFormatsOfTheInstruments) {
  struct Case {
    const char* line;
    Kind kind;
    const char* reading;
  } const cases[] = {
      {"V1.23", Kind::Reading, "1.23"},
      {"1.23", Kind::Reading, "1.23"},
      {"v0.45", Kind::Reading, "0.45"},
      {"V123", Kind::Reading, "1.23"},       // the point implied after the first digit
      {"045", Kind::Reading, "0.45"},
      {"R0.45 V1.23 B2.00", Kind::Reading, "1.23"},  // the visual channel
      {"R0.45,G0.50,B0.61", Kind::Reading, "0.45"},  // else the first field
      {"  2.84  ", Kind::Reading, "2.84"},
      {"6.00", Kind::Reading, "6.00"},
      {"-0.00", Kind::Reading, "0.00"},
      {"-0.02", Kind::Refused, ""},
      {"V6.01", Kind::Refused, ""},
      {"V999", Kind::Refused, ""},  // three digits go up to 9.99, above 6.00
      {"V12", Kind::Ignored, ""},
      {"V1234", Kind::Ignored, ""},
      {"CAL OK", Kind::Ignored, ""},
      {"V1.2.3", Kind::Ignored, ""},
      {"", Kind::Ignored, ""},
      {"X1.23", Kind::Ignored, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const InstrumentLine line = ParseInstrumentLine(c.line);
    EXPECT_EQ(line.kind, c.kind) << line.why;
    EXPECT_EQ(line.reading, c.reading);
    // The text stays as received, blanks included: "  2.84  " gives the reading 2.84 but keeps its
    // spaces here.
    EXPECT_EQ(line.text, c.line);
    // A reason goes with refused and ignored lines alike, the empty line too, and never with a
    // reading.
    EXPECT_EQ(line.why.empty(), c.kind == Kind::Reading) << line.why;
  }
}

TEST(InstrumentLineSplitter, LinesEndInCrLfOrCrLfWhateverThePieces) {
  const std::string stream = "V1.23\r\n0.45\r2.00\nnoise\r\n\r\nV123\n";
  InstrumentLineSplitter whole;
  const std::vector<std::string> expected = {"V1.23", "0.45", "2.00", "noise", "", "V123"};
  EXPECT_EQ(whole.Feed(stream), expected);
  InstrumentLineSplitter bytes;
  std::vector<std::string> got;
  // Byte by byte, the CR and LF of one ending come in separate calls, so the splitter must
  // remember the CR or "V1.23" would be followed by an empty line.
  for (char c : stream) {
    for (std::string& line : bytes.Feed(std::string(1, c))) got.push_back(line);
  }
  EXPECT_EQ(got, expected);
  // A line with no end is given out at the limit, then ignored as too long.
  InstrumentLineSplitter flood;
  const std::vector<std::string> cut = flood.Feed(std::string(1000, '7'));
  ASSERT_EQ(cut.size(), 1000 / InstrumentLineSplitter::kMaxLine);
  EXPECT_EQ(ParseInstrumentLine(cut[0]).why, "línea demasiado larga");
}

}  // namespace
}  // namespace densilab
