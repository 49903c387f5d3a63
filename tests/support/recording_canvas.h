/*
 * Keeps a log of drawing calls, in the order made, so a test can check coordinates, texts and pens
 * without looking at pixels. The drawing overrides build their entries through one helper, which
 * adds the color, width and style then set in the base class.
 */
#pragma once

#include <string>
#include <vector>

#include "plot/plot_canvas.h"

namespace densilab::testing {

// A canvas that remembers every operation with the state it was drawn in.
class RecordingCanvas : public PlotCanvas {
 public:
  enum class Kind { Circle, Line, Text, Clear };
  // The kind decides which fields count: a circle uses the first point and `radius`, a line both
  // points, a text the first point and `text`. The others keep their defaults.
  struct Op {
    Kind kind = Kind::Clear;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0, radius = 0;
    std::string text;
    Rgb color;
    int width = 1;
    DrawStyle style = DrawStyle::Solid;
  };
  static constexpr float kLineHeight = 120;

  RecordingCanvas(float width = 8715, float height = 5595) : width_(width), height_(height) {}

  float ScaleWidth() const override { return width_; }
  float ScaleHeight() const override { return height_; }

  std::vector<Op> ops;

  std::vector<Op> OfKind(Kind kind) const {
    std::vector<Op> out;
    for (const Op& op : ops) {
      if (op.kind == kind) out.push_back(op);
    }
    return out;
  }

 protected:
  void RenderCircle(float x, float y, float r) override {
    Op op = Make(Kind::Circle, x, y);
    op.radius = r;
    ops.push_back(op);
  }
  void RenderLine(float x1, float y1, float x2, float y2) override {
    Op op = Make(Kind::Line, x1, y1);
    op.x2 = x2;
    op.y2 = y2;
    ops.push_back(op);
  }
  void RenderText(float x, float y, std::string_view text) override {
    Op op = Make(Kind::Text, x, y);
    // Copied, because a string_view does not own its characters and they may be gone when the test
    // reads the log.
    op.text = std::string(text);
    ops.push_back(op);
  }
  void RenderClear() override { ops.push_back(Make(Kind::Clear, 0, 0)); }
  float TextLineHeight() const override { return kLineHeight; }

 private:
  // Takes the pen as it is now, so later changes of color or style do not alter entries already
  // logged.
  Op Make(Kind kind, float x, float y) const {
    Op op;
    op.kind = kind;
    op.x1 = x;
    op.y1 = y;
    op.color = ForeColor();
    op.width = DrawWidth();
    op.style = Style();
    return op;
  }

  float width_;
  float height_;
};

}  // namespace densilab::testing
