#pragma once

#include <QColor>
#include <QFont>
#include <QSize>
#include <memory>
#include <string>

#include "strip/method_buttons.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"

namespace densilab {

class CanvasCurvePlot;
class FileService;
class GraphExport;
class GraphOutput;
class ImageCanvas;
class MessageService;
class PlotMarkers;
class QualityMethods;
class StripFile;
class StripWindow;

// The services a workspace calls.
struct WorkspaceServices {
  MessageService& messages;
  FileService& files;
  GraphOutput& graph;
};

// The plot's retained image: its size in logical pixels, the screen's pixel
// ratio, the background and the font of its labels.
struct PlotSurface {
  QSize size;
  qreal devicePixelRatio = 1;
  QColor background;
  QFont font;
};

// Everything the strip window shows and does, without a widget: the
// readings, the results, the method buttons' state, the plot, and every
// command, wired to the routines of the lower layers. The window shows its
// state and calls Run; a test can do the same with no window at all.
class StripWorkspace {
 public:
  enum class Command {
    NeighbourSteps,   // "<1<"
    FixedDensities,   // "0.45-2.20"
    AverageGradient,  // "Grad.med."
    FourSteps,        // "IC=IV+4"
    NetDensities,     // "D2.2 - D1.2"
    GrossDensities,   // "D2.0 - D1.0"
    Calculate,        // "Calcula"
    LoadAndCalculate, // "CARGAR + cálculos" and a double-click on a strip
    Save,             // "GRABAR"
    Load,             // "CARGAR"
    Clear,            // "Limpiar Datos"
    DrawCurve,        // "Dibujar gráfica"
    EraseGraph,       // "Borrar gráfica"
    SaveGraph,        // "Grabar gráfica"
    CopyGraph,        // "Copiar gráfica"
  };

  StripWorkspace(StripWindow& window, WorkspaceServices services, const PlotSurface& surface);
  ~StripWorkspace();
  StripWorkspace(const StripWorkspace&) = delete;
  StripWorkspace& operator=(const StripWorkspace&) = delete;

  void Run(Command command);
  // Results are written with this decimal separator (the user's locale).
  void SetDecimalSeparator(std::string separator);

  ReadingTable& Table() { return table_; }
  const ReadingTable& Table() const { return table_; }
  ResultFields& Results() { return results_; }
  const ResultFields& Results() const { return results_; }
  MethodButtons& Buttons() { return buttons_; }
  ImageCanvas& Canvas() { return *canvas_; }
  const ImageCanvas& Canvas() const { return *canvas_; }

 private:
  WorkspaceServices services_;
  ReadingTable table_;
  ResultFields results_;
  MethodButtons buttons_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<PlotMarkers> markers_;
  std::unique_ptr<QualityMethods> methods_;
  std::unique_ptr<CanvasCurvePlot> curve_;
  std::unique_ptr<StripFile> strip_;
  std::unique_ptr<GraphExport> graph_;
};

}  // namespace densilab
