/*
 * Builds the routines behind the strip window and sends each command to one of them. They share
 * one table, one set of results and one canvas, all owned by the workspace, so a command finds
 * what an earlier one left there. Run() returns nothing: what a command did shows in that shared
 * state or in calls to the window and the services.
 */
#include "workspace/strip_workspace.h"

#include "plot/canvas_curve_plot.h"
#include "plot/graph_export.h"
#include "plot/image_canvas.h"
#include "plot/plot_markers.h"
#include "qc/calculation_runs.h"
#include "qc/quality_methods.h"
#include "strip/strip_file.h"

namespace densilab {

// Members are built in the order the header declares them, whatever the order here: the canvas
// must come before the markers and the curve, the markers before the methods, and the curve before
// strip_, because each constructor dereferences the earlier pointers.
StripWorkspace::StripWorkspace(StripWindow& window, WorkspaceServices services,
                               const PlotSurface& surface)
    : services_(services),
      canvas_(std::make_unique<ImageCanvas>(surface.size, surface.devicePixelRatio,
                                            surface.background, surface.font)),
      markers_(std::make_unique<PlotMarkers>(*canvas_, table_, results_)),
      methods_(std::make_unique<QualityMethods>(table_, results_, *markers_)),
      curve_(std::make_unique<CanvasCurvePlot>(table_, *canvas_)),
      strip_(std::make_unique<StripFile>(table_, results_, buttons_, window, *curve_,
                                         services.files, services.messages)),
      graph_(std::make_unique<GraphExport>(*canvas_, window, services.files, services.messages,
                                           services.graph)) {}

// Defined here because the unique_ptr members need their complete types to be destroyed, and the
// header only declares those types.
StripWorkspace::~StripWorkspace() = default;

void StripWorkspace::SetDecimalSeparator(std::string separator) {
  methods_->SetDecimalSeparator(std::move(separator));
}

void StripWorkspace::Run(Command command) {
  switch (command) {
    case Command::NeighbourSteps: methods_->NeighbourStepsMethod(); break;
    case Command::FixedDensities: methods_->FixedDensitiesMethod(); break;
    case Command::AverageGradient: methods_->AverageGradientMethod(); break;
    case Command::FourSteps: methods_->FourStepsMethod(); break;
    case Command::NetDensities: methods_->NetDensitiesMethod(); break;
    case Command::GrossDensities: methods_->GrossDensitiesMethod(); break;
    case Command::Calculate: CalculateAll(table_, *methods_, services_.messages); break;
    case Command::LoadAndCalculate: LoadAndCalculate(*strip_, *methods_); break;
    case Command::Save: strip_->SaveCommand(); break;
    case Command::Load: strip_->LoadStrip(); break;
    case Command::Clear: strip_->ClearData(); break;
    case Command::DrawCurve: curve_->DrawCurve(); break;
    case Command::EraseGraph: curve_->Clear(); break;
    case Command::SaveGraph: graph_->SaveGraph(); break;
    case Command::CopyGraph: graph_->CopyGraph(); break;
  }
}

}  // namespace densilab
