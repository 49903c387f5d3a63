/*
 * Runs the header's row search in double precision, fetching each density from the table as its
 * row comes up.
 */
#include "qc/nearest_reading.h"

namespace densilab {

int FindNearestReading(const ReadingTable& table, double target, double initialBest,
                       SideCondition side) {
  return FindNearestRow([&table](int row) { return table.Density(row); }, target, initialBest, side);
}

}  // namespace densilab
