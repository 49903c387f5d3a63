/*
 * Starts Qt, shows the one window and hands control to the event loop.
 */
#include <QApplication>

#include "ui/form1.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Densilab"));
  densilab::Form1 window;
  window.show();
  return app.exec();
}
