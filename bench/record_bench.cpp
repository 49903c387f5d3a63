// The record's figures, in Google Benchmark: importing 10,000 strip files in
// one transaction beside merely reading them, and the status of a processor
// with ten years of daily strips, every result computed afresh.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "platform/qt_file_service.h"
#include "platform/qt_strip_source.h"
#include "control/processor_history.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record/strip_import.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"
#include "ten_years.h"

namespace densilab {
namespace {

constexpr int kFiles = 10000;

// The folder is filled on the first call and then shared by both strip benchmarks. Being static,
// it lasts until the program exits, when QTemporaryDir removes it.
const QString& StripFolder() {
  static QTemporaryDir folder;
  static const bool made = [] {
    for (int i = 0; i < kFiles; ++i) {
      // The number is padded to five digits, so i = 42 gives t00042.qcw and name order equals
      // number order up to t09999.qcw.
      QFile f(QStringLiteral("%1/t%2.qcw").arg(folder.path()).arg(i, 5, 10, QLatin1Char('0')));
      // A failed open, a failed write and an empty strip all abort, since a short folder would
      // falsify the figures. Each file is closed as `f` leaves scope.
      if (!f.open(QIODevice::WriteOnly) || f.write(bench::StripBytes(i)) <= 0) std::abort();
    }
    return true;
  }();
  (void)made;
  static const QString path = folder.path();
  return path;
}

void BM_ReadTenThousandStripFiles(benchmark::State& state) {
  QtFileService files;
  QtStripSource source;
  const std::string folder = StripFolder().toStdString();
  for (auto _ : state) {
    std::size_t fields = 0;
    for (const std::string& name : source.StripFilesIn(folder)) {
      const auto read = files.ReadStart(JoinPath(folder, name), StripFile::kMaxStripBytes);
      fields += ParseStrip(read.bytes, read.wholeFile).readings.size();
      benchmark::DoNotOptimize(source.ModifiedAt(JoinPath(folder, name)));
    }
    // Using the sum keeps the compiler from dropping the parsing as dead work.
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_ReadTenThousandStripFiles)->Unit(benchmark::kMillisecond);

void BM_ImportTenThousandStripFiles(benchmark::State& state) {
  QtFileService files;
  QtStripSource source;
  const std::string folder = StripFolder().toStdString();
  for (auto _ : state) {
    // Each iteration imports into a database file of its own; creating and opening it stays off
    // the clock.
    state.PauseTiming();
    QTemporaryDir dbFolder;
    DatabaseAddress a;
    a.file = dbFolder.filePath("r.sqlite").toStdString();
    {
      // This block destroys the store while the clock is paused, and before `dbFolder` removes the
      // file beneath it.
      RecordStore store;
      if (!store.Open(a).empty()) std::abort();
      state.ResumeTiming();
      const ImportReport report = ImportStrips(store, files, source, {"Sala 1", {folder}, std::nullopt, false});
      if (report.imported != kFiles) std::abort();
      state.PauseTiming();
    }
    state.ResumeTiming();
  }
}
BENCHMARK(BM_ImportTenThousandStripFiles)->Unit(benchmark::kMillisecond);

// Ten years of daily strips with one baseline: read, then every control
// value computed, as "status" does.
void BM_StatusOfTenYears(benchmark::State& state) {
  // Static, so the ten years are built once, outside the timed loop, and serve both arguments and
  // every rerun by the library.
  static bench::TenYears record;
  RecordStore& store = record.store;
  const RecordId id = store.Processors().Find("Sala 1")->id;
  const bool readOnly = state.range(0) == 1;
  for (auto _ : state) {
    if (readOnly) {
      benchmark::DoNotOptimize(store.Strips().Of(id).size());
      continue;
    }
    const HistoryLoad load = LoadHistory(store, *store.Processors().Find("Sala 1"));
    // 3650 is ten years of 365 days. The checks run left to right, so the last value is known to
    // exist before its difference is read below.
    if (!load.history || load.history->control.size() != 3650 || !load.history->control.back()) std::abort();
    benchmark::DoNotOptimize(load.history->control.back()->speed.difference);
  }
}
// Argument 1: the reading of the strips alone, for comparison.
BENCHMARK(BM_StatusOfTenYears)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace densilab

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  // Takes the library's own flags, such as --benchmark_filter, out of argv, so it must precede the
  // run.
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
