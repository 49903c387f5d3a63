#include "record_report/control_charts.h"

#include <gtest/gtest.h>

#include <QCategoryAxis>
#include <QChart>
#include <QDateTime>
#include <QFontMetricsF>
#include <QGraphicsScene>
#include <QGraphicsTextItem>
#include <QImage>
#include <QLegend>
#include <QLegendMarker>
#include <QLineSeries>
#include <QPainter>
#include <QRegularExpression>
#include <QScatterSeries>
#include <algorithm>

#include "record_report/pdf_report.h"
#include "record_report/status_colors.h"

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

// One strip a day at 08:00 from `first` for `days` days, a baseline of the
// first five, and the given events.
ProcessorHistory DailyHistory(QDate first, int days, const std::vector<EventRecord>& events = {}) {
  std::vector<StripRecord> strips;
  for (int d = 0; d < days; ++d) {
    StripRecord s;
    s.id = d + 1;
    s.processorId = 1;
    s.takenAt = first.addDays(d).toString(Qt::ISODate).toStdString() + "T08:00:00";
    for (int r = 0; r < 21; ++r) s.readings[static_cast<std::size_t>(r)] = kRows[r];
    s.readings[9] = d % 2 ? "1.21" : "1.18";
    s.sourceFile = "d" + std::to_string(d) + ".qcw";
    strips.push_back(s);
  }
  BaselineRecord baseline{1, 1, "2026-01-01T00:00:00", {1, 2, 3, 4, 5}, ""};
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  return ComputeHistory(p, strips, {baseline}, events);
}

EventRecord Event(const std::string& at, EventKind kind, const std::string& text = {}) {
  static RecordId stored = 0;  // each its own id, as the record gives
  EventRecord e;
  e.id = ++stored;
  e.processorId = 1;
  e.at = at;
  e.kind = kind;
  e.text = text;
  return e;
}

// The charts laid out as the report draws them, in a scene of their own.
class DrawnCharts {
 public:
  // Each chart `height` high: the report's, or as short as the window's views get.
  explicit DrawnCharts(ControlCharts& charts, double height = 260) : charts_(charts) {
    for (int i = 0; i < ControlCharts::kCount; ++i) {
      QChart* chart = charts.Chart(static_cast<ControlCharts::Index>(i));
      chart->setGeometry(QRectF(0, i * height, 900, height));
      scene_.addItem(chart);
    }
    QImage image(900, int(3 * height), QImage::Format_RGB32);
    QPainter painter(&image);
    scene_.render(&painter);  // lays everything out
  }
  ~DrawnCharts() {
    for (int i = 0; i < ControlCharts::kCount; ++i) scene_.removeItem(charts_.Chart(static_cast<ControlCharts::Index>(i)));
  }
  // The texts drawn in one chart matching `pattern`, by their centres.
  std::vector<std::pair<QString, QRectF>> Texts(ControlCharts::Index index, const QString& pattern) const {
    const QRectF area = charts_.Chart(index)->sceneBoundingRect();
    const QRegularExpression wanted(pattern);
    std::vector<std::pair<QString, QRectF>> found;
    for (QGraphicsItem* item : scene_.items()) {
      auto* text = dynamic_cast<QGraphicsTextItem*>(item);
      if (text == nullptr || !text->isVisible() || !area.contains(text->sceneBoundingRect().center())) continue;
      if (wanted.match(text->toPlainText()).hasMatch()) found.push_back({text->toPlainText(), text->sceneBoundingRect()});
    }
    return found;
  }

 private:
  ControlCharts& charts_;
  QGraphicsScene scene_;
};

qint64 Midnight(QDate day) { return day.startOfDay().toMSecsSinceEpoch(); }

