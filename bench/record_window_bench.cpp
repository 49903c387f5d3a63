// The record window's figures, in Google Benchmark: a processor with ten
// years of daily strips opened (read, computed, charts and table filled), and
// the PDF report of one month.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QTemporaryDir>

#include "platform/qt_file_picker.h"
#include "platform/qt_file_service.h"
#include "platform/qt_instrument_ports.h"
#include "platform/qt_message_service.h"
#include "platform/qt_strip_source.h"
#include "platform/system_clock.h"
#include "control/processor_history.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record_report/pdf_report.h"
#include "record_ui/record_window.h"
#include "ten_years.h"

namespace densilab {
namespace {

bench::TenYears& Record() {
  static bench::TenYears record;
  return record;
}

// From the click on the processor to charts and table filled.
void BM_OpenTenYearProcessor(benchmark::State& state) {
  bench::TenYears& record = Record();
  QtFileService files;
  QtStripSource source;
  QtMessageService messages;
  QtFilePicker picker;
  QtInstrumentPorts ports;
  SystemClock clock;
  RecordWindow window({record.store, "", files, source, messages, picker, ports, clock, "bench"});
  window.resize(1280, 820);
  window.show();
  QApplication::processEvents();
  for (auto _ : state) {
    state.PauseTiming();
    window.SelectProcessor(QStringLiteral("Sala 2"));  // an empty one between clicks
    QApplication::processEvents();
    state.ResumeTiming();
    window.SelectProcessor(QStringLiteral("Sala 1"));
    QApplication::processEvents();  // laid out and painted
    if (window.History() == nullptr || window.History()->strips.size() != 3650) std::abort();
  }
}
BENCHMARK(BM_OpenTenYearProcessor)->Unit(benchmark::kMillisecond);

void BM_MonthReport(benchmark::State& state) {
  bench::TenYears& record = Record();
  const HistoryLoad load = LoadHistory(record.store, *record.store.Processors().Find("Sala 1"));
  for (auto _ : state) {
    const QByteArray pdf = ReportPdf(*load.history, QDate(2025, 11, 1), QDate(2025, 11, 30));
    benchmark::DoNotOptimize(pdf.size());
  }
}
BENCHMARK(BM_MonthReport)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace densilab

int main(int argc, char** argv) {
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
