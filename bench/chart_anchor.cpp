// The anchors of the record window's steps: a main window of the window's
// size with three charts stacked, each showing POINTS daily points joined by
// a grey path, their centre line and limit lines (two on the first chart,
// five on the others, as the record's), and a title; nothing else.
//   lines    Qt Charts: the path a QLineSeries, the points drawn as the
//            markers of one more QLineSeries with its points visible (Qt 6.4
//            draws them as dots of the series' colour, a little larger than
//            the record's, joined by a line of that colour: setColor colours
//            the pen), each limit a two-point QLineSeries, value axes of five
//            ticks
//   painter  the same drawn with QPainter on three plain widgets
//   page     the whole processor page the record window's first paint shows,
//            its charts, table, list, detail, menus and toolbar, of plain Qt
//            with no record (bench/page_anchor.cpp); "open" only
// Modes (the clock as in record_window_steps):
//   open     launch to the first paint of the three charts; prints
//            "ms-since-launch peak-KiB" (BENCH_LAUNCH_NS as the probes;
//            BENCH_GRAB=FILE.png saves the window as painted)
//   range    shown with 91 points, then N times: POINTS points set (timed)
//            and 91 again (not); prints the median ms
//   switch   shown with POINTS points, then N times another series of
//            POINTS points set, each timed; prints the median ms
// Usage: chart_anchor lines|painter|page open|range|switch WIDTH HEIGHT POINTS N
#include <QApplication>
#include <QChart>
#include <QChartView>
#include <QLineSeries>
#include <QMainWindow>
#include <QPixmap>
#include <QPainter>
#include <QPainterPath>
#include <QValueAxis>
#include <QVBoxLayout>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "launch_figures.h"
#include "page_anchor.h"
#include "paint_wait.h"

namespace {

constexpr double kDay = 86400000.0;

// A day's difference, in density units, within ±0.12; `seed` gives another processor.
QList<QPointF> Points(int count, int seed) {
  QList<QPointF> points;
  points.reserve(count);
  for (int i = 0; i < count; ++i) points.append({i * kDay, double((i * 37 + seed * 11) % 25 - 12) / 100.0});
  return points;
}

std::vector<double> Limits(int chart) {
  return chart == 0 ? std::vector<double>{0, 0.03} : std::vector<double>{0, 0.10, 0.15, -0.10, -0.15};
}

class Charts {
 public:
  virtual ~Charts() = default;
  virtual void Show(const QList<QPointF>& points) = 0;
  virtual std::vector<QWidget*> Viewports() = 0;
};

class LineCharts : public Charts {
 public:
  explicit LineCharts(QVBoxLayout* layout) {
    for (int c = 0; c < 3; ++c) {
      Part& part = parts_[std::size_t(c)];
      auto* chart = new QChart;
      chart->setTitle(QStringLiteral("Gráfica %1").arg(c + 1));
      chart->legend()->hide();
      part.x = new QValueAxis;
      part.y = new QValueAxis;
      part.y->setTickCount(5);
      part.y->setLabelFormat(QStringLiteral("%+.2f"));
      chart->addAxis(part.x, Qt::AlignBottom);
      chart->addAxis(part.y, Qt::AlignLeft);
      const auto attach = [&](QLineSeries* series) {
        chart->addSeries(series);
        series->attachAxis(part.x);
        series->attachAxis(part.y);
      };
      part.path = new QLineSeries;
      part.path->setPen(QPen(QColor(150, 150, 150), 1));
      attach(part.path);
      part.points = new QLineSeries;
      part.points->setPen(QPen(Qt::transparent));
      part.points->setPointsVisible(true);
      part.points->setMarkerSize(8);
      part.points->setColor(QColor(40, 160, 60));
      attach(part.points);
      for (std::size_t l = 0; l < Limits(c).size(); ++l) {
        auto* limit = new QLineSeries;
        limit->setPen(QPen(l == 0 ? QColor(60, 60, 60) : QColor(200, 60, 40), 1, l == 0 ? Qt::SolidLine : Qt::DashLine));
        attach(limit);
        part.limits.push_back(limit);
      }
      auto* view = new QChartView(chart);
      view->setRenderHint(QPainter::Antialiasing);
      layout->addWidget(view, 1);
      part.view = view;
    }
  }
  void Show(const QList<QPointF>& points) override {
    const double end = points.isEmpty() ? kDay : points.back().x() + kDay;
    for (int c = 0; c < 3; ++c) {
      Part& part = parts_[std::size_t(c)];
      part.x->setRange(0, end);
      part.y->setRange(-0.2, 0.2);
      part.path->replace(points);
      part.points->replace(points);
      const std::vector<double> limits = Limits(c);
      for (std::size_t l = 0; l < limits.size(); ++l) part.limits[l]->replace({{0, limits[l]}, {end, limits[l]}});
    }
  }
  std::vector<QWidget*> Viewports() override {
    std::vector<QWidget*> out;
    for (Part& part : parts_) out.push_back(part.view->viewport());
    return out;
  }

