/*
 * Runs the record store against real SQLite and PostgreSQL databases and checks what comes back:
 * stored texts, order, duplicates, computed control and schema upgrades. The shared fixture gives
 * each test a new, still unopened database, so a test chooses how Open meets it. The usual path is
 * Open, Begin, Add (which fills in the new row's id), Commit, then reading back through the same
 * store or through the history loaders. Tests about several programs open further stores on the
 * same address. One suite needs PostgreSQL's locks and another needs SQLite's files, so these two
 * have fixtures of their own.
 */
#include "record/history_load.h"
#include "record/record_store.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QFile>
#include <QSqlDatabase>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <array>
#include <chrono>
#include <thread>

#include "control/processor_history.h"
#include "record/schema.h"
#include "record/site_writes.h"
#include "record/test_databases.h"
#include "record/test_writes.h"

namespace densilab {
namespace {

using testing::Backend;

// Builds a full, unsaved strip with 21 plausible readings. The file name comes from the date
// alone, so two strips of one day share it unless the test changes it. A non-empty `shift`
// replaces readings[9], normally "1.19"; tests use it to make strips of the same time count as
// different, or to move the speed that the control is computed from.
StripRecord Strip(RecordId processor, const std::string& at, const std::string& shift = "") {
  StripRecord s;
  s.processorId = processor;
  s.takenAt = at;
  s.sourceFile = at.substr(0, 10) + ".qcw";
  const char* rows[21] = {"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60",
                          "0.78", "0.98", "1.19", "1.40", "1.61", "1.82", "2.02",
                          "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
  for (std::size_t i = 0; i < 21; ++i) s.readings[i] = rows[i];
  if (!shift.empty()) s.readings[9] = shift;
  return s;
}

class RecordStoreTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Only makes the database and leaves `store` closed, because several tests check the first Open
  // itself. A fatal failure here makes GoogleTest skip the test body, so no test runs on an empty
  // address.
  void SetUp() override {
    std::string error;
    address = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
  }
  // Opens the record and starts a transaction that holds the processor P1.
  void OpenWithProcessor(Processor& p) {
    // An ASSERT in a helper returns from the helper alone, so callers wrap the call in
    // ASSERT_NO_FATAL_FAILURE to stop too. On return the transaction is still open and `p` carries
    // its id; the caller adds its rows and must commit before another connection can see them.
    ASSERT_EQ(store.Open(address), "");
    p.name = "P1";
    ASSERT_TRUE(writes.Begin());
    ASSERT_TRUE(store.Processors().Add(p));
  }
  // Opens a second connection to the same database, as another program would.
  std::string OpenAgain(RecordStore& other, const RecordStore::Options& options = {}) {
    return other.Open(address, options);
  }

  // The order of these members matters, since they are destroyed in reverse: `writes` refers to
  // `store` and goes first, then the store, and last `databases`, which must outlive the
  // connections to what it made.
  testing::TestDatabases databases;
  DatabaseAddress address;
  RecordStore store;
  testing::Writes writes{store};
};

// The second store opens while the first is still open. It must find the schema already at the
// current version and report no error, which shows that opening a record again is not a second
// build.
TEST_P(RecordStoreTest, AFreshDatabaseGetsTheSchemaAndOpensAgainUnchanged) {
  ASSERT_EQ(store.Open(address), "");
  // Qt's drivers hand over their connections: the strips take the fast way.
  EXPECT_TRUE(store.Strips().UsesNativeAccess());
  EXPECT_EQ(store.SchemaVersion(), CurrentSchemaVersion());
  RecordStore again;
  EXPECT_EQ(OpenAgain(again), "");
  EXPECT_TRUE(again.Processors().All().empty());
  EXPECT_EQ(again.Error(), "");
}

TEST_P(RecordStoreTest, ValuesGoInAsValues) {
  ASSERT_EQ(store.Open(address), "");
  Processor p;
  // Quotes, a semicolon and a comment mark would break or change a statement put together from
  // text. The values below add line breaks, accents and a character outside the Basic Multilingual
  // Plane (four bytes in UTF-8, two units in UTF-16), which a careless conversion through QString
  // would damage.
  p.name = "O'Brien\"; DROP TABLE strips; --";
  p.location = "sala ñ";
  p.settings.warningLimit = 80;
  p.settings.runRules = {false, true, false, true};
  ASSERT_TRUE(writes.Begin());
  ASSERT_TRUE(store.Processors().Add(p)) << store.Error();
  StripRecord s = Strip(p.id, "2026-12-01T08:00:00");
  s.readings[3] = "1.5\r\n2'; --";
  s.note = "nota con \"comillas\", ñ y 𝄞";
  s.sourceFile = "tira ñ.qcw";
  s.operatorName = "José \"Pepe\"; O'Neil";
  s.exclusion = "rayada;\r\nrepetida 𝄞";
  ASSERT_TRUE(store.Strips().Add(s)) << store.Error();
  ASSERT_TRUE(writes.Commit()) << store.Error();

  const auto found = store.Processors().Find(p.name);
  ASSERT_TRUE(found);
  EXPECT_EQ(found->location, "sala ñ");
  EXPECT_EQ(found->settings.warningLimit, 80);
  EXPECT_EQ(found->settings.runRules, (std::array<bool, 4>{false, true, false, true}));
  // The new rules differ from the stored ones in three of four places, so an Update that left the
  // column alone, or wrote the rules in another order, would not pass.
  p.settings.runRules = {true, false, false, false};
  ASSERT_TRUE(writes.Begin());
  ASSERT_TRUE(store.Processors().Update(p)) << store.Error();
  ASSERT_TRUE(writes.Commit()) << store.Error();
  EXPECT_EQ(store.Processors().Find(p.name)->settings.runRules, (std::array<bool, 4>{true, false, false, false}));
  const auto strips = store.Strips().Of(p.id);
  ASSERT_EQ(strips.size(), 1u);
  EXPECT_EQ(strips[0].readings, s.readings);
  EXPECT_EQ(strips[0].note, s.note);
  EXPECT_EQ(strips[0].sourceFile, s.sourceFile);
  EXPECT_EQ(strips[0].operatorName, s.operatorName);
  EXPECT_EQ(strips[0].exclusion, s.exclusion);
  EXPECT_EQ(store.Strips().ById(s.id)->exclusion, s.exclusion);
  EXPECT_EQ(store.Strips().Has(s), std::optional<bool>(true));
  // Has looks at the readings as well as the processor and time: changing the last one from "2.84"
  // to "2.85" turns the answer from true to false. The optional around the answer leaves room for
  // a failed query, which is neither.
  s.readings[20] = "2.85";
  EXPECT_EQ(store.Strips().Has(s), std::optional<bool>(false));

  // A second processor of the same name is refused by the database itself.
  Processor twin;
  twin.name = p.name;
  ASSERT_TRUE(writes.Begin());
  EXPECT_FALSE(store.Processors().Add(twin));
  EXPECT_NE(store.Error(), "");
  // The refused insert is followed by a rollback, not a commit: on PostgreSQL a failed statement
  // aborts its transaction, and nothing more can run in it until it is ended.
  writes.Rollback();
}

TEST_P(RecordStoreTest, StripsComeInTheRecordsOrderAndForeignKeysHold) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  for (const char* file : {"b.qcw", "B.qcw", "a.qcw"}) {
    // The three strips share processor and time, so each gets its own readings[9] ("1.b", "1.B",
    // "1.a"). With equal readings they would be duplicates of one strip rather than three strips
    // to put in order.
    StripRecord s = Strip(p.id, "2026-12-02T08:00:00", std::string("1.") + file[0]);
    s.sourceFile = file;
    ASSERT_TRUE(store.Strips().Add(s));
  }
  // Added last but expected first, so the order cannot be that of insertion.
  StripRecord early = Strip(p.id, "2026-12-01T23:59:59");
  ASSERT_TRUE(store.Strips().Add(early));
  ASSERT_TRUE(writes.Commit());
  std::vector<std::string> order;
  for (const StripRecord& s : store.Strips().Of(p.id)) order.push_back(s.sourceFile);
  // Time decides first, then the file name compared by bytes: 'B' (0x42) comes before 'a' (0x61)
  // and 'b' (0x62). A language-aware collation would put "a.qcw" before "B.qcw", and the two
  // database systems could then disagree.
  EXPECT_EQ(order, (std::vector<std::string>{"2026-12-01.qcw", "B.qcw", "a.qcw", "b.qcw"}));

