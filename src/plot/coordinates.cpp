/*
 * Does the arithmetic in double; the canvas overloads supply the scale and narrow only the result
 * to float.
 */
#include "plot/coordinates.h"

#include "plot/plot_canvas.h"

namespace densilab {

double StepToX(double step, double scaleWidth) { return step * scaleWidth / 21; }

float StepToX(const PlotCanvas& canvas, double step) {
  return static_cast<float>(StepToX(step, canvas.ScaleWidth()));
}

double DensityToY(double density, double topDensity, double scaleHeight) {
  // Half the top density lands mid-height: 1.5 of 3 on a height of 3000 gives -1500 + 3000 = 1500.
  return (-density * scaleHeight) / topDensity + scaleHeight;
}

float DensityToY(const PlotCanvas& canvas, double density, double topDensity) {
  return static_cast<float>(DensityToY(density, topDensity, canvas.ScaleHeight()));
}

}  // namespace densilab
