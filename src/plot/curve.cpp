/*
 * Draws in two passes over the rows, circles and segments first and labels second, so that no line
 * crosses over a text already written. Both passes get their points from RowPoint(), which scales
 * densities by the same top.
 */
#include "plot/curve.h"

#include "plot/colors.h"
#include "plot/coordinates.h"
#include "plot/plot_canvas.h"
#include "strip/reading_table.h"

namespace densilab {
namespace {

constexpr float kPointRadius = 20;

struct Point {
  float x;
  float y;
};

Point RowPoint(const ReadingTable& table, const PlotCanvas& canvas, int row, double top) {
  return {StepToX(canvas, ReadingTable::Step(row)), DensityToY(canvas, table.Density(row), top)};
}

}  // namespace

void DrawCurve(const ReadingTable& table, PlotCanvas& canvas) {
  DrawCurveUpTo(table, ReadingTable::kLastRow, table.Density(ReadingTable::kLastRow), canvas);
}

void DrawCurveUpTo(const ReadingTable& table, int lastRow, double top, PlotCanvas& canvas) {
  // The top density is a divisor in DensityToY(), and the row limit keeps the loops inside the
  // table.
  if (top == 0 || !ReadingTable::IsRow(lastRow)) return;

  canvas.SetForeColor(colors::kBlue);
  const Point first = RowPoint(table, canvas, 1, top);
  // Line() is given only its end, so the current position has to be on row 1 before the first
  // segment.
  canvas.SetCurrentX(first.x);
  canvas.SetCurrentY(first.y);
  canvas.Circle(canvas.CurrentX(), canvas.CurrentY(), kPointRadius);

  canvas.SetForeColor(colors::kBlack);
  for (int row = 2; row <= lastRow; ++row) {
    const Point p = RowPoint(table, canvas, row, top);
    canvas.Line(p.x, p.y);
    canvas.Circle(p.x, p.y, kPointRadius);
  }

  for (int row = 1; row <= lastRow; ++row) {
    // The first pass left the colour black, so row 1's blue is set again.
    canvas.SetForeColor(row == 1 ? colors::kBlue : colors::kBlack);
    const Point p = RowPoint(table, canvas, row, top);
    canvas.SetCurrentX(p.x);
    canvas.SetCurrentY(p.y);
    canvas.Print(table.Reading(row));
  }
}

}  // namespace densilab
