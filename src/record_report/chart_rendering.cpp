#include "record_report/chart_rendering.h"

#include <QChart>
#include <QGraphicsScene>
#include <QImage>
#include <QPainter>

#include "record_report/control_charts.h"

namespace densilab {

void PaintCharts(ControlCharts& charts, QPainter& painter, const QRectF& target) {
  // A scene of the target's size in device-independent units: each chart a
  // third of it, one above the other.
  QGraphicsScene scene;
  const QRectF area(0, 0, 900, 3 * 260);
  scene.setSceneRect(area);
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    QChart* chart = charts.Chart(static_cast<ControlCharts::Index>(i));
    chart->setGeometry(QRectF(0, i * area.height() / 3, area.width(), area.height() / 3));
    scene.addItem(chart);
  }
  scene.render(&painter, target, area, Qt::IgnoreAspectRatio);
  // Handed back: the charts belong to whoever made them, not to this scene.
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    scene.removeItem(charts.Chart(static_cast<ControlCharts::Index>(i)));
  }
}

QImage ChartsImage(ControlCharts& charts, int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(Qt::white);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  PaintCharts(charts, painter, QRectF(0, 0, width, height));
  return image;
}

}  // namespace densilab
