// Every text reads as a number without fault, and every number written reads
// back to itself to 15 significant digits.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string>

#include "strip/number_text.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string text(reinterpret_cast<const char*>(data), size);
  const double read = densilab::TextToNumber(text);
  densilab::NumberToText(read, ",");

  double number = read;
  if (size >= sizeof number) std::memcpy(&number, data, sizeof number);
  const std::string written = densilab::NumberToText(number);
  if (written == "-") {
    if (std::isfinite(number) && std::abs(number) < 1e15 * (1 - 1e-15)) std::abort();
    return 0;
  }
  const double back = densilab::TextToNumber(written);
  if (std::abs(number) >= DBL_MIN) {
    if (std::abs(back - number) > std::abs(number) * 1e-14) std::abort();
    if (densilab::NumberToText(back) != written) std::abort();
  } else if (number != 0 && std::abs(back) >= DBL_MIN) {
    std::abort();  // a subnormal cannot read back as a normal number
  }
  return 0;
}