 private:
  struct Part {
    QValueAxis* x = nullptr;
    QValueAxis* y = nullptr;
    QLineSeries* path = nullptr;
    QLineSeries* points = nullptr;
    std::vector<QLineSeries*> limits;
    QChartView* view = nullptr;
  };
  std::array<Part, 3> parts_;
};

class PaintedChart : public QWidget {
 public:
  PaintedChart(int index, const QList<QPointF>* points) : index_(index), points_(points) {}

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Qt::white);
    painter.drawText(QRect(0, 2, width(), 16), Qt::AlignCenter, QStringLiteral("Gráfica %1").arg(index_ + 1));
    const QRectF plot(50, 22, width() - 70, height() - 44);
    painter.setPen(QColor(200, 200, 200));
    painter.drawRect(plot);
    for (int t = 0; t < 5; ++t) {
      const double y = plot.top() + plot.height() * t / 4;
      painter.drawText(QRectF(0, y - 8, 46, 16), Qt::AlignRight | Qt::AlignVCenter,
                       QString::asprintf("%+.2f", 0.2 - 0.1 * t));
    }
    const double end = points_->isEmpty() ? kDay : points_->back().x() + kDay;
    const auto at = [&](const QPointF& p) {
      return QPointF(plot.left() + p.x() / end * plot.width(), plot.center().y() - p.y() / 0.4 * plot.height());
    };
    const std::vector<double> limits = Limits(index_);
    for (std::size_t l = 0; l < limits.size(); ++l) {
      painter.setPen(QPen(l == 0 ? QColor(60, 60, 60) : QColor(200, 60, 40), 1, l == 0 ? Qt::SolidLine : Qt::DashLine));
      painter.drawLine(at({0, limits[l]}), at({end, limits[l]}));
    }
    QPainterPath path;
    for (qsizetype i = 0; i < points_->size(); ++i) {
      if (i == 0) path.moveTo(at((*points_)[i]));
      else path.lineTo(at((*points_)[i]));
    }
    painter.setPen(QPen(QColor(150, 150, 150), 1));
    painter.drawPath(path);
    painter.setPen(QColor(30, 120, 45));
    painter.setBrush(QColor(40, 160, 60));
    for (const QPointF& p : *points_) painter.drawEllipse(at(p), 4, 4);
  }

 private:
  int index_;
  const QList<QPointF>* points_;
};

class PainterCharts : public Charts {
 public:
  explicit PainterCharts(QVBoxLayout* layout) {
    for (int c = 0; c < 3; ++c) {
      charts_[std::size_t(c)] = new PaintedChart(c, &points_);
      layout->addWidget(charts_[std::size_t(c)], 1);
    }
  }
  void Show(const QList<QPointF>& points) override {
    points_ = points;
    for (QWidget* chart : charts_) chart->update();
  }
  std::vector<QWidget*> Viewports() override { return {charts_.begin(), charts_.end()}; }

 private:
  QList<QPointF> points_;
  std::array<QWidget*, 3> charts_{};
};

int Failed(const char* what) {
  std::fprintf(stderr, "chart_anchor: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 7) return Failed("usage: lines|painter|page open|range|switch WIDTH HEIGHT POINTS N");
  const std::string kind = argv[1];
  const std::string mode = argv[2];
  const int width = std::atoi(argv[3]);
  const int height = std::atoi(argv[4]);
  const int count = std::atoi(argv[5]);
  const int n = std::atoi(argv[6]);
  if (width <= 0 || height <= 0 || count <= 0 || (kind != "lines" && kind != "painter" && kind != "page")) {
    return Failed("bad arguments");
  }
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Densilab Registro"));
  if (kind == "page") {
    if (mode != "open") return Failed("the page is only opened");
    densilab::bench::PaintCounter painted(densilab::bench::BuildPageAnchor(window, count));
    window.resize(width, height);
    window.show();
    densilab::bench::WaitForPaint(painted);
    densilab::bench::PrintLaunchFigures();
    if (const QString grab = qEnvironmentVariable("BENCH_GRAB"); !grab.isEmpty()) window.grab().save(grab);
    return 0;
  }
  auto* box = new QWidget(&window);
  auto* layout = new QVBoxLayout(box);
  std::unique_ptr<Charts> charts;
  if (kind == "lines") charts = std::make_unique<LineCharts>(layout);
  else charts = std::make_unique<PainterCharts>(layout);
  window.setCentralWidget(box);
  window.resize(width, height);
  densilab::bench::PaintCounter painted(charts->Viewports());
  charts->Show(Points(mode == "range" ? 91 : count, 0));
  window.show();
  densilab::bench::WaitForPaint(painted);
  if (mode == "open") {
    densilab::bench::PrintLaunchFigures();
    // To see what was painted, as the window's probe does.
    if (const QString grab = qEnvironmentVariable("BENCH_GRAB"); !grab.isEmpty()) window.grab().save(grab);
    return 0;
  }
  std::vector<double> steps;
  for (int i = 0; i < n; ++i) {
    if (mode == "range") {
      steps.push_back(densilab::bench::TimeStep(painted, [&] { charts->Show(Points(count, 0)); }));
      densilab::bench::TimeStep(painted, [&] { charts->Show(Points(91, 0)); });
    } else if (mode == "switch") {
      steps.push_back(densilab::bench::TimeStep(painted, [&] { charts->Show(Points(count, (i + 1) % 2)); }));
    } else {
      return Failed("unknown mode");
    }
  }
  std::printf("%.3f\n", densilab::bench::Median(steps));
  return 0;
}
