/*
 * Checks that a result field cuts what is written to it down to its own number of characters, and
 * that its listener hears of a write only when the cut text differs from the one already stored.
 */
#include "strip/result_fields.h"

#include <gtest/gtest.h>

#include <vector>

#include "strip/number_text.h"

namespace densilab {
namespace {

TEST(ResultFields, StartAtZero) {
  ResultFields results;
  for (std::size_t i = 0; i < kResultFieldCount; ++i) {
    EXPECT_EQ(results.Text(static_cast<ResultField>(i)), "0");
  }
  EXPECT_EQ(FieldName(ResultField::Paso1), "paso1");
  EXPECT_EQ(FieldName(ResultField::Ic3), "ic3");
  EXPECT_EQ(FieldName(ResultField::Ic6), "ic6");
}

TEST(ResultFields, KeepOnlyTheirCapacityWithoutRounding) {
  // The front characters are kept. Ic3 holds five, so "1.2638" becomes "1.263", where rounding
  // would give 1.264; Iv4 holds four, so "1.005" becomes "1.00".
  struct Case {
    ResultField field;
    std::string written;
    const char* stored;
  } const cases[] = {
      {ResultField::Ic1, NumberToText(7.0 / 12.0), "0.58"},
      {ResultField::Ic1, NumberToText(-0.125), "-0.1"},
      {ResultField::Paso1, "Base +Velo", "Base"},
      {ResultField::Iv4, "1.005", "1.00"},
      {ResultField::Iv4, "1.234", "1.23"},
      {ResultField::Ic3, "1.2638", "1.263"},
      {ResultField::Ic3, "1.26", "1.26"},
      {ResultField::Iv1, "", ""},
      {ResultField::Iv1, "ñañaña", "ñaña"},  // characters, not bytes
  };
  for (const auto& c : cases) {
    // New fields for each case, so no text left by an earlier case can pass for this one's.
    ResultFields results;
    results.Set(c.field, c.written);
    EXPECT_EQ(results.Text(c.field), c.stored) << c.written;
  }
}

TEST(ResultFields, ReportEachChangeOfTheStoredText) {
  ResultFields results;
  std::vector<ResultField> changed;
  results.SetChangeListener([&](ResultField f) { changed.push_back(f); });
  results.Set(ResultField::Ic2, "1.57");
  results.Set(ResultField::Ic2, "1.5799");  // stored as 1.57 again: no change
  results.Set(ResultField::Iv5, "1.19");
  EXPECT_EQ(changed, (std::vector<ResultField>{ResultField::Ic2, ResultField::Iv5}));
}

}  // namespace
}  // namespace densilab
