#pragma once

#include "plot/curve.h"
#include "plot/plot_canvas.h"
#include "strip/curve_plot.h"

namespace densilab {

// The curve and the erasing as the strip actions call them.
class CanvasCurvePlot : public CurvePlot {
 public:
  CanvasCurvePlot(const ReadingTable& table, PlotCanvas& canvas) : table_(table), canvas_(canvas) {}
  void DrawCurve() override { densilab::DrawCurve(table_, canvas_); }
  void Clear() override { canvas_.Cls(); }

 private:
  const ReadingTable& table_;
  PlotCanvas& canvas_;
};

}  // namespace densilab
