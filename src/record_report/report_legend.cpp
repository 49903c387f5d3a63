#include "record_report/report_legend.h"

#include <QFontMetricsF>
#include <QPainter>

#include "record_report/report_page.h"
#include "record_report/status_colors.h"

namespace densilab {

void PaintLegend(ReportPage& page) {
  QPainter& painter = page.Painter();
  QFont font(QStringLiteral("Liberation Sans"), 8);
  painter.setFont(font);
  const QFontMetricsF metrics(font, painter.device());
  const double line = metrics.lineSpacing();
  const double mark = page.Points(7);
  const double gap = page.Points(12);
  page.Need(2 * line);
  if (!page.Drawing()) return page.Advance(2 * line + page.Points(4));
  double x = 0;
  double y = page.Y();
  const auto label = [&](const QString& text) {
    painter.setPen(Qt::black);
    painter.drawText(QPointF(x, y + metrics.ascent()), text);
    x += metrics.horizontalAdvance(text) + gap;
  };
  const auto dot = [&](const QColor& color, const QString& text) {
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    painter.drawEllipse(QRectF(x, y + (line - mark) / 2, mark, mark));
    x += mark + page.Points(3);
    label(text);
  };
  const auto stroke = [&](const QColor& color, Qt::PenStyle style, const QString& text) {
    painter.setPen(QPen(color, page.Points(1), style));
    painter.drawLine(QPointF(x, y + line / 2), QPointF(x + 3 * mark, y + line / 2));
    x += 3 * mark + page.Points(3);
    label(text);
  };
  dot(LevelColor(Level::InControl), QStringLiteral("en control"));
  dot(LevelColor(Level::Warning), QStringLiteral("atención"));
  dot(LevelColor(Level::OutOfControl), QStringLiteral("fuera de control"));
  dot(StatusColor(std::nullopt), QStringLiteral("sin referencia / apartada (hueco)"));
  x = 0;
  y += line;
  stroke(QColor(60, 60, 60), Qt::SolidLine, QStringLiteral("centro"));
  stroke(LevelColor(Level::Warning), Qt::DashLine, QStringLiteral("límite de atención"));
  stroke(LevelColor(Level::OutOfControl), Qt::DashLine, QStringLiteral("límite de acción"));
  painter.setPen(QPen(kTrendColor, page.Points(1)));
  painter.setBrush(Qt::NoBrush);
  painter.drawEllipse(QRectF(x, y + (line - 1.4 * mark) / 2, 1.4 * mark, 1.4 * mark));
  x += 1.4 * mark + page.Points(3);
  label(QStringLiteral("anillo: tendencia (regla de rachas)"));
  painter.setBrush(Qt::NoBrush);
  page.Advance(2 * line + page.Points(4));
}

}  // namespace densilab
