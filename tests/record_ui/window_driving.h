#pragma once

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QFontMetrics>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>
#include <QStyle>
#include <QTableView>
#include <QTimer>
#include <QToolBar>
#include <functional>

#include "control/clock.h"
#include "record/record_store.h"
#include "record_ui/strips_model.h"

// How the record window's tests drive it as a user does: its commands from
// the toolbar or the menus, and the modal dialogs they open.
namespace densilab {

// Runs `act` on the next modal dialog of type D that opens.
template <typename D>
void WhenOpen(std::function<void(D*)> act) {
  auto* timer = new QTimer;
  timer->setInterval(10);
  QObject::connect(timer, &QTimer::timeout, [timer, act] {
    for (QWidget* w : QApplication::topLevelWidgets()) {
      auto* dialog = qobject_cast<D*>(w);
      if (dialog && dialog->isVisible()) {
        timer->stop();
        timer->deleteLater();
        act(dialog);
        return;
      }
    }
  });
  timer->start();
}

inline void Confirm(QDialog* d) { d->findChild<QDialogButtonBox*>()->button(QDialogButtonBox::Ok)->click(); }

// Chooses the window's command `name` as a user does: its toolbar button,
// or else its item in the menu that holds it.
inline void Choose(QMainWindow& window, const char* name) {
  auto* action = window.findChild<QAction*>(name);
  ASSERT_NE(action, nullptr) << name;
  auto* bar = window.findChild<QToolBar*>("ordenes");
  if (QWidget* button = bar->widgetForAction(action); button && button->isVisible()) {
    QTest::mouseClick(button, Qt::LeftButton);
    return;
  }
  for (QMenu* menu : window.menuBar()->findChildren<QMenu*>()) {
    if (!menu->actions().contains(action)) continue;
    menu->popup(window.mapToGlobal(QPoint(0, 0)));
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
    return;
  }
  ADD_FAILURE() << name << " is in no menu";
}

// The window's remembered settings go to a folder of the test's, never to
// the user's own.
inline void KeepSettingsIn(const QTemporaryDir& folder) {
  for (auto format : {QSettings::NativeFormat, QSettings::IniFormat}) {
    QSettings::setPath(format, QSettings::UserScope, folder.filePath(QStringLiteral("ajustes")));
  }
}

// A new SQLite record "registro.sqlite" in the test's folder, on the test's
// clock; the error, empty when opened.
inline std::string OpenNewRecordIn(const QTemporaryDir& folder, RecordStore& store, const Clock& clock) {
  DatabaseAddress address;
  address.file = folder.filePath("registro.sqlite").toStdString();
  RecordStore::Options options;
  options.clock = &clock;
  return store.Open(address, options);
}

// How many of the strips table's rows are in sight whole, each cell of
// them (the note aside, which is cut with its text on hover) checked to
// hold its text whole.
inline int WholeRowsWithEveryCellWhole(QTableView* table) {
  const QFontMetrics metrics(table->font());
  const int margin = 2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
  int whole = 0;
  for (int row = 0; row < table->model()->rowCount(); ++row) {
    if (!table->viewport()->rect().contains(table->visualRect(table->model()->index(row, 0)))) continue;
    ++whole;
    for (int column = 0; column < StripsModel::Note; ++column) {
      const QString text = table->model()->index(row, column).data().toString();
      EXPECT_GE(table->columnWidth(column), metrics.horizontalAdvance(text) + margin)
          << "fila " << row << ", columna " << column << ": " << text.toStdString();
    }
  }
  return whole;
}

}  // namespace densilab
