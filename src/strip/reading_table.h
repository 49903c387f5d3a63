#pragma once

#include <array>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace densilab {

// The 21 readings of a strip, held as the texts the user typed or loaded, with
// the fixed step and log-exposure captions of each row. Rows run from 1 (base
// plus fog) to 21; asking for any other row throws std::out_of_range.
class ReadingTable {
 public:
  static constexpr int kFirstRow = 1;
  static constexpr int kLastRow = 21;
  static constexpr int kRows = kLastRow - kFirstRow + 1;
  // What a reading box holds, in characters; a strip file whose field is
  // longer is refused rather than shown cut.
  static constexpr std::size_t kMaxReadingCharacters = 32767;

  static constexpr bool IsRow(int row) { return row >= kFirstRow && row <= kLastRow; }

  ReadingTable();

  const std::string& Reading(int row) const;
  void SetReading(int row, std::string_view text);

  // The reading as a number, as TextToNumber reads it: read once, when set.
  double Density(int row) const;

  static const std::string& StepCaption(int row);
  static const std::string& LogExposureCaption(int row);
  // The captions read through TextToNumber: row 1's step caption reads as 0.
  static double Step(int row);
  static double LogExposure(int row);

  // Called with the row after every change of a reading text, so a view can
  // show it. Setting a text equal to the current one reports nothing.
  void SetChangeListener(std::function<void(int row)> listener);

 private:
  static std::size_t Index(int row);

  std::array<std::string, kRows> readings_;
  std::array<double, kRows> densities_{};
  std::function<void(int)> listener_;
};

}  // namespace densilab
