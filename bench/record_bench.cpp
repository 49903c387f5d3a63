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
#include "record/processor_history.h"
#include "record/record_store.h"
#include "record/strip_import.h"
#include "strip/strip_file.h"
#include "strip/strip_format.h"

namespace densilab {
namespace {

constexpr int kFiles = 10000;

// The worked example with a day's noise on the speed step and a unique top.
QByteArray StripBytes(int day) {
  const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                          "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                          "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
  QByteArray bytes;
  for (int row = 1; row <= 21; ++row) {
    if (row == 10) bytes += QByteArray::number(1.17 + (day % 7) * 0.01, 'f', 2);
    else if (row == 21) bytes += "2." + QByteArray::number(10000 + day);
    else bytes += rows[row - 1];
    bytes += "\r\n";
  }
  return bytes;
}

const QString& StripFolder() {
  static QTemporaryDir folder;
  static const bool made = [] {
    for (int i = 0; i < kFiles; ++i) {
      QFile f(QStringLiteral("%1/t%2.qcw").arg(folder.path()).arg(i, 5, 10, QLatin1Char('0')));
      if (!f.open(QIODevice::WriteOnly) || f.write(StripBytes(i)) <= 0) std::abort();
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
    benchmark::DoNotOptimize(fields);
  }
}
BENCHMARK(BM_ReadTenThousandStripFiles)->Unit(benchmark::kMillisecond);

void BM_ImportTenThousandStripFiles(benchmark::State& state) {
  QtFileService files;
  QtStripSource source;
  const std::string folder = StripFolder().toStdString();
  for (auto _ : state) {
    state.PauseTiming();
    QTemporaryDir dbFolder;
    DatabaseAddress a;
    a.file = dbFolder.filePath("r.sqlite").toStdString();
    {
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
  QTemporaryDir dbFolder;
  DatabaseAddress a;
  a.file = dbFolder.filePath("r.sqlite").toStdString();
  RecordStore store;
  if (!store.Open(a).empty()) std::abort();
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
    const StripParse parse = ParseStrip(StripBytes(i).toStdString(), true);
    s.readings = parse.readings;
    store.AddStrip(s);
    if (first.size() < 5) first.push_back(s.id);
  }
  BaselineRecord b;
  b.processorId = p.id;
  b.stripIds = first;
  store.AddBaseline(b);
  if (!store.Commit()) std::abort();
  const bool readOnly = state.range(0) == 1;
  for (auto _ : state) {
    if (readOnly) {
      benchmark::DoNotOptimize(store.StripsOf(p.id).size());
      continue;
    }
    const HistoryLoad load = LoadHistory(store, *store.FindProcessor("Sala 1"));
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
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
