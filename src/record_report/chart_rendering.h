#pragma once

#include <QRectF>

class QPainter;
class QImage;

namespace densilab {

class ControlCharts;

// Paints the three charts stacked in `target` on any painter: the window's
// PNG and the PDF report draw the same charts, as vectors where the device
// takes them. The charts must not be shown in a view.
void PaintCharts(ControlCharts& charts, QPainter& painter, const QRectF& target);

// The three charts as an image of the given size.
QImage ChartsImage(ControlCharts& charts, int width, int height);

}  // namespace densilab