  // No processor has the id 9999. SQLite enforces foreign keys only on connections that switch
  // them on, so this also checks that Open did so.
  StripRecord orphan = Strip(9999, "2026-12-03T08:00:00");
  ASSERT_TRUE(writes.Begin());
  EXPECT_FALSE(store.Strips().Add(orphan));
  writes.Rollback();
}

// Many strips in one call: each says whether it was stored, and a stored one
// carries the id of its row, whatever the order the rows come back in.
TEST_P(RecordStoreTest, StripsAddedTogetherSayWhichWereStored) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  StripRecord there = Strip(p.id, "2026-12-01T08:00:00");
  ASSERT_TRUE(store.Strips().Add(there));
  // Against `there` and each other: [0] is new; [1] repeats the time and readings of `there`; [2]
  // shares its time with [0] but reads "1.20" instead of "1.19", so it is new; [3] repeats [0];
  // [4] is new. That gives true, false, true, false, true.
  std::vector<StripRecord> strips = {Strip(p.id, "2026-12-02T08:00:00"), Strip(p.id, "2026-12-01T08:00:00"),
                                     Strip(p.id, "2026-12-02T08:00:00", "1.20"), Strip(p.id, "2026-12-02T08:00:00"),
                                     Strip(p.id, "2026-12-03T08:00:00")};
  // A different file name does not make a strip new: the same processor, time and readings are
  // still the same strip, here one that appears earlier in the same batch.
  strips[3].sourceFile = "again.qcw";
  const auto added = store.Strips().AddAllIfNew(strips);
  ASSERT_TRUE(added) << store.Error();
  EXPECT_EQ(*added, (std::vector<bool>{true, false, true, false, true}));
  ASSERT_TRUE(writes.Commit());
  for (const std::size_t i : {0u, 2u, 4u}) {
    const auto stored = store.Strips().ById(strips[i].id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->takenAt, strips[i].takenAt);
    EXPECT_EQ(stored->readings, strips[i].readings);
    EXPECT_EQ(stored->sourceFile, strips[i].sourceFile);
  }
  // Four rows: `there`, stored on its own, and the three of the batch marked true.
  EXPECT_EQ(store.Strips().Of(p.id).size(), 4u);
}

