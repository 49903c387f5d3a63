// Any 21 texts (one a line): the curve and all six methods with their markers
// run without fault, hand the painter only finite coordinates near the image,
// leave the drawing state as they found it and keep every result field within
// its capacity.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "plot/curve.h"
#include "plot/paint_guard.h"
#include "plot/plot_canvas.h"
#include "plot/plot_markers.h"
#include "qc/quality_methods.h"
#include "strip/reading_table.h"
#include "strip/result_fields.h"
#include "strip/utf8.h"

namespace {

constexpr float kTwips = 15;

// A canvas the size of the plot that checks what its guard would let through.
class CheckingCanvas : public densilab::PlotCanvas {
 public:
  float ScaleWidth() const override { return 581 * kTwips; }
  float ScaleHeight() const override { return 373 * kTwips; }

 protected:
  void RenderCircle(float x, float y, float r) override {
    if (const auto c = guard_.CircleAt(x, y, r)) Check({c->x, c->y, c->x + c->radius});
  }
  void RenderLine(float x1, float y1, float x2, float y2) override {
    if (const auto s = guard_.Line(x1, y1, x2, y2)) {
      Check({s->x1, s->y1, s->x2, s->y2});
      if (!guard_.Admits(s->x1, s->y1) || !guard_.Admits(s->x2, s->y2)) std::abort();
    }
  }
  void RenderText(float x, float y, std::string_view) override {
    if (const auto p = guard_.TextAt(x, y)) Check({p->x, p->y});
  }
  void RenderClear() override {}
  float TextLineHeight() const override { return 120; }

 private:
  static void Check(std::initializer_list<double> values) {
    for (double v : values) {
      if (!std::isfinite(v) || std::abs(v) > 1e4) std::abort();
    }
  }
  densilab::PaintGuard guard_{581, 373, kTwips};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  densilab::ReadingTable table;
  std::string_view input(reinterpret_cast<const char*>(data), size);
  for (int row = 1; row <= densilab::ReadingTable::kLastRow && !input.empty(); ++row) {
    const std::size_t end = std::min(input.find('\n'), input.size());
    table.SetReading(row, input.substr(0, end));
    input.remove_prefix(std::min(end + 1, input.size()));
  }
  densilab::ResultFields results;
  CheckingCanvas canvas;
  densilab::PlotMarkers markers(canvas, table, results);
  densilab::QualityMethods methods(table, results, markers);
  for (int run = 0; run < 2; ++run) {  // the second run starts from the first's fields
    densilab::DrawCurve(table, canvas);
    methods.RunAll();
  }
  if (canvas.DrawWidth() != 1 || canvas.Style() != densilab::DrawStyle::Solid) std::abort();
  for (std::size_t i = 0; i < densilab::kResultFieldCount; ++i) {
    const auto field = static_cast<densilab::ResultField>(i);
    if (densilab::CharacterCount(results.Text(field)) > densilab::FieldCapacity(field)) {
      std::abort();
    }
  }
  return 0;
}
