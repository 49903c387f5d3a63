// An overview reads most strips with only the readings their control takes:
// it must come out as the one computed from the whole history.
#include <gtest/gtest.h>

#include <cstdio>

#include "control/review_pending.h"
#include "record/history_load.h"
#include "record/period_signing.h"
#include "record/record_store.h"
#include "record/test_databases.h"
#include "record/test_writes.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

// The fixture's readings raised by `by` on every row but base+fog.
StripRecord Strip(RecordId processor, int day, double by) {
  static const double rows[21] = {0.20, 0.21, 0.23, 0.27, 0.34, 0.45, 0.60, 0.78, 0.98, 1.19, 1.40,
                                  1.61, 1.82, 2.02, 2.21, 2.38, 2.53, 2.65, 2.74, 2.80, 2.84};
  StripRecord s;
  s.processorId = processor;
  char at[32];
  std::snprintf(at, sizeof at, "2026-%02d-%02dT08:00:00", 1 + day / 28, 1 + day % 28);
  s.takenAt = at;
  s.sourceFile = s.takenAt.substr(0, 10) + ".qcw";
  s.operatorName = "MG";
  for (std::size_t i = 0; i < 21; ++i) {
    char text[16];
    std::snprintf(text, sizeof text, "%.2f", rows[i] + (i == 0 ? 0.0 : by));
    s.readings[i] = text;
  }
  return s;
}

// Every field of an overview, as one text.
std::string Shown(const ProcessorOverview& o) {
  std::string text = o.name + (o.hasStrips ? " strips" : " none");
  if (o.lastStrip) {
    text += " last " + std::to_string(o.lastStrip->id) + " " + o.lastStrip->takenAt + " " + o.lastStrip->sourceFile +
            " " + o.lastStrip->operatorName;
    for (const std::string& reading : o.lastStrip->readings) text += " " + reading;
  }
  text += " control " + StatusText(o.lastControl);
  for (int n : {int(o.worksToday), int(o.todaysStripMissing), o.openActions, o.withoutNote, o.month.needingAction,
                o.month.withoutNote, o.month.notEffective, o.month.flagged, o.month.missingDays, o.baselineNumber,
                o.baselineAgeDays, o.pendingStrips, o.pendingWithoutAction}) {
    text += " " + std::to_string(n);
  }
  return text + " " + o.baselineDay;
}

class OverviewReadingsTest : public ::testing::TestWithParam<Backend> {
 protected:
  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-03-10T08:15:00"};
  RecordStore store;
};

// Two baselines whose steps differ (the second period's strips are denser,
// so its speed and low steps are a row lower), strips beyond the limits in
// each period, a note, a strip set aside, a signed period: the overview read
// for the window is the whole history's, in every field, its last strip
// whole; and so it is once the last strip is set aside.
TEST_P(OverviewReadingsTest, TheOverviewIsTheWholeHistorys) {
  ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "MG", address), "");
  testing::Writes writes(store);
  ASSERT_TRUE(writes.Begin());
  Processor p;
  p.name = "Sala 1";
  ASSERT_TRUE(store.Processors().Add(p));
  std::vector<StripRecord> strips;
  for (int day = 0; day < 60; ++day) {
    double by = day < 30 ? 0.0 : 0.15;
    if ((day >= 12 && day <= 14) || (day >= 40 && day <= 42) || day == 58) by += 0.12;
    strips.push_back(Strip(p.id, day, by));
  }
  strips[13].note = "revelador repuesto";
  strips[20].exclusion = "exposición errónea";
  ASSERT_TRUE(store.Strips().AddAllIfNew(strips)) << store.Error();
  for (int first : {0, 30}) {
    BaselineRecord b;
    b.processorId = p.id;
    for (int i = first; i < first + 5; ++i) b.stripIds.push_back(strips[std::size_t(i)].id);
    ASSERT_TRUE(store.Baselines().Add(b)) << store.Error();
  }
  ASSERT_TRUE(writes.Commit());

  const auto expectWhole = [&](const char* what) {
    SCOPED_TRACE(what);
    const Processor stored = *store.Processors().ById(p.id);
    const HistoryLoad whole = LoadHistory(store, stored);
    ASSERT_TRUE(whole.history) << whole.error;
    ASSERT_EQ(whole.history->periods.size(), 2u);
    EXPECT_NE(whole.history->periods[0].baseline.steps, whole.history->periods[1].baseline.steps);
    ProcessorOverview expected = OverviewOf(*whole.history, "2026-03-10");
    const PendingReview pending = PendingFor(*whole.history, store.Signatures().Of(p.id), {}, "2026-03-10");
    expected.pendingStrips = int(pending.strips.size());
    expected.pendingWithoutAction = pending.withoutAction;
    const OverviewLoad load = LoadOverview(store, stored, "2026-03-10");
    ASSERT_TRUE(load.overview) << load.error;
    EXPECT_EQ(Shown(*load.overview), Shown(expected));
    // What the case stands for: actions asked in both periods, the last one
    // beyond a limit of the second baseline.
    EXPECT_GE(expected.withoutNote, 6);
    EXPECT_GE(expected.month.needingAction, 1);
  };
  expectWhole("as imported");

  SigningRequest signing;
  signing.processors = {p.id};
  signing.fromDay = "2026-01-01";
  signing.toDay = "2026-02-10";
  signing.name = "Dra. Ruiz";
  signing.login = "mg";
  signing.meaning = SignatureMeaning::Approved;
  signing.comment = "acciones revisadas";
  signing.today = clock.Today();
  const SigningOutcome signed_ = SignPeriod(store, signing);
  ASSERT_TRUE(signed_.write) << signed_.write.reason;
  ASSERT_TRUE(writes.Begin());
  StripRecord last = strips.back();
  last.exclusion = "exposición errónea";
  ASSERT_TRUE(store.Strips().Update(last)) << store.Error();
  ASSERT_TRUE(writes.Commit());
  expectWhole("signed in part, the last strip set aside");
}

INSTANTIATE_TEST_SUITE_P(Backends, OverviewReadingsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