// A batch travels as one text per column on PostgreSQL and through SQLite's
// own interface: texts that mean something to either come back as given.
TEST_P(RecordStoreTest, StripsAddedTogetherKeepEveryTextAsGiven) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  const std::vector<std::string> texts = {"", "NULL", "\"", "\\", "\\\"", "a,b", "{x}", "{\"a\",\"b\"}",
                                          " espacios ", "línea\r\nnueva\tfin", "ñ 𝄞", "'; DROP TABLE strips; --",
                                          std::string(2000, 'x')};
  std::vector<StripRecord> strips;
  for (std::size_t i = 0; i < texts.size(); ++i) {
    // The days run from 10 to 22 for the 13 texts, so they keep two digits and rise with the
    // index. The strips therefore come back in the order they were given, and the loop below can
    // compare them by position.
    StripRecord& s = strips.emplace_back(Strip(p.id, "2026-12-" + std::to_string(10 + i) + "T08:00:00"));
    s.sourceFile = texts[i];
    // Each column takes the list shifted by one more place, so every text passes through all five
    // columns while neighbouring columns of a row hold different texts. A mix-up between columns
    // or a slip of one row would show.
    s.operatorName = texts[(i + 1) % texts.size()];
    s.note = texts[(i + 2) % texts.size()];
    s.exclusion = texts[(i + 3) % texts.size()];
    s.readings[20] = texts[(i + 4) % texts.size()];
  }
  const auto added = store.Strips().AddAllIfNew(strips);
  ASSERT_TRUE(added) << store.Error();
  EXPECT_EQ(*added, std::vector<bool>(texts.size(), true));
  ASSERT_TRUE(writes.Commit()) << store.Error();
  const std::vector<StripRecord> stored = store.Strips().Of(p.id);
  ASSERT_EQ(stored.size(), strips.size());
  for (std::size_t i = 0; i < strips.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(stored[i].id, strips[i].id);
    EXPECT_EQ(stored[i].sourceFile, strips[i].sourceFile);
    EXPECT_EQ(stored[i].operatorName, strips[i].operatorName);
    EXPECT_EQ(stored[i].note, strips[i].note);
    EXPECT_EQ(stored[i].exclusion, strips[i].exclusion);
    EXPECT_EQ(stored[i].readings, strips[i].readings);
  }
}

// The newest strips never split the strips of one time.
TEST_P(RecordStoreTest, TheNewestStripsEndAtAWholeTime) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  std::vector<StripRecord> strips = {Strip(p.id, "2026-12-01T08:00:00"), Strip(p.id, "2026-12-02T08:00:00"),
                                     Strip(p.id, "2026-12-02T08:00:00", "1.20"), Strip(p.id, "2026-12-03T08:00:00"),
                                     Strip(p.id, "2026-12-04T08:00:00")};
  // Strips 1 and 2 share a time, so the name settles their order: "2026-12-02.qcw" sorts before
  // "a.qcw", as '2' comes before 'a'. The expected lists below depend on it.
  strips[2].sourceFile = "a.qcw";
  ASSERT_TRUE(store.Strips().AddAllIfNew(strips));
  ASSERT_TRUE(writes.Commit());
  const auto ids = [](const std::vector<StripRecord>& list) {
    std::vector<RecordId> out;
    for (const StripRecord& s : list) out.push_back(s.id);
    return out;
  };
  // Starts as true so that the first false below proves that Newest writes the flag. It becomes
  // true only when the answer holds the processor's whole history.
  bool all = true;
  // Three asked: the third newest time has two strips, so it is left out.
  EXPECT_EQ(ids(store.Strips().Newest(p.id, 3, all)), (std::vector<RecordId>{strips[3].id, strips[4].id}));
  EXPECT_FALSE(all);
  // With four asked, both strips of 2 December fit and four come back. The flag stays false
  // because the strip of 1 December is still left out; with five asked nothing is left.
  EXPECT_EQ(ids(store.Strips().Newest(p.id, 4, all)),
            (std::vector<RecordId>{strips[1].id, strips[2].id, strips[3].id, strips[4].id}));
  EXPECT_FALSE(all);
  EXPECT_EQ(ids(store.Strips().Newest(p.id, 5, all)), ids(store.Strips().Of(p.id)));
  EXPECT_TRUE(all);
  EXPECT_EQ(store.Error(), "");

  // By id, only the processor's own: another's strip and no strip are not.
  Processor other;
  other.name = "P2";
  ASSERT_TRUE(writes.Begin());
  ASSERT_TRUE(store.Processors().Add(other));
  StripRecord theirs = Strip(other.id, "2026-12-01T08:00:00");
  ASSERT_TRUE(store.Strips().Add(theirs));
  ASSERT_TRUE(writes.Commit());
  // An id of another processor and an id that does not exist are left out without an error. The
  // answer is sorted because no order is assumed of ByIds, and the expected list counts on the
  // first strip of the batch having a lower id than the fourth.
  std::vector<RecordId> found = ids(store.Strips().ByIds(p.id, {strips[3].id, theirs.id, 99999, strips[0].id}));
  std::sort(found.begin(), found.end());
  EXPECT_EQ(found, (std::vector<RecordId>{strips[0].id, strips[3].id}));
  EXPECT_EQ(store.Error(), "");
}

// The overview read from the newest strips, or from the whole history when
// they do not decide it, is the whole history's: a long record in control,
// one out of control for longer than the newest strips, one without a
// baseline, and today before the newest strips.
TEST_P(RecordStoreTest, TheOverviewIsTheWholeHistorysHoweverItIsRead) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  Processor broken;
  broken.name = "P2";
  Processor bare;
  bare.name = "P3";
  ASSERT_TRUE(store.Processors().Add(broken));
  ASSERT_TRUE(store.Processors().Add(bare));
  for (const Processor* processor : {&p, &broken, &bare}) {
    std::vector<StripRecord> strips;
    for (int day = 0; day < 200; ++day) {
      char at[32];
      // Months of 28 days keep each date valid, February included. Day 199 gives month 1 + 199 /
      // 28 = 8 and day 1 + 199 % 28 = 4, so the last strip is of 2026-08-04.
      std::snprintf(at, sizeof at, "2026-%02d-%02dT08:00:00", 1 + day / 28, 1 + day % 28);
      StripRecord& s = strips.emplace_back(Strip(processor->id, at));
      if (processor == &broken && day >= 100) s.readings[0] = "0.40";  // fog far off from then on
      if (day % 9 == 0) s.note = "revisado";
    }
    ASSERT_TRUE(store.Strips().AddAllIfNew(strips)) << store.Error();
    // P3 stays without a baseline on purpose. The other two take their first five strips, which
    // for P2 lie well before its fog changes on day 100.
    if (processor == &bare) continue;
    BaselineRecord b;
    b.processorId = processor->id;
    for (int i = 0; i < 5; ++i) b.stripIds.push_back(strips[std::size_t(i)].id);
    ASSERT_TRUE(store.Baselines().Add(b)) << store.Error();
  }
  ASSERT_TRUE(writes.Commit());
  for (const Processor* processor : {&p, &broken, &bare}) {
    const Processor stored = *store.Processors().ById(processor->id);
    const HistoryLoad whole = LoadHistory(store, stored);
    ASSERT_TRUE(whole.history) << whole.error;
    // The first is the day of the last strip, the second the day after it, without a strip, and
    // the third is day 168 of the loop, with 31 later strips. That last case is the one where the
    // newest strips may all lie after "today".
    for (const char* today : {"2026-08-04", "2026-08-05", "2026-07-01"}) {
      SCOPED_TRACE(processor->name + " " + today);
      // The expected overview is computed from the fully loaded history, so the test compares two
      // ways of reading and does not repeat the rules. The control is compared through its status
      // text.
      const ProcessorOverview expected = OverviewOf(*whole.history, today);
      const OverviewLoad load = LoadOverview(store, stored, today);
      ASSERT_TRUE(load.overview) << load.error;
      const ProcessorOverview& o = *load.overview;
      ASSERT_EQ(o.lastStrip.has_value(), expected.lastStrip.has_value());
      EXPECT_EQ(o.lastStrip->id, expected.lastStrip->id);
      EXPECT_EQ(StatusText(o.lastControl), StatusText(expected.lastControl));
      EXPECT_EQ(o.todaysStripMissing, expected.todaysStripMissing);
      EXPECT_EQ(o.openActions, expected.openActions);
      EXPECT_EQ(o.withoutNote, expected.withoutNote);
    }
  }
  // What the cases stand for: P2 has a hundred open actions, P1 none.
  EXPECT_EQ(LoadOverview(store, *store.Processors().ById(broken.id), "2026-08-05").overview->openActions, 100);
}

