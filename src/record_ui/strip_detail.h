#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "record/record_types.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"

class QLabel;

namespace densilab {

class ImageCanvas;
class PlotArea;
class PlotMarkers;
class QualityMethods;

// One strip: its 21 readings, the six methods' results as the Densilab
// window shows them after loading it and calculating, and its
// characteristic curve drawn by the same code, in a plot of the same size.
class StripDetail : public QWidget {
  Q_OBJECT
 public:
  explicit StripDetail(QWidget* parent = nullptr);
  ~StripDetail() override;

  void Show(const StripRecord* strip);
  const ResultFields& Results() const { return results_; }
  const ImageCanvas& Canvas() const { return *canvas_; }

 private:
  ReadingTable table_;
  ResultFields results_;
  std::unique_ptr<ImageCanvas> canvas_;
  std::unique_ptr<PlotMarkers> markers_;
  std::unique_ptr<QualityMethods> methods_;
  QLabel* title_ = nullptr;
  std::array<QLabel*, ReadingTable::kRows> readings_{};
  std::array<QLabel*, kResultFieldCount> results_labels_{};
  PlotArea* plot_ = nullptr;
};

}  // namespace densilab
