#include "record_report/control_charts.h"

#include <QChart>
#include <QCategoryAxis>
#include <QDateTime>
#include <QFontMetricsF>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPen>
#include <QScatterSeries>
#include <QValueAxis>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "record_report/point_items.h"
#include "record_report/status_colors.h"
#include "record_report/shown_time.h"

namespace densilab {
namespace {

constexpr const char* kTitles[] = {"Base + velo", "Índice de velocidad (IV)", "Índice de contraste (IC)"};
constexpr const char* kShortNames[] = {"base+velo", "IV", "IC"};
const QColor kExcludedColor(140, 140, 140);  // a strip set aside

qint64 TimeOf(const std::string& isoTime) {
  return QDateTime::fromString(QString::fromStdString(isoTime), Qt::ISODate).toMSecsSinceEpoch();
}

qint64 StartOf(QDate day) { return day.startOfDay().toMSecsSinceEpoch(); }

const IndexControl& IndexOf(const StripControl& c, ControlCharts::Index index) {
  return index == ControlCharts::Fog ? c.fog : index == ControlCharts::Speed ? c.speed : c.contrast;
}

double Density(Thousandths t) { return static_cast<double>(t) / 1000.0; }

constexpr qint64 kUnknownTime = std::numeric_limits<qint64>::min();

// A hidden series' outline, kept for the item that draws its points, and
// taken off the series: each of the series' own items would stroke it to
// find its bounds, though none is drawn.
QPen TakeOutline(QScatterSeries& series) {
  const QPen outline = series.pen();
  QPen none = outline;
  none.setStyle(Qt::NoPen);
  series.setPen(none);
  return outline;
}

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
  parts.chart->setMargins(QMargins(4, 2, 28, 2));  // room for the last date's label
  connect(parts.chart, &QChart::plotAreaChanged, this, [this, index] { PlaceTags(index); });
  parts.axisX = new QCategoryAxis;
  parts.axisX->setLabelsPosition(QCategoryAxis::AxisLabelsPositionOnValue);
  parts.axisX->setTruncateLabels(false);  // a few whole dates, not many cut ones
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
  // Hollow markers: the rings of a trend run, the strips set aside. Outlines
  // only, with no brush at all: PDF/A has no transparency, and a transparent
  // brush comes out of the report's writer as a solid black one.
  const auto hollow = [&attach](qreal size, const QColor& color, qreal width) {
    auto* series = new QScatterSeries;
    series->setMarkerSize(size);
    series->setBrush(Qt::NoBrush);
    series->setPen(QPen(color, width));
    attach(series);
    return series;
  };
  parts.trend = hollow(14, kTrendColor, 2);
  parts.trend->setVisible(false);
  parts.ringOutline = TakeOutline(*parts.trend);
  parts.rings = new PointsItem(parts.chart);  // where the trend series would draw them
  parts.excluded = hollow(9, kExcludedColor, 1.5);
  parts.noted = new QScatterSeries;
  parts.noted->setMarkerShape(QScatterSeries::MarkerShapeStar);
  parts.noted->setMarkerSize(11);
  parts.noted->setColor(kEventColor);
  parts.noted->setBorderColor(kEventColor);
  attach(parts.noted);
  connect(parts.noted, &QScatterSeries::hovered, this, [this, index](const QPointF& point, bool state) {
    if (!state || history_ == nullptr) return;
    const ChartParts& p = charts_[index];
    const qsizetype at = p.noted->points().indexOf(point);
    if (at < 0 || std::size_t(at) >= p.notedStrips.size()) return;
    const StripRecord& strip = history_->strips[std::size_t(p.notedStrips[std::size_t(at)])];
    emit noteHovered(QStringLiteral("Nota de la tira %1 (%2): %3")
                         .arg(strip.id)
                         .arg(ShownTime(strip.takenAt), QString::fromStdString(strip.note)));
  });
  // A crossover's old batch, on every pair day: judged against the reference
  // before it, so no part of the path or of the new batch's runs; its level
  // still shows in the square's colour.
  for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) {
    auto* series = new QScatterSeries;
    series->setMarkerShape(QScatterSeries::MarkerShapeRectangle);
    series->setMarkerSize(9);
    series->setBrush(Qt::NoBrush);  // hollow in the PDF too, as above
    series->setPen(QPen(LevelColor(level).darker(130), 2));
    series->setName(QStringLiteral("lote antiguo de un cruce"));
    attach(series);
    parts.oldBatch[static_cast<std::size_t>(level)] = series;
  }
  // Only the old batch needs a word: the legend names it where it shows.
  parts.chart->legend()->setAlignment(Qt::AlignTop);
  parts.chart->legend()->setMarkerShape(QLegend::MarkerShapeFromSeries);
  for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) {
    auto* series = new QScatterSeries;
    series->setMarkerSize(8);
    series->setColor(LevelColor(level));
    series->setBorderColor(LevelColor(level).darker(130));
    attach(series);
    series->setVisible(false);
    parts.levelOutlines[static_cast<std::size_t>(level)] = TakeOutline(*series);
    parts.byLevel[static_cast<std::size_t>(level)] = series;
  }
  // Drawn where the level series would be: over the other marks, under the lines.
  parts.drawn = new PointsItem(parts.chart);
  // The centre and limit lines: added after the points and before any
  // event's or baseline's line, so drawn over the former, under the latter.
  parts.limits.push_back(NewLine(parts, QColor(60, 60, 60), Qt::SolidLine));
  if (index == Fog) {
    parts.limits.push_back(NewLine(parts, LevelColor(Level::OutOfControl), Qt::DashLine));
  } else {
    for (int sign = 0; sign < 2; ++sign) {
      parts.limits.push_back(NewLine(parts, LevelColor(Level::Warning), Qt::DashLine));
      parts.limits.push_back(NewLine(parts, LevelColor(Level::OutOfControl), Qt::DashLine));
    }
  }
  // A scatter series' drawing starts out with square markers and, the first
  // time it has points, makes them and then makes them again in the series'
  // shape. Shown one point here, it does that once for that point, not for
  // each point of the first range shown.
  for (QScatterSeries* series : {parts.trend, parts.excluded, parts.noted, parts.byLevel[0], parts.byLevel[1],
                                 parts.byLevel[2]}) {
    series->append(0, 0);
    series->clear();
  }
  // What a point's series says of it, as the picker says of a click or hover.
  std::vector<QScatterSeries*> pointSeries{parts.excluded};
  pointSeries.insert(pointSeries.end(), parts.oldBatch.begin(), parts.oldBatch.end());
  pointSeries.insert(pointSeries.end(), parts.byLevel.begin(), parts.byLevel.end());
  for (QScatterSeries* series : pointSeries) {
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
  parts.picker = new PointPicker(parts.chart);
  // Nothing is looked up while the history is let go (its points still drawn).
  connect(parts.picker, &PointPicker::hovered, this, [this, index](int strip) {
    if (history_ != nullptr) emit stripHovered(strip, PointText(index, strip));
  });
  connect(parts.picker, &PointPicker::clicked, this, [this](int strip) {
    if (history_ != nullptr) emit stripClicked(strip);
  });
}