TEST_P(RecordStoreTest, EventsAndBaselinesKeepTheirStrips) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  std::vector<RecordId> ids;
  for (int day = 1; day <= 6; ++day) {
    StripRecord s = Strip(p.id, "2026-12-0" + std::to_string(day) + "T08:00:00");
    ASSERT_TRUE(store.Strips().Add(s));
    ids.push_back(s.id);
  }
  BaselineRecord b;
  b.processorId = p.id;
  // The baseline takes five of the six strips, so reading back the exact list shows that the links
  // were stored and not simply every strip of the processor.
  b.stripIds = {ids.begin(), ids.begin() + 5};
  ASSERT_TRUE(store.Baselines().Add(b));
  EventRecord e;
  e.processorId = p.id;
  e.at = "2026-12-06T09:00:00";
  e.kind = EventKind::FilmCrossover;
  e.text = "lote 42";
  // Each pair joins two strips by their ids, and both the pairs and the order within them must
  // come back as given. The strips have to be stored first, since their ids come from Add.
  e.crossoverPairs = {{ids[0], ids[1]}, {ids[2], ids[3]}};
  ASSERT_TRUE(store.Events().Add(e));
  ASSERT_TRUE(writes.Commit());

  const auto baselines = store.Baselines().Of(p.id);
  ASSERT_EQ(baselines.size(), 1u);
  EXPECT_EQ(baselines[0].stripIds, b.stripIds);
  const auto events = store.Events().Of(p.id);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].kind, EventKind::FilmCrossover);
  EXPECT_EQ(events[0].crossoverPairs, e.crossoverPairs);
  ASSERT_TRUE(writes.Begin());
  ASSERT_TRUE(store.Events().Delete(e.id));
  ASSERT_TRUE(writes.Commit());
  EXPECT_TRUE(store.Events().Of(p.id).empty());
}

// The same history gives the same control on both database systems: the
// values computed from what each stored.
TEST_P(RecordStoreTest, TheHistoryIsComputedFromTheStoredReadings) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  std::vector<RecordId> ids;
  const char* speed[] = {"1.19", "1.20", "1.18", "1.19", "1.19", "1.25", "1.31", "1.36", "1.41", "1.35"};
  for (int day = 1; day <= 10; ++day) {
    StripRecord s = Strip(p.id, "2026-12-" + std::string(day < 10 ? "0" : "") + std::to_string(day) +
                                    "T08:00:00",
                          speed[day - 1]);
    ASSERT_TRUE(store.Strips().Add(s));
    ids.push_back(s.id);
  }
  BaselineRecord b;
  b.processorId = p.id;
  // Read before the commit: a connection sees its own uncommitted rows, so the ten strips are
  // already there to choose from. The first five are expected back.
  b.stripIds = SuggestBaselineStrips(store.Strips().Of(p.id), {});
  ASSERT_TRUE(store.Baselines().Add(b));
  ASSERT_TRUE(writes.Commit());
  EXPECT_EQ(b.stripIds, (std::vector<RecordId>{ids.begin(), ids.begin() + 5}));

  const HistoryLoad load = LoadHistory(store, *store.Processors().Find("P1"));
  ASSERT_TRUE(load.history) << load.error;
  const ProcessorHistory& h = *load.history;
  ASSERT_EQ(h.periods.size(), 1u);
  // The five baseline speeds are 1.19, 1.20, 1.18, 1.19 and 1.19; their mean is 5.95 / 5 = 1.19,
  // held as the whole number 1190 in thousandths.
  EXPECT_EQ(h.periods[0].baseline.reference.speed, 1190);
  std::vector<std::string> statuses;
  for (const auto& c : h.control) statuses.push_back(StatusText(c));
  // Day 6, at +0.06, is still in control, and day 7, at +0.12, is the first beyond the warning.
  // Day 10 falls from 1.41 to 1.35, which ends the run of rises, yet at +0.16 it is still beyond
  // the warning along with days 8 and 9.
  EXPECT_EQ(statuses, (std::vector<std::string>{"en control", "en control", "en control", "en control",
                                                "en control", "en control", "atención",
                                                // +0.12, +0.17: 2 of 3 beyond +0.10
                                                "fuera de control, tendencia: 2 de 3 más allá de la atención, por encima",
                                                // +0.06, +0.12, +0.17, +0.22 from day 6: four rises (day 5's 0
                                                // is within the repeatability and starts none)
                                                "fuera de control, tendencia: 4 seguidas en aumento",
                                                // then 2 of 3 beyond +0.10
                                                "fuera de control, tendencia: 2 de 3 más allá de la atención, por encima"}));
}

