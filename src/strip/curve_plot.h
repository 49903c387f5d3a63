#pragma once

namespace densilab {

// The plot as the strip actions use it: draw the curve of the readings, erase.
class CurvePlot {
 public:
  virtual ~CurvePlot() = default;
  virtual void DrawCurve() = 0;
  virtual void Clear() = 0;
};

}  // namespace densilab
