// The strip's detail as a user handles it with the mouse.
#include "record_ui/strip_detail.h"

#include <gtest/gtest.h>

#include <QCursor>
#include <QLabel>
#include <QTest>
#include <QWindow>

namespace densilab {
namespace {

const char* const kRows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                               "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                               "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};

StripRecord Strip() {
  StripRecord strip;
  strip.id = 1;
  strip.processorId = 1;
  strip.takenAt = "2026-11-01T08:00:00";
  for (std::size_t r = 0; r < 21; ++r) strip.readings[r] = kRows[r];
  return strip;
}

const char* const kValues[] = {"lectura(12)", "iv2"};  // a reading's and a result's

// A reading's and a result's value are selected as any text: the pointer
// brought over the detail, pressed at the value's start and dragged past its
// end, through the window as the system sends a user's mouse, as soon as the
// detail is on the screen.
TEST(StripDetailTest, AValueIsSelectedByDraggingThePointerOverIt) {
  const StripRecord strip = Strip();
  StripDetail detail;
  detail.Show(&strip);
  detail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
  QWindow* window = detail.windowHandle();
  for (const char* name : kValues) {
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

// Shown and left alone, the values turn selectable once painted, so the
// pointer's coming later changes nothing on the screen.
TEST(StripDetailTest, TheValuesAreSelectableOnceShownWithoutThePointer) {
  const StripRecord strip = Strip();
  StripDetail detail;
  detail.Show(&strip);
  QCursor::setPos(0, 0);
  detail.move(400, 300);  // away from the pointer
  detail.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&detail));
  ASSERT_FALSE(detail.underMouse());
  for (const char* name : kValues) {
    auto* value = detail.findChild<QLabel*>(QString::fromLatin1(name));
    ASSERT_NE(value, nullptr) << name;
    EXPECT_TRUE(QTest::qWaitFor([value] { return value->textInteractionFlags() & Qt::TextSelectableByMouse; }))
        << name;
  }
}

}  // namespace
}  // namespace densilab