// Base+fog is controlled on each stored strip's own row 1 reading.
TEST_P(RecordStoreTest, EachStoredStripControlsItsOwnBaseFogReading) {
  Processor p;
  ASSERT_NO_FATAL_FAILURE(OpenWithProcessor(p));
  BaselineRecord b;
  b.processorId = p.id;
  for (int day = 1; day <= 7; ++day) {
    StripRecord s = Strip(p.id, "2026-12-0" + std::to_string(day) + "T08:00:00");
    // The baseline fog is 0.20, or 200 thousandths. Day 6 differs by 30 and day 7 by 40, so the
    // pair checks that the limit itself still counts as in control.
    if (day == 6) s.readings[0] = "0.23";  // +0.03: at the limit
    if (day == 7) s.readings[0] = "0.24";  // beyond it
    ASSERT_TRUE(store.Strips().Add(s));
    if (day <= 5) b.stripIds.push_back(s.id);
  }
  ASSERT_TRUE(store.Baselines().Add(b));
  ASSERT_TRUE(writes.Commit());
  const HistoryLoad load = LoadHistory(store, *store.Processors().Find("P1"));
  ASSERT_TRUE(load.history) << load.error;
  const auto& control = load.history->control;
  ASSERT_EQ(control.size(), 7u);
  EXPECT_EQ(control[5]->fog.value, 230);
  EXPECT_EQ(control[5]->fog.level, Level::InControl);
  EXPECT_EQ(control[6]->fog.value, 240);
  EXPECT_EQ(control[6]->fog.difference, 40);
  EXPECT_EQ(StatusText(control[6]), "fuera de control");
}

TEST_P(RecordStoreTest, ADatabaseOfANewerVersionIsRefusedAndNotWritten) {
  ASSERT_EQ(store.Open(address), "");
  {
    // Another program, a newer one, moves the schema on.
    RecordStore newer;
    std::vector<SchemaRevision> revisions = SchemaRevisions();
    // One revision is added after the known ones to play the newer program. The options hold only
    // a pointer to the list, so the list must stay alive while Open uses it.
    revisions.push_back({CurrentSchemaVersion() + 1, "a newer program's table",
                         {"CREATE TABLE later (x INTEGER)"}});
    RecordStore::Options options;
    options.revisions = &revisions;
    ASSERT_EQ(OpenAgain(newer, options), "");
  }
  QByteArray before;
  // Only SQLite keeps the record in one file whose bytes can be compared. A hash taken before and
  // after the refusal shows that not even a small write happened; on PostgreSQL only the message
  // is checked.
  if (GetParam() == Backend::Sqlite) {
    QFile f(QString::fromStdString(address.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    before = QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
  }
  RecordStore old;
  const std::string error = OpenAgain(old);
  EXPECT_NE(error.find("una versión más nueva de densilab-registro (esquema " +
                       std::to_string(CurrentSchemaVersion() + 1)),
            std::string::npos)
      << error;
  if (GetParam() == Backend::Sqlite) {
    QFile f(QString::fromStdString(address.file));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256), before);
  }
}

TEST_P(RecordStoreTest, ARecordThatDoesNotExistIsCreatedOnlyWhenAsked) {
  RecordStore::Options readOnly;
  readOnly.mayCreate = false;
  const std::string refused = store.Open(address, readOnly);
  // rfind with position 0 tests whether the message starts with this text, so more may follow it.
  EXPECT_EQ(refused.rfind("no existe el registro " + address.Describe(), 0), 0u) << refused;
  EXPECT_TRUE(store.Missing());
  if (GetParam() == Backend::Sqlite) {
    // SQLite creates a missing file by default when it opens one, so a refusal that left an empty
    // file behind would be caught here.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(address.file)));
  } else {
    std::string error;  // still without tables: a table of that name can be made
    EXPECT_TRUE(testing::TestDatabases::Exec(address, "CREATE TABLE schema_version (x INTEGER)", error)) << error;
    // The table must go again, or the Open below would meet a database that already has a
    // `schema_version` table of the wrong shape instead of an empty one.
    EXPECT_TRUE(testing::TestDatabases::Exec(address, "DROP TABLE schema_version", error)) << error;
  }
  ASSERT_EQ(store.Open(address), "");  // the same store, asked to create it
  EXPECT_TRUE(store.Created());
  EXPECT_FALSE(store.Missing());
  RecordStore again;
  ASSERT_EQ(again.Open(address, readOnly), "");
  EXPECT_FALSE(again.Created());
}

// Two programs opening one new PostgreSQL database at once: the second
// waits for the first's schema step under its lock, then finds the revision
// done and goes on from there, instead of building it again.
class SchemaRaceTest : public RecordStoreTest {};

