/*
 * Shows a canvas's image inside a sunken frame. A change on the canvas only asks for a repaint
 * through update(); the copying happens later in paintEvent(), after the frame, and until
 * SetCanvas() is called the frame stays empty.
 */
#include "ui/plot_area.h"

#include <QPainter>

#include "plot/image_canvas.h"

namespace densilab {

PlotArea::PlotArea(QWidget* parent) : QFrame(parent) {
  setFrameStyle(QFrame::Panel | QFrame::Sunken);
  setLineWidth(kBorder);
  setFocusPolicy(Qt::StrongFocus);
}

void PlotArea::SetCanvas(ImageCanvas* canvas) {
  canvas_ = canvas;
  canvas_->SetChangeListener([this] { update(); });
  update();
}

void PlotArea::paintEvent(QPaintEvent* event) {
  QFrame::paintEvent(event);
  if (canvas_ == nullptr) return;
  QPainter painter(this);
  painter.drawImage(contentsRect().topLeft(), canvas_->Image());
}

}  // namespace densilab
