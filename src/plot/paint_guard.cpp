#include "plot/paint_guard.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace densilab {
namespace {

bool Finite(std::initializer_list<double> values) {
  return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

}  // namespace

PaintGuard::PaintGuard(double widthPixels, double heightPixels, double unitsPerPixel)
    : left_(-kMargin),
      top_(-kMargin),
      right_(widthPixels + kMargin),
      bottom_(heightPixels + kMargin),
      unitsPerPixel_(unitsPerPixel) {}

bool PaintGuard::Admits(double x, double y) const {
  return x >= left_ && x <= right_ && y >= top_ && y <= bottom_;
}

std::optional<PaintGuard::Segment> PaintGuard::Line(double x1, double y1, double x2,
                                                    double y2) const {
  if (!Finite({x1, y1, x2, y2})) return std::nullopt;
  const double ax = x1 / unitsPerPixel_;
  const double ay = y1 / unitsPerPixel_;
  const double dx = (x2 - x1) / unitsPerPixel_;
  const double dy = (y2 - y1) / unitsPerPixel_;
  // Liang-Barsky: the part of the segment inside the box.
  double t0 = 0;
  double t1 = 1;
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {ax - left_, right_ - ax, ay - top_, bottom_ - ay};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return std::nullopt;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return std::nullopt;
  }
  // Rounding may leave an end a hair outside the box; pull it back in.
  const auto x = [&](double t) { return std::clamp(ax + dx * t, left_, right_); };
  const auto y = [&](double t) { return std::clamp(ay + dy * t, top_, bottom_); };
  return Segment{x(t0), y(t0), x(t1), y(t1)};
}

std::optional<PaintGuard::Circle> PaintGuard::CircleAt(double x, double y, double radius) const {
  if (!Finite({x, y, radius})) return std::nullopt;
  const Circle c{x / unitsPerPixel_, y / unitsPerPixel_, std::abs(radius) / unitsPerPixel_};
  // Only circles that lie wholly inside the box are drawn; the box reaches
  // far enough past the image for every circle the program draws.
  if (!Admits(c.x - c.radius, c.y - c.radius) || !Admits(c.x + c.radius, c.y + c.radius)) {
    return std::nullopt;
  }
  return c;
}

std::optional<PaintGuard::Point> PaintGuard::TextAt(double x, double y) const {
  if (!Finite({x, y})) return std::nullopt;
  const Point p{x / unitsPerPixel_, y / unitsPerPixel_};
  if (!Admits(p.x, p.y)) return std::nullopt;
  return p;
}

}  // namespace densilab
