#pragma once

#include <array>
#include <string>
#include <string_view>

#include "strip/reading_table.h"
#include "strip/strip_format.h"

namespace densilab {

// A reading as a strip keeps it, or why a text is not one.
struct ReadingConversion {
  std::string reading;  // the stored form ("1.09"); empty for an empty text or a refusal
  std::string why;      // in Spanish; empty when the text is taken (or empty)
};

// The one conversion of a reading, typed or read from the densitometer, into
// the form the strip file and the record store: blanks around it and a
// leading "+" dropped, then NormalizeReading ("1,09" is 1.09, "1" is 1.00).
// What remains must be a density written in full, digits with an optional
// point and decimals, from 0 to 6.00; anything else (a second comma, a
// letter, a minus sign) is refused, so the number every computation reads
// from the stored text (TextToNumber) is the one the user meant.
ReadingConversion ConvertReading(std::string_view text);

// The 21 readings of a strip being read: which box the densitometer's next
// reading goes into, the boxes typed by hand, and whether anything entered
// has not been saved. Rows run from 1 to 21, as in ReadingTable; any other
// row throws std::out_of_range.
class StripInProgress {
 public:
  static constexpr int kRows = ReadingTable::kRows;

  // The stored form of the row's reading; empty when it has none.
  const std::string& Reading(int row) const { return At(row).reading; }
  // Why the text typed in the row is not a reading; empty when it is.
  const std::string& Refusal(int row) const { return At(row).why; }
  // What the row's box shows: its reading, or the text refused as typed.
  const std::string& Shown(int row) const;
  const StripReadings& Readings() const { return readings_; }

  int Current() const { return current_; }
  void Choose(int row);  // the box the next reading goes into, to read it (again)

  // A reading from the instrument goes into the current box and the next box
  // becomes current (the 21st stays current). A text that is not a reading
  // changes nothing; its reason is returned.
  std::string Take(std::string_view reading);
  // A box typed by hand holds the converted text, or the text and its reason.
  // Returns the reason, empty when taken.
  std::string Type(int row, std::string_view text);
  void Clear();  // all boxes empty, the first current, nothing left to save

  int Filled() const;      // rows holding a reading
  bool Complete() const;   // all 21, so the strip can be saved
  int FirstRefused() const;  // the first row whose typed text was refused; 0 for none
  bool Dirty() const { return dirty_; }  // something entered since the last save or clearing
  void MarkSaved() { dirty_ = false; }

 private:
  struct Row {
    std::string reading;
    std::string typed;  // when refused
    std::string why;
  };
  static std::size_t Index(int row);
  const Row& At(int row) const { return rows_[Index(row)]; }
  void Set(int row, std::string_view text);

  std::array<Row, kRows> rows_{};
  StripReadings readings_{};  // the rows' readings, as the record takes them
  int current_ = 1;
  bool dirty_ = false;
};

}  // namespace densilab
