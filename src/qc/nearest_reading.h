#pragma once

#include "strip/reading_table.h"

namespace densilab {

enum class SideCondition {
  AnySide,
  AtOrBelow,  // the reading must not exceed the target
  AtOrAbove,  // the reading must not fall below the target
};

// The row whose density lies nearest `target`, among the rows that meet the
// side condition and lie strictly nearer than `initialBest`; the lower row
// wins a tie. 0 when no row qualifies.
int FindNearestReading(const ReadingTable& table, double target, double initialBest,
                       SideCondition side);

}  // namespace densilab
