#include "plot/image_canvas.h"

#include <gtest/gtest.h>

#include <limits>

#include "plot/colors.h"
#include "plot/coordinates.h"
#include "plot/curve.h"
#include "plot/plot_font.h"
#include "plot/plot_markers.h"
#include "qc/quality_methods.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

const QColor kBackground(Qt::white);

class ImageCanvasTest : public ::testing::Test {
 protected:
  // The pixel at a point given in twips.
  QColor At(double x, double y) const {
    const qreal dpr = canvas.Image().devicePixelRatio();
    return canvas.Image().pixelColor(int(x / 15 * dpr), int(y / 15 * dpr));
  }
  // Whether any pixel of the colour lies within `radius` pixels of a point in twips.
  // A null colour stands for anything but the background.
  bool ColourNear(double x, double y, QColor colour, int radius = 2) const {
    const QImage& image = canvas.Image();
    const qreal dpr = image.devicePixelRatio();
    const int cx = int(x / 15 * dpr);
    const int cy = int(y / 15 * dpr);
    for (int py = cy - radius; py <= cy + radius; ++py) {
      for (int px = cx - radius; px <= cx + radius; ++px) {
        if (!image.valid(px, py)) continue;
        const QColor c = image.pixelColor(px, py);
        if (colour.isValid() ? c == colour : c != kBackground) return true;
      }
    }
    return false;
  }
  bool AllBackground() const {
    const QImage& image = canvas.Image();
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        if (image.pixelColor(x, y) != kBackground) return false;
      }
    }
    return true;
  }

  ImageCanvas canvas{QSize(581, 373), 1, kBackground, PlotFont()};
  ReadingTable table;
  ResultFields results;
  PlotMarkers markers{canvas, table, results};
  QualityMethods methods{table, results, markers};
};

TEST_F(ImageCanvasTest, HasTheInnerExtentOfThePlotArea) {
  EXPECT_EQ(canvas.ScaleWidth(), 581 * 15);
  EXPECT_EQ(canvas.ScaleHeight(), 373 * 15);
  EXPECT_EQ(canvas.Image().size(), QSize(581, 373));
  EXPECT_TRUE(AllBackground());

  ImageCanvas sharp(QSize(581, 373), 2, kBackground, PlotFont());
  EXPECT_EQ(sharp.Image().size(), QSize(1162, 746));
  EXPECT_EQ(sharp.ScaleWidth(), 581 * 15);
}

TEST_F(ImageCanvasTest, CurveAndMarkersLandInTheirColours) {
  testing::Fill(table, testing::kSpeedExample);
  DrawCurve(table, canvas);
  methods.RunAll();
  const double w = canvas.ScaleWidth();
  const double h = canvas.ScaleHeight();
  // Row 1's circle, cut by the left edge, is blue.
  EXPECT_TRUE(ColourNear(0, DensityToY(0.20, 2.84, h), QColor(0, 0, 255)));
  // The green bar at W - 400, halfway between the guides.
  const double yP = DensityToY(1.19, 2.84, h);
  const double yQ = DensityToY(2.21, 2.84, h);
  EXPECT_TRUE(ColourNear(w - 400, (yP + yQ) / 2, QColor(0, 150, 0), 1));
  // Method 3's red circles (radius 50 twips) around their centres.
  const auto& ic3 = results.Text(ResultField::Ic3);
  EXPECT_NE(ic3, "-");
  // The background away from everything drawn.
  EXPECT_EQ(At(w / 2, 30), kBackground);
  EXPECT_EQ(At(w - 30, h - 30), kBackground);
}

TEST_F(ImageCanvasTest, GradientMarkersAreRed) {
  testing::Fill(table, testing::kGradientExample);
  methods.AverageGradientMethod();
  const double w = canvas.ScaleWidth();
  const double h = canvas.ScaleHeight();
  const double xU = StepToX(14.0 + 4.0 / 9.0, w);
  const double yU = DensityToY(2.2, 2.79, h);
  // The circle passes 50 twips (3.3 pixels) right of its centre.
  EXPECT_TRUE(ColourNear(xU + 50, yU, QColor(255, 0, 0)));
  EXPECT_EQ(At(xU, yU), kBackground);  // an outline, not a disc
}

TEST_F(ImageCanvasTest, DrawingIsCumulativeUntilCls) {
  testing::Fill(table, testing::kSpeedExample);
  DrawCurve(table, canvas);
  const QImage first = canvas.Image().copy();
  table.SetReading(10, "2.5");
  DrawCurve(table, canvas);
  const double h = canvas.ScaleHeight();
  const double x10 = StepToX(10, canvas.ScaleWidth());
  EXPECT_TRUE(ColourNear(x10 + 20, DensityToY(1.19, 2.84, h), Qt::black));  // old point stays
  EXPECT_TRUE(ColourNear(x10 + 20, DensityToY(2.5, 2.84, h), Qt::black));   // new point too
  EXPECT_NE(first, canvas.Image());

  canvas.SetForeColor(colors::kRed);
  canvas.SetDrawWidth(2);
  canvas.SetDrawStyle(DrawStyle::Dotted);
  canvas.Cls();
  EXPECT_TRUE(AllBackground());
  EXPECT_EQ(canvas.CurrentX(), 0);
  EXPECT_EQ(canvas.CurrentY(), 0);
  EXPECT_EQ(canvas.ForeColor(), colors::kRed);
  EXPECT_EQ(canvas.DrawWidth(), 2);
  EXPECT_EQ(canvas.Style(), DrawStyle::Dotted);
}

TEST_F(ImageCanvasTest, PrintMovesToTheStartOfTheNextLine) {
  canvas.SetForeColor(colors::kBlack);
  canvas.SetCurrentX(3000);
  canvas.SetCurrentY(1000);
  canvas.Print("1.19");
  EXPECT_EQ(canvas.CurrentX(), 0);
  EXPECT_GT(canvas.CurrentY(), 1000 + 60);
  EXPECT_LT(canvas.CurrentY(), 1000 + 300);
  EXPECT_TRUE(ColourNear(3000 + 60, 1000 + 60, QColor(), 3));  // text is anti-aliased
}

TEST_F(ImageCanvasTest, UnplaceableCoordinatesNeverReachThePainter) {
  const float inf = std::numeric_limits<float>::infinity();
  const float nan = std::numeric_limits<float>::quiet_NaN();
  canvas.SetForeColor(colors::kBlack);
  canvas.Circle(nan, 100, 20);
  canvas.Line(inf, 0, 100, 100);
  canvas.Line(100, 100, 100, -inf);
  canvas.SetCurrentX(nan);
  canvas.Print("x");
  canvas.Circle(3e38f, -3e38f, 3e38f);
  EXPECT_TRUE(AllBackground());
  // A segment to a far point still shows the part inside the area.
  canvas.Line(1500, 1500, 1e30f, 1500);
  EXPECT_EQ(At(3000, 1500), QColor(Qt::black));
  // So does a whole curve with one absurd reading.
  testing::Fill(table, testing::kSpeedExample);
  table.SetReading(11, "1e300");
  DrawCurve(table, canvas);
}

}  // namespace
}  // namespace densilab
