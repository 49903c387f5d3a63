#include "qc/nearest_reading.h"

#include <cmath>

namespace densilab {

int FindNearestReading(const ReadingTable& table, double target, double initialBest,
                       SideCondition side) {
  double best = initialBest;
  int chosen = 0;
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    const double density = table.Density(row);
    const double distance = std::abs(target - density);
    const bool sideHolds = side == SideCondition::AnySide ||
                           (side == SideCondition::AtOrBelow && density <= target) ||
                           (side == SideCondition::AtOrAbove && density >= target);
    // Strictly greater: ties keep the earlier row; a NaN distance never wins.
    if (best > distance && sideHolds) {
      best = distance;
      chosen = row;
    }
  }
  return chosen;
}

}  // namespace densilab
