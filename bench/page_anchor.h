#pragma once

// The record window's processor page as plain Qt, with nothing of the
// record: the widgets, series and texts its first paint shows, filled with
// made-up values of the same size (bench/page_anchor.cpp says what).
#include <QMainWindow>
#include <vector>

namespace densilab::bench {

// Builds the page into `window` with `points` daily points a chart; returns
// the three charts' viewports, to wait for their paint.
std::vector<QWidget*> BuildPageAnchor(QMainWindow& window, int points);

}  // namespace densilab::bench
