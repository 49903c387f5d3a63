#pragma once

#include <QApplication>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace densilab::testing {

// Runs `act` on the next modal dialog of type D that opens, as soon as it
// shows: a window test answers the dialogs a command opens.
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

}  // namespace densilab::testing
