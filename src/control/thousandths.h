#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace densilab {

// Control arithmetic is decimal: a density is an integer number of
// thousandths, so 1.30 - 1.20 is exactly 100 and never a little more.
using Thousandths = std::int64_t;

// Densities beyond this magnitude are held at it, so sums over any history
// stay far inside the integer's range.
inline constexpr Thousandths kMaxThousandths = 1'000'000'000'000;  // a density of 10^9

// The nearest thousandth of a number (of its exact binary value), halves away
// from zero; a NaN gives 0, a huge magnitude or an infinity kMaxThousandths.
Thousandths ToThousandths(double value);

// The density of a reading text as TextToNumber reads it, to the thousandth.
Thousandths ReadingThousandths(std::string_view text);

// sum / count to the nearest thousandth, halves away from zero; count > 0.
Thousandths RoundedQuotient(Thousandths sum, std::int64_t count);

// To the nearest hundredth (a multiple of 10), halves away from zero.
Thousandths RoundToHundredths(Thousandths value);

// "1.234", "-0.050": the value with `decimals` (2 or 3) digits after the
// separator; with 2, the value must already be a whole number of hundredths.
std::string ThousandthsToText(Thousandths value, int decimals, std::string_view separator = ".");

// The same with a "+" before a positive value: how a difference is shown.
std::string SignedThousandthsText(Thousandths value, int decimals, std::string_view separator = ".");

}  // namespace densilab
