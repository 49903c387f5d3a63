#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "strip/reading_table.h"

namespace densilab::testing {

// The readings of the speed-and-contrast worked example, rows 1 to 21.
inline const std::vector<std::string> kSpeedExample = {
    "0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60", "0.78", "0.98", "1.19", "1.40",
    "1.61", "1.82", "2.02", "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

// The readings of the average-gradient worked example.
inline const std::vector<std::string> kGradientExample = {
    "0.20", "0.21", "0.23", "0.27", "0.35", "0.48", "0.65", "0.85", "1.06", "1.28", "1.50",
    "1.72", "1.93", "2.12", "2.30", "2.45", "2.57", "2.66", "2.72", "2.76", "2.79"};

inline void Fill(ReadingTable& table, const std::vector<std::string>& readings) {
  for (int row = 1; row <= 21; ++row) table.SetReading(row, readings.at(row - 1));
}

}  // namespace densilab::testing
