#include <QApplication>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Densilab"));
  window.setFixedSize(780, 520);
  window.show();
  return app.exec();
}
