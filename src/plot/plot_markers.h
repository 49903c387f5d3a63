#pragma once

#include "qc/method_markers.h"

namespace densilab {

class PlotCanvas;
class ReadingTable;
class ResultFields;

// The markers of methods 3 and 5 drawn on the plot canvas. A marker that
// cannot be placed (row 21 reading 0, method 5 without a contrast row) is
// skipped; the method's results stand.
class PlotMarkers : public MethodMarkers {
 public:
  PlotMarkers(PlotCanvas& canvas, const ReadingTable& table, const ResultFields& results);

  void DrawGradientMarkers(const GradientPoints& points) override;
  void DrawSpeedContrastMarkers(int contrastRow, double topDensity) override;

 private:
  PlotCanvas& canvas_;
  const ReadingTable& table_;
  const ResultFields& results_;
};

}  // namespace densilab
