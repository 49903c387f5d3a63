#pragma once

#include <QSize>
#include <memory>

class QWidget;

#include "strip/reading_table.h"
#include "strip/result_fields.h"

namespace densilab {

class ImageCanvas;
class PlotMarkers;
class QualityMethods;

// A strip's characteristic curve and its six methods, drawn and computed by
// the Densilab window's own code on a plot of the window's size: what the
// record shows beside a strip.
class StripPlot {
 public:
  explicit StripPlot(qreal devicePixelRatio);
  ~StripPlot();

  // A plot area of the Densilab window's size showing this plot's canvas.
  QWidget* NewArea(QWidget* parent);

  ReadingTable& Table() { return table_; }
  const ResultFields& Results() const { return results_; }
  const ImageCanvas& Canvas() const { return *canvas_; }

  void Clear();
  // As the window's "CARGAR + cálculos" on the table's readings: results
  // from "0", the curve, the six methods with their markers.
  void DrawAndCalculate();
  // The curve of rows 1 to `lastRow` alone, on the scale of `top`.
  void DrawUpTo(int lastRow, double top);

 private:
  ReadingTable table_;
  ResultFields results_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<PlotMarkers> markers_;
  std::unique_ptr<QualityMethods> methods_;
};

}  // namespace densilab
