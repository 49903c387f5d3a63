/*
 * Checks where a strip's readings land on the plot and in what order the curve is drawn. The
 * coordinate functions are tried with plain numbers first. DrawCurve then paints a reading table
 * onto a canvas that records each operation, and the record is compared with positions worked out
 * by those same functions.
 */
#include "plot/curve.h"

#include <gtest/gtest.h>

#include "plot/colors.h"
#include "plot/coordinates.h"
#include "support/recording_canvas.h"
#include "support/strip_tables.h"
#include "strip/reading_table.h"

namespace densilab {
namespace {

using testing::RecordingCanvas;
using Kind = RecordingCanvas::Kind;

TEST(Coordinates, MapStepsAndDensitiesOntoTheInnerExtent) {
  const double w = 8715;
  const double h = 5595;
  EXPECT_EQ(StepToX(0, w), 0);
  EXPECT_EQ(StepToX(2, w), 2 * w / 21);
  // The width is split into 21 steps of 8715 / 21 = 415, so step 10 lies at 4150.
  EXPECT_EQ(StepToX(10, w), 10 * w / 21);
  EXPECT_EQ(StepToX(21, w), w);
  EXPECT_EQ(DensityToY(1.0, 2.0, h), h / 2);
  EXPECT_EQ(DensityToY(2.0, 2.0, h), 0);
  EXPECT_EQ(DensityToY(0, 2.0, h), h);
  // Densities outside the scale are not clamped: y grows downwards, so a negative one falls past h
  // and one above the top goes below 0.
  EXPECT_GT(DensityToY(-0.5, 2.0, h), h);  // below the visible area
  EXPECT_LT(DensityToY(2.5, 2.0, h), 0);   // above it
}

TEST(DrawCurve, DrawsEveryCircleAndSegmentBeforeTheLabels) {
  ReadingTable table;
  testing::Fill(table, testing::kSpeedExample);
  // A reading that is not a clean number must still get its circle, and its label must show the
  // text as typed.
  table.SetReading(5, "0.34x");
  RecordingCanvas canvas;
  DrawCurve(table, canvas);

  ASSERT_EQ(canvas.ops.size(), 21u + 20u + 21u);
  // The top of the scale: a density of 2.84 lands at y 0.
  const double top = 2.84;
  const auto circles = canvas.OfKind(Kind::Circle);
  const auto lines = canvas.OfKind(Kind::Line);
  const auto labels = canvas.OfKind(Kind::Text);
  ASSERT_EQ(circles.size(), 21u);
  ASSERT_EQ(lines.size(), 20u);
  ASSERT_EQ(labels.size(), 21u);
  // The 21 circles and 20 segments fill places 0 to 40, so the labels are drawn last, over them.
  for (std::size_t i = 0; i < 41; ++i) EXPECT_NE(canvas.ops[i].kind, Kind::Text) << i;

  for (int row = 1; row <= 21; ++row) {
    SCOPED_TRACE(row);
    const auto& circle = circles[row - 1];
    const auto& label = labels[row - 1];
    // Row 1 sits at step 0, not 1, while row 2 sits at step 2. The first segment therefore spans
    // two steps and the others one.
    const float x = StepToX(canvas, row == 1 ? 0 : row);
    const float y = DensityToY(canvas, table.Density(row), top);
    EXPECT_EQ(circle.x1, x);
    EXPECT_EQ(circle.y1, y);
    EXPECT_EQ(circle.radius, 20);
    EXPECT_EQ(label.x1, x);
    EXPECT_EQ(label.y1, y);
    EXPECT_EQ(label.text, table.Reading(row));
    const Rgb expected = row == 1 ? colors::kBlue : colors::kBlack;
    EXPECT_EQ(circle.color, expected);
    EXPECT_EQ(label.color, expected);
    if (row > 1) {
      // Segment row - 2 joins the row before to this one: at row 2, lines[0] runs from circles[0]
      // to circles[1].
      const auto& segment = lines[row - 2];
      EXPECT_EQ(segment.x1, circles[row - 2].x1);
      EXPECT_EQ(segment.y1, circles[row - 2].y1);
      EXPECT_EQ(segment.x2, x);
      EXPECT_EQ(segment.y2, y);
      EXPECT_EQ(segment.color, colors::kBlack);
    }
  }
  EXPECT_EQ(labels[4].text, "0.34x");
  EXPECT_EQ(canvas.ForeColor(), colors::kBlack);
  EXPECT_EQ(canvas.CurrentX(), 0);
  // Printing a label moves to the start of the next line, so the position left behind is one line
  // below the label of row 21.
  EXPECT_EQ(canvas.CurrentY(), labels[20].y1 + RecordingCanvas::kLineHeight);
}

TEST(DrawCurve, DrawsNothingWhenRowTwentyOneReadsZero) {
  // Text that is no number, or no text, counts as zero like "0". Densities are scaled against row
  // 21, so a zero there leaves no scale to draw on.
  for (const char* top : {"0", "x", "0.00", ""}) {
    ReadingTable table;
    testing::Fill(table, testing::kSpeedExample);
    table.SetReading(21, top);
    RecordingCanvas canvas;
    DrawCurve(table, canvas);
    EXPECT_TRUE(canvas.ops.empty()) << top;
  }
}

}  // namespace
}  // namespace densilab
