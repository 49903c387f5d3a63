#pragma once

#include <optional>
#include <string>

#include "control/thousandths.h"

namespace densilab {

// What a user types for the record, read the same way on the command line
// and in the window.

// The years a record's dates may have: a date outside them is a typing
// error, never a strip.
inline constexpr int kFirstRecordYear = 1900;
inline constexpr int kLastRecordYear = 9999;

// "2026-12-22", "2026-12-22T08:15", "2026-12-22 08:15:30": normalised to
// "2026-12-22T08:15:30"; a day alone is its midnight.
std::optional<std::string> ParseRecordTime(const std::string& text);
// "2026-12-22".
std::optional<std::string> ParseRecordDay(const std::string& text);
// A density setting typed with "." or "," and at most three decimals, from
// 0.001 to 9.999.
std::optional<Thousandths> ParseDensitySetting(const std::string& text);

// Why a text is not valid UTF-8 ("el byte 0xFF de la posición 3 no es
// UTF-8"), or empty when it is: a stored text is read back as typed, never
// with a byte replaced.
std::string Utf8Problem(const std::string& text);

}  // namespace densilab
