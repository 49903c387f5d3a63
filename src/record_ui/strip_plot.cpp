/*
 * Owns the canvas, markers and methods that draw one strip's curve and compute its results from
 * table_. A caller fills the table first, then asks for the full calculation or for a partial
 * curve; both start from a cleared plot.
 */
#include "record_ui/strip_plot.h"

#include "plot/curve.h"
#include "plot/image_canvas.h"
#include "plot/plot_font.h"
#include "plot/plot_markers.h"
#include "qc/quality_methods.h"
#include "ui/plot_area.h"

namespace densilab {
namespace {

// The Densilab window's plot area, 8775 x 5655 twips, less its border.
const QSize kInner(8775 / 15 - 2 * PlotArea::kBorder, 5655 / 15 - 2 * PlotArea::kBorder);

}  // namespace

// Members are initialised in the order the class declares them, so canvas_ must stay declared
// before markers_, and markers_ before methods_: each is dereferenced to build the next.
StripPlot::StripPlot(qreal devicePixelRatio)
    : canvas_(std::make_unique<ImageCanvas>(kInner, devicePixelRatio, Qt::white, PlotFont())),
      markers_(std::make_unique<PlotMarkers>(*canvas_, table_, results_)),
      methods_(std::make_unique<QualityMethods>(table_, results_, *markers_)) {}

// Defined here, where the types behind the unique_ptrs are complete; the header only declares
// them.
StripPlot::~StripPlot() = default;

QWidget* StripPlot::NewArea(QWidget* parent) {
  auto* area = new PlotArea(parent);
  area->setObjectName(QStringLiteral("grafica"));
  // The border comes back on the outside: 8775 / 15 by 5655 / 15 is 585 x 377 pixels in all.
  area->setFixedSize(kInner + QSize(2 * PlotArea::kBorder, 2 * PlotArea::kBorder));
  // A plain pointer: the canvas still belongs to this plot, while the area belongs to its parent.
  area->SetCanvas(canvas_.get());
  return area;
}

void StripPlot::Clear() {
  canvas_->Cls();
  for (std::size_t i = 0; i < kResultFieldCount; ++i) results_.Set(static_cast<ResultField>(i), "0");
}

void StripPlot::DrawAndCalculate() {
  Clear();
  DrawCurve(table_, *canvas_);
  methods_->RunAll();
}

// The methods are not run here, so the results stay at the "0" that Clear() gave them.
void StripPlot::DrawUpTo(int lastRow, double top) {
  Clear();
  DrawCurveUpTo(table_, lastRow, top, *canvas_);
}

}  // namespace densilab
