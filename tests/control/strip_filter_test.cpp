#include "control/strip_filter.h"

#include <gtest/gtest.h>

#include "control/history_fixture.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

using testing::Day;
using testing::HistoryOf;

// Baseline strips 1 to 5 (2026-11-01 to 05), then strip 6 on from 2026-11-06:
//  6 out of control, no note: its action is verified by 7 but never written;
//  7 in control, read by MR, a note with an accent;
//  8 at warning with its action written, verified by 10 (9 is set aside),
//    flagged as the second of three beyond the warning;
// 11 to 17 just above the centre: 17 is the seventh, flagged, without a note;
// 18 still above, flagged, with a note; 19 at warning, flagged, its action
// written and still open (no strip after it).
ProcessorHistory Record() {
  return HistoryOf({{200},
                    {0, "Exposición correcta", "", "MR"},
                    {120, "Revelador repuesto", "", " jl "},
                    {0, "", "mal expuesta"},
                    {0},
                    {30}, {30}, {30}, {30}, {30}, {30}, {30},
                    {30, "vigilar la temperatura"},
                    {130, "temperatura AJUSTADA"}});
}

std::vector<RecordId> Passing(const ProcessorHistory& history, const StripFilter& filter) {
  const std::vector<bool> passing = StripsPassing(history, filter);
  EXPECT_EQ(passing.size(), history.strips.size());
  std::vector<RecordId> ids;
  for (std::size_t i = 0; i < passing.size(); ++i) {
    if (passing[i]) ids.push_back(history.strips[i].id);
  }
  return ids;
}

StripFilter Attention() { return {.attention = true}; }

// Each criterion alone, and together (every one set holds), on one record.
TEST(StripFilter, EachCriterionAndTheirCombinations) {
  const ProcessorHistory history = Record();
  ASSERT_FALSE(history.control[16]->speed.rule.empty());  // strip 17 is the one rule 2 flags first
  ASSERT_TRUE(history.control[15]->speed.rule.empty());
  const std::vector<RecordId> all{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19};
  struct Case {
    const char* what;
    StripFilter filter;
    std::vector<RecordId> ids;
  } const cases[] = {
      {"none", {}, all},
      {"blanks for an operator are none", {.operatorName = "  "}, all},
      {"attention: no note, an open action, a flag without a note", Attention(), {6, 17, 19}},
      {"needs an action", {.needsAction = true}, {6, 8, 19}},
      {"without a note", {.withoutNote = true}, {1, 2, 3, 4, 5, 6, 9, 10, 11, 12, 13, 14, 15, 16, 17}},
      {"flagged by a rule (8: two of three beyond the warning)", {.flagged = true}, {8, 17, 18, 19}},
      {"set aside", {.setAside = true}, {9}},
      {"operator, its case and blanks aside", {.operatorName = "JL"}, {8}},
      {"operator typed with blanks", {.operatorName = " mr "}, {7}},
      {"an operator no strip has", {.operatorName = "Luis"}, {}},
      {"a word of a note, another case", {.noteText = "ajustada"}, {19}},
      {"part of a word", {.noteText = "REVEL"}, {8}},
      {"without the accent typed", {.noteText = "exposicion"}, {7}},
      {"with it, in capitals", {.noteText = "EXPOSICIÓN"}, {7}},
      {"a text in two notes", {.noteText = "temperatura"}, {18, 19}},
      {"an action without its note", {.needsAction = true, .withoutNote = true}, {6}},
      {"attention with a text", {.attention = true, .noteText = "temperatura"}, {19}},
      {"flagged without a note", {.withoutNote = true, .flagged = true}, {17}},
      {"set aside never needs an action", {.needsAction = true, .setAside = true}, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(Passing(history, c.filter), c.ids) << c.what;
}

// Attention follows the record: the note written for strip 6 takes it out;
// a strip after 19 in control verifies its action and takes 19 out.
TEST(StripFilter, AttentionEndsWithTheNoteOrTheVerifyingStrip) {
  ProcessorHistory history = Record();
  history.strips[5].note = "bomba revisada";
  EXPECT_EQ(Passing(history, Attention()), (std::vector<RecordId>{17, 19}));

  std::vector<StripRecord> strips = history.strips;
  strips.push_back(ExampleStrip(20, DayText(11, 20) + "T08:00:00"));
  const ProcessorHistory after =
      ComputeHistory(ExampleProcessor(), strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
  EXPECT_EQ(Passing(after, Attention()), (std::vector<RecordId>{17}));
}

TEST(StripFilter, TextsAreFoldedForTheSearch) {
  struct Case {
    const char* text;
    const char* folded;
  } const cases[] = {
      {"Revelador REPUESTO", "revelador repuesto"},
      {"ÁÉÍÓÚ áéíóú Üü àè", "aeiou aeiou uu ae"},
      {"Ñandú Ç", "ñandu ç"},  // ñ and ç are letters of their own
      {"35 °C × 2", "35 °c × 2"},
      {"\xC3", "\xC3"},  // a cut sequence stays as it is
      {"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(SearchFolded(c.text), c.folded) << c.text;
}

}  // namespace
}  // namespace densilab
