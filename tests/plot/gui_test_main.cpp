#include <gtest/gtest.h>

#include <QGuiApplication>

// Plot tests paint with fonts, which needs a QGuiApplication; the offscreen
// platform keeps them off any screen.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
