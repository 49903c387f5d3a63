/*
 * Converts reading texts to their stored form and keeps the strip being read. Take and Type both
 * store through Set, which converts the text, fills the row, mirrors its reading into readings_
 * and marks the strip dirty. They differ on a refusal: Take returns the reason before touching a
 * row, while Type keeps the text and its reason in the box.
 */
#include "instrument/strip_reading.h"

#include <algorithm>
#include <stdexcept>

#include "strip/number_text.h"

namespace densilab {
namespace {

constexpr double kMaxDensity = 6.0;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Digits, then optionally a point and more digits: "0.20", "1.234", "2".
bool IsPlainDensity(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && IsDigit(s[i])) ++i;
  if (i == 0) return false;
  if (i == s.size()) return true;
  if (s[i] != '.' || i + 1 == s.size()) return false;
  for (++i; i < s.size(); ++i) {
    if (!IsDigit(s[i])) return false;
  }
  return true;
}

}  // namespace

ReadingConversion ConvertReading(std::string_view text) {
  while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
  while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
  // Blank text gives neither a reading nor a reason, so a box can be emptied without counting as
  // refused.
  if (text.empty()) return {};
  if (text.front() == '+') text.remove_prefix(1);
  const std::string stored = NormalizeReading(text);
  ReadingConversion out;
  if (!stored.empty() && stored.front() == '-') {
    out.why = "una densidad no puede ser negativa";
  } else if (!IsPlainDensity(stored)) {
    out.why = "no es una densidad: escríbala con un punto o una coma tras la primera cifra, como 1.09";
  } else if (TextToNumber(stored) > kMaxDensity) {
    out.why = "lectura imposible: más de 6.00";
  } else {
    out.reading = stored;
  }
  return out;
}

std::size_t StripInProgress::Index(int row) {
  // Checked before the cast: a row below the first would wrap to a huge index.
  if (!ReadingTable::IsRow(row)) throw std::out_of_range("no existe la lectura " + std::to_string(row));
  return static_cast<std::size_t>(row - ReadingTable::kFirstRow);
}

const std::string& StripInProgress::Shown(int row) const {
  const Row& r = At(row);
  return r.why.empty() ? r.reading : r.typed;
}

// Clamping keeps the last box current: after row 21, Take asks for 22 and gets 21.
void StripInProgress::Choose(int row) { current_ = std::clamp(row, 1, kRows); }

void StripInProgress::Set(int row, std::string_view text) {
  ReadingConversion converted = ConvertReading(text);
  // Index throws for a bad row here, before anything is changed.
  Row& r = rows_[Index(row)];
  r.typed = converted.why.empty() ? std::string() : std::string(text);
  r.why = std::move(converted.why);
  r.reading = std::move(converted.reading);
  readings_[Index(row)] = r.reading;
  dirty_ = true;
}

std::string StripInProgress::Take(std::string_view reading) {
  const ReadingConversion converted = ConvertReading(reading);
  if (!converted.why.empty()) return converted.why;
  if (converted.reading.empty()) return "lectura vacía";
  Set(current_, converted.reading);
  Choose(current_ + 1);
  return {};
}

// A refused box whose text has not changed returns the reason it already had.
std::string StripInProgress::Type(int row, std::string_view text) {
  if (Shown(row) != text) Set(row, text);  // an unchanged box is not an entry
  return At(row).why;
}

void StripInProgress::Clear() {
  rows_ = {};
  readings_ = {};
  current_ = 1;
  dirty_ = false;
}

// A refused row holds no reading, so it counts as unfilled and keeps Complete false.
int StripInProgress::Filled() const {
  return static_cast<int>(std::count_if(rows_.begin(), rows_.end(), [](const Row& r) { return !r.reading.empty(); }));
}

bool StripInProgress::Complete() const { return Filled() == kRows; }

int StripInProgress::FirstRefused() const {
  for (int row = 1; row <= kRows; ++row) {
    if (!At(row).why.empty()) return row;
  }
  return 0;
}

}  // namespace densilab
