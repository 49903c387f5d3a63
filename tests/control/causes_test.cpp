#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "control/causes_table.h"
#include "control/strip_causes.h"

namespace densilab {
namespace {

CausesTable BuiltIn() {
  std::ifstream in(DENSILAB_CAUSES_FILE);
  std::stringstream text;
  text << in.rdbuf();
  const CausesTableOutcome read = ReadCausesTable(text.str());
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
    EXPECT_EQ(Joined(MatchCauses(table, c.pattern).patterns), c.patterns);
  }
}

TEST(LikelyCauses, CausesComeInTheTablesOrderEachOnceTheFreeChecksFirst) {
  const LikelyCauses jump = MatchCauses(BuiltIn(), {0, 120, 110, Course::Sudden});
  ASSERT_GE(jump.causes.size(), 3u);
  EXPECT_EQ(jump.causes.front().rfind("repetir la tira y volver a leerla", 0), 0u);
  EXPECT_EQ(jump.causes[1], "revelador demasiado caliente");
  EXPECT_EQ(jump.causes.back(), "mezcla de la química");
  const LikelyCauses drift = MatchCauses(BuiltIn(), {0, -60, -50, Course::Gradual});
  EXPECT_EQ(drift.causes.back(), "oxidación del revelador");
  const LikelyCauses densitometer = MatchCauses(BuiltIn(), {40, 40, 0, Course::Any, true});
  EXPECT_EQ(densitometer.causes.front().rfind("cero o calibración del densitómetro", 0), 0u);
  // A cause two rows share is listed once.
  const CausesTable twice = ReadCausesTable("iv>=0.03\tcausas=a; b\niv>=0.05\tcausas=b; c\n").table;
  EXPECT_EQ(Joined(MatchCauses(twice, {0, 60, 0}).causes), "a | b | c");
  EXPECT_EQ(CausesHeading(MatchCauses(BuiltIn(), {0, 50, 40})),
            "Posibles causas (a revisar) — velocidad y contraste suben:");
}

TEST(LikelyCauses, TheCourseTellsAJumpFromADrift) {
  struct Case {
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
  for (std::size_t r = 0; r < averages.size(); ++r) averages[r] = 200 + 150 * static_cast<Thousandths>(r);
  StripDensities shifted = averages;
  for (Thousandths& d : shifted) d += 40;
  EXPECT_TRUE(UniformShift(shifted, averages));
  shifted[9] += 30;  // the speed step off by more than 0.02
  EXPECT_FALSE(UniformShift(shifted, averages));
  StripDensities small = averages;
  for (Thousandths& d : small) d -= 20;
  EXPECT_FALSE(UniformShift(small, averages));
  StripDensities noFog = averages;
  for (std::size_t r = 1; r < noFog.size(); ++r) noFog[r] += 40;  // base+fog stayed: the exposure
  EXPECT_FALSE(UniformShift(noFog, averages));
}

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
    EXPECT_EQ(read.refusals.front().substr(0, c.refusal.size()), c.refusal);
    EXPECT_TRUE(read.table.rows.empty());
  }
}

TEST(CausesTableFile, ASiteRowReplacesTheOneOfItsNameOthersFollow) {
  const CausesTableOutcome site =
      ReadCausesTable("nombre=sube solo la base+velo\tbf>=+0.02\tcausas=chasis del cuarto oscuro\r\n"
                      "nombre=propia\tic>=0.05\tic<=0.08\tcausas=x\r\n");
  ASSERT_TRUE(site.refusals.empty());
  const CausesTable table = ExtendCausesTable(BuiltIn(), site.table);
  EXPECT_EQ(table.rows.size(), BuiltIn().rows.size() + 1);
  EXPECT_EQ(Joined(MatchCauses(table, {40, 0, 0}).causes), "chasis del cuarto oscuro");
  EXPECT_EQ(Joined(MatchCauses(table, {0, 0, 60}).patterns), "propia");
  EXPECT_EQ(Joined(MatchCauses(table, {0, 0, 90}).patterns), "");
}

}  // namespace
}  // namespace densilab
