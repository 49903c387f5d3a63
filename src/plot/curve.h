#pragma once

namespace densilab {

class PlotCanvas;
class ReadingTable;

// Draws the characteristic curve over whatever the canvas holds: a circle per
// row joined by segments, then every label, the exact reading text at its
// point. Row 1 is blue, the rest black. With row 21 reading 0 the density
// scale does not exist and nothing is drawn.
void DrawCurve(const ReadingTable& table, PlotCanvas& canvas);

// The same drawing for rows 1 to `lastRow` only, on the scale of `top`: a
// curve that grows as the readings of a strip come in. Nothing for a top of 0.
void DrawCurveUpTo(const ReadingTable& table, int lastRow, double top, PlotCanvas& canvas);

}  // namespace densilab
