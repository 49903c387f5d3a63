/*
 * Converts between calendar days and their ten-character text, so that a day accepted by ParseDay
 * comes back from DayText unchanged.
 */
#include "control/calendar_day.h"

#include <algorithm>
#include <charconv>

namespace densilab {

std::optional<std::chrono::sys_days> ParseDay(const std::string& day) {
  if (day.size() != 10 || day[4] != '-' || day[7] != '-') return std::nullopt;
  const auto number = [&day](std::size_t at, std::size_t length) -> std::optional<int> {
    int value = 0;
    const char* first = day.data() + at;
    const char* last = first + length;
    for (const char* c = first; c != last; ++c) {
      if (*c < '0' || *c > '9') return std::nullopt;  // from_chars would take a sign
    }
    // The loop has admitted only digits, four at most, so the conversion can neither fail nor
    // overflow and its result needs no check.
    std::from_chars(first, last, value);
    return value;
  };
  const auto y = number(0, 4), m = number(5, 2), d = number(8, 2);
  if (!y || !m || !d) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year{*y}, std::chrono::month{unsigned(*m)},
                                        std::chrono::day{unsigned(*d)}};
  // Catches what the digits alone allow: 2026-02-30 reads as 2026, 2 and 30 but names no day.
  if (!ymd.ok()) return std::nullopt;
  return std::chrono::sys_days{ymd};
}

std::string DayText(std::chrono::sys_days day) {
  const std::chrono::year_month_day ymd{day};
  const auto two = [](unsigned v) { return std::string(v < 10 ? "0" : "") + std::to_string(v); };
  std::string year = std::to_string(int(ymd.year()));
  // Year 987 becomes 0987; the min keeps the unsigned subtraction from wrapping on a year of more
  // than four digits.
  year.insert(0, 4 - std::min<std::size_t>(4, year.size()), '0');
  return year + "-" + two(unsigned(ymd.month())) + "-" + two(unsigned(ymd.day()));
}

}  // namespace densilab
