/*
 * Draws a chart's points through one graphics item and answers the mouse over them through
 * another, both built on the same mapping from value coordinates to the plot area. SetPoints
 * brings the points and ranges, SetLooks the pens, brushes and sizes, and Position works out the
 * place anew for each paint or lookup. PointsItem paints from cached images on a screen and as
 * shapes elsewhere, while PointPicker turns hover and click into signals that carry a strip. A
 * point whose look index matches no look is neither drawn nor found, so the two setters may come
 * in either order.
 */
#include "record_report/point_items.h"

#include <QChart>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPaintEngine>
#include <algorithm>
#include <cmath>

namespace densilab {
namespace {

// Qt Charts' own stacking: the series at 4, the legend at 5.
constexpr qreal kSeriesZ = 4;
// Above the series, so the picker is asked for the mouse before them, and below the legend, which
// stays on top.
constexpr qreal kOverSeriesZ = 4.5;

}  // namespace

// The chart is the parent item and so owns this one. The first Relayout is called by hand because
// the signal tells only of later changes.
PointItemBase::PointItemBase(QChart* chart) : QGraphicsObject(chart), chart_(chart) {
  connect(chart, &QChart::plotAreaChanged, this, &PointItemBase::Relayout);
  Relayout();
}

// The scene must hear of the change before plot_ moves, since boundingRect is computed from it.
void PointItemBase::Relayout() {
  prepareGeometryChange();
  plot_ = chart_->plotArea();
  update();
}

void PointItemBase::SetPoints(std::vector<ChartPoint> points, double left, double right, double bottom, double top) {
  prepareGeometryChange();
  points_ = std::move(points);
  left_ = left;
  // An empty or reversed range is widened to 1, so Position never divides by zero: 5 to 5 becomes
  // 5 to 6, and a point at 5 lies on the left edge.
  right_ = right > left ? right : left + 1;
  bottom_ = bottom;
  top_ = top > bottom ? top : bottom + 1;
  plot_ = chart_->plotArea();
  update();
}

void PointItemBase::SetLooks(std::vector<PointLook> looks) {
  looks_ = std::move(looks);
  // Runs once the new looks are in place and before the repaint, so that nothing kept from the old
  // ones is painted.
  LooksChanged();
  update();
}

QRectF PointItemBase::boundingRect() const {
  double margin = 1;
  // A mark centred on the plot's edge reaches past it, so the largest look sets the margin:
  // diameter 8 with a pen of 1 gives 4 + 1 + 1 = 6.
  for (const PointLook& look : looks_) margin = std::max(margin, look.diameter / 2 + look.pen.widthF() + 1);
  return plot_.adjusted(-margin, -margin, margin, margin);
}

QPointF PointItemBase::Position(const ChartPoint& point) const {
  // Pixels grow downwards, so y is taken up from the bottom: over -1 to 1, a value of 0.5 in a
  // plot 100 high lies 75 above its bottom.
  return {plot_.left() + (point.x - left_) / (right_ - left_) * plot_.width(),
          plot_.bottom() - (point.y - bottom_) / (top_ - bottom_) * plot_.height()};
}

int PointItemBase::PointAt(const QPointF& at) const {
  int found = -1;
  double nearest = 0;
  for (const ChartPoint& point : points_) {
    if (point.look < 0 || std::size_t(point.look) >= looks_.size()) continue;
    const QPointF d = Position(point) - at;
    const double squared = d.x() * d.x() + d.y() * d.y();
    // The mark's outline counts as the mark, half a pixel round it too.
    const double radius = looks_[std::size_t(point.look)].diameter / 2 + 0.5;
    // Squared distances compare the same without a root. On an exact tie the earlier point stays.
    if (squared <= radius * radius && (found < 0 || squared < nearest)) {
      found = point.strip;
      nearest = squared;
    }
  }
  return found;
}

PointsItem::PointsItem(QChart* chart) : PointItemBase(chart) {
  setZValue(kSeriesZ);
  // Neither buttons nor hover, so the mouse goes to the other items.
  setAcceptedMouseButtons(Qt::NoButton);
  setAcceptHoverEvents(false);
}

// Only drops the images; Sprite draws them again when the next paint asks.
void PointsItem::LooksChanged() { sprites_.clear(); }

const QImage& PointsItem::Sprite(std::size_t look, qreal pixelRatio) {
  if (sprites_.size() != looks_.size()) sprites_.assign(looks_.size(), QImage());
  QImage& sprite = sprites_[look];
  // A new pixel ratio, as after a move to another screen, also calls for a new image.
  if (sprite.isNull() || sprite.devicePixelRatio() != pixelRatio) {
    const PointLook& l = looks_[look];
    // The pen straddles the ellipse's edge, so half of it lies outside. Diameter 8 with a pen of 1
    // needs 5.5, rounded up to 6, hence a side of 12; an even side puts the centre on a whole
    // unit.
    const int side = 2 * static_cast<int>(std::ceil(l.diameter / 2 + l.pen.widthF() / 2 + 1));
    sprite = QImage(QSize(side, side) * pixelRatio, QImage::Format_ARGB32_Premultiplied);
    sprite.setDevicePixelRatio(pixelRatio);
    sprite.fill(Qt::transparent);
    QPainter painter(&sprite);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(l.pen);
    painter.setBrush(l.brush);
    painter.drawEllipse(QPointF(side / 2.0, side / 2.0), l.diameter / 2, l.diameter / 2);
  }
  return sprite;
}

void PointsItem::paint(QPainter* painter, const QStyleOptionGraphicsItem*, QWidget*) {
  if (points_.empty()) return;
  painter->save();
  // As a series is: nothing outside the plot area.
  painter->setClipRect(chart_->plotArea());
  // Copied images stay sharp only unscaled and unrotated, so anything beyond a shift goes to the
  // shapes below.
  const bool screen = painter->paintEngine() != nullptr && painter->paintEngine()->type() == QPaintEngine::Raster &&
                      painter->worldTransform().type() <= QTransform::TxTranslate;
  if (screen) {
    const qreal ratio = painter->device()->devicePixelRatioF();
    // One pass per look, so a later look lies over an earlier one, here and in the shapes below
    // alike.
    for (std::size_t l = 0; l < looks_.size(); ++l) {
      const QImage& sprite = Sprite(l, ratio);
      // Back from image pixels to painter units: 24 pixels at ratio 2 give a half of 6.
      const QPointF half(sprite.width() / ratio / 2, sprite.height() / ratio / 2);
      for (const ChartPoint& point : points_) {
        if (point.look == static_cast<int>(l)) painter->drawImage(Position(point) - half, sprite);
      }
    }
    painter->restore();
    return;
  }
  for (std::size_t l = 0; l < looks_.size(); ++l) {
    const PointLook& look = looks_[l];
    painter->setPen(look.pen);
    painter->setBrush(look.brush);
    const double r = look.diameter / 2;
    for (const ChartPoint& point : points_) {
      if (point.look == static_cast<int>(l)) painter->drawEllipse(Position(point), r, r);
    }
  }
  painter->restore();
}

PointPicker::PointPicker(QChart* chart) : PointItemBase(chart) {
  setZValue(kOverSeriesZ);
  setAcceptedMouseButtons(Qt::LeftButton);
  setAcceptHoverEvents(true);
}

bool PointPicker::contains(const QPointF& point) const { return PointAt(point) >= 0; }

bool PointPicker::collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode) const {
  const QRectF area = path.controlPointRect();
  // The scene asks of the mouse's position as a rectangle of one pixel.
  if (area.width() <= 1.5 && area.height() <= 1.5) return PointAt(area.center()) >= 0;
  // For a larger area each mark counts as its bounding square, and the cheap rectangle test spares
  // most path tests. The selection mode plays no part.
  for (const ChartPoint& point : points_) {
    if (point.look < 0 || std::size_t(point.look) >= looks_.size()) continue;
    const double r = looks_[std::size_t(point.look)].diameter / 2 + 0.5;
    const QRectF mark(Position(point) - QPointF(r, r), QSizeF(2 * r, 2 * r));
    if (area.intersects(mark) && path.intersects(mark)) return true;
  }
  return false;
}

