// The strip's detail as a user handles it with the mouse.
#include "record_ui/strip_detail.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QTest>
#include <QWindow>

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

// A reading's and a result's value are selected as any text: the pointer
// brought over the detail, pressed at the value's start and dragged past its
// end, through the window as the system sends a user's mouse.
TEST(StripDetailTest, AValueIsSelectedByDraggingThePointerOverIt) {
  StripRecord strip;
  strip.id = 1;
  strip.processorId = 1;
  strip.takenAt = "2026-11-01T08:00:00";
  for (std::size_t r = 0; r < 21; ++r) strip.readings[r] = kRows[r];
  StripDetail detail;
  detail.Show(&strip);
  detail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
  QWindow* window = detail.windowHandle();
  for (const char* name : {"lectura(12)", "iv2"}) {
    auto* value = detail.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(value, nullptr) << name;
    ASSERT_FALSE(value->text().isEmpty()) << name;
    const QPoint start = value->mapTo(&detail, QPoint(0, value->height() / 2));
    const QPoint end = value->mapTo(&detail, QPoint(value->width() - 1, value->height() / 2));
    QTest::mouseMove(window, detail.mapTo(&detail, QPoint(2, 2)));  // from the detail's corner
    QTest::mouseMove(window, start);
    QTest::mousePress(window, Qt::LeftButton, {}, start);
    QTest::mouseMove(window, end);
    QTest::mouseRelease(window, Qt::LeftButton, {}, end);
    EXPECT_EQ(value->selectedText(), value->text()) << name;
  }
}

}  // namespace
}  // namespace densilab
