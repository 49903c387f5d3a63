#include "control/qc_log.h"

#include <gtest/gtest.h>

#include "control/history_fixture.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

using testing::Day;
using testing::HistoryOf;

// Five strips just above the centre before `then`: the seventh strip above
// it in a row fires "7 seguidas por encima del centro".
std::vector<Day> AboveCentre(std::vector<Day> then) {
  std::vector<Day> days(5, Day{30});
  days.insert(days.end(), then.begin(), then.end());
  return days;
}

// The next counted strip judges an action: in control with no run rule it
// verifies it, still off it says the action did not work, on a trend it
// leaves it waiting; only a strip in control with no run rule closes it.
TEST(CorrectiveActions, TheNextCountedStripJudgesTheAction) {
  struct Case {
    const char* what;
    std::vector<Day> days;
    std::vector<std::string> texts;  // ActionText of strips 6 on
    std::vector<RecordId> verifiedBy;
    std::vector<bool> open;
  } const cases[] = {
      {"open", {{200, "revelador cambiado"}}, {"acción abierta"}, {0}, {true}},
      {"verified by the next strip in control",
       {{120, "temperatura ajustada"}, {0}},
       {"acción verificada por la tira 7, 07/11/2026", ""},
       {7, 0},
       {false, false}},
      {"a warning followed by a warning was not effective",
       {{120, "rellenado"}, {130}},
       {"acción no eficaz: la tira 7 sigue en atención", "sin acción registrada"},
       {0, 0},
       {true, true}},
      // +0.14 then +0.16: the first action did not work, the second did.
      {"a warning followed by a strip out of control",
       {{140, "rodillos limpios"}, {160, "revelador repuesto"}, {0}},
       {"acción no eficaz: la tira 7 sigue fuera de control", "acción verificada por la tira 8, 08/11/2026", ""},
       {0, 8, 0},
       {false, false, false}},
      {"out of control twice, then put right",
       {{-160, "bomba revisada"}, {-160, "seguimos"}, {0}, {0}},
       {"acción no eficaz: la tira 7 sigue fuera de control", "acción verificada por la tira 8, 08/11/2026", "", ""},
       {0, 8, 0, 0},
       {false, false, false, false}},
      {"an excluded strip never judges",
       {{200, "química nueva"}, {0, "", "mal expuesta"}, {0}},
       {"acción verificada por la tira 8, 08/11/2026", "", ""},
       {8, 0, 0},
       {false, false, false}},
      {"an excluded strip out of control asks for nothing", {{200, "", "mal expuesta"}}, {""}, {0}, {false}},
      // Judged, but nothing was written down: that is what shows.
      {"verified without a note", {{200}, {0}}, {"sin acción registrada", ""}, {7, 0}, {false, false}},
      {"not effective without a note", {{200}, {200, "x"}}, {"sin acción registrada", "acción abierta"}, {0, 0},
       {true, true}},
      // A trend alone needs no action.
      {"a trend in control", {{20}, {40}, {60}, {80}}, {"", "", "", ""}, {0, 0, 0, 0}, {false, false, false, false}},
      // Strip 12, on the limit of the centre's run, verifies nothing.
      {"in control on a trend leaves it waiting",
       AboveCentre({{120, "deriva corregida"}, {30}}),
       {"", "", "", "", "", "acción pendiente de verificar: la tira 12 sigue en tendencia", ""},
       {0, 0, 0, 0, 0, 0, 0},
       {false, false, false, false, false, true, false}},
      {"until a strip in control with no run rule",
       AboveCentre({{120, "deriva corregida"}, {30}, {30}, {-20}}),
       {"", "", "", "", "", "acción verificada por la tira 14, 14/11/2026", "", "", ""},
       {0, 0, 0, 0, 0, 14, 0, 0, 0},
       {false, false, false, false, false, false, false, false, false}},
      {"or one still off after the trend",
       AboveCentre({{120, "deriva corregida"}, {30}, {200, "bomba"}}),
       {"", "", "", "", "", "acción no eficaz: la tira 13 sigue fuera de control", "", "acción abierta"},
       {0, 0, 0, 0, 0, 0, 0, 0},
       {false, false, false, false, false, true, false, true}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorHistory h = HistoryOf(c.days);
    const std::vector<StripAction> actions = CorrectiveActions(h);
    ASSERT_EQ(actions.size(), h.strips.size());
    for (std::size_t i = 0; i < 5; ++i) EXPECT_EQ(actions[i].state, ActionState::None);
    for (std::size_t k = 0; k < c.days.size(); ++k) {
      const StripAction& a = actions[5 + k];
      EXPECT_EQ(ActionText(a), c.texts[k]) << "strip " << 6 + k;
      EXPECT_EQ(a.verifiedBy, c.verifiedBy[k]) << "strip " << 6 + k;
      EXPECT_EQ(a.open, c.open[k]) << "strip " << 6 + k;
      EXPECT_EQ(a.noted, *c.days[k].note != '\0');
    }
  }
}

TEST(CorrectiveActions, StatesAndNoReferenceAskForNothing) {
  const ProcessorHistory h = HistoryOf({{200, "a"}, {120}, {0}, {300}});
  const std::vector<StripAction> a = CorrectiveActions(h);
  EXPECT_EQ(a[5].state, ActionState::NotEffective);
  EXPECT_EQ(a[5].closedAt, "2026-11-08T08:00:00");
  EXPECT_EQ(a[6].state, ActionState::Verified);
  EXPECT_EQ(a[6].verifiedAt, "2026-11-08T08:00:00");
  EXPECT_EQ(a[7].state, ActionState::None);
  EXPECT_EQ(a[8].state, ActionState::Open);

  // Far off, but before every baseline: nothing to compare, nothing to do.
  const ProcessorHistory none = ComputeHistory(ExampleProcessor(), {ExampleStrip(1, "2026-11-01T08:00:00", 900)}, {}, {});
  EXPECT_EQ(CorrectiveActions(none)[0].state, ActionState::None);
  EXPECT_EQ(ActionText(CorrectiveActions(none)[0]), "");
}

TEST(IsoWeekday, OfRealDaysOnly) {
  struct Case {
    const char* day;
    int expected;
  } const cases[] = {
      {"2026-12-22", 2}, {"2026-11-01", 7}, {"2026-11-09", 1}, {"2024-02-29", 4}, {"2027-01-01", 5},
      {"2026-02-29", 0}, {"2026-13-01", 0}, {"2026-1-05", 0},  {"+026-12-22", 0}, {"2026-12-2x", 0},
      {"", 0},           {"2026-12-22T08:00:00", 0},
  };
  for (const Case& c : cases) EXPECT_EQ(IsoWeekday(c.day), c.expected) << c.day;
}

TEST(MissingDays, TheWorkingDaysWithoutACountedStrip) {
  // Strips on 2026-11-01 (Sunday) to 09 (Monday), the 9th set aside.
  const std::vector<Day> days = {{0}, {0}, {0}, {0, "", "mal expuesta"}};
  Processor weekend = ExampleProcessor();
  weekend.workingDays = *WorkingDays::FromCode("67");
  Processor mondayThursday = ExampleProcessor();
  mondayThursday.workingDays = *WorkingDays::FromCode("14");
  struct Case {
    const char* what;
    Processor processor;
    std::string from, to;
    std::vector<std::string> expected;
  } const cases[] = {
      {"across a weekend", ExampleProcessor(), "2026-11-05", "2026-11-11",
       {"2026-11-09", "2026-11-10", "2026-11-11"}},
      {"one day", ExampleProcessor(), "2026-11-06", "2026-11-06", {}},
      // Saturday 31 October is before the first strip: no gap in the record.
      {"weekends only", weekend, "2026-10-30", "2026-11-15", {"2026-11-14", "2026-11-15"}},
      {"mondays and thursdays", mondayThursday, "2026-11-01", "2026-11-19",
       {"2026-11-09", "2026-11-12", "2026-11-16", "2026-11-19"}},
      {"across the new year", ExampleProcessor(), "2026-12-30", "2027-01-04",
       {"2026-12-30", "2026-12-31", "2027-01-01", "2027-01-04"}},
      {"backwards", ExampleProcessor(), "2026-11-11", "2026-11-05", {}},
      {"not a day", ExampleProcessor(), "2026-11-31", "2026-12-05", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MissingDays(HistoryOf(days, c.processor), c.from, c.to), c.expected);
  }
  // A processor without any strip misses every working day.
  EXPECT_EQ(MissingDays(HistoryOf({}), "2026-11-06", "2026-11-10"),
            (std::vector<std::string>{"2026-11-06", "2026-11-09", "2026-11-10"}));
}

TEST(OverviewOf, OneProcessorOnAFixedDay) {
  // 2026-11-06 (Friday) out of control with a note, 07 a warning without
  // one, 09 (Monday) set aside.
  const ProcessorHistory h = HistoryOf({{200, "revelador"}, {120}, {0, "", "mal expuesta"}});
  struct Case {
    const char* today;
    bool worksToday, missing;
  } const cases[] = {
      {"2026-11-06", true, false},   // Friday with its strip
      {"2026-11-07", false, false},  // Saturday: not a working day, though it has a strip
      {"2026-11-08", false, false},  // Sunday
      {"2026-11-09", true, true},    // Monday: its only strip is set aside
      {"2026-11-10", true, true},
      {"hoy", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    const ProcessorOverview o = OverviewOf(h, c.today);
    EXPECT_EQ(o.name, "Sala 1");
    ASSERT_TRUE(o.lastStrip);
    EXPECT_EQ(o.lastStrip->id, 7);  // the latest counted one
    // +0.20 and +0.12, the strip set aside skipped: 2 of 3 beyond +0.10.
    EXPECT_EQ(StatusText(o.lastControl), "atención, tendencia: 2 de 3 más allá de la atención, por encima");
    EXPECT_EQ(o.worksToday, c.worksToday);
    EXPECT_EQ(o.todaysStripMissing, c.missing);
    EXPECT_EQ(o.openActions, 2);
    EXPECT_EQ(o.withoutNote, 1);
  }
}

// The overview counts every strip of the record that needs an action and has
// no note, closed or not, and a strip in control on a trend closes nothing.
TEST(OverviewOf, CountsEveryStripWithoutARecordedAction) {
  struct Case {
    const char* what;
    std::vector<Day> days;
    int open, withoutNote;
  } const cases[] = {
      {"a warning put right without a note", {{120}, {0}, {0}}, 0, 1},
      {"noted and put right", {{120, "x"}, {0}}, 0, 0},
      {"a trend closes nothing", AboveCentre({{120, "deriva"}, {30}}), 1, 0},
      {"not effective, still open", {{200, "x"}, {140}}, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorOverview o = OverviewOf(HistoryOf(c.days), "2026-12-01");
    EXPECT_EQ(o.openActions, c.open);
    EXPECT_EQ(o.withoutNote, c.withoutNote);
  }
}

TEST(OverviewOf, AProcessorWithoutStrips) {
  Processor p = ExampleProcessor();
  const ProcessorOverview o = OverviewOf(ComputeHistory(p, {}, {}, {}), "2026-12-22");
  EXPECT_FALSE(o.lastStrip);
  EXPECT_FALSE(o.lastControl);
  EXPECT_EQ(StatusText(o.lastControl), "sin referencia");
  EXPECT_TRUE(o.todaysStripMissing);
  EXPECT_EQ(o.openActions, 0);
}

}  // namespace
}  // namespace densilab

namespace densilab {
namespace {

// The month so far, from its first day to today: its strips that need an
// action and those without a note, the written actions the next strip did
// not bear out, the run rules' flags, the working days without a strip; and
// the baseline in force with its age.
TEST(OverviewOf, TheMonthSoFarAndTheBaselinesAge) {
  // From Friday 2026-11-06: +0.20 noted, +0.12 (Saturday) without a note,
  // back in control on Sunday 8, set aside on Monday 9.
  const ProcessorHistory h = HistoryOf({{200, "revelador"}, {120}, {0}, {0, "", "mal expuesta"}});
  struct Case {
    const char* today;
    MonthCounts month;
    const char* baselineDay;
    int age;
  } const cases[] = {
      // 6 not effective (7 still beyond), 7 without a note; 7 flagged (two of three).
      {"2026-11-08", {2, 1, 1, 1, 0}, "2026-11-01", 7},
      // Monday's strip is set aside: a working day without a counted strip, today included.
      {"2026-11-10", {2, 1, 1, 1, 2}, "2026-11-01", 9},
      // A new month: nothing of November counts; 1 and 2 December are working days.
      {"2026-12-02", {0, 0, 0, 0, 2}, "2026-11-01", 31},
      // Before the record's first strip: no gap, no baseline in force yet.
      {"2026-10-31", {0, 0, 0, 0, 0}, "", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.today);
    const ProcessorOverview o = OverviewOf(h, c.today);
    EXPECT_EQ(o.month.needingAction, c.month.needingAction);
    EXPECT_EQ(o.month.withoutNote, c.month.withoutNote);
    EXPECT_EQ(o.month.notEffective, c.month.notEffective);
    EXPECT_EQ(o.month.flagged, c.month.flagged);
    EXPECT_EQ(o.month.missingDays, c.month.missingDays);
    EXPECT_EQ(o.baselineDay, c.baselineDay);
    EXPECT_EQ(o.baselineNumber, *c.baselineDay ? 1 : 0);
    EXPECT_EQ(o.baselineAgeDays, c.age);
  }
}

TEST(DaysBetween, CountsCalendarDaysAndRefusesWhatIsNotADay) {
  EXPECT_EQ(DaysBetween("2026-12-01", "2026-12-22"), 21);
  EXPECT_EQ(DaysBetween("2025-01-06", "2026-12-22"), 715);
  EXPECT_EQ(DaysBetween("2026-12-22", "2026-12-22"), 0);
  EXPECT_EQ(DaysBetween("2026-12-22", "2026-12-01"), -21);
  EXPECT_EQ(DaysBetween("2026-02-30", "2026-12-01"), std::nullopt);
  EXPECT_EQ(DaysBetween("", "2026-12-01"), std::nullopt);
}

}  // namespace
}  // namespace densilab