QPainterPath PointPicker::shape() const {
  QPainterPath path;
  for (const ChartPoint& point : points_) {
    if (point.look < 0 || std::size_t(point.look) >= looks_.size()) continue;
    const double r = looks_[std::size_t(point.look)].diameter / 2 + 0.5;
    path.addEllipse(Position(point), r, r);
  }
  return path;
}

void PointPicker::hoverEnterEvent(QGraphicsSceneHoverEvent* event) { hoverMoveEvent(event); }

void PointPicker::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  const int strip = PointAt(event->pos());
  // Emitted once on reaching a strip, not on each move within its mark. Passing over bare ground
  // resets it to -1, so coming back emits again.
  if (strip >= 0 && strip != hoveredStrip_) emit hovered(strip);
  hoveredStrip_ = strip;
}

void PointPicker::hoverLeaveEvent(QGraphicsSceneHoverEvent*) { hoveredStrip_ = -1; }

void PointPicker::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  pressedStrip_ = PointAt(event->pos());
  // An ignored press also sends its release elsewhere.
  if (pressedStrip_ < 0) event->ignore();  // for whatever lies under
}

void PointPicker::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  // A click is a press and a release on the same point, as Qt Charts' own.
  if (pressedStrip_ >= 0 && PointAt(event->pos()) == pressedStrip_) emit clicked(pressedStrip_);
  // Cleared whether or not it was a click, so each press counts once.
  pressedStrip_ = -1;
}

}  // namespace densilab
