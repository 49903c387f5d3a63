#pragma once

#include <QColor>
#include <QFont>
#include <QImage>
#include <functional>

#include "plot/paint_guard.h"
#include "plot/plot_canvas.h"

namespace densilab {

// The plot canvas kept in a QImage: the retained image that the plot area
// shows, saves and copies. `size` is in logical pixels; the image holds
// size x devicePixelRatio pixels so the plot stays sharp on high-DPI screens.
// Every operation passes the PaintGuard before it reaches the painter.
class ImageCanvas : public PlotCanvas {
 public:
  static constexpr float kTwipsPerPixel = 15;

  ImageCanvas(QSize size, qreal devicePixelRatio, QColor background, QFont font);

  float ScaleWidth() const override;
  float ScaleHeight() const override;

  const QImage& Image() const { return image_; }
  QColor Background() const { return background_; }

  // Called after anything was drawn or erased, so a view can repaint.
  void SetChangeListener(std::function<void()> listener) { listener_ = std::move(listener); }

 protected:
  void RenderCircle(float x, float y, float radius) override;
  void RenderLine(float x1, float y1, float x2, float y2) override;
  void RenderText(float x, float y, std::string_view text) override;
  void RenderClear() override;
  float TextLineHeight() const override;

 private:
  void Changed();

  QImage image_;
  QColor background_;
  QFont font_;
  QSize size_;
  PaintGuard guard_;
  mutable float lineHeight_ = 0;
  std::function<void()> listener_;
};

}  // namespace densilab