void ControlCharts::SetHistory(const ProcessorHistory* history) {
  TakePoints(history);
  // The range stays as it was: the caller sets the one to show, and a
  // single fill then costs only the points it shows.
  if (!from_.isValid()) from_ = to_ = QDate::currentDate();
  FillAll();
}

void ControlCharts::SetHistory(const ProcessorHistory* history, QDate from, QDate to) {
  TakePoints(history);
  if (to < from) std::swap(from, to);
  from_ = from;
  to_ = to;
  FillAll();
}

void ControlCharts::ReleaseHistory() { TakePoints(nullptr); }

void ControlCharts::SetRange(QDate from, QDate to) {
  if (to < from) std::swap(from, to);
  from_ = from;
  to_ = to;
  FillAll();
}

void ControlCharts::TakePoints(const ProcessorHistory* history) {
  history_ = history;
  times_.assign(history_ ? history_->strips.size() : 0, kUnknownTime);
  for (int i = 0; i < kCount; ++i) {
    ChartParts& parts = charts_[i];
    parts.points.clear();
    if (history_ == nullptr) continue;
    for (std::size_t s = 0; s < history_->strips.size(); ++s) {
      const std::optional<StripControl>& control = history_->control[s];
      if (!control) continue;  // no reference: nothing to plot against
      const IndexControl& c = IndexOf(*control, static_cast<Index>(i));
      const StripRecord& strip = history_->strips[s];
      const bool oldBatch = control->batch == Batch::Old && !strip.Excluded();
      parts.points.push_back({Density(c.difference), static_cast<int>(s), c.level,
                              c.inTrend && !strip.Excluded() && !oldBatch, strip.Excluded(), oldBatch,
                              !strip.note.empty()});
    }
  }
}

