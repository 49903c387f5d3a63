#include "record/thousandths.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

#include "strip/number_text.h"

namespace densilab {

Thousandths ToThousandths(double value) {
  if (!std::isfinite(value)) return 0;
  const double magnitude = std::abs(value);
  if (magnitude >= 1e9) return value < 0 ? -kMaxThousandths : kMaxThousandths;
  // Below a half thousandth the answer is 0; above it a double has at most
  // 64 binary digits after the point, so 80 decimals are its exact value and
  // the digits after the third decide the rounding without error.
  if (magnitude < 0.0004) return 0;
  char digits[128];
  const auto [end, error] =
      std::to_chars(digits, digits + sizeof digits, magnitude, std::chars_format::fixed, 80);
  if (error != std::errc()) return 0;
  const std::string_view text(digits, static_cast<std::size_t>(end - digits));
  const std::size_t point = text.find('.');
  Thousandths whole = 0;
  for (std::size_t i = 0; i < point; ++i) whole = whole * 10 + (text[i] - '0');
  Thousandths result = whole * 1000;
  for (std::size_t i = 1; i <= 3; ++i) result += (text[point + i] - '0') * (i == 1 ? 100 : i == 2 ? 10 : 1);
  // What follows the third decimal: at or past one half rounds up.
  if (text[point + 4] >= '5') ++result;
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

}  // namespace densilab
