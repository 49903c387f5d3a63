#include "record_report/control_charts.h"

#include <QChart>
#include <QDateTimeAxis>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>

#include "record_report/status_colors.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

constexpr const char* kTitles[] = {"Base + velo", "Índice de velocidad (IV)", "Índice de contraste (IC)"};
constexpr const char* kShortNames[] = {"base+velo", "IV", "IC"};

qint64 TimeOf(const std::string& isoTime) {
  return QDateTime::fromString(QString::fromStdString(isoTime), Qt::ISODate).toMSecsSinceEpoch();
}

qint64 StartOf(QDate day) { return day.startOfDay().toMSecsSinceEpoch(); }

const IndexControl& IndexOf(const StripControl& c, ControlCharts::Index index) {
  return index == ControlCharts::Fog ? c.fog : index == ControlCharts::Speed ? c.speed : c.contrast;
}

double Density(Thousandths t) { return static_cast<double>(t) / 1000.0; }

}  // namespace

std::pair<QDate, QDate> HistoryDays(const ProcessorHistory& history) {
  if (history.strips.empty()) return {QDate::currentDate(), QDate::currentDate()};
  return {QDate::fromString(QString::fromStdString(history.strips.front().Day()), Qt::ISODate),
          QDate::fromString(QString::fromStdString(history.strips.back().Day()), Qt::ISODate)};
}

ControlCharts::ControlCharts(QObject* parent) : QObject(parent) {
  for (int i = 0; i < kCount; ++i) Build(static_cast<Index>(i));
}

ControlCharts::~ControlCharts() {
  for (ChartParts& parts : charts_) {
    if (parts.chart && parts.chart->scene() == nullptr) delete parts.chart;
  }
}

void ControlCharts::Build(Index index) {
  ChartParts& parts = charts_[index];
  parts.chart = new QChart;
  parts.chart->setTitle(QString::fromUtf8(kTitles[index]));
  parts.chart->legend()->hide();
  parts.chart->setMargins(QMargins(4, 2, 4, 2));
  parts.axisX = new QDateTimeAxis;
  parts.axisX->setFormat(QStringLiteral("dd/MM/yy"));
  parts.axisX->setTickCount(7);
  parts.axisY = new QValueAxis;
  parts.axisY->setLabelFormat(QStringLiteral("%+.2f"));
  parts.chart->addAxis(parts.axisX, Qt::AlignBottom);
  parts.chart->addAxis(parts.axisY, Qt::AlignLeft);

  const auto attach = [&](QAbstractSeries* series) {
    parts.chart->addSeries(series);
    series->attachAxis(parts.axisX);
    series->attachAxis(parts.axisY);
  };
  parts.path = new QLineSeries;
  parts.path->setPen(QPen(QColor(150, 150, 150), 1));
  attach(parts.path);
  parts.trend = new QScatterSeries;
  parts.trend->setMarkerSize(14);
  parts.trend->setColor(Qt::transparent);
  parts.trend->setBorderColor(kTrendColor);
  parts.trend->setPen(QPen(kTrendColor, 2));
  attach(parts.trend);
  for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) {
    auto* series = new QScatterSeries;
    series->setMarkerSize(8);
    series->setColor(LevelColor(level));
    series->setBorderColor(LevelColor(level).darker(130));
    attach(series);
    parts.byLevel[static_cast<std::size_t>(level)] = series;
    connect(series, &QScatterSeries::hovered, this, [this, index](const QPointF& point, bool state) {
      if (!state) return;
      const int strip = StripAt(index, point);
      if (strip >= 0) emit stripHovered(strip, PointText(index, strip));
    });
    connect(series, &QScatterSeries::clicked, this, [this, index](const QPointF& point) {
      const int strip = StripAt(index, point);
      if (strip >= 0) emit stripClicked(strip);
    });
  }
}

void ControlCharts::SetHistory(const ProcessorHistory* history) {
  history_ = history;
  for (int i = 0; i < kCount; ++i) {
    ChartParts& parts = charts_[i];
    parts.points.clear();
    if (history_ == nullptr) continue;
    for (std::size_t s = 0; s < history_->strips.size(); ++s) {
      const std::optional<StripControl>& control = history_->control[s];
      if (!control) continue;  // no reference: nothing to plot against
      const IndexControl& c = IndexOf(*control, static_cast<Index>(i));
      parts.points.push_back({TimeOf(history_->strips[s].takenAt), Density(c.difference),
                              static_cast<int>(s), c.level, c.inTrend});
    }
  }
  // The range stays as it was: the caller sets the one to show, and a
  // single fill then costs only the points it shows.
  if (!from_.isValid()) from_ = to_ = QDate::currentDate();
  for (int i = 0; i < kCount; ++i) Fill(static_cast<Index>(i));
}

void ControlCharts::SetRange(QDate from, QDate to) {
  if (to < from) std::swap(from, to);
  from_ = from;
  to_ = to;
  for (int i = 0; i < kCount; ++i) Fill(static_cast<Index>(i));
}

void ControlCharts::AddGuide(ChartParts& parts, qint64 x1, double y1, qint64 x2, double y2,
                             const QColor& color, Qt::PenStyle style, const QString& label) {
  auto* line = new QLineSeries;
  line->append(double(x1), y1);
  line->append(double(x2), y2);
  QPen pen(color, 1, style);
  line->setPen(pen);
  parts.chart->addSeries(line);
  line->attachAxis(parts.axisX);
  line->attachAxis(parts.axisY);
  parts.guides.push_back(line);
  if (label.isEmpty()) return;
  auto* mark = new QScatterSeries;
  mark->append(double(x2), y2);
  mark->setMarkerSize(1);
  mark->setColor(color);
  mark->setBorderColor(color);
  mark->setPointLabelsVisible(true);
  mark->setPointLabelsColor(color);
  mark->setPointLabelsClipping(false);
  mark->setPointLabelsFormat(label);
  parts.chart->addSeries(mark);
  mark->attachAxis(parts.axisX);
  mark->attachAxis(parts.axisY);
  parts.labels.push_back(mark);
}