void ControlCharts::FillAll() {
  CollectNotes();
  for (int i = 0; i < kCount; ++i) Fill(static_cast<Index>(i));
}

qint64 ControlCharts::TimeAt(int strip) const {
  qint64& time = times_[static_cast<std::size_t>(strip)];
  if (time == kUnknownTime) time = TimeOf(history_->strips[static_cast<std::size_t>(strip)].takenAt);
  return time;
}

std::pair<std::vector<ControlCharts::Point>::const_iterator, std::vector<ControlCharts::Point>::const_iterator>
ControlCharts::Between(const std::vector<Point>& points, qint64 begin, qint64 end) const {
  // A binary search: only the points it looks at, and those it returns, need their time.
  const auto first = std::lower_bound(points.begin(), points.end(), begin,
                                      [this](const Point& p, qint64 x) { return TimeAt(p.strip) < x; });
  const auto last = std::upper_bound(first, points.end(), end,
                                     [this](qint64 x, const Point& p) { return x < TimeAt(p.strip); });
  return {first, last};
}

QLineSeries* ControlCharts::NewLine(ChartParts& parts, const QColor& color, Qt::PenStyle style,
                                    const QList<QPointF>& points) {
  auto* line = new QLineSeries;
  line->replace(points);
  line->setPen(QPen(color, 1, style));
  parts.chart->addSeries(line);
  line->attachAxis(parts.axisX);
  line->attachAxis(parts.axisY);
  return line;
}

void ControlCharts::AddGuide(ChartParts& parts, qint64 x1, double y1, qint64 x2, double y2,
                             const QColor& color, Qt::PenStyle style) {
  parts.guides.push_back(NewLine(parts, color, style, {{double(x1), y1}, {double(x2), y2}}));
}

// A note's short tag over its line, the full text on hover.
void ControlCharts::AddNoteMark(ChartParts& parts, qint64 x, const GuideNote& note) {
  auto* mark = new QScatterSeries;
  mark->append(double(x), 0);
  mark->setMarkerSize(6);
  const QColor color = note.tag.startsWith(QLatin1Char('R')) ? QColor(90, 90, 90) : kEventColor;
  mark->setColor(color);
  mark->setBorderColor(color);
  mark->setPointLabelsVisible(true);
  mark->setPointLabelsColor(color);
  mark->setPointLabelsClipping(false);
  mark->setPointLabelsFormat(note.tag);
  parts.chart->addSeries(mark);
  mark->attachAxis(parts.axisX);
  mark->attachAxis(parts.axisY);
  const QString text = note.text;
  connect(mark, &QScatterSeries::hovered, this, [this, text](const QPointF&, bool state) {
    if (state) emit noteHovered(text);
  });
  parts.labels.push_back(mark);
}

// Each tag on the first of three rows under the top where it keeps clear of
// the tags before it, clear of the left axis's labels; a tag with no room is
// left to the list and the hover. Worked out on the plot's size in pixels,
// so rows never overlap however short the chart (the window's are), and
// again whenever that size changes.
void ControlCharts::PlaceTags(Index index) {
  ChartParts& parts = charts_[index];
  if (parts.labels.empty()) return;
  QRectF plot = parts.chart->plotArea();
  if (plot.width() < 1 || plot.height() < 1) plot = QRectF(0, 0, 800, 190);  // not laid out yet: a report's size
  const QFontMetricsF metrics(parts.labels.front()->pointLabelsFont());
  const double gap = metrics.averageCharWidth();
  // A label stands above its marker: a row holds both, and a margin.
  const double mark = parts.labels.front()->markerSize();
  const double rowHeight = metrics.height() + mark + 3;
  const double span = double(std::max<qint64>(1, parts.end - parts.begin));
  const double valuePerPixel = 2 * parts.top / plot.height();
  std::array<double, 3> rowEnds;
  rowEnds.fill(-1e300);
  for (std::size_t n = 0; n < parts.labels.size(); ++n) {
    QScatterSeries* label = parts.labels[n];
    const double x = double(noteTimes_[n]);
    const double width = metrics.horizontalAdvance(label->pointLabelsFormat());
    // In pixels from the plot's left edge; a tag at the very start moves right.
    const double at = std::max((x - double(parts.begin)) / span * plot.width(), width / 2);
    std::optional<std::size_t> row;
    for (std::size_t r = 0; r < rowEnds.size() && !row; ++r) {
      if (at - width / 2 >= rowEnds[r] + gap && double(r + 1) * rowHeight + mark <= plot.height()) row = r;
    }
    label->setVisible(row.has_value());
    label->setPointLabelsVisible(row.has_value());
    if (!row) continue;
    rowEnds[*row] = at + width / 2;
    const double y = parts.top - (double(*row + 1) * rowHeight) * valuePerPixel;
    label->replace(0, QPointF(double(parts.begin) + at / plot.width() * span, y));
  }
}