// Where each tag shown over a chart's lines is drawn: its text centred over
// its marker.
std::vector<std::pair<QString, QRectF>> TagBoxes(QChart* chart) {
  std::vector<std::pair<QString, QRectF>> tags;
  for (QAbstractSeries* s : chart->series()) {
    auto* mark = qobject_cast<QScatterSeries*>(s);
    if (mark == nullptr || !mark->pointLabelsVisible()) continue;
    const QFontMetricsF metrics(mark->pointLabelsFont());
    const QPointF at = chart->mapToScene(chart->mapToPosition(mark->at(0), mark));
    const QString tag = mark->pointLabelsFormat();
    const double width = metrics.horizontalAdvance(tag);
    const double baseline = at.y() - mark->markerSize() / 2 - 2;
    tags.push_back({tag, QRectF(at.x() - width / 2, baseline - metrics.ascent(), width, metrics.height())});
  }
  return tags;
}

// A strip set aside is drawn hollow grey, apart from the path and the
// levels; a strip with a note gets a star whose hover is the note; the
// baseline's reason is in its line's text.
TEST(ControlChartsLog, SetAsideNotedAndTheBaselinesReason) {
  std::vector<StripRecord> strips = DailyHistory(QDate(2026, 11, 1), 8).strips;
  strips[6].exclusion = "exposición errónea";
  strips[6].readings[9] = "1.60";  // far off: it would be out of control if it counted
  strips[7].note = "Revelador repuesto";
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  BaselineRecord baseline{1, 1, "2026-01-01T00:00:00", {1, 2, 3, 4, 5}, "nuevo tipo de química"};
  const ProcessorHistory history = ComputeHistory(p, strips, {baseline}, {});
  ControlCharts charts;
  charts.SetRange(QDate(2026, 11, 1), QDate(2026, 11, 8));
  charts.SetHistory(&history);
  for (int i = 0; i < ControlCharts::kCount; ++i) {
    const auto index = static_cast<ControlCharts::Index>(i);
    EXPECT_EQ(charts.VisibleExcludedPoints(index), 1) << i;
    EXPECT_EQ(charts.VisibleNotedPoints(index), 1) << i;
    int counted = 0;
    for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) counted += charts.VisiblePoints(index, level);
    EXPECT_EQ(counted, 7) << i;
  }
  EXPECT_EQ(charts.VisiblePoints(ControlCharts::Speed, Level::OutOfControl), 0);
  EXPECT_NE(charts.PointText(ControlCharts::Speed, 6).indexOf("apartada: exposición errónea"), -1);
  ASSERT_FALSE(charts.Notes().empty());
  EXPECT_NE(charts.Notes()[0].text.indexOf("nuevo tipo de química"), -1) << charts.Notes()[0].text.toStdString();

  QString hovered;
  QObject::connect(&charts, &ControlCharts::noteHovered, [&](const QString& text) { hovered = text; });
  QScatterSeries* stars = nullptr;
  for (QAbstractSeries* series : charts.Chart(ControlCharts::Speed)->series()) {
    auto* scatter = qobject_cast<QScatterSeries*>(series);
    if (scatter && scatter->markerShape() == QScatterSeries::MarkerShapeStar) stars = scatter;
  }
  ASSERT_NE(stars, nullptr);
  ASSERT_EQ(stars->count(), 1);
  emit stars->hovered(stars->at(0), true);
  EXPECT_NE(hovered.indexOf("Revelador repuesto"), -1) << hovered.toStdString();
}

