/*
 * Runs the six quality methods on one strip's readings without a window and collects their result
 * texts. Each call builds its own table, result fields and markers instead of sharing them between
 * strips. AverageGradientText works on a finished text and only changes how many decimals it
 * shows.
 */
#include "control/method_texts.h"

#include <charconv>

#include "control/thousandths.h"
#include "qc/method_markers.h"
#include "qc/quality_methods.h"
#include "strip/reading_table.h"

namespace densilab {
namespace {

// The record draws nothing while it computes.
class NoMarkers : public MethodMarkers {
 public:
  void DrawGradientMarkers(const GradientPoints&) override {}
  void DrawSpeedContrastMarkers(int, double) override {}
};

}  // namespace

MethodTexts ComputeMethodTexts(const std::array<std::string, 21>& readings,
                               const std::string& decimalSeparator) {
  ReadingTable table;
  // Rows count from 1 and the array from 0: row 21 is readings[20].
  for (int row = 1; row <= 21; ++row) table.SetReading(row, readings[static_cast<std::size_t>(row - 1)]);
  ResultFields results;
  NoMarkers markers;
  QualityMethods methods(table, results, markers);
  methods.SetDecimalSeparator(decimalSeparator);
  methods.RunAll();
  MethodTexts texts;
  for (std::size_t i = 0; i < kResultFieldCount; ++i) texts[i] = results.Text(static_cast<ResultField>(i));
  return texts;
}

std::string AverageGradientText(const std::string& methodText) {
  double value = 0;
  const char* end = methodText.data() + methodText.size();
  const auto [stop, error] = std::from_chars(methodText.data(), end, value);
  // The whole text has to parse: "1.3x" stays as it is, while "1.3" becomes 1300 thousandths and
  // then "1.30".
  if (methodText.empty() || error != std::errc() || stop != end) return methodText;
  return ThousandthsToText(RoundToHundredths(ToThousandths(value)), 2);
}

}  // namespace densilab
