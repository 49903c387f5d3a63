#pragma once

#include <cstdint>
#include <string_view>

namespace densilab {

struct Rgb {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb&, const Rgb&) = default;
};

enum class DrawStyle { Solid = 0, Dotted = 2 };

// The drawing surface of the plot area, in twips (15 to a pixel at 96 DPI),
// origin at the top-left inside the border, y downwards. It keeps the drawing
// state; an implementation only renders. Circles are outlines, line widths are
// pixels, and everything drawn stays until Cls.
class PlotCanvas {
 public:
  virtual ~PlotCanvas() = default;

  virtual float ScaleWidth() const = 0;
  virtual float ScaleHeight() const = 0;

  Rgb ForeColor() const { return color_; }
  void SetForeColor(Rgb color) { color_ = color; }
  int DrawWidth() const { return width_; }
  void SetDrawWidth(int pixels) { width_ = pixels; }
  DrawStyle Style() const { return style_; }
  void SetDrawStyle(DrawStyle style) { style_ = style; }

  float CurrentX() const { return x_; }
  float CurrentY() const { return y_; }
  void SetCurrentX(float x) { x_ = x; }
  void SetCurrentY(float y) { y_ = y; }

  // The current point becomes the centre.
  void Circle(float x, float y, float radius);
  // From the current point; the current point becomes the end.
  void Line(float x2, float y2);
  void Line(float x1, float y1, float x2, float y2);
  // Top-left of the text at the current point; then the current point moves
  // to x = 0, one text line lower.
  void Print(std::string_view text);
  // Back to the background; the current point returns to (0, 0), colour,
  // width and pattern stay.
  void Cls();

 protected:
  virtual void RenderCircle(float x, float y, float radius) = 0;
  virtual void RenderLine(float x1, float y1, float x2, float y2) = 0;
  virtual void RenderText(float x, float y, std::string_view text) = 0;
  virtual void RenderClear() = 0;
  // The height of one line of the canvas font, in twips.
  virtual float TextLineHeight() const = 0;

 private:
  Rgb color_;
  int width_ = 1;
  DrawStyle style_ = DrawStyle::Solid;
  float x_ = 0;
  float y_ = 0;
};

}  // namespace densilab
