#include "control/thousandths.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "strip/number_text.h"

namespace densilab {

Thousandths ToThousandths(double value) {
  if (std::isnan(value)) return 0;
  const double magnitude = std::abs(value);
  if (magnitude >= 1e9) return value < 0 ? -kMaxThousandths : kMaxThousandths;  // infinities too
  // The number as the user wrote it: its 15 significant digits, the same
  // digits NumberToText shows, so a typed 1.2345 is the decimal 1.2345 and
  // its half rounds away from zero, not the binary value just below it.
  char text[32];
  const auto [end, error] =
      std::to_chars(text, text + sizeof text, magnitude, std::chars_format::scientific, 14);
  if (error != std::errc()) return 0;
  std::int64_t digits = 0;  // d.dddddddddddddd as one 15-digit integer
  const char* p = text;
  for (; p != end && *p != 'e'; ++p) {
    if (*p != '.') digits = digits * 10 + (*p - '0');
  }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  // magnitude = digits x 10^(exponent - 14); in thousandths, x 10^(exponent - 11),
  // and below 10^9 that exponent is always negative: a division that rounds.
  const int shift = 11 - exponent;
  if (shift > 16) return 0;  // under half a thousandth
  std::int64_t divisor = 1;
  for (int i = 0; i < shift; ++i) divisor *= 10;
  const Thousandths result = (digits + divisor / 2) / divisor;
  return value < 0 ? -result : result;
}

Thousandths ReadingThousandths(std::string_view text) { return ToThousandths(TextToNumber(text)); }

Thousandths RoundedQuotient(Thousandths sum, std::int64_t count) {
  const Thousandths magnitude = std::abs(sum);
  const Thousandths rounded = (2 * magnitude + count) / (2 * count);
  return sum < 0 ? -rounded : rounded;
}

Thousandths RoundToHundredths(Thousandths value) {
  const Thousandths magnitude = std::abs(value);
  const Thousandths rounded = (magnitude + 5) / 10 * 10;
  return value < 0 ? -rounded : rounded;
}

std::string ThousandthsToText(Thousandths value, int decimals, std::string_view separator) {
  const Thousandths magnitude = std::abs(value);
  std::string fraction = std::to_string(magnitude % 1000);
  fraction.insert(0, 3 - fraction.size(), '0');
  if (decimals == 2) fraction.pop_back();
  std::string out = value < 0 ? "-" : "";
  out += std::to_string(magnitude / 1000);
  out += separator;
  out += fraction;
  return out;
}

std::string SignedThousandthsText(Thousandths value, int decimals, std::string_view separator) {
  // Appended, not "+" + text: GCC 12 at -O3 warns wrongly (-Wrestrict) on that.
  std::string out = value > 0 ? "+" : "";
  out += ThousandthsToText(value, decimals, separator);
  return out;
}

}  // namespace densilab
