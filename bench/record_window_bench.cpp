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
#include "record/processor_history.h"
#include "record/record_store.h"
#include "record_ui/pdf_report.h"
#include "record_ui/record_window.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

// Ten years of daily strips, a baseline on the first five and a drift now
// and then, in an SQLite record.
struct TenYears {
  TenYears() {
    address.file = folder.filePath("r.sqlite").toStdString();
    if (!store.Open(address).empty()) std::abort();
    Processor p;
    p.name = "Sala 1";
    store.Begin();
    store.AddProcessor(p);
    QDate day(2016, 1, 1);
    std::vector<RecordId> first;
    for (int i = 0; i < 3650; ++i, day = day.addDays(1)) {
      StripRecord s;
      s.processorId = p.id;
      s.takenAt = day.toString(QStringLiteral("yyyy-MM-ddT08:00:00")).toStdString();
      s.sourceFile = "t.qcw";
      std::string bytes;
      const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                              "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                              "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
      for (int row = 0; row < 21; ++row) {
        bytes += (row == 9 ? QByteArray::number(1.12 + (i * 7 % 23) * 0.01, 'f', 2).toStdString() : rows[row]);
        bytes += "\r\n";
      }
      s.readings = ParseStrip(bytes, true).readings;
      store.AddStrip(s);
      if (first.size() < 5) first.push_back(s.id);
    }
    BaselineRecord b;
    b.processorId = p.id;
    b.stripIds = first;
    store.AddBaseline(b);
    Processor empty;
    empty.name = "Sala 2";
    store.AddProcessor(empty);
    if (!store.Commit()) std::abort();
  }
  QTemporaryDir folder;
  DatabaseAddress address;
  RecordStore store;
};

TenYears& Record() {
  static TenYears record;
  return record;
}

// From the click on the processor to charts and table filled.
void BM_OpenTenYearProcessor(benchmark::State& state) {
  TenYears& record = Record();
  QtFileService files;
  QtStripSource source;
  QtMessageService messages;
  QtFilePicker picker;
  QtInstrumentPorts ports;
  RecordWindow window({record.store, "", files, source, messages, picker, ports});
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
  TenYears& record = Record();
  const HistoryLoad load = LoadHistory(record.store, *record.store.FindProcessor("Sala 1"));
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
