#pragma once

namespace densilab {

class PlotCanvas;

// A step number to x: s x ScaleWidth / 21, product first. Row 1 ("Base +Velo"
// reads as 0) lies at x = 0 and row 21 on the right edge.
double StepToX(double step, double scaleWidth);
float StepToX(const PlotCanvas& canvas, double step);

// A density to y: (-d x ScaleHeight) / dTop + ScaleHeight, so 0 lies on the
// bottom edge and dTop (row 21's reading) on the top edge. Callers make sure
// dTop is not 0.
double DensityToY(double density, double topDensity, double scaleHeight);
float DensityToY(const PlotCanvas& canvas, double density, double topDensity);

}  // namespace densilab
