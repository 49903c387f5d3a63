#pragma once

#include <array>
#include <string>

#include "strip/result_fields.h"

namespace densilab {

// The 16 result texts of the six methods for a strip's readings, as the
// Densilab window shows them after loading the strip and calculating:
// computed by the same code, from result fields that start at "0".
using MethodTexts = std::array<std::string, kResultFieldCount>;
MethodTexts ComputeMethodTexts(const std::array<std::string, 21>& readings,
                               const std::string& decimalSeparator = ".");

// The average gradient's text ("1.3", "1.34", with ".") as the record shows
// it everywhere, the window's table and strip, the report: two decimals,
// "1.30"; a text that is not a number ("-") stays as it is.
std::string AverageGradientText(const std::string& methodText);

}  // namespace densilab
