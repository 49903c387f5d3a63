#pragma once

#include <QFrame>

namespace densilab {

class ImageCanvas;

// The plot area: a sunken frame that shows the canvas's retained image. It
// paints only by copying the image, whatever has been drawn on it.
class PlotArea : public QFrame {
 public:
  static constexpr int kBorder = 2;

  explicit PlotArea(QWidget* parent);
  // The canvas whose image is shown; it repaints the area when it changes.
  void SetCanvas(ImageCanvas* canvas);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  ImageCanvas* canvas_ = nullptr;
};

}  // namespace densilab
