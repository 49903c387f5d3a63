#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace densilab {

// Reads the leading number of a text: blanks, tabs and line feeds anywhere are
// disregarded, then the longest [+-]digits[.digits][E[+-]digits] prefix is
// read, with "." as the only decimal point. A text without a leading digit
// reads as 0. A magnitude beyond the range of a double reads as an infinity of
// its sign, and one too small to represent reads as a zero of its sign (the
// IEEE rounding of the exact value), so the result never depends on the C
// locale or on errno.
double TextToNumber(std::string_view text);

// Writes a number rounded to 15 significant digits in fixed-point form, with
// `decimalSeparator` before the fraction and no trailing zeros; zero (also a
// negative zero) is "0". Values that no result box could show honestly, an
// infinity, a NaN or a magnitude from 10^15 up, are written "-".
std::string NumberToText(double number, std::string_view decimalSeparator = ".");

// The decimal digits of a row number, with "-" before a negative value.
std::string IntegerToText(std::int16_t number);

}  // namespace densilab
