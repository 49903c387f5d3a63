// The work behind the buttons, in Google Benchmark: one strip loaded, drawn
// and calculated; and one repaint of the plot after many curves.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>
#include <sstream>

#include "platform/qt_file_service.h"
#include "platform/qt_graph_output.h"
#include "plot/image_canvas.h"
#include "plot/plot_font.h"
#include "strip/message_service.h"
#include "strip/strip_window.h"
#include "ui/plot_area.h"
#include "workspace/strip_workspace.h"

namespace densilab {
namespace {

const char* const kStrip =
    "0.20\r\n0.21\r\n0.23\r\n0.27\r\n0.34\r\n0.45\r\n0.60\r\n0.78\r\n0.98\r\n1.19\r\n1.40\r\n"
    "1.61\r\n1.82\r\n2.02\r\n2.21\r\n2.38\r\n2.53\r\n2.65\r\n2.74\r\n2.80\r\n2.84\r\n";

class NoMessages : public MessageService {
 public:
  // Answers at once, so no dialog can stop a timed run.
  MessageAnswer Show(const Message&) override { return MessageAnswer::Ok; }
};

// Replaces the real window with a fixed file name in a given folder; titles, list refreshes and
// name changes are dropped, so their cost stays out of the figures.
class BenchWindow : public StripWindow {
 public:
  explicit BenchWindow(std::string folder) : folder_(std::move(folder)) {}
  std::string FileName() const override { return "tira01.qcw"; }
  void SetFileName(const std::string&) override {}
  std::string Directory() const override { return folder_; }
  void SetTitle(const std::string&) override {}
  void RefreshLists() override {}

 private:
  std::string folder_;
};

// The window's workspace with the real files, on a plot of the window's size.
struct Bench {
  explicit Bench(const QString& folder) : window(folder.toStdString()) {}
  BenchWindow window;
  QtFileService files;
  QtGraphOutput graph;
  NoMessages messages;
  // Declared last because its initializer uses the members above, which must already be
  // constructed; they are also destroyed after it.
  StripWorkspace workspace{window, {messages, files, graph},
                           {QSize(581, 373), 1, Qt::white, PlotFont()}};
};

void BM_LoadDrawAndCalculateOneStrip(benchmark::State& state) {
  QTemporaryDir folder;
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // first load. Binary mode keeps the CRLF endings as written.
  std::ofstream(QDir(folder.path()).filePath("tira01.qcw").toStdString(), std::ios::binary) << kStrip;
  // Built once outside the loop, so setup is not timed and each iteration starts from the state
  // the previous one left.
  Bench bench(folder.path());
  for (auto _ : state) {
    // Reads, checks, fills the table, draws the curve, runs the six methods.
    bench.workspace.Run(StripWorkspace::Command::LoadAndCalculate);
    benchmark::DoNotOptimize(bench.workspace.Canvas().Image().constBits());
  }
}
BENCHMARK(BM_LoadDrawAndCalculateOneStrip)->Unit(benchmark::kMicrosecond);

void BM_RepaintAfterCurves(benchmark::State& state) {
  Bench bench(QDir::tempPath());
  std::istringstream lines(kStrip);
  for (int row = 1; row <= 21; ++row) {
    std::string line;
    std::getline(lines, line);
    // getline removes the line feed but leaves the carriage return; dropping the last character
    // turns "0.20\r" into "0.20".
    bench.workspace.Table().SetReading(row, line.substr(0, line.size() - 1));
  }
  // The curves are drawn before timing starts, so the loop measures only the repaint. Comparing 1,
  // 100 and 10000 curves shows whether its cost grows with what was drawn earlier.
  for (int i = 0; i < state.range(0); ++i) bench.workspace.Run(StripWorkspace::Command::DrawCurve);
  PlotArea area(nullptr);
  area.resize(585, 377);
  // The area gets a pointer to the canvas inside bench, which is declared earlier and therefore
  // outlives it.
  area.SetCanvas(&bench.workspace.Canvas());
  QImage target(area.size(), QImage::Format_RGB32);
  for (auto _ : state) {
    area.render(&target);
    benchmark::DoNotOptimize(target.constBits());
  }
  state.SetLabel(std::to_string(state.range(0)) + " curves");
}
BENCHMARK(BM_RepaintAfterCurves)->Arg(1)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace densilab

int main(int argc, char** argv) {
  // Must be set before QApplication is constructed, since that is when Qt chooses its platform;
  // offscreen lets the benchmarks run without a display.
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}
