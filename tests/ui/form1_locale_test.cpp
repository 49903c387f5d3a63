#include <gtest/gtest.h>

#include <QLineEdit>
#include <QLocale>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include "support/strip_tables.h"
#include "support/window_services.h"
#include "ui/form1.h"

namespace densilab {
namespace {

// Run with the system's locale set to Spanish (es_ES.UTF-8, see
// tests/ui/CMakeLists.txt): the computed results take the system's decimal
// comma, while the readings (and a speed index, which is one) keep their
// point.
TEST(Form1SystemLocale, ResultsUseTheSystemsDecimalSeparator) {
  ASSERT_EQ(QLocale::system().decimalPoint(), QStringLiteral(","))
      << "this test runs under a Spanish system locale";
  QTemporaryDir folder;
  testing::WindowServices services;
  Form1 window(services.For(folder.path()));
  for (int row = 1; row <= 21; ++row) {
    auto* box = window.findChild<QLineEdit*>(QStringLiteral("valor(%1)").arg(row));
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Delete);
    QTest::keyClicks(box, QString::fromStdString(testing::kSpeedExample[std::size_t(row - 1)]));
  }
  QTest::mouseClick(window.findChild<QPushButton*>("Command15"), Qt::LeftButton);
  EXPECT_EQ(window.findChild<QLineEdit*>("iv2")->text(), "1.19");  // the reading, as typed
  EXPECT_EQ(window.findChild<QLineEdit*>("ic2")->text(), "1,57");
  EXPECT_EQ(window.findChild<QLineEdit*>("ic5")->text(), "1,02");
  EXPECT_EQ(window.findChild<QLineEdit*>("paso2")->text(), "10");
}

}  // namespace
}  // namespace densilab
