#pragma once

namespace densilab {

// The points of method 3 that the plot marks in red: the interpolated step
// positions of the upper and lower points, at their target densities.
struct GradientPoints {
  double upperStep;
  double upperDensity;
  double lowerStep;
  double lowerDensity;
  double topDensity;  // the reading of row 21, which scales the plot
};

// What the methods draw on the characteristic-curve plot. The plot implements
// it; the methods only decide when to call.
class MethodMarkers {
 public:
  virtual ~MethodMarkers() = default;

  // Method 3's two red markers with their labels "2.20" and "0.45".
  virtual void DrawGradientMarkers(const GradientPoints& points) = 0;

  // Method 5's speed and contrast markers, from the paso5 and iv5 texts and
  // the contrast row (0 when the search found none).
  virtual void DrawSpeedContrastMarkers(int contrastRow, double topDensity) = 0;
};

}  // namespace densilab