// Each date on the axis names the day that begins at its grid line: in a
// November report the line labelled 05/11/26 stands at 5 November 00:00,
// with the point of 5 November 08:00 just right of it.
TEST(ControlChartsDates, EachLabelNamesTheDayItsLineStandsIn) {
  const ProcessorHistory history = DailyHistory(QDate(2025, 11, 1), 400);
  struct Case {
    QDate from, to;
  };
  const Case cases[] = {{QDate(2026, 11, 1), QDate(2026, 11, 30)},  // a month: every 4 days
                        {QDate(2026, 10, 1), QDate(2026, 10, 31)},  // across the autumn clock change
                        {QDate(2025, 12, 3), QDate(2026, 12, 2)},   // a year
                        {QDate(2026, 11, 6), QDate(2026, 11, 6)}};  // one day
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
    ControlCharts charts;
    charts.SetHistory(&history);
    charts.SetRange(c.from, c.to);
    QCategoryAxis* axis = charts.DateAxis(ControlCharts::Speed);
    const QStringList labels = axis->categoriesLabels();
    ASSERT_GE(labels.size(), 2);
    EXPECT_LE(labels.size(), 10);
    EXPECT_EQ(labels.first(), c.from.toString("dd/MM/yy"));
    EXPECT_DOUBLE_EQ(axis->min(), double(Midnight(c.from)));
    EXPECT_DOUBLE_EQ(axis->max(), axis->endValue(labels.last()));
    for (const QString& label : labels) {
      const QDateTime at = QDateTime::fromMSecsSinceEpoch(qint64(axis->endValue(label)));
      EXPECT_EQ(at.time(), QTime(0, 0)) << label.toStdString();
      EXPECT_EQ(at.date().toString("dd/MM/yy"), label);
    }
    // The axis ends at the first labelled midnight after the range.
    const QDate last = QDateTime::fromMSecsSinceEpoch(qint64(axis->max())).date();
    EXPECT_GT(last, c.to);
    EXPECT_LE(QDateTime::fromMSecsSinceEpoch(qint64(axis->endValue(labels[labels.size() - 2]))).date(), c.to);

    // As drawn: each label centred on its own day's midnight, the day's point
    // right of it.
    DrawnCharts drawn(charts);
    QChart* chart = charts.Chart(ControlCharts::Speed);
    QAbstractSeries* series = chart->series().first();
    const auto texts = drawn.Texts(ControlCharts::Speed, QStringLiteral("^\\d\\d/\\d\\d/\\d\\d$"));
    EXPECT_EQ(qsizetype(texts.size()), labels.size());
    for (const auto& [text, box] : texts) {
      const QDate day = QDate::fromString(text, "dd/MM/yy").addYears(100);
      const double line = chart->mapToScene(chart->mapToPosition(QPointF(double(Midnight(day)), 0), series)).x();
      EXPECT_NEAR(box.center().x(), line, 2.0) << text.toStdString();
      const double point =
          chart->mapToScene(chart->mapToPosition(QPointF(double(Midnight(day) + 8 * 3600 * 1000), 0), series)).x();
      EXPECT_GT(point, line) << text.toStdString();
    }
  }
}

// Events and baselines close together: their tags do not cover each other,
// the title or the value axis, and every one is listed in full.
TEST(ControlChartsNotes, TagsOfNearbyLinesNeverOverlap) {
  std::vector<EventRecord> events;
  for (int day = 10; day <= 16; ++day) {
    events.push_back(Event("2026-11-" + std::to_string(day) + "T09:00:00", EventKind::ChemistryRefill,
                           "recarga número " + std::to_string(day)));
  }
  events.push_back(Event("2026-01-01T10:00:00", EventKind::Maintenance, "al principio"));
  const ProcessorHistory history = DailyHistory(QDate(2026, 1, 1), 340, events);
  for (const auto& [from, to] : {std::pair{QDate(2026, 1, 1), QDate(2026, 12, 6)},    // "Todo"
                                 std::pair{QDate(2026, 11, 1), QDate(2026, 11, 30)}}) {  // a report's month
    SCOPED_TRACE(from.toString(Qt::ISODate).toStdString());
    ControlCharts charts;
    charts.SetHistory(&history);
    charts.SetRange(from, to);
    const auto& notes = charts.Notes();
    const bool year = from.month() == 1;
    ASSERT_EQ(notes.size(), year ? 9u : 7u);  // the baseline of 1 January, the events
    if (year) {
      EXPECT_EQ(notes[0].text, "R1: Referencia 1, desde el 01/01/2026");
      EXPECT_EQ(notes[1].text, "S1: 01/01/2026 10:00 mantenimiento: al principio");
    }
    // Numbered among all the processor's events, whatever the range.
    EXPECT_EQ(notes.back().text.toStdString(), "S8: 16/11/2026 09:00 recarga de química: recarga número 16");

    DrawnCharts drawn(charts);
    for (int i = 0; i < ControlCharts::kCount; ++i) {
      const auto index = static_cast<ControlCharts::Index>(i);
      QChart* chart = charts.Chart(index);
      const auto tags = TagBoxes(chart);
      EXPECT_GE(tags.size(), 3u);  // stacked, not dropped, while there is room
      for (std::size_t a = 0; a < tags.size(); ++a) {
        for (std::size_t b = a + 1; b < tags.size(); ++b) {
          EXPECT_FALSE(tags[a].second.intersects(tags[b].second)) << i << a << b;
        }
        for (const auto& [text, box] : drawn.Texts(index, QStringLiteral("^([+-]\\d\\.\\d\\d|Base|Índice)"))) {
          EXPECT_FALSE(tags[a].second.intersects(box)) << i << " " << text.toStdString();
        }
      }
    }
  }
}

