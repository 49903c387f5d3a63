#include <gtest/gtest.h>

#include <QApplication>

// The command line's tests run the commands in this process: the report
// paints its charts, so an application of the widgets, on the offscreen
// platform; no window, no display.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