TEST_P(SchemaRaceTest, ASecondProgramWaitsForTheSchemaBeingBuiltThenUsesIt) {
  // The name is kept outside the block because removeDatabase needs it after the block: Qt expects
  // the QSqlDatabase and its queries to be gone before their connection is removed.
  const QString connection = QStringLiteral("first-program");
  {
    QSqlDatabase first = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), connection);
    first.setHostName(QString::fromStdString(address.host));
    first.setPort(address.port);
    first.setUserName(QString::fromStdString(address.user));
    first.setDatabaseName(QString::fromStdString(address.database));
    ASSERT_TRUE(first.open());
    QSqlQuery q(first);
    ASSERT_TRUE(q.exec(QStringLiteral("BEGIN")));
    // This lock belongs to the transaction and ends with it, so the COMMIT further down is what
    // lets the second program continue. It must use the same key as the store, or the two would
    // not wait for each other.
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT pg_advisory_xact_lock(%1)").arg(kSchemaLockKey)));
    // The first program builds revision 1, not yet committed.
    const SqlDialect& dialect = SqlDialect::For(first);
    for (const char* statement : SchemaRevisions().front().statements) {
      // The revisions are written once for both database systems, with placeholders for the id
      // column and the key type. They are filled in from the dialect here because these statements
      // run without a RecordStore.
      QString sql = QString::fromUtf8(statement);
      sql.replace(QStringLiteral("{id}"), QString::fromUtf8(dialect.idColumn));
      sql.replace(QStringLiteral("{key}"), QString::fromUtf8(dialect.keyType));
      ASSERT_TRUE(q.exec(sql)) << q.lastError().text().toStdString();
    }
    // The version is set in the same transaction as the tables. PostgreSQL also rolls back and
    // hides uncommitted table creation, so the second program sees both or neither.
    ASSERT_TRUE(q.exec(QStringLiteral("UPDATE schema_version SET version = 1")));

    // The starting text makes the test fail if the thread never gets to assign its result. The
    // main thread reads it only after join, so the two never touch it at once.
    std::string secondError = "not opened";
    std::thread second([&] {
      RecordStore other;
      secondError = other.Open(address);
      if (other.Created()) secondError = "said it created the record";
    });
    // It waits for the lock: seen from the first program's connection.
    bool waiting = false;
    // At most 3000 rounds of 10 ms, about 30 seconds. Waiting for the lock to show up in pg_locks
    // proves that the second program really was blocked, which a fixed pause could not.
    for (int i = 0; i < 3000 && !waiting; ++i) {
      QSqlQuery locks(first);
      waiting = locks.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE locktype = 'advisory' AND NOT granted")) &&
                locks.next() && locks.value(0).toInt() == 1;
      if (!waiting) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    // EXPECT and not ASSERT: returning here would destroy a thread that has not been joined, which
    // ends the whole process. The COMMIT must run even when the check fails, or the second program
    // would stay blocked and join would not return.
    EXPECT_TRUE(waiting);
    EXPECT_TRUE(q.exec(QStringLiteral("COMMIT")));
    second.join();
    EXPECT_EQ(secondError, "");
  }
  QSqlDatabase::removeDatabase(connection);
  RecordStore third;
  ASSERT_EQ(third.Open(address), "");
  EXPECT_EQ(third.SchemaVersion(), CurrentSchemaVersion());
  EXPECT_FALSE(third.Created());
}

INSTANTIATE_TEST_SUITE_P(Backends, SchemaRaceTest, ::testing::Values(Backend::Postgres), testing::BackendName);

// An existing record climbs a revision a transaction: one that fails leaves
// it at the revision before, usable. A new record is built in one
// transaction: a failure leaves nothing, and the next program builds it whole.
TEST_P(RecordStoreTest, AFailedRevisionLeavesTheLastGoodOne) {
  std::vector<SchemaRevision> revisions = SchemaRevisions();
  revisions.push_back({CurrentSchemaVersion() + 1, "half a change",
                       {"CREATE TABLE half (x INTEGER)", "CREATE TABLE half (x INTEGER)"}});
  RecordStore::Options options;
  options.revisions = &revisions;
  for (const bool existing : {true, false}) {
    SCOPED_TRACE(existing ? "an existing record" : "a new one");
    std::string error;
    const DatabaseAddress where = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
    if (existing) {
      RecordStore first;
      ASSERT_EQ(first.Open(where), "");
    }
    RecordStore failing;
    error = failing.Open(where, options);
    EXPECT_NE(error.find("revisión " + std::to_string(CurrentSchemaVersion() + 1)), std::string::npos) << error;
    // The failing store is still in scope here, so its failed Open must not keep a lock that would
    // stop this one. Created() tells the cases apart: false where the record stood before, true
    // where the failure left nothing and this store built it.
    RecordStore current;
    ASSERT_EQ(current.Open(where), "");
    EXPECT_EQ(current.SchemaVersion(), CurrentSchemaVersion());
    EXPECT_EQ(current.Created(), !existing);
    EXPECT_TRUE(current.Processors().All().empty());
  }
}

// Two programs opening one new database at once: the schema is built once,
// whole, by one of them, and the other opens what it built.
TEST_P(RecordStoreTest, TwoProgramsOpeningANewDatabaseAtOnceBuildItOnce) {
  std::array<std::string, 2> errors{"not opened", "not opened"};
  // An array and not vector<bool>, because the two threads write their elements at the same time.
  // The elements of an array are separate objects, while vector<bool> may pack neighbours into one
  // byte.
  std::array<bool, 2> created{};
  std::array<int, 2> versions{};
  std::vector<std::thread> programs;
  for (std::size_t i = 0; i < 2; ++i) {
    programs.emplace_back([&, i] {
      // Each thread makes its own store, as a Qt database connection may only be used from the
      // thread that created it.
      RecordStore program;
      errors[i] = OpenAgain(program);
      created[i] = program.Created();
      versions[i] = program.SchemaVersion();
    });
  }
  for (std::thread& program : programs) program.join();
  EXPECT_EQ(errors[0], "");
  EXPECT_EQ(errors[1], "");
  // Different values mean that exactly one program reports having created the record.
  EXPECT_NE(created[0], created[1]);
  EXPECT_EQ(versions[0], CurrentSchemaVersion());
  EXPECT_EQ(versions[1], CurrentSchemaVersion());
}

