// The record window driven as a user drives it, one step timed at a time:
// the window is built from the platform's services as densilab-registro
// builds it, and each step is a mouse click sent to the widget a user
// clicks. A step's clock runs from that click to the moment all three chart
// views (or, for the start, the overview) have been painted and flushed.
//   start DATABASE                   launch to the overview's first paint
//                                    (every processor's overview built);
//                                    prints "ms-since-launch peak-KiB"
//   range DATABASE PROCESSOR N       PROCESSOR chosen on the list, then N
//                                    times: "Todo" clicked in the range box
//                                    (timed), back to "Tres meses" (not);
//                                    prints the median ms of the N steps
//   switch DATABASE A B N            A chosen, range "Todo", then N clicks
//                                    on the list, B and A in turn, each
//                                    timed; prints the median ms
// The launcher passes its clock in BENCH_LAUNCH_NS (CLOCK_REALTIME) for start.
#include <QApplication>
#include <QChartView>
#include <QComboBox>
#include <QListWidget>
#include <QSettings>
#include <QTest>
#include <cstdio>
#include <cstring>
#include <string>

#include "launch_figures.h"
#include "paint_wait.h"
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
#include "record_ui/overview_table.h"
#include "record_ui/record_window.h"

namespace {

int Failed(const char* what) {
  std::fprintf(stderr, "record_window_steps: %s\n", what);
  return 1;
}

std::vector<QWidget*> ChartViewports(QWidget& window) {
  std::vector<QWidget*> views;
  for (int i = 1; i <= 3; ++i) {
    auto* view = window.findChild<QChartView*>(QStringLiteral("grafica%1").arg(i));
    if (view == nullptr) std::exit(Failed("the window has no chart view"));
    views.push_back(view->viewport());
  }
  return views;
}

// A click on the processor's entry of the list, as the user's.
void ClickProcessor(QWidget& window, const QString& name) {
  auto* list = window.findChild<QListWidget*>(QStringLiteral("procesadoras"));
  for (int row = 0; list != nullptr && row < list->count(); ++row) {
    QListWidgetItem* item = list->item(row);
    if (item->text() == name || item->text().endsWith(QStringLiteral(" ") + name)) {
      QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(item).center());
      return;
    }
  }
  std::exit(Failed("the processor is not on the list"));
}

QComboBox* RangeBox(QWidget& window) {
  auto* box = window.findChild<QComboBox*>(QStringLiteral("rango"));
  if (box == nullptr) std::exit(Failed("the window has no range box"));
  return box;
}

// The range box opened (not timed) and `entry` clicked in its list.
std::function<void()> OpenRangeBox(QComboBox* box, int entry) {
  box->showPopup();
  QApplication::processEvents();
  QAbstractItemView* view = box->view();
  const QPoint at = view->visualRect(view->model()->index(entry, 0)).center();
  return [view, at] { QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at); };
}

constexpr int kThreeMonths = 1;
constexpr int kAll = 3;

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return Failed("usage: start DATABASE | range DATABASE PROCESSOR N | switch DATABASE A B N");
  const std::string mode = argv[1];
  QApplication app(argc, argv);
  QCoreApplication::setOrganizationName(QStringLiteral("densilab"));
  QCoreApplication::setApplicationName(QStringLiteral("densilab-registro"));
  densilab::LoadSpanishTranslations(app);
  densilab::QtFileService files;
  densilab::QtStripSource source;
  densilab::QtMessageService messages;
  densilab::QtFilePicker picker;
  densilab::SystemClock clock;
  densilab::RecordStore store;
  const densilab::AddressParse address = densilab::ParseDatabaseAddress(argv[2]);
  if (!address.address) return Failed(address.error.c_str());
  densilab::RecordStore::Options options;
  options.clock = &clock;
  if (const std::string error = store.Open(*address.address, options); !error.empty()) return Failed(error.c_str());
  densilab::QtInstrumentPorts ports;
  densilab::RecordWindow window({store, "", files, source, messages, picker, ports, clock, densilab::LoginName()});
  messages.SetParent(&window);

  if (mode == "start") {
    densilab::bench::PaintCounter overview({window.Overview()->viewport()});
    window.show();
    densilab::bench::WaitForPaint(overview);
    densilab::bench::PrintLaunchFigures();
    return window.Overview()->rowCount() > 0 ? 0 : Failed("the overview is empty");
  }
  window.show();
  QApplication::processEvents();
  densilab::bench::PaintCounter charts(ChartViewports(window));
  std::vector<double> steps;
  if (mode == "range" && argc == 5) {
    const int n = std::atoi(argv[4]);
    densilab::bench::TimeStep(charts, [&] { ClickProcessor(window, QString::fromLocal8Bit(argv[3])); });
    QComboBox* box = RangeBox(window);
    if (box->currentIndex() != kThreeMonths) {
      densilab::bench::TimeStep(charts, OpenRangeBox(box, kThreeMonths));
    }
    for (int i = 0; i < n; ++i) {
      steps.push_back(densilab::bench::TimeStep(charts, OpenRangeBox(box, kAll)));
      densilab::bench::TimeStep(charts, OpenRangeBox(box, kThreeMonths));
    }
  } else if (mode == "switch" && argc == 6) {
    const int n = std::atoi(argv[5]);
    const QString names[2] = {QString::fromLocal8Bit(argv[3]), QString::fromLocal8Bit(argv[4])};
    densilab::bench::TimeStep(charts, [&] { ClickProcessor(window, names[0]); });
    QComboBox* box = RangeBox(window);
    if (box->currentIndex() != kAll) densilab::bench::TimeStep(charts, OpenRangeBox(box, kAll));
    for (int i = 0; i < n; ++i) {
      steps.push_back(densilab::bench::TimeStep(charts, [&] { ClickProcessor(window, names[(i + 1) % 2]); }));
    }
  } else {
    return Failed("unknown mode or wrong arguments");
  }
  if (window.History() == nullptr || window.History()->strips.empty()) return Failed("no processor open");
  std::printf("%.3f\n", densilab::bench::Median(steps));
  return 0;
}
