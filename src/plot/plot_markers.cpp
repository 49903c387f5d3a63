#include "plot/plot_markers.h"

#include "plot/colors.h"
#include "plot/coordinates.h"
#include "plot/plot_canvas.h"
#include "strip/number_text.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"

namespace densilab {
namespace {

constexpr float kMarkerRadius = 50;
constexpr float kGuideGap = 400;  // between a marker and its guide, and the bar from the edge

// A red circle with its label to the upper left.
void GradientMarker(PlotCanvas& canvas, float x, float y, const char* label) {
  canvas.Circle(x, y, kMarkerRadius);
  canvas.SetCurrentX(canvas.CurrentX() - 450);
  canvas.SetCurrentY(canvas.CurrentY() - 100);
  canvas.Print(label);
}

}  // namespace

PlotMarkers::PlotMarkers(PlotCanvas& canvas, const ReadingTable& table,
                         const ResultFields& results)
    : canvas_(canvas), table_(table), results_(results) {}

void PlotMarkers::DrawGradientMarkers(const GradientPoints& p) {
  if (p.topDensity == 0) return;
  canvas_.SetForeColor(colors::kRed);
  canvas_.SetDrawWidth(2);
  GradientMarker(canvas_, StepToX(canvas_, p.upperStep),
                 DensityToY(canvas_, p.upperDensity, p.topDensity), "2.20");
  GradientMarker(canvas_, StepToX(canvas_, p.lowerStep),
                 DensityToY(canvas_, p.lowerDensity, p.topDensity), "0.45");
  canvas_.SetForeColor(colors::kBlack);
  canvas_.SetDrawWidth(1);
}

void PlotMarkers::DrawSpeedContrastMarkers(int contrastRow, double top) {
  if (contrastRow == 0 || top == 0) return;
  const float w = canvas_.ScaleWidth();

  canvas_.SetForeColor(colors::kGreen);
  canvas_.SetDrawWidth(2);
  // The speed point as method 5 left it in its (cut) fields.
  const float xP = StepToX(canvas_, TextToNumber(results_.Text(ResultField::Paso5)));
  const double yPExact =
      DensityToY(TextToNumber(results_.Text(ResultField::Iv5)), top, canvas_.ScaleHeight());
  const auto yP = static_cast<float>(yPExact);
  canvas_.Circle(xP, yP, kMarkerRadius);
  canvas_.SetCurrentX(canvas_.CurrentX() - 320);
  canvas_.SetCurrentY(canvas_.CurrentY() - 100);
  canvas_.Print("IV");

  canvas_.SetDrawWidth(1);
  canvas_.SetDrawStyle(DrawStyle::Dotted);
  canvas_.Line(xP + kGuideGap, yP, w - kGuideGap, yP);
  const float xQ = StepToX(canvas_, ReadingTable::Step(contrastRow));
  const double yQExact = DensityToY(table_.Density(contrastRow), top, canvas_.ScaleHeight());
  const auto yQ = static_cast<float>(yQExact);
  canvas_.Line(xQ + kGuideGap, yQ, w - kGuideGap, yQ);

  canvas_.SetDrawStyle(DrawStyle::Solid);
  canvas_.Line(w - kGuideGap, yP, w - kGuideGap, yQ);
  canvas_.SetCurrentX(w - 3 * kGuideGap / 2);
  // Halfway between the guides, taken before either is cut to single
  // precision: two far guides would otherwise meet at infinity minus infinity.
  canvas_.SetCurrentY(static_cast<float>(yPExact + (yQExact - yPExact) / 2));
  canvas_.Print("IC");
  canvas_.SetForeColor(colors::kBlack);
}

}  // namespace densilab
