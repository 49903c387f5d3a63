#pragma once

#include "strip/reading_table.h"

namespace densilab {

enum class SideCondition {
  AnySide,
  AtOrBelow,  // the reading must not exceed the target
  AtOrAbove,  // the reading must not fall below the target
};

// The nearest-row rule on any kind of density: `densityOf(row)` for rows 1
// to 21. Strictly nearer wins, so ties keep the lower row and a NaN distance
// never wins.
template <typename Density, typename DensityOf>
int FindNearestRow(DensityOf densityOf, Density target, Density initialBest, SideCondition side) {
  Density best = initialBest;
  int chosen = 0;
  for (int row = ReadingTable::kFirstRow; row <= ReadingTable::kLastRow; ++row) {
    const Density density = densityOf(row);
    const Density distance = density > target ? density - target : target - density;
    const bool sideHolds = side == SideCondition::AnySide ||
                           (side == SideCondition::AtOrBelow && density <= target) ||
                           (side == SideCondition::AtOrAbove && density >= target);
    if (best > distance && sideHolds) {
      best = distance;
      chosen = row;
    }
  }
  return chosen;
}

// The row whose density lies nearest `target`, among the rows that meet the
// side condition and lie strictly nearer than `initialBest`; the lower row
// wins a tie. 0 when no row qualifies.
int FindNearestReading(const ReadingTable& table, double target, double initialBest,
                       SideCondition side);

}  // namespace densilab
