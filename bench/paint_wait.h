#pragma once

// What the interaction probes share: the time of one step a user takes, from
// the input event sent to the moment every watched view has been painted and
// flushed, and the median of several such steps.
#include <QApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QWidget>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <vector>

namespace densilab::bench {

// Counts the paint events of the watched widgets (chart viewports).
class PaintCounter : public QObject {
 public:
  explicit PaintCounter(const std::vector<QWidget*>& watched) : watched_(watched) {
    for (QWidget* w : watched_) w->installEventFilter(this);
    painted_.assign(watched_.size(), false);
  }
  bool eventFilter(QObject* object, QEvent* event) override {
    if (event->type() == QEvent::Paint) {
      for (std::size_t i = 0; i < watched_.size(); ++i) painted_[i] = painted_[i] || watched_[i] == object;
    }
    return QObject::eventFilter(object, event);
  }
  void Reset() { painted_.assign(watched_.size(), false); }
  bool AllPainted() const { return std::all_of(painted_.begin(), painted_.end(), [](bool p) { return p; }); }

 private:
  std::vector<QWidget*> watched_;
  std::vector<bool> painted_;
};

// Runs the event loop until every watched widget has painted; gives up
// (exit 1) after ten seconds. The paint and the flush of one repaint happen
// in one go, so when the loop returns the frame is on the screen.
inline void WaitForPaint(PaintCounter& counter) {
  QElapsedTimer waited;
  waited.start();
  while (!counter.AllPainted()) {
    QApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
    if (waited.elapsed() > 10000) {
      std::fprintf(stderr, "no paint within 10 s\n");
      std::exit(1);
    }
  }
}

// The milliseconds from `act` (the user's input, sent as Qt delivers it) to
// the watched views painted.
inline double TimeStep(PaintCounter& counter, const std::function<void()>& act) {
  QApplication::processEvents();  // nothing left over from before
  counter.Reset();
  QElapsedTimer clock;
  clock.start();
  act();
  WaitForPaint(counter);
  return double(clock.nsecsElapsed()) / 1e6;
}

inline double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values.empty() ? 0 : values[values.size() / 2];
}

}  // namespace densilab::bench
