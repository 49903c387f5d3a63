/*
 * Feeds short series of daily strips through ControlHistory and checks where the four run rules
 * fire, which strips they mark and what text they leave. MarksOf builds the strips from
 * differences to a fixed reference, moves one index at a time and turns each strip's result into a
 * letter, so a whole run reads as a short string. The last two tests cover the status text when
 * two indices fire together, and the code that writes the rules in force as digits.
 */
#include "control/run_rules.h"

#include <gtest/gtest.h>

#include "control/control.h"

namespace densilab {
namespace {

// One strip a day from 2026-11-10 with the given difference of one index
// from a fixed reference: base+fog row 1 (reference 0.200), IV row 2
// (reference 1.000); the contrast stays at its reference.
constexpr Thousandths kFog = 200;
constexpr Thousandths kSpeed = 1000;

// Good for i up to 20, the 30th; the longest series here has eight strips. Two-digit days also
// keep the texts in date order.
std::string Day(std::size_t i) { return "2026-11-" + std::to_string(10 + i); }

struct Outcome {
  std::string marks;  // per strip: '.' nothing, 'r' in a run, 'x' a rule fired there
  // Overwritten at each strip, so it ends as the rule of the last one, and is empty when that
  // strip names none, even if an earlier one did.
  std::string lastRule;
};

// `kinds` per strip: ' ' counted, 'e' set aside, 'o' the old batch of a
// crossover, 'b' the first strip of a new baseline.
Outcome MarksOf(const std::string& rules, bool fog, const std::vector<Thousandths>& differences,
            const std::string& kinds = "") {
  ControlSettings settings;
  // The optional is read unchecked, so rules must be a code that RunRulesFromCode accepts. The
  // other settings keep their defaults, and with them the limits the cases below count on.
  settings.runRules = *RunRulesFromCode(rules);
  // A crossover that shifts nothing: what the 'o' strips were named in.
  const ControlPeriod period{Day(0), {2, 3, 4}, {kFog, kSpeed, 0}, {{Day(0), {}, 1}}};
  std::vector<ControlPeriod> periods{period};
  std::vector<DatedDensities> strips;
  for (std::size_t i = 0; i < differences.size(); ++i) {
    DatedDensities s{Day(i), {}};
    // The index under test moves and the other stays at its reference. Rows 3 and 4 stay at zero,
    // which agrees with the contrast's reference of 0.
    s.densities[0] = kFog + (fog ? differences[i] : 0);
    s.densities[1] = kSpeed + (fog ? 0 : differences[i]);
    const char kind = i < kinds.size() ? kinds[i] : ' ';
    s.excluded = kind == 'e';
    // An old-batch strip also names its crossover; the 1 matches the one given to the crossover in
    // the first period.
    if (kind == 'o') {
      s.batch = Batch::Old;
      s.crossover = 1;
    }
    // The new baseline has the same steps and reference, so the differences do not jump, and a run
    // that breaks here breaks because of the baseline alone.
    if (kind == 'b') periods.push_back({Day(i), period.steps, period.reference, {}});
    strips.push_back(s);
  }
  Outcome out;
  for (const auto& c : ControlHistory(strips, periods, settings)) {
    const IndexControl& index = fog ? c->fog : c->speed;
    // endsTrend is asked first, so a strip where a rule fires shows 'x' even if it is also part of
    // a run.
    out.marks += index.endsTrend ? 'x' : index.inTrend ? 'r' : '.';
    // The speed index stands still in these cases, so a run on it would mean the two indices had
    // been mixed up.
    if (fog) {
      EXPECT_FALSE(c->speed.inTrend);
    }
    out.lastRule = index.rule;
  }
  return out;
}

TEST(RunRules, EachRuleReachesItsRunAndNoMore) {
  struct Case {
    const char* what;
    // Each digit puts one rule in force: 1 is 4 rising or falling, 2 is 7 on one side, 3 is 2 of 3
    // beyond the limit, 4 is 6 rising or falling. Under rule 3, the differences 110, 0, 120 give
    // "rrx": the strip between the two belongs to the run though it lies within the limit.
    const char* rules;
    bool fog;
    // In thousandths, so 20 is 0.02. A difference of 10 or less either way counts as being on the
    // centre and breaks a run above or below it.
    std::vector<Thousandths> differences;
    std::string kinds;
    // An 'r' appears once the run has reached its length, so three rising strips, one short, show
    // nothing. With 20, 30, 40, 50, 60 the fourth strip completes the run and the fifth completes
    // one again: "rrrxx". A strip set aside or of the old batch shows '.' and is stepped over, so
    // the run goes on behind it, while a new baseline starts the count afresh.
    std::string marks;
    std::string lastRule;
  } const cases[] = {
      {"4 rising", "1", false, {20, 30, 40, 50, 60}, "", "rrrxx", "tendencia: 4 seguidas en aumento"},
      {"4 falling", "1", false, {-20, -30, -40, -50}, "", "rrrx", "tendencia: 4 seguidas en descenso"},
      {"3 rising, one short", "1", false, {0, 10, 20, 10}, "", "....", ""},
      {"4 rising across a new baseline", "1", false, {20, 30, 40, 50}, "  b", "....", ""},
      {"4 rising across a strip set aside", "1", false, {20, 30, -50, 40, 50}, "  e", "rr.rx",
       "tendencia: 4 seguidas en aumento"},

      {"7 above", "2", false, {20, 30, 20, 30, 20, 30, 20, 40}, "", "rrrrrrxx",
       "tendencia: 7 seguidas por encima del centro"},
      {"7 below", "2", false, {-20, -20, -20, -20, -20, -20, -20}, "", "rrrrrrx",
       "tendencia: 7 seguidas por debajo del centro"},
      {"6 above, one short", "2", false, {0, 20, 20, 20, 20, 20, 20}, "", ".......", ""},
      {"a difference within 0.01 breaks it", "2", false, {20, 20, 20, 10, 20, 20, 20, 20}, "", "........", ""},
      {"differences within 0.01 make no run", "2", false, {10, 10, 10, 10, 10, 10, 10}, "", ".......", ""},
      {"nor below", "2", false, {-10, -10, -10, -10, -10, -10, -10}, "", ".......", ""},
      {"7 above across a new baseline", "2", false, {20, 20, 20, 20, 20, 20, 20}, "    b", ".......", ""},
      {"7 above across a strip set aside", "2", false, {20, 20, 20, -50, 20, 20, 20, 20}, "   e",
       "rrr.rrrx", "tendencia: 7 seguidas por encima del centro"},

      {"2 of 3 above", "3", false, {110, 0, 120}, "", "rrx", "tendencia: 2 de 3 más allá de la atención, por encima"},
      {"2 of 3 below, in a row", "3", false, {0, -110, -160}, "", ".rx",
       "tendencia: 2 de 3 más allá de la atención, por debajo"},
      {"2 of 4, one short", "3", false, {110, 0, 0, 110}, "", "....", ""},
      {"one on each side", "3", false, {110, -110, 0}, "", "...", ""},
      {"0.10 exactly is not beyond it", "3", false, {110, 100}, "", "..", ""},
      {"2 of 3 across a new baseline", "3", false, {110, 110}, " b", "..", ""},
      {"2 of 3 across a strip set aside", "3", false, {110, 0, 0, 110}, " e", "r.rx",
       "tendencia: 2 de 3 más allá de la atención, por encima"},
      {"base+fog: 2 of 3 above its limit", "3", true, {40, 0, 40}, "", "rrx",
       "tendencia: 2 de 3 más allá del límite, por encima"},
      {"base+fog: its limit, not the warning one", "3", true, {30, 30, 30}, "", "...", ""},
      {"base+fog: never below", "3", true, {-40, -40, -40}, "", "...", ""},
      // Base+fog's one limit is above: so are its runs.
      {"base+fog: 7 above", "2", true, {20, 20, 20, 20, 20, 20, 20}, "", "rrrrrrx",
       "tendencia: 7 seguidas por encima del centro"},
      {"base+fog: 7 below is no run", "2", true, {-20, -20, -20, -20, -20, -20, -20}, "", ".......", ""},
      {"base+fog: 4 falling is no run", "1", true, {-20, -30, -40, -50}, "", "....", ""},
      {"a rise through the band starts beyond it", "1", false, {0, 10, 20, 30, 40, 50}, "", "..rrrx",
       "tendencia: 4 seguidas en aumento"},

      {"6 rising", "4", false, {20, 30, 40, 50, 60, 70, 80}, "", "rrrrrxx", "tendencia: 6 seguidas en aumento"},
      {"6 falling", "4", false, {-20, -30, -40, -50, -60, -70}, "", "rrrrrx", "tendencia: 6 seguidas en descenso"},
      {"a tie breaks it", "4", false, {20, 30, 40, 40, 50, 60, 70}, "", ".......", ""},
      {"6 rising across a new baseline", "4", false, {20, 30, 40, 50, 60, 70}, "   b", "......", ""},
      {"6 rising across a strip set aside", "4", false, {20, 30, 40, 110, 50, 60, 70}, "   e", "rrr.rrx",
       "tendencia: 6 seguidas en aumento"},

      // Of two rules on one strip, the lower-numbered names it.
      {"4 and 6 rising", "14", false, {20, 30, 40, 50, 60, 70}, "", "rrrxxx", "tendencia: 4 seguidas en aumento"},
      {"7 above and 6 rising", "24", false, {20, 30, 40, 50, 60, 70, 80}, "", "rrrrrxx",
       "tendencia: 7 seguidas por encima del centro"},
      {"no rule in force", "", false, {0, 110, 120, 130, 140, 150, 160}, "", ".......", ""},
      // A crossover's old batch is no part of the runs.
      {"4 rising across an old-batch strip", "1", false, {20, 30, -50, 40, 50}, "  o", "rr.rx",
       "tendencia: 4 seguidas en aumento"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Outcome out = MarksOf(c.rules, c.fog, c.differences, c.kinds);
    EXPECT_EQ(out.marks, c.marks);
    EXPECT_EQ(out.lastRule, c.lastRule);
  }
}

TEST(RunRules, TheStatusNamesTheFirstIndexsRule) {
  // The default rules are 1, 2 and 3, so 2 of 3 beyond the limit is in force here.
  ControlSettings settings;
  std::vector<DatedDensities> strips;
  // Base+fog 0.04 above on two strips, IV 0.12 above on the same two.
  for (std::size_t i = 0; i < 2; ++i) {
    DatedDensities s{Day(i), {}};
    s.densities[0] = kFog + 40;
    s.densities[1] = kSpeed + 120;
    strips.push_back(s);
  }
  // Both indices fire on the second strip, and the status names the rule of base+fog, the first of
  // them, while the speed index keeps its own text. On the first strip 0.04 is already over the
  // limit, but it is one strip of the two needed, so the status gives no rule.
  const auto control = ControlHistory(strips, {{Day(0), {2, 3, 4}, {kFog, kSpeed, 0}, {}}}, settings);
  EXPECT_EQ(control[1]->speed.rule, "tendencia: 2 de 3 más allá de la atención, por encima");
  EXPECT_EQ(StatusText(control[1]), "fuera de control, tendencia: 2 de 3 más allá del límite, por encima");
  EXPECT_EQ(StatusText(control[0]), "fuera de control");
}

TEST(RunRulesCode, RoundTripsAndRefusesWhatIsNotDistinctRules) {
  EXPECT_EQ(RunRulesCode(ControlSettings{}.runRules), "123");
  EXPECT_EQ(RunRulesCode({false, false, false, false}), "");
  for (const char* code : {"123", "4", "1234", ""}) EXPECT_EQ(RunRulesCode(*RunRulesFromCode(code)), code);
  // Rule n sits at n - 1 in the array, which keeps no order of writing: "42" is accepted and sets
  // the second and fourth entries.
  EXPECT_EQ(RunRulesFromCode("42"), (std::array<bool, 4>{false, true, false, true}));
  // Refused are digits outside 1 to 4, a repeated digit, and separators, blanks or letters.
  for (const char* bad : {"0", "5", "11", "1,2", " 1", "a"}) EXPECT_FALSE(RunRulesFromCode(bad)) << bad;
}

}  // namespace
}  // namespace densilab