void ControlCharts::Fill(Index index) {
  ChartParts& parts = charts_[index];
  for (QLineSeries* guide : parts.guides) {
    parts.chart->removeSeries(guide);
    delete guide;
  }
  for (QScatterSeries* label : parts.labels) {
    parts.chart->removeSeries(label);
    delete label;
  }
  parts.guides.clear();
  parts.labels.clear();

  const qint64 begin = StartOf(from_);
  const qint64 end = StartOf(to_.addDays(1)) - 1;
  const auto first = std::lower_bound(parts.points.begin(), parts.points.end(), begin,
                                      [](const Point& p, qint64 x) { return p.x < x; });
  const auto last = std::upper_bound(first, parts.points.end(), end,
                                     [](qint64 x, const Point& p) { return x < p.x; });
  QList<QPointF> path, trend;
  std::array<QList<QPointF>, 3> byLevel;
  double extreme = 0;
  for (auto p = first; p != last; ++p) {
    const QPointF point(double(p->x), p->difference);
    path << point;
    byLevel[static_cast<std::size_t>(p->level)] << point;
    if (p->inTrend) trend << point;
    extreme = std::max(extreme, std::abs(p->difference));
  }
  parts.path->replace(path);
  parts.trend->replace(trend);
  for (std::size_t l = 0; l < 3; ++l) parts.byLevel[l]->replace(byLevel[l]);

  const ControlSettings settings = history_ ? history_->processor.settings : ControlSettings{};
  const double warning = Density(settings.warningLimit);
  const double action = Density(settings.actionLimit);
  const double fog = Density(settings.fogLimit);
  const double limit = index == Fog ? fog : action;
  // Symmetric, a little past the farthest point and the action line, a whole
  // number of tenths, so its five labels fall on round hundredths.
  const double top = std::ceil(std::max(extreme * 1.1, limit * 1.4) * 10) / 10;
  parts.axisX->setRange(QDateTime::fromMSecsSinceEpoch(begin), QDateTime::fromMSecsSinceEpoch(end));
  parts.axisY->setRange(-top, top);
  parts.axisY->setTickCount(5);

  AddGuide(parts, begin, 0, end, 0, QColor(60, 60, 60), Qt::SolidLine);
  if (index == Fog) {
    AddGuide(parts, begin, fog, end, fog, LevelColor(Level::OutOfControl), Qt::DashLine);
  } else {
    for (double sign : {1.0, -1.0}) {
      AddGuide(parts, begin, sign * warning, end, sign * warning, LevelColor(Level::Warning), Qt::DashLine);
      AddGuide(parts, begin, sign * action, end, sign * action, LevelColor(Level::OutOfControl), Qt::DashLine);
    }
  }
  if (history_ == nullptr) return;
  for (const BaselinePeriod& period : history_->periods) {
    const qint64 x = StartOf(QDate::fromString(QString::fromStdString(period.baseline.firstDay), Qt::ISODate));
    if (x < begin || x > end) continue;
    AddGuide(parts, x, -top, x, top, QColor(90, 90, 90), Qt::DotLine,
             QStringLiteral("Referencia %1").arg(period.record.id));
  }
  for (const EventRecord& event : history_->events) {
    const qint64 x = TimeOf(event.at);
    if (x < begin || x > end) continue;
    AddGuide(parts, x, -top, x, top * 0.85, kEventColor, Qt::DashDotLine,
             QString::fromUtf8(EventKindText(event.kind)));
  }
}

int ControlCharts::StripAt(Index index, const QPointF& point) const {
  const std::vector<Point>& points = charts_[index].points;
  const auto x = static_cast<qint64>(std::llround(point.x()));
  auto found = std::lower_bound(points.begin(), points.end(), x,
                                [](const Point& p, qint64 v) { return p.x < v; });
  // Of the points at that time, the one with that value.
  for (; found != points.end() && found->x == x; ++found) {
    if (std::abs(found->difference - point.y()) < 1e-9) return found->strip;
  }
  return -1;
}

int ControlCharts::VisiblePoints(Index index, Level level) const {
  return static_cast<int>(charts_[index].byLevel[static_cast<std::size_t>(level)]->count());
}

int ControlCharts::VisibleTrendPoints(Index index) const {
  return static_cast<int>(charts_[index].trend->count());
}

QString ControlCharts::PointText(Index index, int strip) const {
  if (history_ == nullptr || strip < 0 || static_cast<std::size_t>(strip) >= history_->strips.size()) return {};
  const StripRecord& s = history_->strips[static_cast<std::size_t>(strip)];
  const std::optional<StripControl>& control = history_->control[static_cast<std::size_t>(strip)];
  if (!control) return {};
  const IndexControl& c = IndexOf(*control, index);
  const QString time = ShownTime(s.takenAt);
  return QStringLiteral("%1\n%2 %3, diferencia %4\n%5\n%6")
      .arg(time, QString::fromUtf8(kShortNames[index]),
           QString::fromStdString(ThousandthsToText(c.value, 3)),
           QString::fromStdString(SignedThousandthsText(c.difference, 2)),
           QString::fromUtf8(LevelText(c.level)) + (c.endsTrend ? QStringLiteral(", tendencia") : QString()),
           QString::fromStdString(s.sourceFile));
}

}  // namespace densilab
