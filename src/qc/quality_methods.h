#pragma once

#include <string>

#include "qc/method_markers.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"

namespace densilab {

// The six quality-control methods. Each reads the reading texts afresh, writes
// only its own result fields and, for methods 3 and 5, marks the plot.
// Where a method's neighbour row, interpolation or quotient does not exist,
// its contrast field shows "-" and nothing outside the table is read.
class QualityMethods {
 public:
  QualityMethods(const ReadingTable& table, ResultFields& results, MethodMarkers& markers);

  // The separator that results are written with (the user's locale).
  void SetDecimalSeparator(std::string separator) { separator_ = std::move(separator); }

  void NeighbourStepsMethod();   // 1, "<1<"
  void FixedDensitiesMethod();   // 2, "0.45-2.20"
  void AverageGradientMethod();  // 3, "Grad.med."
  void FourStepsMethod();        // 4, "IC=IV+4"
  void NetDensitiesMethod();     // 5, "D2.2 - D1.2"
  void GrossDensitiesMethod();   // 6, "D2.0 - D1.0"

  // All six, in the order 1, 2, 3, 4, 5, 6.
  void RunAll();

 private:
  // Density of a searched row, 0 when the search found none.
  double DensityOrZero(int row) const;
  // Copies the reading text and the step caption of the speed row, if any.
  void RecordSpeedRow(const MethodResult& method, int row);
  void WriteNumber(ResultField field, double value);

  const ReadingTable& table_;
  ResultFields& results_;
  MethodMarkers& markers_;
  std::string separator_ = ".";
};

}  // namespace densilab
