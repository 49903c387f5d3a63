/*
 * Each drawing call renders through the subclass hook first and then moves the current point,
 * which is where the next Print or two-argument Line starts.
 */
#include "plot/plot_canvas.h"

namespace densilab {

void PlotCanvas::Circle(float x, float y, float radius) {
  RenderCircle(x, y, radius);
  x_ = x;
  y_ = y;
}

void PlotCanvas::Line(float x2, float y2) { Line(x_, y_, x2, y2); }

void PlotCanvas::Line(float x1, float y1, float x2, float y2) {
  RenderLine(x1, y1, x2, y2);
  x_ = x2;
  y_ = y2;
}

void PlotCanvas::Print(std::string_view text) {
  RenderText(x_, y_, text);
  x_ = 0;
  y_ += TextLineHeight();
}

void PlotCanvas::Cls() {
  RenderClear();
  x_ = 0;
  y_ = 0;
}

}  // namespace densilab
