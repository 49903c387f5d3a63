#pragma once

#include <QDate>
#include <QObject>
#include <QPen>
#include <QPointF>
#include <QPointer>
#include <array>
#include <utility>
#include <vector>

#include "control/processor_history.h"

#include <QChart>

class QCategoryAxis;
class QLineSeries;
class QScatterSeries;
class QValueAxis;

namespace densilab {

class PointPicker;
class PointsItem;

// The three control charts of one processor, base+fog, speed index and
// contrast index, as differences from each strip's own baseline, on one
// shared date range: centre line, warning and action lines, points coloured by
// status, trend runs ringed, strips set aside hollow grey (apart from the
// path), every strip of a crossover's old batch as hollow squares in its level's
// colour (apart from the path and the rings, named in a legend), a star over each strip with a note (the note on hover), events and
// new baselines (with their reason) as labelled vertical lines. Everything is worked out once per history, a
// point's time when first needed; a new range only refills the series with
// the points it shows, and a hover only looks a point up.
class ControlCharts : public QObject {
  Q_OBJECT
 public:
  enum Index { Fog, Speed, Contrast };
  static constexpr int kCount = 3;

  explicit ControlCharts(QObject* parent = nullptr);
  ~ControlCharts() override;

  // The history to chart, over the range set before (or after, by SetRange).
  void SetHistory(const ProcessorHistory* history);
  void SetRange(QDate from, QDate to);
  // Both at once, the charts filled once.
  void SetHistory(const ProcessorHistory* history, QDate from, QDate to);
  // Lets go of the history before it changes, without a fill: the points
  // stay drawn, but nothing looks the history up, until the next SetHistory.
  void ReleaseHistory();
  QDate From() const { return from_; }
  QDate To() const { return to_; }

  QChart* Chart(Index index) const { return charts_[index].chart; }
  // How many points the range shows on each chart, and of which colour.
  int VisiblePoints(Index index, Level level) const;
  int VisibleTrendPoints(Index index) const;
  int VisibleExcludedPoints(Index index) const;
  int VisibleOldBatchPoints(Index index) const;
  int VisibleNotedPoints(Index index) const;

  // The text a hover over the strip's point shows.
  QString PointText(Index index, int strip) const;

  // The events and baselines the range shows, each as its short tag on the
  // charts ("S1", "R2") and its full text: the list under the charts.
  struct GuideNote {
    QString tag;
    QString text;
  };
  const std::vector<GuideNote>& Notes() const { return notes_; }
  // The same notes of a history's range, without any chart.
  static std::vector<GuideNote> NotesOf(const ProcessorHistory& history, QDate from, QDate to);
  // The axis of dates: one grid line and label at each labelled midnight.
  QCategoryAxis* DateAxis(Index index) const { return charts_[index].axisX; }

 signals:
  void stripHovered(int strip, const QString& text);
  void stripClicked(int strip);
  void noteHovered(const QString& text);

 private:
  struct Point {
    double difference;  // in density units
    int strip;
    Level level;
    bool inTrend;
    bool excluded;
    bool oldBatch;  // judged against the reference before its crossover
    bool noted;
  };
  static constexpr qsizetype kHeldPoints = 400;
  struct ChartParts {
    QPointer<QChart> chart;  // a view or a scene owns it once shown
    QCategoryAxis* axisX = nullptr;
    QValueAxis* axisY = nullptr;
    QLineSeries* path = nullptr;
    // The range's ordinary points by level and the rings of trend runs are
    // drawn by `drawn` and `rings`, each in one go: a series makes a
    // graphics item per point, even hidden, and years of strips are
    // thousands. The series stay, hidden, as the points' look (their
    // outlines kept here, off the series) and, while a range shows at most
    // kHeldPoints, holding them.
    std::array<QScatterSeries*, 3> byLevel{};
    std::array<QPen, 3> levelOutlines;
    QPen ringOutline;  // the trend series'
    PointsItem* drawn = nullptr;
    PointsItem* rings = nullptr;
    std::array<int, 3> shownByLevel{};
    int shownTrend = 0;
    PointPicker* picker = nullptr;  // every point's hover and click, over all the marks
    QScatterSeries* trend = nullptr;
    QScatterSeries* excluded = nullptr;  // hollow grey: shown, never counted
    std::array<QScatterSeries*, 3> oldBatch{};  // hollow squares, by level
    QScatterSeries* noted = nullptr;     // a star over each strip with a note
    std::vector<int> notedStrips;        // the strip of each shown star
    // The centre line and the limits: the same lines on every range, so
    // made once and only moved (a new series costs its item and legend marker).
    std::vector<QLineSeries*> limits;
    std::vector<QLineSeries*> guides;  // events, baselines: rebuilt per range
    std::vector<QScatterSeries*> labels;  // one tag per note, in time order
    // The range drawn: the value axis's top (its bottom is -top) and the dates' span.
    double top = 1;
    qint64 begin = 0;
    qint64 end = 1;
    std::vector<Point> points;  // the whole history, in time order
  };

  // A strip's time on the charts' axis, worked out when first needed: a
  // range shows a few of the history's strips, and each local time costs a
  // look at the system's time zone.
  qint64 TimeAt(int strip) const;
  // The points of `points` from `begin` to `end`, both included.
  std::pair<std::vector<Point>::const_iterator, std::vector<Point>::const_iterator> Between(
      const std::vector<Point>& points, qint64 begin, qint64 end) const;

  void Build(Index index);
  void TakePoints(const ProcessorHistory* history);
  void FillAll();
  void Fill(Index index);
  static QLineSeries* NewLine(ChartParts& parts, const QColor& color, Qt::PenStyle style,
                              const QList<QPointF>& points = {});
  void AddGuide(ChartParts& parts, qint64 x1, double y1, qint64 x2, double y2, const QColor& color,
                Qt::PenStyle style);
  void AddNoteMark(ChartParts& parts, qint64 x, const GuideNote& note);
  void PlaceTags(Index index);
  void FillDateAxis(ChartParts& parts, qint64& end) const;
  void ShowLegend(ChartParts& parts) const;
  void CollectNotes();
  static void NotesIn(const ProcessorHistory& history, QDate from, QDate to, std::vector<GuideNote>& notes,
                      std::vector<qint64>& times);
  int StripAt(Index index, const QPointF& point) const;

  const ProcessorHistory* history_ = nullptr;
  std::array<ChartParts, kCount> charts_;
  QDate from_;
  QDate to_;
  std::vector<GuideNote> notes_;
  std::vector<qint64> noteTimes_;
  mutable std::vector<qint64> times_;  // by strip; kUnknownTime until asked
};

// The first and last day of the history, or today when it has no strip.
std::pair<QDate, QDate> HistoryDays(const ProcessorHistory& history);

}  // namespace densilab
