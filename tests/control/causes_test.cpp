/*
 * Checks how a strip is given its likely causes. ReadCausesTable() turns text into rows,
 * MatchCauses() picks the rows whose conditions a StripPattern meets, and the resulting patterns
 * and causes feed the heading, the numbered list and the note. Other tests cover what goes into a
 * pattern, namely the course over earlier strips and a shift common to all steps, and the path
 * from a processor's history to the causes. Several tests read the shipped table through
 * BuiltIn(), so an edit of that data file can fail them with no change of code.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "control/causes_table.h"
#include "control/history_fixture.h"
#include "control/new_strip_control.h"
#include "control/strip_causes.h"

namespace densilab {
namespace {

CausesTable BuiltIn() {
  std::ifstream in(DENSILAB_CAUSES_FILE);
  std::stringstream text;
  text << in.rdbuf();
  const CausesTableOutcome read = ReadCausesTable(text.str());
  // The streamed message is evaluated only when the check fails, so front() is not called on an
  // empty list.
  EXPECT_TRUE(read.refusals.empty()) << read.refusals.front();
  return read.table;
}

std::string Joined(const std::vector<std::string>& items) {
  std::string text;
  for (const std::string& item : items) text += (text.empty() ? "" : " | ") + item;
  return text;
}

// Each pattern of the shipped table, a strip on each side of its thresholds.
TEST(LikelyCauses, EachPatternMatchesOnItsSideOfTheThresholds) {
  const CausesTable table = BuiltIn();
  struct Case {
    const char* what;
    // Differences in thousandths, in the order base+fog, speed, contrast, then the course and
    // whether all steps moved alike. {0, 30, 20} is speed up by 0.03 and contrast by 0.02, one
    // step short of the pattern where both rise.
    StripPattern pattern;
    std::string patterns;
  } const cases[] = {
      {"speed and contrast up", {0, 50, 40}, "velocidad y contraste suben"},
      {"both up, base+fog up too", {40, 120, 90}, "velocidad y contraste suben"},
      {"both up at the threshold", {0, 30, 30}, "velocidad y contraste suben"},
      {"contrast short of it", {0, 30, 20}, "sube solo la velocidad"},
      {"speed and contrast down", {0, -40, -50}, "velocidad y contraste bajan"},
      {"down, speed short of it", {0, -20, -30}, "baja el contraste con la velocidad estable"},
      {"base+fog up alone", {40, 0, 10}, "sube solo la base+velo"},
      {"base+fog up at the threshold", {20, -20, 20}, "sube solo la base+velo"},
      {"base+fog short of it", {10, 0, 0}, ""},
      {"base+fog up with speed", {40, 30, 0}, "sube solo la velocidad"},
      {"contrast down, speed steady", {0, 20, -40}, "baja el contraste con la velocidad estable"},
      {"contrast down, speed up: no pattern", {0, 30, -40}, ""},
      {"a jump", {0, 120, 110, Course::Sudden},
       "salto brusco en una tira | velocidad y contraste suben | salto brusco: después, la química"},
      {"a drift", {0, -60, -50, Course::Gradual},
       "velocidad y contraste bajan | deriva gradual de varios días"},
      {"every step shifted alike", {40, 40, 0, Course::Any, true},
       "todos los escalones desplazados por igual | sube solo la velocidad"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Comparing the joined text checks the order of the patterns as well as which ones matched; an
    // empty string means that no row did.
    EXPECT_EQ(Joined(MatchCauses(table, c.pattern).patterns), c.patterns);
  }
}

TEST(LikelyCauses, CausesComeInTheTablesOrderEachOnceTheFreeChecksFirst) {
  const LikelyCauses jump = MatchCauses(BuiltIn(), {0, 120, 110, Course::Sudden});
  ASSERT_GE(jump.causes.size(), 3u);
  // rfind() from position 0 yields 0 only when the cause begins with this text, so its wording may
  // go on after it.
  EXPECT_EQ(jump.causes.front().rfind("repetir la tira y volver a leerla", 0), 0u);
  EXPECT_EQ(jump.causes[1], "revelador demasiado caliente");
  EXPECT_EQ(jump.causes.back(), "mezcla de la química");
  const LikelyCauses drift = MatchCauses(BuiltIn(), {0, -60, -50, Course::Gradual});
  EXPECT_EQ(drift.causes.back(), "oxidación del revelador");
  const LikelyCauses densitometer = MatchCauses(BuiltIn(), {40, 40, 0, Course::Any, true});
  EXPECT_EQ(densitometer.causes.front().rfind("cero o calibración del densitómetro", 0), 0u);
  // A cause two rows share is listed once.
  const CausesTable twice = ReadCausesTable("iv>=0.03\tcausas=a; b\niv>=0.05\tcausas=b; c\n").table;
  // A speed of +0.06 meets both 0.03 and 0.05, so both rows match; b keeps the place the first row
  // gave it.
  EXPECT_EQ(Joined(MatchCauses(twice, {0, 60, 0}).causes), "a | b | c");
  EXPECT_EQ(CausesHeading(MatchCauses(BuiltIn(), {0, 50, 40})),
            "Posibles causas (a revisar) — velocidad y contraste suben:");
}

TEST(LikelyCauses, TheCourseTellsAJumpFromADrift) {
  struct Case {
    // Differences of the earlier strips in thousandths, oldest first, and then the one being
    // judged. {0, 10, 20} followed by 50 moves by 10, 10 and 30: no single step reaches 50, but
    // the total does and it never turns back, so the course is gradual. With nothing before it,
    // even 80 has no course.
    std::vector<Thousandths> before;
    Thousandths now;
    Course course;
  } const cases[] = {
      {{0, 10, 0}, 60, Course::Sudden},
      {{0}, 50, Course::Sudden},             // 0.05 in one strip
      {{0}, 40, Course::Any},                // short of it
      {{0, 40, 40}, 90, Course::Any},        // the one before already out: a step, not a jump from near
      {{-10, 0}, -60, Course::Sudden},
      {{0, 10, 20}, 50, Course::Gradual},
      {{20, 40, 60}, 80, Course::Gradual},
      {{0, 10, 10}, 20, Course::Any},        // 0.02 in three steps: no drift
      {{0, -10, 0}, 45, Course::Any},        // its last step too large for a drift, too small for a jump
      {{0, 30, 10}, 40, Course::Any},        // back by 0.02 on the way
      {{}, 80, Course::Any},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(StripCourse(c.before, c.now), c.course) << c.now;
  }
}

TEST(LikelyCauses, AUniformShiftMovesEveryStepBaseAndFogIncluded) {
  StripDensities averages{};
  // A made-up strip rising from 0.20 by 0.15 a row; only the differences from it matter to the
  // check.
  for (std::size_t r = 0; r < averages.size(); ++r) averages[r] = 200 + 150 * static_cast<Thousandths>(r);
  StripDensities shifted = averages;
  for (Thousandths& d : shifted) d += 40;
  EXPECT_TRUE(UniformShift(shifted, averages));
  // Index 9 now differs from its average by 70 while the other steps differ by 40, so the shift is
  // no longer common to all.
  shifted[9] += 30;  // the speed step off by more than 0.02
  EXPECT_FALSE(UniformShift(shifted, averages));
  StripDensities small = averages;
  // All steps move alike here, but by only 0.02, which is too little to count as a shift.
  for (Thousandths& d : small) d -= 20;
  EXPECT_FALSE(UniformShift(small, averages));
  StripDensities noFog = averages;
  for (std::size_t r = 1; r < noFog.size(); ++r) noFog[r] += 40;  // base+fog stayed: the exposure
  EXPECT_FALSE(UniformShift(noFog, averages));
}

// Comment and blank lines count in the row number, which is why the first case names row 3. In the
// second case row 1 is good and still does not reach the table, since one bad row empties the
// whole result. A decimal comma is refused like any other unreadable condition.
TEST(CausesTableFile, BadRowsAreRefusedByTheirLineAndNothingOfTheFileIsUsed) {
  struct Case {
    const char* text;
    std::string refusal;
  } const cases[] = {
      {"# comentario\n\nnombre=x\tib>=0.03\tcausas=a\n", "fila 3: campo desconocido «ib»"},
      {"iv>=0.03\tcausas=a\niv>>0.03\tcausas=b\n", "fila 2: condición ilegible «iv>>0.03»"},
      {"ic~-0.02\tcausas=a\n", "fila 1: condición ilegible «ic~-0.02»"},
      {"iv>=0,03\tcausas=a\n", "fila 1: condición ilegible «iv>=0,03»"},
      {"curso=lento\tcausas=a\n", "fila 1: condición ilegible «curso=lento»"},
      {"iv>=0.03\n", "fila 1: sin «causas=»"},
      {"nombre x\tcausas=a\n", "fila 1: al campo «nombre» le falta «=»"},
  };
  for (const Case& c : cases) {
    const CausesTableOutcome read = ReadCausesTable(c.text);
    ASSERT_FALSE(read.refusals.empty()) << c.text;
    // Only the beginning of the refusal is compared, so the message may carry more detail after
    // it.
    EXPECT_EQ(read.refusals.front().substr(0, c.refusal.size()), c.refusal);
    EXPECT_TRUE(read.table.rows.empty());
  }
}

TEST(CausesTableFile, ASiteRowReplacesTheOneOfItsNameOthersFollow) {
  // The rows end in \r\n on purpose: a carriage return left on the last cause would break the
  // comparisons below.
  const CausesTableOutcome site =
      ReadCausesTable("nombre=sube solo la base+velo\tbf>=+0.02\tcausas=chasis del cuarto oscuro\r\n"
                      "nombre=propia\tic>=0.05\tic<=0.08\tcausas=x\r\n");
  ASSERT_TRUE(site.refusals.empty());
  const CausesTable table = ExtendCausesTable(BuiltIn(), site.table);
  // Two rows go in but the table grows by one, because the first takes the place of the built-in
  // row with the same name.
  EXPECT_EQ(table.rows.size(), BuiltIn().rows.size() + 1);
  EXPECT_EQ(Joined(MatchCauses(table, {40, 0, 0}).causes), "chasis del cuarto oscuro");
  // Two conditions on the same field form a range: a contrast of +0.06 lies between 0.05 and 0.08
  // and matches, while +0.09 is past the upper end.
  EXPECT_EQ(Joined(MatchCauses(table, {0, 0, 60}).patterns), "propia");
  EXPECT_EQ(Joined(MatchCauses(table, {0, 0, 90}).patterns), "");
}

// The worked example made steeper by `percent` above its base+fog: speed
// and contrast both rise.
std::array<std::string, 21> SteeperReadings(int percent) {
  const StripRecord example = testing::ExampleStrip(0, "2026-11-01T08:00:00");
  std::array<std::string, 21> readings = example.readings;
  // Starts at 1 so that base+fog keeps its reading.
  for (std::size_t r = 1; r < readings.size(); ++r) {
    const Thousandths d = ToThousandths(std::stod(readings[r]));
    // Only the distance from 0.20 is stretched, in integers that drop the remainder. With 12
    // percent a reading of 1.190 gives 990 * 112 / 100 = 1108, and so 1.308.
    readings[r] = ThousandthsToText(200 + (d - 200) * (100 + percent) / 100, 3);
  }
  return readings;
}

// Five baseline strips; a new one judged before it is stored gets the
// causes the stored one gets.
TEST(LikelyCauses, ANewStripHasTheCausesItWillHaveOnceStored) {
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 5; ++day) strips.push_back(testing::ExampleStrip(day, testing::DayText(11, day) + "T08:00:00"));
  const BaselineRecord baseline{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""};
  const ProcessorHistory history = ComputeHistory(testing::ExampleProcessor(), strips, {baseline}, {});
  const CausesTable table = BuiltIn();
  const std::string at = "2026-11-06T08:00:00";

  // The history holds just the five baseline strips here; the new one is passed in as bare
  // readings and a time.
  const LikelyCauses shown = CausesOfNewStrip(history, at, SteeperReadings(12), table);
  EXPECT_TRUE(shown.needed);
  // Looks for the pattern inside the joined text because others may match beside it.
  EXPECT_NE(Joined(shown.patterns).find("velocidad y contraste suben"), std::string::npos) << Joined(shown.patterns);
  StripRecord stored = testing::ExampleStrip(6, at);
  stored.readings = SteeperReadings(12);
  strips.push_back(stored);
  const ProcessorHistory with = ComputeHistory(testing::ExampleProcessor(), strips, {baseline}, {});
  // 5 is the zero-based place of the sixth strip, the one just added with the same time and
  // readings as above.
  const LikelyCauses once = CausesOf(with, 5, table);
  EXPECT_EQ(shown.patterns, once.patterns);
  EXPECT_EQ(shown.causes, once.causes);

  // In control, or without a baseline: none asked for.
  const LikelyCauses steady = CausesOfNewStrip(history, at, testing::ExampleStrip(6, at).readings, table);
  EXPECT_FALSE(steady.needed);
  EXPECT_TRUE(steady.Empty());
  // An empty baseline list leaves the steep strip with nothing to be compared with, so no causes
  // are needed although its readings are the same as before.
  const ProcessorHistory unset = ComputeHistory(testing::ExampleProcessor(), strips, {}, {});
  EXPECT_FALSE(CausesOfNewStrip(unset, at, SteeperReadings(12), table).needed);
}

TEST(LikelyCauses, TheNoteTakesTheCausesAsAStartingText) {
  LikelyCauses causes;
  causes.causes = {"revelador demasiado caliente", "sobrerregeneración"};
  const std::string offered = "Revisar: revelador demasiado caliente\nRevisar: sobrerregeneración";
  struct Case {
    std::string note;
    std::string expected;
  } const cases[] = {
      {"", offered},
      {"termostato cambiado", "termostato cambiado\n\n" + offered},
      {"termostato cambiado\n", "termostato cambiado\n\n" + offered},  // one blank line, not two
  };
  // Each cause becomes a line of its own after the user's text, with one blank line between. An
  // empty note gets no leading blank line, and without causes the note comes back unchanged.
  for (const Case& c : cases) EXPECT_EQ(NoteWithCauses(c.note, causes), c.expected) << c.note;
  EXPECT_EQ(NoteWithCauses("sin cambios", LikelyCauses{}), "sin cambios");
  causes.patterns = {"velocidad y contraste suben"};
  EXPECT_EQ(CausesText(causes),
            "Posibles causas (a revisar) — velocidad y contraste suben:\n1. revelador demasiado caliente\n"
            "2. sobrerregeneración");
  EXPECT_EQ(CausesText(LikelyCauses{}), "Posibles causas (a revisar): ningún patrón de la tabla coincide");
}

}  // namespace
}  // namespace densilab