// A new baseline and an event on its day: both tags shown, one clear of the
// other and inside the plot, on charts as tall as the report's and as short
// as the window's views get, and again once short charts grow.
TEST(ControlChartsNotes, TagsOfABaselineAndAnEventOnItsDayNeverOverlap) {
  std::vector<StripRecord> strips = DailyHistory(QDate(2026, 11, 1), 20).strips;
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  const std::vector<BaselineRecord> baselines{{1, 1, "2026-11-05T12:00:00", {1, 2, 3, 4, 5}, ""},
                                              {4, 1, "2026-11-16T12:00:00", {10, 11, 12, 13, 14}, "mantenimiento"}};
  const ProcessorHistory history =
      ComputeHistory(p, strips, baselines, {Event("2026-11-10T09:00:00", EventKind::Maintenance, "rodillos")});
  ASSERT_EQ(history.periods.size(), 2u);
  ASSERT_EQ(history.periods[1].baseline.firstDay, "2026-11-10");
  ControlCharts charts;
  charts.SetHistory(&history, QDate(2026, 11, 2), QDate(2026, 11, 30));  // after the first baseline's day
  for (const double height : {260.0, 150.0, 400.0}) {
    SCOPED_TRACE(height);
    DrawnCharts drawn(charts, height);
    for (int i = 0; i < ControlCharts::kCount; ++i) {
      QChart* chart = charts.Chart(static_cast<ControlCharts::Index>(i));
      const auto tags = TagBoxes(chart);
      ASSERT_EQ(tags.size(), 2u) << i;
      EXPECT_EQ(tags[0].first, "R2");
      EXPECT_EQ(tags[1].first, "S1");
      EXPECT_FALSE(tags[0].second.intersects(tags[1].second)) << i;
      const QRectF plot = chart->mapRectToScene(chart->plotArea());
      for (const auto& [tag, box] : tags) EXPECT_TRUE(plot.contains(box)) << i << " " << tag.toStdString();
    }
  }
}

// Five days of baseline, then five days each with a strip of the old batch
// (08:00) and of the new (08:05), the new batch rising a hundredth a day on
// the old's; the crossover on the last of them pairs the five days.
ProcessorHistory CrossoverHistory() {
  std::vector<StripRecord> strips = DailyHistory(QDate(2026, 11, 1), 5).strips;
  for (int day = 6; day <= 10; ++day) {
    for (const bool newBatch : {false, true}) {
      StripRecord s = strips.front();
      s.id = RecordId(strips.size() + 1);
      s.takenAt = QDate(2026, 11, day).toString(Qt::ISODate).toStdString() + (newBatch ? "T08:05:00" : "T08:00:00");
      s.readings[9] = newBatch ? "1.2" + std::to_string(day - 4) : "1.19";
      s.sourceFile = "x" + std::to_string(day) + (newBatch ? "n" : "o") + ".qcw";
      strips.push_back(s);
    }
  }
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  const BaselineRecord baseline{1, 1, "2026-01-01T00:00:00", {1, 2, 3, 4, 5}, ""};
  const ProcessorHistory before = ComputeHistory(p, strips, {baseline}, {});
  std::vector<RecordId> oldBatch, newBatch;
  for (std::size_t s = 5; s < strips.size(); ++s) (s % 2 ? oldBatch : newBatch).push_back(strips[s].id);
  const CrossoverPlan plan = PlanCrossover(before, "2026-11-10", oldBatch, newBatch);
  EXPECT_EQ(plan.refusal, "");
  EventRecord crossover = Event("2026-11-10T09:00:00", EventKind::FilmCrossover);
  crossover.crossoverPairs = plan.pairs;
  return ComputeHistory(p, strips, {baseline}, {crossover});
}

