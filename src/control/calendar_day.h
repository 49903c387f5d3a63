#pragma once

#include <chrono>
#include <optional>
#include <string>

namespace densilab {

// A calendar day as the record writes it, "2026-12-22", and back: exactly
// that form and a real day, nothing else.
std::optional<std::chrono::sys_days> ParseDay(const std::string& day);
std::string DayText(std::chrono::sys_days day);

}  // namespace densilab
