/*
 * Exercises saving and copying the plot's image with fakes for the window, files, messages and
 * output. SaveGraph takes the strip's name from the window, looks for that file and hands the
 * output an image and a .bmp path; CopyGraph hands over the image alone. An error text from the
 * output ends up in a message, while an empty one shows nothing.
 */
#include "plot/graph_export.h"

#include <gtest/gtest.h>

#include <QImage>

#include "plot/image_canvas.h"
#include "plot/plot_font.h"
#include "support/fake_files.h"
#include "support/fake_messages.h"
#include "support/fake_strip_window.h"

namespace densilab {
namespace {

// Records where each image went; fails when told to.
class RecordingGraphOutput : public GraphOutput {
 public:
  std::string WriteBmp(const QImage& image, const std::string& path) override {
    // The call is recorded even when an error is set, so a test can tell a failed write from one
    // that was never tried.
    written.emplace_back(path, image);
    return writeError;
  }
  std::string CopyToClipboard(const QImage& image) override {
    copied.push_back(image);
    return copyError;
  }
  // QImage shares its pixels until one copy is changed, so a kept image stays as it was handed
  // over even if the canvas is painted on later.
  std::vector<std::pair<std::string, QImage>> written;
  std::vector<QImage> copied;
  std::string writeError;
  std::string copyError;
};

class GraphExportTest : public ::testing::Test {
 protected:
  ImageCanvas canvas{QSize(581, 373), 1, Qt::white, PlotFont()};
  testing::FakeStripWindow window;
  testing::FakeFiles files;
  testing::FakeMessages messages;
  RecordingGraphOutput output;
  // Declared last because members are built in order and this one is given all the others.
  GraphExport graph{canvas, window, files, messages, output};
};

TEST_F(GraphExportTest, SavesThePlotBesideTheStripFile) {
  files.files["/lab/tira01.qcw"] = "x";
  window.fileName = "tira01.qcw";
  graph.SaveGraph();
  EXPECT_TRUE(messages.shown.empty());
  ASSERT_EQ(output.written.size(), 1u);
  // The .qcw ending gives way to .bmp and the folder stays the same.
  EXPECT_EQ(output.written[0].first, "/lab/tira01.bmp");
  EXPECT_EQ(output.written[0].second, canvas.Image());
}

TEST_F(GraphExportTest, EachFailureShowsOneMessageWithItsReason) {
  files.files["/lab/tira01.qcw"] = "x";
  window.fileName = "tira01.qcw";
  output.writeError = "no queda espacio en el dispositivo";
  graph.SaveGraph();
  output.copyError = "no hay portapapeles";
  // writeError is still set here, so the second message shows that a copy reports its own error.
  graph.CopyGraph();
  ASSERT_EQ(messages.shown.size(), 2u);
  EXPECT_EQ(messages.shown[0],
            (Message{"No se pudo grabar la gráfica /lab/tira01.bmp: no queda espacio en el "
                     "dispositivo",
                     "Error al grabar", MessageIcon::Exclamation}));
  EXPECT_EQ(messages.shown[1], (Message{"No se pudo copiar la gráfica: no hay portapapeles",
                                        "Error al copiar", MessageIcon::Exclamation}));
}

TEST_F(GraphExportTest, NoStripFileNoGraph) {
  files.files["/lab/abc"] = "x";
  // Three ways to have no strip: no name, a .qcw name with no file behind it, and a file that
  // exists but does not end in .qcw.
  for (const char* name : {"", "missing.qcw", "abc"}) {
    SCOPED_TRACE(name);
    window.fileName = name;
    // Cleared on each round, so that the count of 1 belongs to this name alone.
    messages.shown.clear();
    graph.SaveGraph();
    ASSERT_EQ(messages.shown.size(), 1u);
    EXPECT_EQ(messages.shown[0], (Message{"Es necesario introducir un nombre de archivo",
                                          "Introducir un nombre", MessageIcon::Exclamation}));
  }
  EXPECT_TRUE(output.written.empty());
}

TEST_F(GraphExportTest, CopyHandsTheRetainedImageToTheClipboard) {
  // No file name is set and no file exists: copying, unlike saving, needs no strip file.
  graph.CopyGraph();
  ASSERT_EQ(output.copied.size(), 1u);
  EXPECT_EQ(output.copied[0], canvas.Image());
  EXPECT_TRUE(messages.shown.empty());
}

}  // namespace
}  // namespace densilab