// Every old-batch strip, on each pair day, is judged as before the crossover
// and drawn apart: a hollow square in its level's colour, off the path and
// out of the trend rings, named on hover and in the legend; the new batch
// stays on the path, named too.
TEST(ControlChartsCrossover, EveryOldBatchStripIsDrawnApart) {
  const ProcessorHistory history = CrossoverHistory();
  ASSERT_TRUE(history.problems.empty()) << history.problems.front();
  const std::size_t oldStrip = history.strips.size() - 2;  // 10 November 08:00
  const std::size_t newStrip = history.strips.size() - 1;
  ASSERT_EQ(history.control[oldStrip]->batch, Batch::Old);
  ASSERT_EQ(history.control[newStrip]->batch, Batch::New);
  ControlCharts charts;
  charts.SetHistory(&history);
  charts.SetRange(QDate(2026, 11, 1), QDate(2026, 11, 10));
  QChart* chart = charts.Chart(ControlCharts::Speed);
  EXPECT_EQ(charts.VisibleOldBatchPoints(ControlCharts::Speed), 5);
  int counted = 0;
  for (Level level : {Level::InControl, Level::Warning, Level::OutOfControl}) {
    counted += charts.VisiblePoints(ControlCharts::Speed, level);
  }
  EXPECT_EQ(counted, 10);  // every strip but the old batch's
  const std::size_t earlyOld = 5;  // 6 November, a pair day before the crossover's
  ASSERT_EQ(history.control[earlyOld]->batch, Batch::Old);
  EXPECT_NE(charts.PointText(ControlCharts::Speed, int(earlyOld)).indexOf("lote antiguo"), -1);

  const qint64 at = QDateTime(QDate(2026, 11, 10), QTime(8, 0)).toMSecsSinceEpoch();
  const auto holds = [&](const QXYSeries* series) {
    for (const QPointF& p : series->points()) {
      if (qint64(p.x()) == at) return true;
    }
    return false;
  };
  auto* path = qobject_cast<QLineSeries*>(chart->series().first());
  ASSERT_NE(path, nullptr);
  EXPECT_FALSE(holds(path));
  int squares = 0;
  for (QAbstractSeries* series : chart->series()) {
    auto* scatter = qobject_cast<QScatterSeries*>(series);
    if (scatter == nullptr || !holds(scatter)) continue;
    ++squares;
    EXPECT_EQ(scatter->markerShape(), QScatterSeries::MarkerShapeRectangle);
    EXPECT_EQ(scatter->brush().style(), Qt::NoBrush);  // hollow, in the PDF too
    EXPECT_EQ(scatter->borderColor(), LevelColor(history.control[oldStrip]->speed.level).darker(130));
  }
  EXPECT_EQ(squares, 1);  // in no ring, no level's dots

  const QString oldText = charts.PointText(ControlCharts::Speed, int(oldStrip));
  EXPECT_NE(oldText.indexOf("lote antiguo"), -1) << oldText.toStdString();
  const QString newText = charts.PointText(ControlCharts::Speed, int(newStrip));
  EXPECT_NE(newText.indexOf("lote nuevo"), -1) << newText.toStdString();

  // The legend names the squares, and only them; a range without a pair day
  // has none.
  std::optional<DrawnCharts> drawn(charts);
  QStringList shown;
  for (QLegendMarker* marker : chart->legend()->markers()) {
    if (marker->isVisible()) shown << marker->label();
  }
  EXPECT_TRUE(chart->legend()->isVisible());
  EXPECT_EQ(shown, QStringList{QStringLiteral("lote antiguo de un cruce")});
  drawn.reset();
  charts.SetRange(QDate(2026, 11, 6), QDate(2026, 11, 6));
  EXPECT_EQ(charts.VisibleOldBatchPoints(ControlCharts::Speed), 1);
  charts.SetRange(QDate(2026, 11, 1), QDate(2026, 11, 5));
  EXPECT_EQ(charts.VisibleOldBatchPoints(ControlCharts::Speed), 0);
  EXPECT_FALSE(chart->legend()->isVisible());
}

