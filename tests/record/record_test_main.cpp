#include <gtest/gtest.h>

#include <QCoreApplication>

// The record's tests need an application for Qt Sql's driver plugins; no
// window, no display.
int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