// Grid lines at midnights, a whole number of days apart, five to ten of them:
// each label names the day that begins at its line. The axis ends at the
// first labelled midnight after the range.
void ControlCharts::FillDateAxis(ChartParts& parts, qint64& end) const {
  const qint64 days = from_.daysTo(to_) + 1;
  // Of the steps giving five to nine intervals, the one ending nearest the range.
  qint64 step = std::max<qint64>(1, (days + 8) / 9);
  for (qint64 s = step, best = step * ((days + step - 1) / step) - days; s <= std::max<qint64>(step, (days + 4) / 5); ++s) {
    const qint64 over = s * ((days + s - 1) / s) - days;
    if (over < best) {
      best = over;
      step = s;
    }
  }
  QCategoryAxis* axis = parts.axisX;
  for (const QString& label : axis->categoriesLabels()) axis->remove(label);
  axis->setStartValue(double(StartOf(from_) - 1));
  QDate day = from_;
  for (;;) {
    axis->append(day.toString(QStringLiteral("dd/MM/yy")), double(StartOf(day)));
    if (day > to_) break;
    day = day.addDays(step);
  }
  end = StartOf(day);
}

void ControlCharts::CollectNotes() {
  notes_.clear();
  noteTimes_.clear();
  if (history_ != nullptr) NotesIn(*history_, from_, to_, notes_, noteTimes_);
}

std::vector<ControlCharts::GuideNote> ControlCharts::NotesOf(const ProcessorHistory& history, QDate from, QDate to) {
  if (to < from) std::swap(from, to);
  std::vector<GuideNote> notes;
  std::vector<qint64> times;
  NotesIn(history, from, to, notes, times);
  return notes;
}

