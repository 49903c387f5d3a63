#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace densilab {

// What one line from a densitometer gives.
struct InstrumentLine {
  enum class Kind {
    Reading,  // a density to take: `reading` holds its text, as a strip keeps it
    Refused,  // a density, but negative or above 6.00: flagged, not taken
    Ignored,  // anything else
  };
  Kind kind = Kind::Ignored;
  std::string reading;  // "1.23"
  std::string text;     // the line as it came, for the user to see
  std::string why;      // for Refused and Ignored, in Spanish
};

// Reads one line (without its end). Fields are separated by blanks or
// commas; of several, the visual channel's (letter V) is taken, else the
// first. A field is an optional filter letter (V, R, G, B, C, M or Y, in
// either case) and a density with a decimal point ("V1.23", "1.23", "-0.02"),
// or three digits with the point implied after the first ("V123" is 1.23).
InstrumentLine ParseInstrumentLine(std::string_view line);

// Cuts a byte stream into lines ended by CR, LF or CR LF, whatever pieces it
// arrives in. A line that runs past kMaxLine without an end is given out
// whole at that length (and is then ignored as too long).
class InstrumentLineSplitter {
 public:
  static constexpr std::size_t kMaxLine = 256;

  // The lines that `bytes` completes, in order.
  std::vector<std::string> Feed(std::string_view bytes);

 private:
  std::string pending_;
  bool afterCr_ = false;  // a CR ended the last line: an LF right after it is the same end
};

}  // namespace densilab
