/*
 * Drives a StripWorkspace through loading, calculating, saving the graph and clearing, with fakes
 * in place of the window, files, messages and graph output. The strip is put into the fake file
 * store and named in the fake window before the first command runs. Each later command builds on
 * the state left by the one before, so their order matters.
 */
#include "workspace/strip_workspace.h"

#include <gtest/gtest.h>

#include <QImage>

#include "plot/graph_export.h"
#include "plot/image_canvas.h"
#include "plot/plot_font.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fake_strip_window.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

using Command = StripWorkspace::Command;

// Records the path of each bitmap asked for and writes nothing, so the test can check the name
// without touching the disk.
class NoGraphOutput : public GraphOutput {
 public:
  std::string WriteBmp(const QImage&, const std::string& path) override {
    paths.push_back(path);
    return {};
  }
  std::string CopyToClipboard(const QImage&) override { return {}; }
  std::vector<std::string> paths;
};

// The double-click road of the window, with no widget: load, draw, calculate,
// then the graph beside the strip.
TEST(StripWorkspace, LoadAndCalculateThenSaveTheGraph) {
  testing::FakeStripWindow window;
  testing::FakeFiles files;
  testing::FakeMessages messages;
  NoGraphOutput graph;
  // Declared after the fakes it is given, so it is destroyed before them.
  StripWorkspace workspace(window, {messages, files, graph},
                           {QSize(581, 373), 1, Qt::white, PlotFont()});
  std::string strip;
  for (const std::string& reading : testing::kSpeedExample) strip += reading + "\r\n";
  files.files["/lab/tira01.qcw"] = strip;
  window.fileName = "tira01.qcw";

  workspace.Run(Command::LoadAndCalculate);
  EXPECT_TRUE(messages.shown.empty());
  EXPECT_EQ(workspace.Table().Reading(21), "2.84");
  EXPECT_EQ(workspace.Results().Text(ResultField::Ic5), "1.02");
  EXPECT_EQ(workspace.Results().Text(ResultField::Ic2), "1.57");
  EXPECT_TRUE(workspace.Buttons().Enabled());
  // Copied from the canvas so that size and format match; only the pixels can then make the two
  // images differ.
  QImage blank = workspace.Canvas().Image();
  blank.fill(Qt::white);
  EXPECT_NE(workspace.Canvas().Image(), blank);  // the curve and the markers

  workspace.Run(Command::SaveGraph);
  // Comparing the whole list also proves that exactly one bitmap was written, under the strip's
  // name with .bmp as its ending.
  EXPECT_EQ(graph.paths, std::vector<std::string>{"/lab/tira01.bmp"});

  workspace.Run(Command::Clear);
  EXPECT_EQ(workspace.Results().Text(ResultField::Ic5), "0");
  EXPECT_FALSE(workspace.Buttons().Enabled());
}

}  // namespace
}  // namespace densilab
