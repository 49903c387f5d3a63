// Any bytes: either 21 fields or a refusal, reading nothing outside them.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "strip/strip_format.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  // The first byte says whether the rest is the whole file or only its start.
  const bool wholeFile = data[0] & 1;
  const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
  const densilab::StripParse parse = densilab::ParseStrip(bytes, wholeFile);
  if (parse.error != densilab::StripParseError::None) return 0;
  densilab::StripReadings stored;
  for (std::size_t i = 0; i < stored.size(); ++i) {
    // A Windows-1252 byte is at most three bytes of UTF-8.
    if (parse.readings[i].size() > 3 * bytes.size()) std::abort();
    stored[i] = densilab::NormalizeReading(parse.readings[i]);
  }
  // What a save writes always loads again.
  if (densilab::ParseStrip(densilab::EncodeStrip(stored), true).error !=
      densilab::StripParseError::None) {
    std::abort();
  }
  return 0;
}
