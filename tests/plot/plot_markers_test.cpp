/*
 * Checks what ends up on the density plot after the quality methods have run, by comparing the
 * operations that a recording canvas collects. The fixture chains the parts: readings go into the
 * table, a method writes its result fields and calls the markers, and the markers draw on the
 * canvas. Operations accumulate for the length of a test, so their order and count are tested too,
 * and a test that runs several methods finds all their output in one list.
 */
#include "plot/plot_markers.h"

#include <gtest/gtest.h>

#include <cmath>

#include "plot/colors.h"
#include "plot/coordinates.h"
#include "support/recording_canvas.h"
#include "qc/quality_methods.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

class PlotMarkersTest : public ::testing::Test {
 protected:
  ReadingTable table;
  ResultFields results;
  RecordingCanvas canvas;
  PlotMarkers markers{canvas, table, results};
  QualityMethods methods{table, results, markers};
  const float w = canvas.ScaleWidth();
  const float h = canvas.ScaleHeight();
};

// Both points follow from the readings: x is row * w / 21 and y is h - D * h / top, with row 10 at
// 1.19, row 15 at 2.21 and a top density of 2.84. The products are formed in double and narrowed
// once, because the comparisons are exact and an earlier rounding to float could change the last
// bit.
TEST_F(PlotMarkersTest, SpeedAndContrastMarkersOfTheWorkedExample) {
  testing::Fill(table, testing::kSpeedExample);
  methods.NetDensitiesMethod();

  const float xP = static_cast<float>(10 * double(w) / 21);
  const float yP = static_cast<float>(-1.19 * h / 2.84 + h);
  const float xQ = static_cast<float>(15 * double(w) / 21);
  const float yQ = static_cast<float>(-2.21 * h / 2.84 + h);
  const auto& ops = canvas.ops;
  ASSERT_EQ(ops.size(), 6u);
  for (const auto& op : ops) EXPECT_EQ(op.color, colors::kGreen);

  EXPECT_EQ(ops[0].kind, Kind::Circle);
  EXPECT_EQ(ops[0].x1, xP);
  EXPECT_EQ(ops[0].y1, yP);
  EXPECT_EQ(ops[0].radius, 50);
  EXPECT_EQ(ops[0].width, 2);

  EXPECT_EQ(ops[1].text, "IV");
  EXPECT_EQ(ops[1].x1, xP - 320);
  EXPECT_EQ(ops[1].y1, yP - 100);

  struct Segment {
    float x1, y1, x2, y2;
    DrawStyle style;
  } const segments[] = {
      {xP + 400, yP, w - 400, yP, DrawStyle::Dotted},
      {xQ + 400, yQ, w - 400, yQ, DrawStyle::Dotted},
      {w - 400, yP, w - 400, yQ, DrawStyle::Solid},
  };
  // After the circle and its label come two dotted guides, running from the points to w - 400, and
  // then the solid bar that joins them there.
  for (int i = 0; i < 3; ++i) {
    const auto& op = ops[2 + i];
    EXPECT_EQ(op.kind, Kind::Line);
    EXPECT_EQ(op.x1, segments[i].x1);
    EXPECT_EQ(op.y1, segments[i].y1);
    EXPECT_EQ(op.x2, segments[i].x2);
    EXPECT_EQ(op.y2, segments[i].y2);
    EXPECT_EQ(op.style, segments[i].style);
    EXPECT_EQ(op.width, 1);
  }
  EXPECT_EQ(ops[5].text, "IC");
  EXPECT_EQ(ops[5].x1, w - 600);
  // The midpoint is taken between the unrounded heights; averaging yP and yQ, which are already
  // floats, could differ in the last bit.
  const double yPExact = -1.19 * h / 2.84 + h;
  const double yQExact = -2.21 * h / 2.84 + h;
  EXPECT_EQ(ops[5].y1, static_cast<float>(yPExact + (yQExact - yPExact) / 2));

  // The pen is shared canvas state, so it has to read black, 1 and solid again for whatever is
  // drawn next.
  EXPECT_EQ(canvas.ForeColor(), colors::kBlack);
  EXPECT_EQ(canvas.DrawWidth(), 1);
  EXPECT_EQ(canvas.Style(), DrawStyle::Solid);
}

