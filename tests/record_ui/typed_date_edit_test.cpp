#include "record_ui/typed_date_edit.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <functional>
#include <vector>

namespace densilab {
namespace {

// What a user does with the box, as keys and clicks.
using Gesture = std::function<void(TypedDateEdit&)>;

Gesture ClickSelectAll() {
  return [](TypedDateEdit& edit) {
    QTest::mouseClick(edit.findChild<QLineEdit*>(), Qt::LeftButton);
    QTest::keyClick(&edit, Qt::Key_A, Qt::ControlModifier);
  };
}
Gesture Key(Qt::Key key) {
  return [key](TypedDateEdit& edit) { QTest::keyClick(&edit, key); };
}
Gesture Type(const char* text) {
  return [text](TypedDateEdit& edit) { QTest::keyClicks(&edit, QString::fromUtf8(text)); };
}

struct Case {
  const char* what;
  std::vector<Gesture> gestures;
  QDate expected;  // invalid: refused, the date as it was
};

// A whole date typed over the box's text replaces it, in the forms people
// write; the box's own editing, a section at a time, works as ever.
TEST(TypedDateEdit, AWholeDateTypedIsTakenAndAnImpossibleOneRefused) {
  const QDate before(2025, 9, 25);
  const std::vector<Case> cases = {
      {"dd/mm/aaaa over all", {ClickSelectAll(), Type("01/11/2026"), Key(Qt::Key_Return)}, QDate(2026, 11, 1)},
      {"d/m/aa", {ClickSelectAll(), Type("1/11/26"), Key(Qt::Key_Return)}, QDate(2026, 11, 1)},
      {"d/m/aaaa", {ClickSelectAll(), Type("5/3/2026"), Key(Qt::Key_Return)}, QDate(2026, 3, 5)},
      {"aaaa-mm-dd", {ClickSelectAll(), Type("2026-11-01"), Key(Qt::Key_Return)}, QDate(2026, 11, 1)},
      {"digits from the start", {ClickSelectAll(), Key(Qt::Key_Home), Type("01112026"), Key(Qt::Key_Return)},
       QDate(2026, 11, 1)},
      {"the day's section up", {ClickSelectAll(), Key(Qt::Key_Home), Key(Qt::Key_Up), Key(Qt::Key_Return)},
       QDate(2025, 9, 26)},
      {"no such day", {ClickSelectAll(), Type("31/02/2026"), Key(Qt::Key_Return)}, QDate()},
      {"half a date", {ClickSelectAll(), Type("1/11"), Key(Qt::Key_Return)}, QDate()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TypedDateEdit edit;
    edit.setDate(before);
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    QSignalSpy refused(&edit, &TypedDateEdit::refused);
    for (const Gesture& g : c.gestures) g(edit);
    if (c.expected.isValid()) {
      EXPECT_EQ(edit.date(), c.expected) << edit.findChild<QLineEdit*>()->text().toStdString();
      EXPECT_EQ(refused.count(), 0);
      EXPECT_FALSE(edit.Refused());
    } else {
      EXPECT_EQ(edit.date(), before);
      EXPECT_EQ(refused.count(), 1);
      EXPECT_TRUE(edit.Refused());
    }
  }
}

// Keys the text does not use, pressed while a date is typed (Shift for
// Shift+Tab, F1, Control alone), do nothing: the typing goes on and ends as
// ever.
TEST(TypedDateEdit, KeysTheTextDoesNotUseLeaveTheTypingAlone) {
  for (const Qt::Key key : {Qt::Key_Shift, Qt::Key_F1, Qt::Key_Control}) {
    SCOPED_TRACE(key);
    TypedDateEdit edit;
    edit.setDate(QDate(2025, 9, 25));
    edit.show();
    QApplication::setActiveWindow(&edit);
    edit.setFocus();
    ClickSelectAll()(edit);
    Type("01/11")(edit);
    Key(key)(edit);
    Type("/2026")(edit);
    Key(Qt::Key_Return)(edit);
    EXPECT_EQ(edit.date(), QDate(2026, 11, 1));
    EXPECT_FALSE(edit.Refused());
  }
}

}  // namespace
}  // namespace densilab
