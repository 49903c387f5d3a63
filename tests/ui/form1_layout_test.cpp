/*
 * Checks the window built by Form1 against a table of expected controls, then drives it by
 * keyboard and clipboard. DesignTable holds positions in twips; the layout test finds each control
 * by object name and compares it in pixels, at 15 twips to the pixel. The fixture builds a new
 * window for each of its tests over fake services, so a test can also assert that no message was
 * shown. The input tests act on a widget, then compare it with the window's table, results or
 * canvas.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "plot/image_canvas.h"
#include "support/fake_messages.h"
#include "support/window_services.h"
#include "ui/form1.h"

namespace densilab {
namespace {

using testing::FakeMessages;

enum class Kind { Label, Box, Button, Other };

// Rows are filled by position, so reordering these fields would shift the values in every row of
// DesignTable.
struct Control {
  QString name;
  Kind kind;
  int left, top, width, height;  // twips
  QString text;
  Qt::Alignment align = {};
  bool enabled = true;
  bool readOnly = false;
  int maxLength = 0;  // 0: none checked
};

std::vector<Control> DesignTable() {
  // Kind::Other rows are checked for position, size and enabled state only. Buttons pass an empty
  // alignment just to reach the enabled flag behind it; their alignment is never compared.
  std::vector<Control> c = {
      {"Label1", Kind::Label, 240, 0, 615, 255, "paso", Qt::AlignLeft},
      {"Label2", Kind::Label, 840, 0, 375, 255, "DO", Qt::AlignHCenter},
      {"Label3", Kind::Label, 1440, 0, 375, 255, "log", Qt::AlignLeft},
      {"step(1)", Kind::Label, 120, 240, 495, 375, "Base +Velo", Qt::AlignRight},
      {"grafica", Kind::Other, 1920, 0, 8775, 5655, ""},
      {"Label10", Kind::Label, 3360, 5640, 735, 255, "I V", Qt::AlignHCenter},
      {"Label5", Kind::Label, 4080, 5640, 495, 255, "Paso", Qt::AlignHCenter},
      {"Label11", Kind::Label, 4680, 5640, 735, 255, "I C", Qt::AlignHCenter},
      {"Command3", Kind::Button, 5400, 7320, 1215, 375, "Grad.med.", {}, false},
      {"ic3", Kind::Box, 6600, 7320, 735, 375, "0", Qt::AlignHCenter, true, true, 5},
      {"Drive1", Kind::Other, 5520, 5640, 2175, 315, ""},
      {"Dir1", Kind::Other, 5520, 6000, 2175, 990, ""},
      {"File1", Kind::Other, 7680, 5640, 3015, 1065, ""},
      {"Text1", Kind::Box, 7680, 6720, 3015, 285, "", Qt::AlignLeft, true, false, 32767},
      {"Command14", Kind::Button, 7680, 7080, 1215, 495, "CARGAR + cálculos"},
      {"Command6", Kind::Button, 9000, 7080, 975, 495, "CARGAR"},
      {"Command5", Kind::Button, 10080, 7080, 975, 495, "GRABAR"},
  };
  // Starts at 2 because step(1) has its own caption, place and size in the list above.
  for (int i = 2; i <= 21; ++i) {
    c.push_back({QStringLiteral("step(%1)").arg(i), Kind::Label, 240, 360 * i, 375, 255,
                 QString::number(i), Qt::AlignRight});
  }
  // Rows are 360 twips (24 pixels) apart. Box i starts at 360 * i - 120, so its logE label sits 8
  // pixels below the top of the box.
  for (int i = 1; i <= 21; ++i) {
    c.push_back({QStringLiteral("valor(%1)").arg(i), Kind::Box, 720, 240 + 360 * (i - 1), 615,
                 345, "0", Qt::AlignRight, true, false, 32767});
    // The label is 0.15 * (i - 1), built from whole hundredths so that neither rounding nor the
    // locale's decimal sign can alter it. Row 8 gives 105, hence "1.05", where %02d keeps the
    // zero; row 21 gives "3.00".
    c.push_back({QStringLiteral("logE(%1)").arg(i), Kind::Label, 1320, 360 * i, 495, 255,
                 QString::asprintf("%d.%02d", (i - 1) * 15 / 100, (i - 1) * 15 % 100),
                 Qt::AlignRight});
  }
  // n is the suffix shared by the iv, paso and ic boxes of a row. It doesn't follow the screen
  // order: 6 stands above 5, and 3 is absent because ic3 has no iv or paso partner and is listed
  // by hand.
  struct Row {
    int top;
    const char *button, *caption, *n;
  } const rows[] = {{5880, "Command1", "<1<", "1"},        {6240, "Command2", "0.45-2.20", "2"},
                    {6600, "Command9", "IC=IV+4", "4"},    {6960, "Command11", "D2.0 - D1.0", "6"},
                    {7320, "Command10", "D2.2 - D1.2", "5"}};
  for (const Row& r : rows) {
    c.push_back({r.button, Kind::Button, 2040, r.top, 1335, 375, r.caption, {}, false});
    c.push_back({QStringLiteral("iv") + r.n, Kind::Box, 3360, r.top, 615, 375, "0", Qt::AlignRight, true, true, 4});
    c.push_back({QStringLiteral("paso") + r.n, Kind::Box, 4080, r.top, 495, 375, "0", Qt::AlignHCenter, true, true, 4});
    c.push_back({QStringLiteral("ic") + r.n, Kind::Box, 4680, r.top, 615, 375, "0", Qt::AlignRight, true, true, 4});
  }
  struct Command {
    int top;
    const char *name, *caption;
  } const commands[] = {{240, "Command13", "Copiar gráfica"}, {840, "Command12", "Grabar gráfica"},
                        {1800, "Command8", "Dibujar gráfica"}, {2400, "Command4", "Borrar gráfica"},
                        {4320, "Command7", "Limpiar Datos"},  {4920, "Command15", "Calcula"},
                        {6120, "fin", "FIN"}};
  for (const Command& k : commands) {
    c.push_back({k.name, Kind::Button, 10800, k.top, 855, 495, QString::fromUtf8(k.caption)});
  }
  return c;
}

class Form1Layout : public ::testing::Test {
 protected:
  // Must stay above window: members are built in declaration order and destroyed in reverse, so
  // the services exist before the window asks for them and outlast it.
  testing::WindowServices services;
  FakeMessages& messages = services.fakeMessages;
  Form1 window{services.For({})};
};

TEST_F(Form1Layout, EveryControlStandsAsDesigned) {
  EXPECT_EQ(window.windowTitle(), "Densilab");
  // Just holds the controls: the right-hand buttons end at (10800 + 855) / 15 = 777 and valor(21)
  // at (7440 + 345) / 15 = 519.
  EXPECT_EQ(window.size(), QSize(780, 520));
  EXPECT_EQ(window.minimumSize(), window.maximumSize());  // not resizable
  EXPECT_EQ(window.geometry().topLeft(), QPoint(5, 24));
  // The plot's inner extent: the plot area less its 2-pixel sunken border.
  EXPECT_EQ(window.Canvas().ScaleWidth(), 581 * 15);
  // grafica is 8775 by 5655 twips, or 585 by 377 pixels. Taking 2 pixels off each side leaves 581
  // by 373, which the canvas reports in twips.
  EXPECT_EQ(window.Canvas().ScaleHeight(), 373 * 15);
  for (const Control& c : DesignTable()) {
    SCOPED_TRACE(c.name.toStdString());
    auto* widget = window.findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    // Every value in the table is a multiple of 15, so these divisions are exact. A new row should
    // keep to that, or its expected pixels are silently cut down.
    EXPECT_EQ(widget->geometry(), QRect(c.left / 15, c.top / 15, c.width / 15, c.height / 15));
    EXPECT_EQ(widget->isEnabled(), c.enabled);
    // Masks out the vertical flags, which the table doesn't state.
    const Qt::Alignment horizontal = Qt::AlignHorizontal_Mask;
    if (c.kind == Kind::Label) {
      auto* label = qobject_cast<QLabel*>(widget);
      ASSERT_NE(label, nullptr);
      EXPECT_EQ(label->text(), c.text);
      EXPECT_EQ(label->alignment() & horizontal, c.align);
    } else if (c.kind == Kind::Box) {
      auto* box = qobject_cast<QLineEdit*>(widget);
      ASSERT_NE(box, nullptr);
      EXPECT_EQ(box->text(), c.text);
      EXPECT_EQ(box->alignment() & horizontal, c.align);
      EXPECT_EQ(box->isReadOnly(), c.readOnly);
      EXPECT_EQ(box->maxLength(), c.maxLength);
    } else if (c.kind == Kind::Button) {
      auto* button = qobject_cast<QPushButton*>(widget);
      ASSERT_NE(button, nullptr);
      EXPECT_EQ(button->text(), c.text);
      // In a dialog, Enter can press a default or auto-default button while the focus is in
      // another field.
      EXPECT_FALSE(button->isDefault());
      EXPECT_FALSE(button->autoDefault());
    }
  }
}

TEST_F(Form1Layout, TabWalksTheDesignOrderFromTheFirstReading) {
  window.show();
  QApplication::setActiveWindow(&window);
  // Without an active window there is no focus widget, and the key clicks below would have no
  // target.
  ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
  // The read-only result boxes are stops too. The list ends on valor(1) again, proving that the
  // chain closes after 52 stops.
  QStringList expected = {"valor(1)", "iv1", "ic1", "grafica"};
  for (int row = 2; row <= 21; ++row) expected << QStringLiteral("valor(%1)").arg(row);
  // The six method buttons are disabled at start and skipped.
  expected << QStringList{"ic2",   "iv2",   "ic3",   "Command4", "Command5", "Command6",
                          "Command7", "Command8", "iv4", "ic4",  "ic5",      "iv5",
                          "Dir1",  "File1", "Text1", "iv6",      "ic6",      "paso1",
                          "paso2", "paso4", "paso5", "paso6",    "Command12", "Command13",
                          "Drive1", "Command14", "Command15", "fin", "valor(1)"};
  ASSERT_NE(QApplication::focusWidget(), nullptr);
  EXPECT_EQ(QApplication::focusWidget()->objectName(), expected.front());
  for (int i = 1; i < expected.size(); ++i) {
    // Each Tab goes to whichever widget has the focus now, so one wrong stop would mislead all
    // later steps; the assert below ends the walk there.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget()->objectName(), expected[i]) << "step " << i;
  }
}

TEST_F(Form1Layout, ResultBoxesAreSelectableButNotEditable) {
  auto* ic1 = window.findChild<QLineEdit*>("ic1");
  ic1->setFocus();
  // Sent to the box itself, so the unchanged "0" shows that the keys were refused, not that they
  // went elsewhere.
  QTest::keyClicks(ic1, "12");
  EXPECT_EQ(ic1->text(), "0");
  ic1->selectAll();
  EXPECT_EQ(ic1->selectedText(), "0");
}

TEST_F(Form1Layout, APastedLineBreakIsASpaceInTheBoxAndInTheTable) {
  auto* valor6 = window.findChild<QLineEdit*>("valor(6)");
  valor6->setFocus();
  // Covers both kinds of line break and a null character. "\r\n" becomes one space, not two, and
  // the null vanishes, joining 3 and 4 into "34".
  QString pasted = QStringLiteral("1.5\r\n2.5\n3");
  pasted += QChar(u'\0');
  pasted += QStringLiteral("4");
  QApplication::clipboard()->setText(pasted);
  valor6->selectAll();
  valor6->paste();
  EXPECT_EQ(window.Table().Reading(6), "1.5 2.5 34");
  EXPECT_EQ(valor6->text(), "1.5 2.5 34");
  // The cursor ends behind the cleaned text: 3 + 1 + 3 + 1 + 2 = 10 characters.
  EXPECT_EQ(valor6->cursorPosition(), 10);
}

TEST_F(Form1Layout, TypingAReadingChangesTheTableAndNothingElse) {
  auto* valor10 = window.findChild<QLineEdit*>("valor(10)");
  // Remains a snapshot even if the canvas is painted later, since QImage copies on write.
  const QImage before = window.Canvas().Image();
  valor10->selectAll();
  // A comma and a letter reach the table as typed; a reading isn't filtered or converted on entry.
  QTest::keyClicks(valor10, "1,25x");
  EXPECT_EQ(window.Table().Reading(10), "1,25x");
  // The cast relies on the ResultField values running from 0 without gaps.
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    EXPECT_EQ(window.Results().Text(static_cast<ResultField>(i)), "0");
  }
  EXPECT_EQ(window.Canvas().Image(), before);
  EXPECT_FALSE(window.findChild<QPushButton*>("Command1")->isEnabled());
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace densilab

namespace densilab {
namespace {

TEST(Form1Start, AnUnlistableStartFolderFallsBackToHome) {
  testing::WindowServices services;
  Form1 window(services.For(QStringLiteral("/no/such/folder")));
  // canonicalPath resolves symbolic links, so the window is expected to report the resolved home
  // folder. The fallback is silent: no message may appear.
  EXPECT_EQ(window.Directory(), QDir(QDir::homePath()).canonicalPath().toStdString());
  EXPECT_TRUE(services.fakeMessages.shown.empty());
}

}  // namespace
}  // namespace densilab