// A record of every earlier revision, built by the migrations themselves and
// seeded, upgrades to the current one with its data and the new defaults.
TEST_P(RecordStoreTest, EachEarlierRevisionUpgradesWithItsData) {
  for (int from = 1; from < CurrentSchemaVersion(); ++from) {
    SCOPED_TRACE(from);
    std::string error;
    const DatabaseAddress older = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
    // Keeps the first `from` revisions. Both iterators must belong to one vector, so
    // SchemaRevisions() has to return a reference to a single list and not a new copy at each
    // call.
    const std::vector<SchemaRevision> revisions(SchemaRevisions().begin(), SchemaRevisions().begin() + from);
    {
      RecordStore old;
      RecordStore::Options options;
      options.revisions = &revisions;
      ASSERT_EQ(old.Open(older, options), "");
    }
    // The rows are written in plain SQL because opening the database with a current store would
    // upgrade it. The statements run at each earlier revision, so they may name only columns that
    // exist from revision 1 on; a later column here would break the first rounds.
    ASSERT_TRUE(testing::TestDatabases::Exec(
        older, "INSERT INTO processors (name, location, warning_limit) VALUES ('Sala 1', 'planta 2', 80)", error))
        << error;
    std::string strip = "INSERT INTO strips (processor_id, taken_at, readings_key, source_file, note";
    std::string values = "VALUES ((SELECT id FROM processors), '2026-12-01T08:00:00', 'clave', 'a.qcw', 'revisada'";
    for (int row = 1; row <= 21; ++row) {
      // The columns are named with two digits, r01 to r21, and row n gets the text "1.n". Row 21
      // therefore holds "1.21", which is what readings[20] must give after the upgrade.
      strip += QStringLiteral(", r%1").arg(row, 2, 10, QLatin1Char('0')).toStdString();
      values += ", '1." + std::to_string(row) + "'";
    }
    ASSERT_TRUE(testing::TestDatabases::Exec(older, (strip + ") " + values + ")").c_str(), error)) << error;
    // The order follows the foreign keys: processor, strip, baseline, then the link between the
    // last two. Selecting an id without a condition works because the new database has just one
    // row in each table.
    for (const char* sql :
         {"INSERT INTO baselines (processor_id, created_at) VALUES ((SELECT id FROM processors), '2026-12-02T08:00:00')",
          "INSERT INTO baseline_strips (baseline_id, strip_id) VALUES ((SELECT id FROM baselines), (SELECT id FROM strips))"}) {
      ASSERT_TRUE(testing::TestDatabases::Exec(older, sql, error)) << error;
    }
    RecordStore upgraded;
    ASSERT_EQ(upgraded.Open(older), "");
    EXPECT_EQ(upgraded.SchemaVersion(), CurrentSchemaVersion());
    const auto p = upgraded.Processors().Find("Sala 1");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->location, "planta 2");
    EXPECT_EQ(p->settings.warningLimit, 80);
    // The insert above did not name this or the next columns checked, so their values can only
    // come from the defaults of the upgrade.
    EXPECT_EQ(p->serial, SerialSettings{});  // 1200 baud, 7 bits, space parity, 1 stop bit
    EXPECT_EQ(p->stripFolder, "");
    EXPECT_EQ(p->workingDays.Code(), "12345");
    EXPECT_EQ(RunRulesCode(p->settings.runRules), "123");
    const auto strips = upgraded.Strips().Of(p->id);
    ASSERT_EQ(strips.size(), 1u);
    EXPECT_EQ(strips[0].readings[20], "1.21");
    EXPECT_EQ(strips[0].note, "revisada");
    EXPECT_EQ(strips[0].operatorName, "");
    EXPECT_FALSE(strips[0].Excluded());
    const auto baselines = upgraded.Baselines().Of(p->id);
    ASSERT_EQ(baselines.size(), 1u);
    EXPECT_EQ(baselines[0].stripIds, std::vector<RecordId>{strips[0].id});
    EXPECT_EQ(baselines[0].reason, "");
    EXPECT_TRUE(upgraded.ChangeLog().Of(0, "", "").empty());
    // An upgrade is one implicit site: no site, every processor in none.
    EXPECT_EQ(p->siteId, 0);
    EXPECT_TRUE(upgraded.Sites().All().empty());
    // The signatures come with the upgrade: empty, then one stored and read back.
    EXPECT_TRUE(upgraded.Signatures().Of(0).empty());
    EXPECT_EQ(upgraded.Error(), "");
    {
      testing::Writes w{upgraded};
      ASSERT_TRUE(w.Begin());
      // The log entry is added first because the signature refers to it through changeId, and Add
      // is what fills in row.id. Both are stored in one transaction.
      ChangeRecord row;
      row.processorId = p->id;
      row.subject = "firma";
      row.field = "revisado";
      ASSERT_TRUE(upgraded.ChangeLog().Add(row)) << upgraded.Error();
      SignatureRecord s;
      s.processorId = p->id;
      s.fromDay = s.toDay = "2026-12-01";
      s.name = "Dra. Ruiz";
      s.strips = 1;
      s.changeId = row.id;
      ASSERT_TRUE(upgraded.Signatures().Add(s)) << upgraded.Error();
      ASSERT_TRUE(w.Commit());
    }
    const auto signatures = upgraded.Signatures().Of(p->id);
    ASSERT_EQ(signatures.size(), 1u);
    EXPECT_EQ(signatures[0].name, "Dra. Ruiz");
    EXPECT_EQ(signatures[0].strips, 1);
    EXPECT_EQ(upgraded.Error(), "");
    // Its processors then go into sites, their strips and settings kept.
    SiteRecord north{0, "Centro Norte"};
    ASSERT_TRUE(AddSite(upgraded, north)) << upgraded.Error();
    // Starts from the stored processor and changes only its site, since SaveProcessor gets a whole
    // Processor and the limit of 80 is expected to survive. AddSite has set north.id by now.
    Processor moved = *upgraded.Processors().Find("Sala 1");
    moved.siteId = north.id;
    ASSERT_TRUE(SaveProcessor(upgraded, moved)) << upgraded.Error();
    const auto inSite = upgraded.Processors().Find("Sala 1");
    ASSERT_TRUE(inSite);
    EXPECT_EQ(inSite->siteId, north.id);
    EXPECT_EQ(inSite->settings.warningLimit, 80);
    EXPECT_EQ(upgraded.Strips().Of(p->id).size(), 1u);
  }
}

