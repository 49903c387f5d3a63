/*
 * Prints the key to the charts' marks at the page's current height, wrapped to its width. Lay is
 * both the measuring and the painting pass, so the height reserved and the lines painted come from
 * the same breaks. PaintLegend measures first, asks the page for the room, paints, and then moves
 * the page on.
 */
#include "record_report/report_legend.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <cmath>
#include <functional>
#include <vector>

#include "record_report/report_page.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

const QColor kBaselineColor(90, 90, 90);   // as the charts draw a baseline's line and tag
const QColor kExcludedColor(140, 140, 140);  // as the charts draw a strip set aside

// One entry: its mark, drawn in a box `width` wide and one line high at
// (x, y), and its words.
struct Entry {
  double width;
  std::function<void(QPainter&, double x, double y)> mark;
  QString text;
};

// Ten corners, 36 degrees apart, alternate between the full radius and 0.45 of it. The first is at
// 90 degrees with y negated, so one tip points straight up.
QPolygonF Star(QPointF centre, double radius) {
  QPolygonF star;
  for (int i = 0; i < 10; ++i) {
    const double angle = M_PI / 2 + i * M_PI / 5;
    const double r = i % 2 ? radius * 0.45 : radius;
    star << centre + QPointF(r * std::cos(angle), -r * std::sin(angle));
  }
  return star;
}

// Lays the entries out line by line, painting them when `paint`; the
// number of lines.
int Lay(ReportPage& page, bool paint) {
  QPainter& painter = page.Painter();
  const QFont font(QStringLiteral("Liberation Sans"), 8);
  const QFontMetricsF metrics(font, painter.device());
  const double line = metrics.lineSpacing();
  const double mark = page.Points(7);
  const double gap = page.Points(12);
  const double pen = page.Points(1);
  const auto dot = [&](const QColor& color) {
    // The colour is copied because the argument may be a temporary, gone before the mark is
    // painted. The sizes are held by reference, so a mark may be called only while Lay runs.
    return [&, color](QPainter& p, double x, double y) {
      p.setPen(Qt::NoPen);
      p.setBrush(color);
      p.drawEllipse(QRectF(x, y + (line - mark) / 2, mark, mark));
    };
  };
  const auto stroke = [&](const QColor& color, Qt::PenStyle style) {
    return [&, color, style](QPainter& p, double x, double y) {
      p.setPen(QPen(color, pen, style));
      p.drawLine(QPointF(x, y + line / 2), QPointF(x + 3 * mark, y + line / 2));
    };
  };
  // Outlines only, as on the charts: no brush, which PDF/A would fill.
  const auto hollow = [&](const QColor& color, double size, double width, bool square) {
    return [&, color, size, width, square](QPainter& p, double x, double y) {
      p.setPen(QPen(color, width));
      p.setBrush(Qt::NoBrush);
      // Moved in by half the pen, so the outline starts at x itself and takes up size plus pen,
      // the width its entry declares.
      const QRectF box(x + width / 2, y + (line - size) / 2, size, size);
      square ? p.drawRect(box) : p.drawEllipse(box);
    };
  };
  const auto tag = [&](const QString& text, const QColor& color, Qt::PenStyle style) {
    return [&, text, color, style](QPainter& p, double x, double y) {
      p.setPen(QPen(color, pen, style));
      p.drawLine(QPointF(x + pen, y), QPointF(x + pen, y + line));
      p.setFont(font);
      p.setPen(color);
      p.drawText(QPointF(x + page.Points(3), y + metrics.ascent()), text);
    };
  };
  // Must match the 3 points that tag leaves between its line and its letters, or the words would
  // run into them.
  const double tagWidth = page.Points(3) + metrics.horizontalAdvance(QStringLiteral("R1"));
  const std::vector<Entry> entries = {
      {mark, dot(LevelColor(Level::InControl)), QStringLiteral("en control")},
      {mark, dot(LevelColor(Level::Warning)), QStringLiteral("atención")},
      {mark, dot(LevelColor(Level::OutOfControl)), QStringLiteral("fuera de control")},
      {mark, dot(StatusColor(std::nullopt)), QStringLiteral("sin referencia")},
      {3 * mark, stroke(QColor(60, 60, 60), Qt::SolidLine), QStringLiteral("centro")},
      {3 * mark, stroke(LevelColor(Level::Warning), Qt::DashLine), QStringLiteral("límite de atención")},
      {3 * mark, stroke(LevelColor(Level::OutOfControl), Qt::DashLine), QStringLiteral("límite de acción")},
      {1.4 * mark + pen, hollow(kTrendColor, 1.4 * mark, pen, false),
       QStringLiteral("anillo: tendencia (regla de rachas)")},
      {mark + pen, hollow(kExcludedColor, mark, pen, false), QStringLiteral("círculo gris hueco: tira apartada")},
      {mark + pen, hollow(LevelColor(Level::InControl).darker(130), mark, pen, true),
       QStringLiteral("cuadrado hueco: tira del lote antiguo de un cruce")},
      {mark,
       [&](QPainter& p, double x, double y) {
         p.setPen(Qt::NoPen);
         p.setBrush(kEventColor);
         p.drawPolygon(Star(QPointF(x + mark / 2, y + line / 2), mark / 2 + pen));
       },
       QStringLiteral("estrella: tira con nota")},
      {tagWidth, tag(QStringLiteral("R1"), kBaselineColor, Qt::DotLine), QStringLiteral("referencia nueva")},
      {tagWidth, tag(QStringLiteral("S1"), kEventColor, Qt::DashDotLine), QStringLiteral("suceso")},
  };
  // Set in the measuring pass too, so measuring alone changes the painter's font and, at the end,
  // its brush.
  painter.setFont(font);
  double x = 0;
  double y = page.Y();
  int lines = 1;
  for (const Entry& entry : entries) {
    const double width = entry.width + page.Points(3) + metrics.horizontalAdvance(entry.text);
    // An entry that would cross the right edge starts a new line: with a width of 500, one of 80
    // at x = 450 moves down. At x = 0 it stays even if too wide, as a new line would give it no
    // more room.
    if (x > 0 && x + width > page.Width()) {
      x = 0;
      y += line;
      ++lines;
    }
    if (paint) {
      entry.mark(painter, x, y);
      // Set again for each entry, since the marks change the pen and a tag the font.
      painter.setFont(font);
      painter.setPen(Qt::black);
      painter.drawText(QPointF(x + entry.width + page.Points(3), y + metrics.ascent()), entry.text);
    }
    // The gap is left out of the fit test above, so the last entry of a line may end right at the
    // edge.
    x += width + gap;
  }
  // The star leaves its brush on the painter, which would fill shapes drawn after the legend.
  painter.setBrush(Qt::NoBrush);
  return lines;
}

}  // namespace

// The font must be the one Lay uses, or the height would not fit its lines. The 4 points are space
// below the last line.
double LegendHeight(ReportPage& page) {
  const QFontMetricsF metrics(QFont(QStringLiteral("Liberation Sans"), 8), page.Painter().device());
  return Lay(page, false) * metrics.lineSpacing() + page.Points(4);
}

void PaintLegend(ReportPage& page) {
  const double height = LegendHeight(page);
  // Comes before Lay, which reads the page's height for itself when it starts.
  page.Need(height);
  if (page.Drawing()) Lay(page, true);
  // Advances without drawing too, so a pass that only lays out takes the same room as one that
  // paints.
  page.Advance(height);
}

}  // namespace densilab
