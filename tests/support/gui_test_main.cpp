#include <gtest/gtest.h>

#include <QApplication>
#include <QLocale>

// Window tests drive the real widgets on the offscreen platform at 96 DPI,
// with a point as the decimal separator; a test of another system locale
// names it in DENSILAB_TEST_SYSTEM_LOCALE.
int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  qputenv("QT_FONT_DPI", "96");
  const QByteArray locale = qgetenv("DENSILAB_TEST_SYSTEM_LOCALE");
  qputenv("LC_ALL", locale.isEmpty() ? QByteArray("C") : locale);
  QLocale::setDefault(QLocale::c());
  QApplication app(argc, argv);
  ::testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