// An empty database is one that Open may build in, but one that has tables and no version belongs
// to something else. Open must refuse it instead of adding its own tables beside them.
TEST_P(RecordStoreTest, TablesWithoutAVersionAreNotARecord) {
  std::string failure;
  ASSERT_TRUE(testing::TestDatabases::Exec(address, "CREATE TABLE other (x INTEGER)", failure)) << failure;
  const std::string error = store.Open(address);
  EXPECT_NE(error.find("no es un registro"), std::string::npos) << error;
}

// A suite defined with TEST_P runs only for the values given to it by name. SchemaRaceTest shares
// this fixture but has its own line above, which leaves out SQLite.
INSTANTIATE_TEST_SUITE_P(Backends, RecordStoreTest,
                         ::testing::Values(Backend::Sqlite, Backend::Postgres), testing::BackendName);

// SQLite only: files that are not a record, and a second writer.
class SqliteFileTest : public ::testing::Test {
 protected:
  testing::TestDatabases databases;
};

// Records already hold these keys in their unique index: the key of a list
// of readings never changes, or a strip imported again would be a new one.
TEST_F(SqliteFileTest, TheReadingsKeyIsTheOneEarlierRecordsHold) {
  DatabaseAddress a;
  a.file = (databases.Folder() + "/keys.sqlite").toStdString();
  RecordStore store;
  testing::Writes writes(store);
  ASSERT_EQ(store.Open(a), "");
  Processor p;
  p.name = "P1";
  ASSERT_TRUE(writes.Begin());
  ASSERT_TRUE(store.Processors().Add(p));
  StripRecord s = Strip(p.id, "2026-12-01T08:00:00");
  // In UTF-8 this letter takes two bytes, so a length counted in characters would be 1 instead of
  // 2 and give another key. The empty reading below checks the length zero.
  s.readings[3] = "ñ";  // lengths count bytes
  s.readings[4] = "";
  ASSERT_TRUE(store.Strips().Add(s)) << store.Error();
  ASSERT_TRUE(writes.Commit());
  QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("keys"));
  db.setDatabaseName(QString::fromStdString(a.file));
  ASSERT_TRUE(db.open());
  {
    QSqlQuery q(db);
    ASSERT_TRUE(q.exec(QStringLiteral("SELECT readings_key FROM strips")));
    ASSERT_TRUE(q.next());
    // The expected key is written out and not computed, so a change in how keys are made fails
    // here. Replacing the text to make the test pass would give up the match with the keys already
    // stored.
    EXPECT_EQ(q.value(0).toString(),
              QStringLiteral("fa2928636c1511add0e45d6a43c26d43a5ff371c6e0dbc3f31cec447cdd763fe"));
  }
  db.close();
  // The query is already gone with its block; assigning an empty QSqlDatabase drops the last
  // handle, so that removeDatabase finds the connection unused.
  db = QSqlDatabase();
  QSqlDatabase::removeDatabase(QStringLiteral("keys"));
}

TEST_F(SqliteFileTest, AFileThatIsNotADatabaseIsRefusedUntouched) {
  const QString path = databases.Folder() + "/notes.txt";
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // The 200 lines of 25 bytes make 5000 bytes, well beyond SQLite's 100-byte header. An empty
    // file would not do, because SQLite takes one for a new, empty database.
    f.write(QByteArray("these are not the droids\n").repeated(200));
  }
  DatabaseAddress a;
  a.file = path.toStdString();
  RecordStore store;
  const std::string error = store.Open(a);
  EXPECT_NE(error.find("el archivo no es una base de datos"), std::string::npos) << error;
  QFile f(path);
  ASSERT_TRUE(f.open(QIODevice::ReadOnly));
  EXPECT_EQ(f.readAll(), QByteArray("these are not the droids\n").repeated(200));
}

TEST_F(SqliteFileTest, ASecondWriterWaitsThenReportsTheDatabaseBusy) {
  std::string error;
  const DatabaseAddress a = databases.Make(Backend::Sqlite, error);
  RecordStore first;
  testing::Writes firstWrites(first);
  ASSERT_EQ(first.Open(a), "");
  ASSERT_TRUE(firstWrites.Begin());  // holds the write lock
  RecordStore second;
  testing::Writes secondWrites(second);
  RecordStore::Options quick;
  quick.busyTimeoutMs = 200;
  // Succeeds although the first store holds the write lock, so opening a record that is already
  // current must not need that lock. The short wait of 200 ms keeps the refused Begin below quick.
  ASSERT_EQ(second.Open(a, quick), "");
  EXPECT_FALSE(secondWrites.Begin());
  EXPECT_NE(second.Error().find("la base de datos está ocupada"), std::string::npos) << second.Error();
  firstWrites.Rollback();
  // The same store that was refused now gets the lock, so a busy database leaves it usable and the
  // caller can try again.
  EXPECT_TRUE(secondWrites.Begin()) << second.Error();
  secondWrites.Rollback();
}

TEST_F(SqliteFileTest, TheDefaultRecordsFolderIsMadeWithTheRecordOnly) {
  DatabaseAddress a;
  a.file = (databases.Folder() + QStringLiteral("/densilab/densilab-registro/registro.sqlite")).toStdString();
  RecordStore::Options options;
  // With both options given, mayCreate decides: a missing record is reported and no folder is made
  // for it. Once creation is allowed, the two missing folder levels are made along with the file.
  options.mayCreate = false;
  options.makeFolder = true;
  RecordStore reader;
  EXPECT_EQ(reader.Open(a, options), "no existe el registro " + a.file);
  EXPECT_FALSE(QFileInfo::exists(databases.Folder() + QStringLiteral("/densilab")));
  options.mayCreate = true;
  RecordStore writer;
  ASSERT_EQ(writer.Open(a, options), "");
  EXPECT_TRUE(QFile::exists(QString::fromStdString(a.file)));
}

}  // namespace
}  // namespace densilab
