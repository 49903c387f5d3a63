#pragma once

#include <QWidget>
#include <array>
#include <memory>

#include "control/record_types.h"
#include "record_ui/strip_plot.h"

class QLabel;

namespace densilab {


// One strip: its 21 readings, the six methods' results as the Densilab
// window shows them after loading it and calculating, and its
// characteristic curve drawn by the same code, in a plot of the same size.
class StripDetail : public QWidget {
  Q_OBJECT
 public:
  explicit StripDetail(QWidget* parent = nullptr);
  ~StripDetail() override;

  void Show(const StripRecord* strip);
  const ResultFields& Results() const { return plot_.Results(); }
  const ImageCanvas& Canvas() const { return plot_.Canvas(); }

 private:
  StripPlot plot_;
  QLabel* title_ = nullptr;
  std::array<QLabel*, ReadingTable::kRows> readings_{};
  std::array<QLabel*, kResultFieldCount> results_labels_{};
};

}  // namespace densilab
