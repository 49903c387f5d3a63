#pragma once

#include <optional>

namespace densilab {

// What a canvas may hand its painter, in pixels: every coordinate finite and
// no further than kMargin pixels outside the image. Readings can map to any
// float, or to infinities and NaNs; what could not show is dropped or clipped
// here, so the painter never meets a number it could overflow on.
class PaintGuard {
 public:
  static constexpr double kMargin = 64;

  struct Segment {
    double x1, y1, x2, y2;
  };
  struct Circle {
    double x, y, radius;
  };
  struct Point {
    double x, y;
  };

  // The image size in pixels and the size of a pixel in canvas units.
  PaintGuard(double widthPixels, double heightPixels, double unitsPerPixel);

  // Each takes canvas units and gives pixels, or nothing when nothing would show.
  std::optional<Segment> Line(double x1, double y1, double x2, double y2) const;
  std::optional<Circle> CircleAt(double x, double y, double radius) const;
  std::optional<Point> TextAt(double x, double y) const;

  // Whether a pixel coordinate lies in the box the guard lets through.
  bool Admits(double x, double y) const;

 private:
  double left_, top_, right_, bottom_;
  double unitsPerPixel_;
};

}  // namespace densilab