TEST_F(PlotMarkersTest, TheContrastLabelLiesHalfwayEvenBeyondSinglePrecision) {
  // A tiny top density puts both guides far beyond single-precision range.
  for (int r = 1; r <= 21; ++r) table.SetReading(r, r == 1 ? "0" : "0.5");
  table.SetReading(10, "1.0");
  table.SetReading(15, "2.0");
  table.SetReading(21, "1e-36");
  methods.NetDensitiesMethod();
  const auto texts = canvas.OfKind(Kind::Text);
  ASSERT_EQ(texts.size(), 2u);
  const double yPExact = -1.0 * h / 1e-36 + h;
  const double yQExact = -2.0 * h / 1e-36 + h;
  EXPECT_EQ(texts[1].text, "IC");
  // Narrowed to float first, both heights would be minus infinity and their difference NaN.
  // Halving the gap in double keeps the result ordered.
  EXPECT_FALSE(std::isnan(texts[1].y1));
  EXPECT_EQ(texts[1].y1, static_cast<float>(yPExact + (yQExact - yPExact) / 2));
}

TEST_F(PlotMarkersTest, TheRunDrawsMethodThreesMarkersBeforeMethodFives) {
  testing::Fill(table, testing::kSpeedExample);
  methods.RunAll();
  ASSERT_EQ(canvas.ops.size(), 10u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(canvas.ops[i].color, colors::kRed) << i;
  for (std::size_t i = 4; i < 10; ++i) EXPECT_EQ(canvas.ops[i].color, colors::kGreen) << i;
}

TEST_F(PlotMarkersTest, SpeedMarkerFollowsTheOldFieldsWhenNoSpeedRowIsFound) {
  // B = 0 and every other reading beyond 2.0: no speed row, contrast row 2.
  for (int r = 2; r <= 21; ++r) table.SetReading(r, "3.5");
  // The speed marker takes its place from the fields, not from a row. The field holds four
  // characters, so this text becomes "Base".
  results.Set(ResultField::Paso5, "Base +Velo");
  results.Set(ResultField::Iv5, "0.2");
  methods.NetDensitiesMethod();
  ASSERT_FALSE(canvas.ops.empty());
  EXPECT_EQ(results.Text(ResultField::Paso5), "Base");
  EXPECT_EQ(canvas.ops[0].x1, 0);  // "Base" reads as 0
  EXPECT_EQ(canvas.ops[0].y1, DensityToY(canvas, 0.2, 3.5));
}

TEST_F(PlotMarkersTest, MarkersThatCannotBePlacedAreSkipped) {
  methods.RunAll();  // all zero: no contrast row, row 21 reads 0
  testing::Fill(table, testing::kGradientExample);
  table.SetReading(21, "0");
  // Ic3 still gets its value, since only placing the markers needs a top density other than 0. The
  // empty canvas below covers this run and the all-zero one before it.
  methods.AverageGradientMethod();
  methods.NetDensitiesMethod();
  EXPECT_TRUE(canvas.ops.empty());
  EXPECT_EQ(results.Text(ResultField::Ic3), "1.34");
}

TEST_F(PlotMarkersTest, GradientMarkersOfTheWorkedExample) {
  testing::Fill(table, testing::kGradientExample);
  methods.AverageGradientMethod();
  const auto& ops = canvas.ops;
  ASSERT_EQ(ops.size(), 4u);
  // The upper point lies 4/9 of the way from row 14 to row 15, the lower one 0.1/0.13 of the way
  // from row 5 to row 6. Their densities are the base 0.2 plus 2.0 and plus 0.25, which also gives
  // the labels 2.20 and 0.45.
  const float xU = StepToX(canvas, 14.0 + 4.0 / 9.0);
  const float yU = DensityToY(canvas, 0.2 + 2.0, 2.79);
  const float yL = DensityToY(canvas, 0.2 + 0.25, 2.79);
  EXPECT_NEAR(ops[0].x1, xU, 0.01);
  EXPECT_EQ(ops[0].y1, yU);
  EXPECT_NEAR(ops[2].x1, StepToX(canvas, 5 + 0.1 / 0.13), 0.01);
  EXPECT_EQ(ops[2].y1, yL);
  // Operations come in pairs, a circle and then its label. Since y shrinks as density grows,
  // subtracting 100 lifts the label above its point.
  for (int i : {0, 2}) {
    EXPECT_EQ(ops[i].kind, Kind::Circle);
    EXPECT_EQ(ops[i].radius, 50);
    EXPECT_EQ(ops[i + 1].kind, Kind::Text);
    EXPECT_EQ(ops[i + 1].x1, ops[i].x1 - 450);
    EXPECT_EQ(ops[i + 1].y1, ops[i].y1 - 100);
  }
  EXPECT_EQ(ops[1].text, "2.20");
  EXPECT_EQ(ops[3].text, "0.45");
  for (const auto& op : ops) {
    EXPECT_EQ(op.color, colors::kRed);
    EXPECT_EQ(op.width, 2);
  }
  EXPECT_EQ(canvas.ForeColor(), colors::kBlack);
  EXPECT_EQ(canvas.DrawWidth(), 1);
}

}  // namespace
}  // namespace densilab
