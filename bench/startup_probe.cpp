// Start-up probe: opens a window, and once it has been painted prints the
// wall time since launch and the peak memory, then quits. Built twice: with
// Densilab's window, and with one empty window of the same size for
// comparison. The launcher passes its clock in BENCH_LAUNCH_NS (CLOCK_REALTIME).
#include <QApplication>
#include <QWidget>

#include "launch_figures.h"

#ifdef DENSILAB_WINDOW
#include "platform/mounted_volumes.h"
#include "platform/qt_file_service.h"
#include "platform/qt_graph_output.h"
#include "platform/qt_message_service.h"
#include "ui/form1.h"
#endif

namespace {

// Quits after the first paint of the window has been handled and flushed.
class FirstPaint : public QObject {
 public:
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(qApp, &Report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  static void Report() {
    densilab::bench::PrintLaunchFigures();
    QApplication::quit();
  }
  bool seen_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  QApplication app(argc, argv);
#ifdef DENSILAB_WINDOW
  densilab::QtMessageService messages;
  densilab::QtFileService files;
  densilab::QtGraphOutput graph;
  densilab::MountedVolumes volumes;
  densilab::Form1 window({&messages, &files, &graph, &volumes, {}});
#else
  QWidget window;
  window.setWindowTitle(QStringLiteral("Densilab"));
  window.setFixedSize(780, 520);
#endif
  FirstPaint probe;
  window.installEventFilter(&probe);
  window.show();
  return app.exec();
}
