#pragma once

#include <QBrush>
#include <QGraphicsObject>
#include <QPen>
#include <QImage>
#include <vector>

class QChart;

namespace densilab {

// A chart's points in value coordinates (the time on the dates' axis, the
// difference on the value axis), each with its strip and the look it is
// drawn in, over the axes' ranges: mapped to the plot area when painted or
// looked up, so a new layout costs nothing until then.
struct ChartPoint {
  double x;
  double y;
  int strip;
  int look;  // an index into the looks
};

struct PointLook {
  QPen pen;
  QBrush brush;
  double diameter;
};

class PointItemBase : public QGraphicsObject {
  Q_OBJECT
 public:
  explicit PointItemBase(QChart* chart);

  // The points shown and the axes' ranges they are drawn against.
  void SetPoints(std::vector<ChartPoint> points, double left, double right, double bottom, double top);
  void SetLooks(std::vector<PointLook> looks);
  QRectF boundingRect() const override;

 protected:
  virtual void LooksChanged() {}
  QPointF Position(const ChartPoint& point) const;
  // The point whose mark holds `at` (the nearest when marks overlap); -1 if none.
  int PointAt(const QPointF& at) const;

  QChart* chart_;
  std::vector<ChartPoint> points_;
  std::vector<PointLook> looks_;
  double left_ = 0, right_ = 1, bottom_ = -1, top_ = 1;

 private:
  void Relayout();
  QRectF plot_;
};

// The many ordinary points of a chart painted in one go, in place of one
// graphics item per point: a range of years shows thousands. Takes no input.
class PointsItem : public PointItemBase {
  Q_OBJECT
 public:
  explicit PointsItem(QChart* chart);
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 private:
  // On a screen, each look is drawn once into an image and the image put at
  // each point: stroking thousands of antialiased outlines is most of a
  // paint. Printed (a PDF) or scaled (an image of another size), each point
  // is drawn as a shape.
  const QImage& Sprite(std::size_t look, qreal pixelRatio);
  void LooksChanged() override;
  std::vector<QImage> sprites_;
};

// Over every series of the chart, the points' hover and click: only where a
// point's mark is, so a line, ring or star drawn over a point never takes its
// click, and elsewhere the marks and lines under it keep theirs. Paints nothing.
class PointPicker : public PointItemBase {
  Q_OBJECT
 public:
  explicit PointPicker(QChart* chart);
  void paint(QPainter*, const QStyleOptionGraphicsItem*, QWidget*) override {}
  // What the scene asks under the mouse: a point's mark, or not; never the
  // whole shape of thousands of marks built again for each move.
  bool contains(const QPointF& point) const override;
  bool collidesWithPath(const QPainterPath& path, Qt::ItemSelectionMode mode) const override;
  QPainterPath shape() const override;

 signals:
  void hovered(int strip);
  void clicked(int strip);

 protected:
  void hoverEnterEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverMoveEvent(QGraphicsSceneHoverEvent* event) override;
  void hoverLeaveEvent(QGraphicsSceneHoverEvent* event) override;
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;

 private:
  int hoveredStrip_ = -1;
  int pressedStrip_ = -1;
};

}  // namespace densilab
