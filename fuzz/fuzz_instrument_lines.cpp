// Any bytes from a serial line: cut into lines the same way whatever pieces
// they arrive in, and each line read as a density to take (its text a plain
// decimal from 0 to 6.00), one flagged with a reason, or ignored with one.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "instrument/instrument_line.h"
#include "strip/number_text.h"

using densilab::InstrumentLine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  densilab::InstrumentLineSplitter whole;
  const auto lines = whole.Feed(bytes);
  // The same stream in two pieces, cut where its first byte says.
  densilab::InstrumentLineSplitter pieces;
  const std::size_t cut = size == 0 ? 0 : data[0] % (size + 1);
  auto split = pieces.Feed(bytes.substr(0, cut));
  for (std::string& line : pieces.Feed(bytes.substr(cut))) split.push_back(std::move(line));
  if (split != lines) std::abort();

  for (const std::string& text : lines) {
    if (text.size() > densilab::InstrumentLineSplitter::kMaxLine) std::abort();
    const InstrumentLine line = densilab::ParseInstrumentLine(text);
    if (line.kind == InstrumentLine::Kind::Reading) {
      if (line.reading.empty() || !line.why.empty()) std::abort();
      for (char c : line.reading) {
        if ((c < '0' || c > '9') && c != '.') std::abort();
      }
      const double value = densilab::TextToNumber(line.reading);
      if (!(value >= 0 && value <= 6.0)) std::abort();
    } else if (line.why.empty()) {
      std::abort();
    }
  }
  return 0;
}
