/*
 * Paints the plot into an in-memory image. Positions arrive in twips, and guard_ turns them into
 * the pixel geometry the painter uses, or into nothing, in which case the image stays as it was
 * and the listener is not called. Each drawing that is made ends in Changed(), which tells the
 * listener if there is one.
 */
#include "plot/image_canvas.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPen>
#include <algorithm>

namespace densilab {
namespace {

QPen PenFor(const PlotCanvas& canvas) {
  const Rgb c = canvas.ForeColor();
  QPen pen(QColor(c.red, c.green, c.blue));
  // Qt takes a width of 0 as a hairline of one device pixel, which would be thinner than one
  // logical pixel on a dense screen.
  pen.setWidth(std::max(1, canvas.DrawWidth()));
  pen.setStyle(canvas.Style() == DrawStyle::Dotted ? Qt::DotLine : Qt::SolidLine);
  // Qt's default square cap would lengthen each end by half the pen's width.
  pen.setCapStyle(Qt::FlatCap);
  return pen;
}

}  // namespace

ImageCanvas::ImageCanvas(QSize size, qreal devicePixelRatio, QColor background, QFont font)
    : image_(size * devicePixelRatio, QImage::Format_RGB32),
      background_(background),
      font_(std::move(font)),
      size_(size),
      guard_(size.width(), size.height(), kTwipsPerPixel) {
  // The image holds physical pixels while painting uses logical ones: 400 x 300 at a ratio of 2 is
  // stored as 800 x 600.
  image_.setDevicePixelRatio(devicePixelRatio);
  image_.fill(background_);
}

float ImageCanvas::ScaleWidth() const { return static_cast<float>(size_.width()) * kTwipsPerPixel; }

float ImageCanvas::ScaleHeight() const {
  return static_cast<float>(size_.height()) * kTwipsPerPixel;
}

// Measured at the first text, so a plot that is never written on never loads
// its font.
float ImageCanvas::TextLineHeight() const {
  // Zero means not measured yet.
  if (lineHeight_ == 0) {
    lineHeight_ = static_cast<float>(QFontMetricsF(font_, &image_).height() * kTwipsPerPixel);
  }
  return lineHeight_;
}

void ImageCanvas::Changed() {
  if (listener_) listener_();
}

void ImageCanvas::RenderCircle(float x, float y, float radius) {
  const auto circle = guard_.CircleAt(x, y, radius);
  if (!circle) return;
  QPainter painter(&image_);
  painter.setPen(PenFor(*this));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QPointF(circle->x, circle->y), circle->radius, circle->radius);
  Changed();
}

void ImageCanvas::RenderLine(float x1, float y1, float x2, float y2) {
  const auto segment = guard_.Line(x1, y1, x2, y2);
  if (!segment) return;
  QPainter painter(&image_);
  painter.setPen(PenFor(*this));
  painter.drawLine(QPointF(segment->x1, segment->y1), QPointF(segment->x2, segment->y2));
  Changed();
}

void ImageCanvas::RenderText(float x, float y, std::string_view text) {
  const auto topLeft = guard_.TextAt(x, y);
  if (!topLeft || text.empty()) return;
  QPainter painter(&image_);
  const Rgb c = ForeColor();
  painter.setPen(QColor(c.red, c.green, c.blue));
  painter.setFont(font_);
  // The length is passed because a string_view need not end in a null character.
  const QString s = QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
  const QFontMetricsF metrics(font_, &image_);
  // drawText() places the baseline, so the ascent is added to make y the top of the text: a top of
  // 10 with an ascent of 12 draws at 22.
  painter.drawText(QPointF(topLeft->x, topLeft->y + metrics.ascent()), s);
  Changed();
}

void ImageCanvas::RenderClear() {
  image_.fill(background_);
  Changed();
}

}  // namespace densilab
