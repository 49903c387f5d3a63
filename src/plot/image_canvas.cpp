#include "plot/image_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>
#include <cmath>

namespace densilab {
namespace {

// Drawing reaches at most this many pixels past the image on any side; what
// lies beyond is invisible and is clipped away before the painter sees it.
constexpr double kMargin = 64;

QPointF ToPixels(double x, double y) {
  return {x / ImageCanvas::kTwipsPerPixel, y / ImageCanvas::kTwipsPerPixel};
}

bool Finite(std::initializer_list<float> values) {
  return std::all_of(values.begin(), values.end(), [](float v) { return std::isfinite(v); });
}

// Liang-Barsky: cuts the segment to the box, false when none of it is inside.
bool ClipSegment(QPointF& a, QPointF& b, const QRectF& box) {
  double t0 = 0;
  double t1 = 1;
  const double dx = b.x() - a.x();
  const double dy = b.y() - a.y();
  const double p[] = {-dx, dx, -dy, dy};
  const double q[] = {a.x() - box.left(), box.right() - a.x(), a.y() - box.top(),
                      box.bottom() - a.y()};
  for (int i = 0; i < 4; ++i) {
    if (p[i] == 0) {
      if (q[i] < 0) return false;
      continue;
    }
    const double t = q[i] / p[i];
    if (p[i] < 0) {
      t0 = std::max(t0, t);
    } else {
      t1 = std::min(t1, t);
    }
    if (t0 > t1) return false;
  }
  const QPointF start = a;
  a = start + QPointF(dx, dy) * t0;
  b = start + QPointF(dx, dy) * t1;
  return true;
}

QPen PenFor(const PlotCanvas& canvas) {
  const Rgb c = canvas.ForeColor();
  QPen pen(QColor(c.red, c.green, c.blue));
  pen.setWidth(std::max(1, canvas.DrawWidth()));
  pen.setStyle(canvas.Style() == DrawStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

QRectF DrawableBox(QSize size) {
  return QRectF(QPointF(0, 0), QSizeF(size)).adjusted(-kMargin, -kMargin, kMargin, kMargin);
}

}  // namespace

ImageCanvas::ImageCanvas(QSize size, qreal devicePixelRatio, QColor background, QFont font)
    : image_(size * devicePixelRatio, QImage::Format_RGB32),
      background_(background),
      font_(std::move(font)),
      size_(size) {
  image_.setDevicePixelRatio(devicePixelRatio);
  image_.fill(background_);
  lineHeight_ = static_cast<float>(QFontMetricsF(font_, &image_).height() * kTwipsPerPixel);
}

float ImageCanvas::ScaleWidth() const { return static_cast<float>(size_.width()) * kTwipsPerPixel; }

float ImageCanvas::ScaleHeight() const {
  return static_cast<float>(size_.height()) * kTwipsPerPixel;
}

float ImageCanvas::TextLineHeight() const { return lineHeight_; }

void ImageCanvas::Changed() {
  if (listener_) listener_();
}

void ImageCanvas::RenderCircle(float x, float y, float radius) {
  if (!Finite({x, y, radius})) return;
  const QPointF centre = ToPixels(x, y);
  const double r = std::abs(radius) / kTwipsPerPixel;
  if (!DrawableBox(size_).intersects(QRectF(centre - QPointF(r, r), QSizeF(2 * r, 2 * r)))) return;
  QPainter painter(&image_);
  painter.setPen(PenFor(*this));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(centre, r, r);
  Changed();
}

void ImageCanvas::RenderLine(float x1, float y1, float x2, float y2) {
  if (!Finite({x1, y1, x2, y2})) return;
  QPointF a = ToPixels(x1, y1);
  QPointF b = ToPixels(x2, y2);
  if (!ClipSegment(a, b, DrawableBox(size_))) return;
  QPainter painter(&image_);
  painter.setPen(PenFor(*this));
  painter.drawLine(a, b);
  Changed();
}

void ImageCanvas::RenderText(float x, float y, std::string_view text) {
  if (!Finite({x, y}) || text.empty()) return;
  const QPointF topLeft = ToPixels(x, y);
  if (!DrawableBox(size_).contains(topLeft)) return;
  QPainter painter(&image_);
  const Rgb c = ForeColor();
  painter.setPen(QColor(c.red, c.green, c.blue));
  painter.setFont(font_);
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  painter.drawText(topLeft + QPointF(0, QFontMetricsF(font_, &image_).ascent()), s);
  Changed();
}

void ImageCanvas::RenderClear() {
  image_.fill(background_);
  Changed();
}

}  // namespace densilab
