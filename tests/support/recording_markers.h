/*
 * Logs each request to mark the plot in one of two lists, by kind, so a test can check the values
 * and how often they came; an empty list means no such request.
 */
#pragma once

#include <vector>

#include "qc/method_markers.h"

namespace densilab::testing {

// Remembers what the methods asked the plot to mark.
class RecordingMarkers : public MethodMarkers {
 public:
  struct SpeedContrast {
    int contrastRow;
    double topDensity;
  };

  void DrawGradientMarkers(const GradientPoints& points) override { gradient.push_back(points); }
  void DrawSpeedContrastMarkers(int contrastRow, double topDensity) override {
    speedContrast.push_back({contrastRow, topDensity});
  }

  std::vector<GradientPoints> gradient;
  std::vector<SpeedContrast> speedContrast;
};

}  // namespace densilab::testing
