/*
 * Reads typed dates, times and density settings into one normal form, and finds the first byte
 * that breaks a text's UTF-8. The readers trim blanks at both ends and answer nullopt for what
 * they refuse; the day and time readers share the calendar check of ParseDayPrefix and the layout
 * of Format. Utf8Problem answers the other way round, with a message when something is wrong.
 */
#include "control/record_input.h"

#include <chrono>
#include <cstdio>

namespace densilab {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// Exactly `width` ASCII digits at `at`.
std::optional<int> Digits(std::string_view text, std::size_t at, std::size_t width) {
  if (at + width > text.size()) return std::nullopt;
  int value = 0;
  for (std::size_t i = at; i < at + width; ++i) {
    if (text[i] < '0' || text[i] > '9') return std::nullopt;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

struct Day {
  int year, month, day;
};

// "2026-12-22" at the start of `text`, a real day of the years the record
// takes.
std::optional<Day> ParseDayPrefix(std::string_view text) {
  const auto y = Digits(text, 0, 4), m = Digits(text, 5, 2), d = Digits(text, 8, 2);
  // The digit checks come first: once `d` is read the text has at least 10 characters, so
  // positions 4 and 7 exist.
  if (!y || !m || !d || text[4] != '-' || text[7] != '-') return std::nullopt;
  if (*y < kFirstRecordYear || *y > kLastRecordYear) return std::nullopt;
  const std::chrono::year_month_day ymd{std::chrono::year(*y), std::chrono::month(unsigned(*m)),
                                        std::chrono::day(unsigned(*d))};
  // Refuses days the calendar lacks, such as "2026-02-29".
  if (!ymd.ok()) return std::nullopt;
  return Day{*y, *m, *d};
}

std::string Format(const Day& day, int hour, int minute, int second) {
  char text[32];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d", day.year, day.month, day.day, hour, minute,
                second);
  return text;
}

}  // namespace

std::optional<std::string> ParseRecordTime(const std::string& input) {
  const std::string_view text = Trimmed(input);
  const std::optional<Day> day = ParseDayPrefix(text);
  if (!day) return std::nullopt;
  if (text.size() == 10) return Format(*day, 0, 0, 0);
  // The prefix guarantees 10 characters and the line above took exactly 10, so position 10 exists.
  if (text[10] != 'T' && text[10] != ' ') return std::nullopt;
  const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2);
  if (!hour || !minute || text.size() < 16 || text[13] != ':' || *hour > 23 || *minute > 59) return std::nullopt;
  int second = 0;
  // Either 16 characters, with the seconds left at 0, or exactly 19: anything after the seconds is
  // refused.
  if (text.size() != 16) {
    const auto s = Digits(text, 17, 2);
    if (text.size() != 19 || text[16] != ':' || !s || *s > 59) return std::nullopt;
    second = *s;
  }
  return Format(*day, *hour, *minute, second);
}

std::optional<std::string> ParseRecordDay(const std::string& input) {
  const std::string_view text = Trimmed(input);
  // ParseDayPrefix looks only at the start, so without this a day followed by a time would pass.
  if (text.size() != 10) return std::nullopt;
  const std::optional<Day> day = ParseDayPrefix(text);
  if (!day) return std::nullopt;
  return Format(*day, 0, 0, 0).substr(0, 10);
}

std::optional<Thousandths> ParseDensitySetting(const std::string& input) {
  const std::string_view text = Trimmed(input);
  const std::size_t point = text.find_first_of(".,");
  const std::string_view whole = text.substr(0, point);
  const std::string_view fraction = point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  // One digit before the point is required, so ".5" and "10" are refused while "2." passes as
  // 2.000.
  if (whole.size() != 1 || fraction.size() > 3) return std::nullopt;
  Thousandths value = 0;
  int digits = 0;
  for (std::string_view part : {whole, fraction}) {
    for (char c : part) {
      if (c < '0' || c > '9') return std::nullopt;
      value = value * 10 + (c - '0');
      ++digits;
    }
  }
  // Pads to one whole digit and three decimals: "1,5" has value 15 after two digits, and two more
  // steps make it 1500.
  for (; digits < 4; ++digits) value *= 10;
  if (value <= 0) return std::nullopt;
  return value;
}

// Well-formed UTF-8 (RFC 3629): no overlong form, no surrogate, nothing past
// U+10FFFF.
std::string Utf8Problem(const std::string& text) {
  // `char` may be signed, and a byte such as 0xE9 would then compare as negative.
  const auto at = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  for (std::size_t i = 0; i < text.size();) {
    const unsigned char lead = at(i);
    std::size_t length = 1;
    unsigned char low = 0x80, high = 0xBF;  // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3;
      if (lead == 0xE0) low = 0xA0;
      if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4;
      if (lead == 0xF0) low = 0x90;
      if (lead == 0xF4) high = 0x8F;
    } else if (lead >= 0x80) {
      // A continuation byte with no lead, or a byte that can start no valid sequence.
      length = 0;
    }
    bool whole = length > 0;
    for (std::size_t k = 1; whole && k < length; ++k) {
      // The length is tested first, so a sequence cut off by the end of the text is refused
      // without reading past it.
      whole = i + k < text.size() && at(i + k) >= (k == 1 ? low : 0x80) && at(i + k) <= (k == 1 ? high : 0xBF);
    }
    if (!whole) {  // named by the byte that starts it: "é" of Latin-1 is 0xE9
      char hex[8];
      std::snprintf(hex, sizeof hex, "0x%02X", lead);
      // The position counts bytes from 1, not characters.
      return std::string("el byte ") + hex + " de la posición " + std::to_string(i + 1) + " no es UTF-8";
    }
    i += length;
  }
  return {};
}

}  // namespace densilab
