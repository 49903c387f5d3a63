/*
 * Checks that the full calculation runs only on a sufficiently filled table and otherwise leaves
 * the results alone and shows one warning. Each case changes a single row of a complete example,
 * so the outcome depends on that row.
 */
#include "qc/calculation_runs.h"

#include <gtest/gtest.h>

#include "qc/quality_methods.h"
#include "support/fake_messages.h"
#include "support/recording_markers.h"
#include "support/strip_tables.h"

namespace densilab {
namespace {

// "Calcula" looks at rows 7 to 15, both ends included, and at no other row.
TEST(CalculateAll, RunsOnlyWhenRowsSevenToFifteenAllReadAsNumbers) {
  // A reading of 0 counts as missing, while 0.01 is enough. Rows 6 and 16 lie just outside the
  // checked range.
  struct Case {
    int row;
    const char* reading;
    bool runs;
  } const cases[] = {
      {7, "0", false},  {15, "0", false}, {11, "abc", false}, {7, "0.01", true},
      {6, "0", true},   {16, "0", true},  {1, "0", true},     {21, "", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "row " << c.row << " reads '" << c.reading << "'");
    ReadingTable table;
    testing::Fill(table, testing::kSpeedExample);
    table.SetReading(c.row, c.reading);
    ResultFields results;
    testing::RecordingMarkers markers;
    QualityMethods methods(table, results, markers);
    testing::FakeMessages messages;
    CalculateAll(table, methods, messages);
    EXPECT_EQ(markers.gradient.size(), c.runs ? 1u : 0u);
    // Paso2 shows both outcomes: fresh fields hold "0", and a run on these tables writes the row
    // it found.
    EXPECT_EQ(results.Text(ResultField::Paso2) != "0", c.runs);
    if (c.runs) {
      EXPECT_TRUE(messages.shown.empty());
    } else {
      ASSERT_EQ(messages.shown.size(), 1u);
      EXPECT_EQ(messages.shown[0], (Message{"Introducir/cargar/completar datos",
                                            "No hay datos suficientes", MessageIcon::Exclamation}));
    }
  }
}

}  // namespace
}  // namespace densilab
