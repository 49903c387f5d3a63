// The anchor of the PDF reports: the least a Qt program must do for a
// document of the same kind. With QPdfWriter (A4, 15 mm margins, 300 dpi, as
// the report) and QPainter alone, it paints for each processor a title, three
// line charts of DAYS points each with their centre, warning and action
// lines, and a table of DAYS rows of text, breaking the page where the table
// does not fit; then more rows until the document has PAGES pages, the last
// one full (the report of a year, whose tables wrap and list actions, has
// more pages than rows of one line fill); then writes the file.
// Usage: pdf_layout_anchor FILE [DAYS PROCESSORS PAGES]   (30 1 0: a month)
#include <QGuiApplication>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QPolygonF>
#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {


QFont Font(int points, bool bold = false) {
  QFont font(QStringLiteral("Liberation Sans"), points);
  font.setBold(bold);
  return font;
}

// One control chart in `area`: its frame, the centre, warning and action
// lines of a limit `limit` around `centre`, a few labels and the day's values.
void Chart(QPainter& painter, const QRectF& area, const QString& title, double centre, double limit, int chart,
           int days) {
  painter.setPen(QPen(Qt::black, 2));
  painter.setFont(Font(9, true));
  painter.drawText(area.topLeft() + QPointF(0, 40), title);
  const QRectF plot = area.adjusted(150, 70, -20, -60);
  painter.drawRect(plot);
  const double low = centre - 1.5 * limit;
  const double high = centre + 1.5 * limit;
  const auto y = [&](double value) { return plot.bottom() - (value - low) / (high - low) * plot.height(); };
  const auto x = [&](int day) { return plot.left() + (day + 0.5) * plot.width() / days; };
  painter.setFont(Font(7));
  const std::pair<double, QColor> lines[] = {{centre, Qt::darkGreen},
                                             {centre - limit / 2, QColor(200, 140, 0)},
                                             {centre + limit / 2, QColor(200, 140, 0)},
                                             {centre - limit, Qt::red},
                                             {centre + limit, Qt::red}};
  for (const auto& [value, colour] : lines) {
    painter.setPen(QPen(colour, 3, value == centre ? Qt::SolidLine : Qt::DashLine));
    painter.drawLine(QPointF(plot.left(), y(value)), QPointF(plot.right(), y(value)));
    painter.setPen(Qt::black);
    painter.drawText(QPointF(area.left(), y(value) + 10), QString::number(value, 'f', 2));
  }
  QPolygonF points;
  for (int day = 0; day < days; ++day) {
    points << QPointF(x(day), y(centre + limit * 0.8 * std::sin(day * 0.7 + chart)));
    if (day % (days <= 31 ? 5 : 30) == 0) painter.drawText(QPointF(x(day) - 20, plot.bottom() + 40), QString::number(day + 1));
  }
  painter.setPen(QPen(Qt::blue, 4));
  painter.drawPolyline(points);
  painter.setBrush(Qt::blue);
  for (const QPointF& p : points) painter.drawEllipse(p, 8, 8);
  painter.setBrush(Qt::NoBrush);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2 && argc != 5) return 4;
  const int days = argc == 5 ? std::atoi(argv[2]) : 30;
  const int processors = argc == 5 ? std::atoi(argv[3]) : 1;
  const int pages = argc == 5 ? std::atoi(argv[4]) : 0;
  if (days < 1 || processors < 1 || pages < 0) return 4;
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  QPdfWriter writer(QString::fromLocal8Bit(argv[1]));
  writer.setPageSize(QPageSize(QPageSize::A4));
  writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
  writer.setResolution(300);
  QPainter painter(&writer);
  painter.setRenderHint(QPainter::Antialiasing);
  const double width = painter.viewport().width();
  const double height = painter.viewport().height();
  const QFont font = Font(8);
  const double row = QFontMetricsF(font, &writer).lineSpacing() * 1.3;
  const char* headers[] = {"Día", "Base+velo", "IV", "IC", "Estado", "Nota"};
  const double columns[] = {0, 0.18, 0.32, 0.46, 0.60, 0.78};
  const double centres[] = {0.20, 1.20, 1.80};
  int page = 1;
  double y = 0;
  const auto tableRow = [&](int r) {
    if (y + row > height) {
      writer.newPage();
      ++page;
      y = 0;
    }
    painter.setPen(QPen(Qt::gray, 1));
    painter.drawLine(QPointF(0, y + row), QPointF(width, y + row));
    painter.setPen(Qt::black);
    for (int c = 0; c < 6; ++c) {
      const QString text = r < 0 ? QString::fromUtf8(headers[c])
                           : c == 0 ? QStringLiteral("%1/11/2008").arg(r % 30 + 1, 2, 10, QLatin1Char('0'))
                           : c < 4  ? QString::number(centres[c - 1] + (r % 7) * 0.01, 'f', 3)
                           : c == 4 ? QStringLiteral("en control")
                                    : QStringLiteral("tira del día %1").arg(r + 1);
      painter.drawText(QPointF(columns[c] * width, y + row * 0.75), text);
    }
    y += row;
  };

  for (int p = 0; p < processors; ++p) {
    if (p > 0) {
      writer.newPage();
      ++page;
    }
    painter.setFont(Font(16, true));
    painter.drawText(QPointF(0, 80), QStringLiteral("Informe de control de calidad: Sala %1").arg(p + 1));
    y = 140;
    const char* titles[] = {"Base+velo", "Índice de velocidad", "Índice de contraste"};
    for (int c = 0; c < 3; ++c) {
      Chart(painter, QRectF(0, y, width, 700), QString::fromUtf8(titles[c]), centres[c], 0.10, c, days);
      y += 720;
    }
    painter.setFont(font);
    for (int r = -1; r < days; ++r) tableRow(r);
  }
  if (pages > 0) {
    for (int r = days; page < pages || y + row <= height; ++r) tableRow(r);
  }
  if (!painter.end()) {
    std::fprintf(stderr, "pdf_layout_anchor: %s could not be written\n", argv[1]);
    return 6;
  }
  return 0;
}