void ControlCharts::NotesIn(const ProcessorHistory& history, QDate from, QDate to, std::vector<GuideNote>& notes,
                            std::vector<qint64>& times) {
  const qint64 begin = StartOf(from);
  const qint64 end = StartOf(to.addDays(1));
  std::vector<std::pair<qint64, GuideNote>> found;
  for (const BaselinePeriod& period : history.periods) {
    const QDate day = QDate::fromString(QString::fromStdString(period.baseline.firstDay), Qt::ISODate);
    const qint64 x = StartOf(day);
    if (x < begin || x >= end) continue;
    const int number = history.BaselineNumber(period.record.id);
    QString text = QStringLiteral("Referencia %1, desde el %2")
                       .arg(number)
                       .arg(day.toString(QStringLiteral("dd/MM/yyyy")));
    if (!period.record.reason.empty()) text += QStringLiteral(": ") + QString::fromStdString(period.record.reason);
    found.push_back({x, {QStringLiteral("R%1").arg(number), text}});
  }
  for (const EventRecord& event : history.events) {
    const qint64 x = TimeOf(event.at);
    if (x < begin || x >= end) continue;
    QString text = QStringLiteral("%1 %2").arg(
        QDateTime::fromMSecsSinceEpoch(x).toString(QStringLiteral("dd/MM/yyyy HH:mm")),
        QString::fromUtf8(EventKindText(event.kind)));
    if (!event.text.empty()) text += QStringLiteral(": ") + QString::fromStdString(event.text);
    // Numbered among all the processor's events, so a tag names the same
    // event whatever the range.
    found.push_back({x, {QStringLiteral("S%1").arg(history.EventNumber(event.id)), text}});
  }
  std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
  for (auto& [x, note] : found) {
    note.text = note.tag + QStringLiteral(": ") + note.text;
    times.push_back(x);
    notes.push_back(std::move(note));
  }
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
  const qint64 end = StartOf(to_.addDays(1)) - 1;  // the last point shown
  qint64 axisEnd = end;
  FillDateAxis(parts, axisEnd);
  const auto [first, last] = Between(parts.points, begin, end);
  QList<QPointF> path, trend, excluded;
  std::array<QList<QPointF>, 3> byLevel, oldBatch;
  // The ordinary points as drawn (looks 0 to 2, by level), and every point as
  // looked up: set aside (3) and old batch (4 to 6) too.
  std::vector<ChartPoint> drawn, picked, rings;
  double extreme = 0;
  for (auto p = first; p != last; ++p) {
    const QPointF point(double(TimeAt(p->strip)), p->difference);
    const int level = static_cast<int>(p->level);
    extreme = std::max(extreme, std::abs(p->difference));
    if (p->excluded) {  // drawn apart: no part of the path the control follows
      excluded << point;
      picked.push_back({point.x(), point.y(), p->strip, 3});
      continue;
    }
    if (p->oldBatch) {  // apart too: the path follows the batch in use
      oldBatch[static_cast<std::size_t>(p->level)] << point;
      picked.push_back({point.x(), point.y(), p->strip, 4 + level});
      continue;
    }
    path << point;
    byLevel[static_cast<std::size_t>(p->level)] << point;
    drawn.push_back({point.x(), point.y(), p->strip, level});
    picked.push_back(drawn.back());
    if (p->inTrend) {
      trend << point;
      rings.push_back({point.x(), point.y(), p->strip, 0});
    }
  }
  const ControlSettings settings = history_ ? history_->processor.settings : ControlSettings{};
  const double warning = Density(settings.warningLimit);
  const double action = Density(settings.actionLimit);
  const double fog = Density(settings.fogLimit);
  const double limit = index == Fog ? fog : action;
  // Symmetric, a little past the farthest point and the action line, a whole
  // number of tenths, so its five labels fall on round hundredths.
  const double top = std::ceil(std::max(extreme * 1.1, limit * 1.4) * 10) / 10;
  parts.axisX->setRange(double(begin), double(axisEnd));
  parts.axisY->setRange(-top, top);
  parts.axisY->setTickCount(5);
  // The points once the axes have their range: each series is laid out
  // once, not again for each axis.
  parts.path->replace(path);
  // The hidden series hold a short range's points only: each would be an item.
  const auto held = [](const QList<QPointF>& points) {
    return points.size() <= kHeldPoints ? points : QList<QPointF>{};
  };
  parts.trend->replace(held(trend));
  parts.shownTrend = static_cast<int>(trend.size());
  parts.excluded->replace(excluded);
  for (std::size_t l = 0; l < 3; ++l) {
    parts.byLevel[l]->replace(held(byLevel[l]));
    parts.shownByLevel[l] = static_cast<int>(byLevel[l].size());
    parts.oldBatch[l]->replace(oldBatch[l]);
  }
  // The stars sit a little over their points, clear of the point's marker.
  QList<QPointF> noted;
  parts.notedStrips.clear();
  for (auto p = first; p != last; ++p) {
    if (!p->noted) continue;
    noted << QPointF(double(TimeAt(p->strip)), std::min(p->difference + top * 0.12, top * 0.95));
    parts.notedStrips.push_back(p->strip);
  }
  parts.noted->replace(noted);
  std::vector<PointLook> looks;
  for (std::size_t l = 0; l < 3; ++l) {
    looks.push_back({parts.levelOutlines[l], parts.byLevel[l]->brush(), parts.byLevel[l]->markerSize()});
  }
  parts.drawn->SetLooks(looks);
  parts.rings->SetLooks({{parts.ringOutline, parts.trend->brush(), parts.trend->markerSize()}});
  parts.rings->SetPoints(std::move(rings), double(begin), double(axisEnd), -top, top);
  looks.push_back({{}, {}, parts.excluded->markerSize()});
  for (const QScatterSeries* series : parts.oldBatch) looks.push_back({{}, {}, series->markerSize()});
  parts.picker->SetLooks(std::move(looks));
  parts.drawn->SetPoints(std::move(drawn), double(begin), double(axisEnd), -top, top);
  parts.picker->SetPoints(std::move(picked), double(begin), double(axisEnd), -top, top);

  // The centre line, then the fog limit or each side's warning and action lines, in Build's order.
  std::vector<double> levels{0};
  if (index == Fog) {
    levels.push_back(fog);
  } else {
    for (double sign : {1.0, -1.0}) levels.insert(levels.end(), {sign * warning, sign * action});
  }
  for (std::size_t l = 0; l < parts.limits.size(); ++l) {
    parts.limits[l]->replace(QList<QPointF>{{double(begin), levels[l]}, {double(axisEnd), levels[l]}});
  }
  // Each note's line, with its tag; PlaceTags puts the tags in rows.
  for (std::size_t n = 0; n < notes_.size(); ++n) {
    const qint64 x = noteTimes_[n];
    const bool baseline = notes_[n].tag.startsWith(QLatin1Char('R'));
    AddGuide(parts, x, -top, x, top, baseline ? QColor(90, 90, 90) : kEventColor,
             baseline ? Qt::DotLine : Qt::DashDotLine);
    connect(parts.guides.back(), &QLineSeries::hovered, this,
            [this, text = notes_[n].text](const QPointF&, bool state) {
              if (state) emit noteHovered(text);
            });
    AddNoteMark(parts, x, notes_[n]);
  }
  parts.top = top;
  parts.begin = begin;
  parts.end = axisEnd;
  PlaceTags(index);
  ShowLegend(parts);
}

