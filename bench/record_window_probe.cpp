// The record window's first paint with a processor open, as a whole process:
// builds the record window from the platform's services as densilab-registro
// does, chooses the processor on its list as a click would, and once the
// processor's view (charts and table) has been painted and flushed prints
// "ms-since-launch peak-KiB width height", then quits. The processor is
// chosen right after show(), before anything is painted, so that first paint
// is of the processor's view, not of the overview.
// Built twice: with the record window, and, for comparison, with a main
// window of the size it is given holding three empty chart views stacked as
// the record window's; both report after the paint of their third chart.
// The launcher passes its clock in BENCH_LAUNCH_NS (CLOCK_REALTIME); with
// BENCH_GRAB=FILE.png the probe also saves the window as it was painted.
// Usage: record_window_probe DATABASE PROCESSOR
//        chart_window_probe WIDTH HEIGHT
#include <sys/resource.h>

#include <QApplication>
#include <QChartView>
#include <QMainWindow>
#include <QPixmap>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "launch_figures.h"

#ifdef DENSILAB_RECORD_WINDOW
#include "platform/login_name.h"
#include "platform/qt_file_picker.h"
#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "platform/qt_message_service.h"
#include "platform/qt_strip_source.h"
#include "platform/spanish_translations.h"
#include "platform/system_clock.h"
#include "record/database_address.h"
#include "record/record_store.h"
#include "record_ui/record_window.h"
#else
#include <QVBoxLayout>
#endif

namespace {

// Reports once the watched chart's first paint has been handled: the queued
// call runs after the whole window's paint and its flush, which happen in
// one go.
class FirstPaint : public QObject {
 public:
  explicit FirstPaint(QWidget& window) : window_(window) {}
  bool eventFilter(QObject* watched, QEvent* event) override {
    if (event->type() == QEvent::Paint && !seen_) {
      seen_ = true;
      QMetaObject::invokeMethod(this, &FirstPaint::Report, Qt::QueuedConnection);
    }
    return QObject::eventFilter(watched, event);
  }

 private:
  void Report() {
    densilab::bench::PrintLaunchFigures(" ");
    std::printf("%d %d\n", window_.width(), window_.height());
    std::fflush(stdout);
    // To see what was painted: the window as an image, after the figures.
    if (const QString grab = qEnvironmentVariable("BENCH_GRAB"); !grab.isEmpty()) window_.grab().save(grab);
    QApplication::quit();
  }
  QWidget& window_;
  bool seen_ = false;
};

int Failed(const char* what) {
  std::fprintf(stderr, "record_window_probe: %s\n", what);
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return Failed("usage: DATABASE PROCESSOR, or WIDTH HEIGHT");
  QApplication app(argc, argv);
#ifdef DENSILAB_RECORD_WINDOW
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
  densilab::LoadSpanishTranslations(app);
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::QtMessageService messages;
  densilab::QtFilePicker picker;
  densilab::SystemClock clock;
  densilab::RecordStore store;
  const densilab::AddressParse address = densilab::ParseDatabaseAddress(argv[1]);
  if (!address.address) return Failed(address.error.c_str());
  densilab::RecordStore::Options options;
  options.clock = &clock;
  // A failure would be said in a message box, which nobody here closes.
  if (const std::string error = store.Open(*address.address, options); !error.empty()) return Failed(error.c_str());
  densilab::QtInstrumentPorts ports;
  densilab::RecordWindow window({store, "", files, source, messages, picker, ports, clock, densilab::LoginName()});
  messages.SetParent(&window);
  window.show();
  window.SelectProcessor(QString::fromLocal8Bit(argv[2]));
  if (window.ShowingOverview() || window.History() == nullptr || window.History()->strips.empty()) {
    return Failed("the processor is not open, or has no strips");
  }
  auto* lastChart = window.findChild<QChartView*>(QStringLiteral("grafica3"));
  if (lastChart == nullptr) return Failed("the record window has no chart grafica3");
#else
  const int width = std::atoi(argv[1]);
  const int height = std::atoi(argv[2]);
  if (width <= 0 || height <= 0) return Failed("WIDTH and HEIGHT are pixels");
  QMainWindow window;
  window.setWindowTitle(QStringLiteral("Densilab Registro"));
  auto* charts = new QWidget(&window);
  auto* layout = new QVBoxLayout(charts);
  QChartView* lastChart = nullptr;
  for (int i = 0; i < 3; ++i) {
    lastChart = new QChartView(charts);
    lastChart->setRenderHint(QPainter::Antialiasing);
    layout->addWidget(lastChart, 1);
  }
  window.setCentralWidget(charts);
  window.resize(width, height);
  window.show();
#endif
  FirstPaint probe(window);
  lastChart->viewport()->installEventFilter(&probe);
  return app.exec();
}
