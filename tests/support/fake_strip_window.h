#pragma once

#include <string>

#include "strip/curve_plot.h"
#include "strip/strip_window.h"

namespace densilab::testing {

// The file-name box, folder, title and lists, as plain values.
class FakeStripWindow : public StripWindow {
 public:
  std::string FileName() const override { return fileName; }
  void SetFileName(const std::string& name) override { fileName = name; }
  std::string Directory() const override { return directory; }
  void SetTitle(const std::string& text) override { title = text; }
  void RefreshLists() override { ++refreshes; }

  std::string fileName;
  std::string directory = "/lab";
  std::string title = "Densilab";
  int refreshes = 0;
};

// Counts what the strip actions asked of the plot.
class FakeCurvePlot : public CurvePlot {
 public:
  void DrawCurve() override { ++curves; }
  void Clear() override { ++clears; }
  int curves = 0;
  int clears = 0;
};

}  // namespace densilab::testing
