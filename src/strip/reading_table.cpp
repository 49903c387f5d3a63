/*
 * Keeps a strip's readings as text and as number side by side, and derives the fixed captions of
 * its rows. SetReading is the one way in after construction: it stores the text, parses it, then
 * tells the listener. Every access by row goes through Index, which turns rows from 1 into array
 * positions from 0 and throws for the rest.
 */
#include "strip/reading_table.h"

#include <stdexcept>

#include "strip/number_text.h"

namespace densilab {
namespace {

struct Captions {
  std::array<std::string, ReadingTable::kRows> step;
  std::array<std::string, ReadingTable::kRows> logExposure;
};

const Captions& TheCaptions() {
  static const Captions captions = [] {
    Captions c;
    for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
      const auto i = static_cast<std::size_t>(row - 1);
      c.step[i] = row == 1 ? "Base +Velo" : std::to_string(row);
      // (row - 1) x 0.15 with two decimals, made from whole hundredths so no
      // rounding of 0.15 can creep in.
      const int hundredths = (row - 1) * 15;
      // A remainder below 10 needs its leading zero: row 8 gives 105 hundredths, so 1 and 5,
      // written "1.05"; row 3 gives "0.30".
      const int cents = hundredths % 100;
      c.logExposure[i] = std::to_string(hundredths / 100) + (cents < 10 ? ".0" : ".") +
                         std::to_string(cents);
    }
    return c;
  }();
  return captions;
}

}  // namespace

// Matches the densities, which start at 0, so text and number agree before the first SetReading.
ReadingTable::ReadingTable() { readings_.fill("0"); }

std::size_t ReadingTable::Index(int row) {
  if (!IsRow(row)) throw std::out_of_range("reading table row " + std::to_string(row));
  return static_cast<std::size_t>(row - kFirstRow);
}

const std::string& ReadingTable::Reading(int row) const { return readings_[Index(row)]; }

void ReadingTable::SetReading(int row, std::string_view text) {
  std::string& reading = readings_[Index(row)];
  // Texts are compared, not values: "0.5" over "0.50" counts as a change.
  if (reading == text) return;
  reading.assign(text);
  // Parsed before the listener is called, so a listener that asks for Density gets the new number.
  densities_[Index(row)] = TextToNumber(reading);
  if (listener_) listener_(row);
}

double ReadingTable::Density(int row) const { return densities_[Index(row)]; }

const std::string& ReadingTable::StepCaption(int row) { return TheCaptions().step[Index(row)]; }

const std::string& ReadingTable::LogExposureCaption(int row) {
  return TheCaptions().logExposure[Index(row)];
}

double ReadingTable::Step(int row) { return TextToNumber(StepCaption(row)); }

double ReadingTable::LogExposure(int row) { return TextToNumber(LogExposureCaption(row)); }

void ReadingTable::SetChangeListener(std::function<void(int)> listener) {
  listener_ = std::move(listener);
}

}  // namespace densilab