// The points shown are the strips of the range's days, midnight to
// midnight, and a click on each finds its own strip, two at one time
// included; another history in the same charts is placed by its own times,
// and once the history is let go a click finds none.
TEST(ControlChartsRange, ShowsTheStripsOfItsDaysAndAClickFindsEach) {
  const auto history = [](int shift) {
    std::vector<StripRecord> strips = DailyHistory(QDate(2026, 10, 1), 30).strips;  // to 30 October
    const char* const times[] = {"2026-10-31T23:59:00", "2026-11-01T00:00:00", "2026-11-15T08:00:00",
                                 "2026-11-15T08:00:00", "2026-11-30T23:59:00", "2026-12-01T00:00:00"};
    for (const char* time : times) {
      StripRecord s = strips.back();
      s.id = RecordId(strips.size()) + 1;
      const QDateTime at = QDateTime::fromString(QString::fromLatin1(time), Qt::ISODate).addDays(shift);
      s.takenAt = at.toString(Qt::ISODate).toStdString();
      s.sourceFile = "extra" + std::to_string(s.id) + ".qcw";
      s.readings[9] = s.id % 2 ? "1.19" : "1.22";  // the two of one time apart in value
      strips.push_back(s);
    }
    Processor p;
    p.id = 1;
    p.name = "Sala 1";
    return ComputeHistory(p, strips, {BaselineRecord{1, 1, "2026-01-01T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
  };
  const ProcessorHistory november = history(0);
  const ProcessorHistory dayLater = history(1);  // 31 October's strip now on 1 November
  ASSERT_TRUE(november.problems.empty()) << november.problems.front();
  ControlCharts charts;
  std::vector<int> clicked;
  QObject::connect(&charts, &ControlCharts::stripClicked, [&](int strip) { clicked.push_back(strip); });
  const auto clickEach = [&] {
    clicked.clear();
    for (QAbstractSeries* series : charts.Chart(ControlCharts::Speed)->series()) {
      auto* scatter = qobject_cast<QScatterSeries*>(series);
      if (scatter == nullptr || scatter->markerShape() != QScatterSeries::MarkerShapeCircle ||
          scatter->markerSize() != 8) {
        continue;  // the levels' dots only
      }
      for (const QPointF& point : scatter->points()) emit scatter->clicked(point);
    }
    std::sort(clicked.begin(), clicked.end());
    return clicked;
  };
  struct Case {
    const ProcessorHistory* history;
    std::vector<int> shown;  // the strips of 1 to 30 November
  };
  for (const Case& c : {Case{&november, {31, 32, 33, 34}}, Case{&dayLater, {30, 31, 32, 33}},
                        Case{&november, {31, 32, 33, 34}}}) {
    charts.SetHistory(c.history, QDate(2026, 11, 1), QDate(2026, 11, 30));
    EXPECT_EQ(clickEach(), c.shown);
    for (int strip : c.shown) {
      const qint64 at = QDateTime::fromString(QString::fromStdString(c.history->strips[std::size_t(strip)].takenAt),
                                              Qt::ISODate)
                            .toMSecsSinceEpoch();
      EXPECT_GE(at, Midnight(QDate(2026, 11, 1)));
      EXPECT_LT(at, Midnight(QDate(2026, 12, 1)));
    }
  }
  charts.SetRange(QDate(2026, 10, 31), QDate(2026, 11, 1));
  EXPECT_EQ(clickEach(), (std::vector<int>{30, 31}));
  charts.ReleaseHistory();
  EXPECT_TRUE(clickEach().empty());
}

// Each ordinary point is a dot of its level's colour rimmed in that colour
// darker, as painted: its centre in the one, its edge in the other, above and
// below it, where no line of the chart crosses.
TEST(ControlChartsLook, EachPointIsRimmedInItsLevelsColourDarker) {
  const ProcessorHistory history = DailyHistory(QDate(2026, 11, 1), 10);
  ControlCharts charts;
  charts.SetHistory(&history, QDate(2026, 11, 1), QDate(2026, 11, 10));
  QChart* chart = charts.Chart(ControlCharts::Speed);
  QGraphicsScene scene;
  chart->setGeometry(QRectF(0, 0, 900, 260));
  scene.addItem(chart);
  QImage image(900, 260, QImage::Format_RGB32);
  image.fill(Qt::white);
  {
    QPainter painter(&image);
    scene.render(&painter, QRectF(0, 0, 900, 260), QRectF(0, 0, 900, 260));
  }
  const auto distance = [](const QColor& a, const QColor& b) {
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) + std::abs(a.blue() - b.blue());
  };
  int checked = 0;
  for (std::size_t s = 0; s < history.strips.size(); ++s) {
    if (!history.control[s]) continue;
    const Level level = history.control[s]->speed.level;
    const qint64 time = QDateTime::fromString(QString::fromStdString(history.strips[s].takenAt), Qt::ISODate)
                            .toMSecsSinceEpoch();
    const double difference = double(history.control[s]->speed.difference) / 1000;
    const QPointF centre =
        chart->mapToScene(chart->mapToPosition(QPointF(double(time), difference), chart->series().front()));
    EXPECT_LT(distance(image.pixelColor(centre.toPoint()), LevelColor(level)), 30) << s;
    int nearest = 1000;  // of the edge's pixels above and below, the one nearest the rim's colour
    for (double dy : {-4.5, -4.0, -3.5, 3.5, 4.0, 4.5}) {
      nearest = std::min(nearest, distance(image.pixelColor((centre + QPointF(0, dy)).toPoint()),
                                           LevelColor(level).darker(130)));
    }
    EXPECT_LT(nearest, 60) << s;  // a thin antialiased rim; without one, the fill fading to white
    ++checked;
  }
  EXPECT_EQ(checked, 10);
  scene.removeItem(chart);
}

// A flagged strip's hover names the rule that fired on it.
TEST(ControlChartsRules, TheHoverNamesTheRule) {
  std::vector<StripRecord> strips = DailyHistory(QDate(2026, 11, 1), 9).strips;
  // Each beyond the densitometer's repeatability of the centre.
  const char* rising[] = {"1.22", "1.23", "1.24", "1.25"};
  for (int s = 5; s < 9; ++s) strips[std::size_t(s)].readings[9] = rising[s - 5];
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  const ProcessorHistory history =
      ComputeHistory(p, strips, {BaselineRecord{1, 1, "2026-01-01T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
  ControlCharts charts;
  charts.SetHistory(&history);
  charts.SetRange(QDate(2026, 11, 1), QDate(2026, 11, 9));
  EXPECT_EQ(charts.VisibleTrendPoints(ControlCharts::Speed), 4);
  const QString text = charts.PointText(ControlCharts::Speed, 8);
  EXPECT_NE(text.indexOf("en control, tendencia: 4 seguidas en aumento"), -1) << text.toStdString();
  EXPECT_NE(charts.PointText(ControlCharts::Speed, 6).indexOf("en una tendencia"), -1);
}

// What the report of November lists: the strips of 30 November too, and only
// the events from 1 to 30 November.
TEST(ReportPeriod, TakesTheLastDayAndOnlyTheEventsWithin) {
  const ProcessorHistory history =
      DailyHistory(QDate(2026, 11, 28), 5,
                   {Event("2026-10-31T23:59:00", EventKind::Other), Event("2026-11-01T00:00:00", EventKind::Other),
                    Event("2026-11-30T23:59:00", EventKind::Other), Event("2026-12-01T00:00:00", EventKind::Other)});
  const PeriodItems items = ItemsOfPeriod(history, QDate(2026, 11, 1), QDate(2026, 11, 30));
  ASSERT_EQ(items.strips.size(), 3u);  // 28, 29 and 30 November
  EXPECT_EQ(history.strips[items.strips.back()].Day(), "2026-11-30");
  std::vector<std::string> times;
  for (std::size_t e : items.events) times.push_back(history.events[e].at);
  EXPECT_EQ(times, (std::vector<std::string>{"2026-11-01T00:00:00", "2026-11-30T23:59:00"}));
}

}  // namespace
}  // namespace densilab