// The legend, when the range shows an old batch: its one entry (every series
// added since has a marker of its own, hidden here).
void ControlCharts::ShowLegend(ChartParts& parts) const {
  bool anyOld = false;
  for (const QScatterSeries* series : parts.oldBatch) anyOld = anyOld || series->count() > 0;
  QLegend* legend = parts.chart->legend();
  legend->setVisible(anyOld);
  for (QLegendMarker* marker : legend->markers()) {
    marker->setVisible(marker->series() == parts.oldBatch[static_cast<std::size_t>(Level::InControl)]);
  }
}

int ControlCharts::StripAt(Index index, const QPointF& point) const {
  if (history_ == nullptr) return -1;
  const auto x = static_cast<qint64>(std::llround(point.x()));
  // Of the points at that time, the one with that value.
  for (auto [found, last] = Between(charts_[index].points, x, x); found != last; ++found) {
    if (std::abs(found->difference - point.y()) < 1e-9) return found->strip;
  }
  return -1;
}

int ControlCharts::VisiblePoints(Index index, Level level) const {
  return charts_[index].shownByLevel[static_cast<std::size_t>(level)];
}

int ControlCharts::VisibleTrendPoints(Index index) const {
  return charts_[index].shownTrend;
}

int ControlCharts::VisibleExcludedPoints(Index index) const {
  return static_cast<int>(charts_[index].excluded->count());
}

int ControlCharts::VisibleOldBatchPoints(Index index) const {
  int count = 0;
  for (const QScatterSeries* series : charts_[index].oldBatch) count += static_cast<int>(series->count());
  return count;
}

int ControlCharts::VisibleNotedPoints(Index index) const {
  return static_cast<int>(charts_[index].noted->count());
}

QString ControlCharts::PointText(Index index, int strip) const {
  if (history_ == nullptr || strip < 0 || static_cast<std::size_t>(strip) >= history_->strips.size()) return {};
  const StripRecord& s = history_->strips[static_cast<std::size_t>(strip)];
  const std::optional<StripControl>& control = history_->control[static_cast<std::size_t>(strip)];
  if (!control) return {};
  const IndexControl& c = IndexOf(*control, index);
  const QString time = ShownTime(s.takenAt);
  if (s.Excluded()) {
    return QStringLiteral("%1\n%2 %3, diferencia %4\napartada: %5\n%6")
        .arg(time, QString::fromUtf8(kShortNames[index]), QString::fromStdString(ThousandthsToText(c.value, 3)),
             QString::fromStdString(SignedThousandthsText(c.difference, 2)), QString::fromStdString(s.exclusion),
             QString::fromStdString(s.sourceFile));
  }
  // The level, the rule that fired here (or the run it is part of), and the
  // crossover's batch it was named in.
  QString status = QString::fromUtf8(LevelText(c.level));
  if (c.endsTrend) {
    status += QStringLiteral(", ") + (c.rule.empty() ? QStringLiteral("tendencia") : QString::fromStdString(c.rule));
  } else if (c.inTrend) {
    status += QStringLiteral(", en una tendencia");
  }
  if (control->batch == Batch::Old) {
    status += QStringLiteral("\nlote antiguo: con la referencia de antes del cruce");
  } else if (control->batch == Batch::New) {
    status += QStringLiteral("\nlote nuevo: con la referencia del cruce");
  }
  return QStringLiteral("%1\n%2 %3, diferencia %4\n%5\n%6")
      .arg(time, QString::fromUtf8(kShortNames[index]),
           QString::fromStdString(ThousandthsToText(c.value, 3)),
           QString::fromStdString(SignedThousandthsText(c.difference, 2)), status,
           QString::fromStdString(s.sourceFile));
}

}  // namespace densilab
