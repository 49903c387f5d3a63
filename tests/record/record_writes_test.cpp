/*
 * Checks that writes to the record are all or nothing, with the same tests run on SQLite and on
 * PostgreSQL. The fixture opens a store on a database of its own and puts in a processor and six
 * strips; a test then saves, edits or deletes through functions that return a WriteOutcome and
 * reads the result back through the store. Failures are provoked in the database, by an id that
 * does not exist, a refused insert or a check that fires at commit. The tests for new strips add a
 * fake file system, because there a file and a row have to agree at the end.
 */
#include "record/record_writes.h"

#include <gtest/gtest.h>

#include <functional>

#include "control/new_strip_control.h"
#include "record/history_load.h"
#include "record/new_strip_save.h"
#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/strip_edits.h"
#include "record/test_databases.h"
#include "record/test_writes.h"
#include "strip/strip_format.h"
#include "support/fake_files.h"

namespace densilab {
namespace {

using testing::Backend;

// Row n reads "0." followed by 10 + n, so row 1 is 0.11 and row 21 is 0.31. Row 10, at index 9,
// would be 0.20 but takes the speed argument instead. The values serve to be stored and compared;
// the test of the status needs a real curve and brings its own.
std::array<std::string, 21> Readings(const std::string& speed = "1.19") {
  std::array<std::string, 21> r;
  for (int row = 1; row <= 21; ++row) r[static_cast<std::size_t>(row - 1)] = "0." + std::to_string(10 + row);
  r[9] = speed;
  return r;
}

// A record with the processor P1 and six strips, 2026-12-01 to 06.
class RecordWritesTest : public ::testing::TestWithParam<Backend> {
 protected:
  // The processor goes through SaveProcessor, which also writes a change-log row, while the strips
  // are added straight to their table and log nothing. The log therefore holds one row when a test
  // begins, and the counts in the tests build on that. A fatal failure here makes GoogleTest skip
  // the test body, so no test runs on a half-filled record.
  void SetUp() override {
    std::string error;
    address = databases.Make(GetParam(), error);
    ASSERT_EQ(error, "");
    ASSERT_EQ(store.Open(address), "");
    p1.name = "P1";
    const WriteOutcome saved = SaveProcessor(store, p1);
    ASSERT_TRUE(saved) << saved.reason;
    testing::Writes writes(store);
    ASSERT_TRUE(writes.Begin());
    for (int day = 1; day <= 6; ++day) {
      StripRecord s;
      s.processorId = p1.id;
      s.takenAt = "2026-12-0" + std::to_string(day) + "T08:00:00";
      s.readings = Readings();
      ASSERT_TRUE(store.Strips().Add(s));
      // Add fills in the id, and the ids are collected from the oldest strip to the newest: ids[0]
      // is 1 December and ids[5] is 6 December.
      ids.push_back(s.id);
    }
    ASSERT_TRUE(writes.Commit());
  }
  // Only builds the event. A test stores it with SaveEvent, which fills in the id used for later
  // edits and deletes.
  EventRecord Crossover(std::vector<std::pair<RecordId, RecordId>> pairs) const {
    EventRecord e;
    e.processorId = p1.id;
    e.at = "2026-12-06T09:00:00";
    e.kind = EventKind::FilmCrossover;
    e.crossoverPairs = std::move(pairs);
    return e;
  }
  // Makes every later commit that stored a strip fail, as a constraint the
  // database checks only then.
  void FailCommitsThatAddAStrip() {
    // An ASSERT in a helper leaves only the helper, so the caller wraps the call in
    // ASSERT_NO_FATAL_FAILURE to stop the test too.
    std::string error;
    if (GetParam() == Backend::Sqlite) {
      // The foreign key is deferred, so SQLite accepts a row that points to a missing strip and
      // checks it at COMMIT. It does so only on a connection that has foreign keys switched on.
      ASSERT_TRUE(testing::TestDatabases::Exec(
          address, "CREATE TABLE commit_guard (strip_id INTEGER REFERENCES strips (id) DEFERRABLE INITIALLY DEFERRED)",
          error))
          << error;
      // No strip has the id -1, so each strip inserted leaves a reference that cannot be met: the
      // insert succeeds and the commit fails.
      ASSERT_TRUE(testing::TestDatabases::Exec(
          address, "CREATE TRIGGER guard_strips AFTER INSERT ON strips BEGIN INSERT INTO commit_guard VALUES (-1); END",
          error))
          << error;
    } else {
      // The function comes first because the trigger below names it.
      ASSERT_TRUE(testing::TestDatabases::Exec(
          address,
          "CREATE FUNCTION refuse_strip() RETURNS trigger LANGUAGE plpgsql AS "
          "$$ BEGIN RAISE EXCEPTION 'refused at commit'; END $$",
          error))
          << error;
      // A constraint trigger that is initially deferred calls its function at commit, not at the
      // insert, so the exception comes at the same point as the broken key on SQLite.
      ASSERT_TRUE(testing::TestDatabases::Exec(
          address,
          "CREATE CONSTRAINT TRIGGER guard_strips AFTER INSERT ON strips DEFERRABLE INITIALLY DEFERRED "
          "FOR EACH ROW EXECUTE FUNCTION refuse_strip()",
          error))
          << error;
    }
  }

  // Members are destroyed in reverse order, so the store goes before the object that made the
  // database it is open on.
  testing::TestDatabases databases;
  DatabaseAddress address;
  RecordStore store;
  Processor p1;
  std::vector<RecordId> ids;
};

TEST_P(RecordWritesTest, ABaselineIsStoredWholeOrNotAtAll) {
  BaselineRecord b;
  b.processorId = p1.id;
  b.createdAt = "2026-12-06T10:00:00";
  b.stripIds = {ids.begin(), ids.begin() + 5};
  ASSERT_TRUE(SaveBaseline(store, b));
  EXPECT_NE(b.id, 0);

  // A strip that is not in the record: its row fails, and the baseline's
  // own row goes with it.
  BaselineRecord bad = b;
  // The copy carries the id filled in by the first save; 0 makes it a new baseline again.
  bad.id = 0;
  // Four of the five ids are good, so a save without a rollback could leave part of a baseline
  // behind.
  bad.stripIds.back() = 9999;
  const WriteOutcome outcome = SaveBaseline(store, bad);
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Failed);
  EXPECT_NE(outcome.reason, "");
  const auto stored = store.Baselines().Of(p1.id);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].id, b.id);
  EXPECT_EQ(stored[0].stripIds, b.stripIds);
}

TEST_P(RecordWritesTest, ASetAsideStripIsRefusedForANewBaselineAndNothingIsStored) {
  ASSERT_TRUE(ExcludeStrip(store, p1.id, ids[2], "tira velada"));
  BaselineRecord b;
  b.processorId = p1.id;
  b.stripIds = ids;  // six strips: five would still count without it
  const WriteOutcome outcome = SaveBaseline(store, b);
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Refused);
  EXPECT_EQ(outcome.reason, "la tira " + std::to_string(ids[2]) +
                                " está apartada (tira velada) y no puede formar parte de una referencia");
  EXPECT_TRUE(store.Baselines().Of(p1.id).empty());
  EXPECT_EQ(store.ChangeLog().Of(0, "", "").size(), 2u);  // the processor's and the strip's, nothing more
}

// The change-log row is part of the change's own transaction: a row that
// cannot be written leaves no baseline, event or setting behind.
TEST_P(RecordWritesTest, AChangeLogRowThatFailsLeavesNoChangeBehind) {
  EventRecord kept = Crossover({});
  kept.kind = EventKind::Other;
  kept.text = "antes";
  ASSERT_TRUE(SaveEvent(store, kept));
  std::string error;
  ASSERT_TRUE(testing::TestDatabases::RefuseWrites(address, "change_log", "INSERT", error)) << error;
  // Taken after the kept event is saved, so the count already includes the rows logged during the
  // preparation.
  const std::size_t logged = store.ChangeLog().Of(0, "", "").size();

  BaselineRecord b;
  b.processorId = p1.id;
  b.stripIds = {ids.begin(), ids.begin() + 5};
  EventRecord added = kept;
  added.text = "otro";
  EventRecord edited = kept;
  edited.text = "después";
  Processor p2;
  p2.name = "P2";
  Processor changed = p1;
  changed.location = "planta 2";
  // Held as functions so that none of the writes runs before the loop, where the trace names the
  // one that broke an expectation.
  const std::pair<const char*, std::function<WriteOutcome()>> writes[] = {
      {"baseline", [&] { return SaveBaseline(store, b); }},
      {"new event", [&] { return SaveEvent(store, added); }},
      {"edited event", [&] { return SaveEvent(store, edited, kept.id); }},
      {"deleted event", [&] { return DeleteEvent(store, kept.id); }},
      {"new processor", [&] { return SaveProcessor(store, p2); }},
      {"changed processor", [&] { return SaveProcessor(store, changed); }},
  };
  for (const auto& [what, write] : writes) {
    SCOPED_TRACE(what);
    EXPECT_EQ(write().status, WriteOutcome::Status::Failed);
  }
  EXPECT_TRUE(store.Baselines().Of(p1.id).empty());
  const std::vector<EventRecord> events = store.Events().Of(p1.id);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, kept.id);
  EXPECT_EQ(events[0].text, "antes");
  EXPECT_FALSE(store.Processors().Find("P2"));
  EXPECT_EQ(store.Processors().Find("P1")->location, "");
  EXPECT_EQ(store.ChangeLog().Of(0, "", "").size(), logged);

  ASSERT_TRUE(testing::TestDatabases::DropRefusal(address, "change_log", error)) << error;
  // The same baseline now goes through on the same store: the failed writes left no transaction
  // open that would block it.
  EXPECT_TRUE(SaveBaseline(store, b));
}

TEST_P(RecordWritesTest, AnEditReplacesTheEventAndItsPairsInOneTransaction) {
  EventRecord first = Crossover({{ids[0], ids[1]}, {ids[2], ids[3]}});
  ASSERT_TRUE(SaveEvent(store, first));
  const RecordId firstId = first.id;

  EventRecord edited = Crossover({{ids[0], ids[2]}});
  edited.text = "lote 43";
  // The third argument is the id of the event to replace. The checks below look for edited.id, not
  // firstId, since that is the id the stored event goes by afterwards.
  ASSERT_TRUE(SaveEvent(store, edited, firstId));
  auto events = store.Events().Of(p1.id);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, edited.id);
  EXPECT_EQ(events[0].text, "lote 43");
  // The first version had two pairs and the edit has one, so pairs left over from the old version
  // would show here.
  EXPECT_EQ(events[0].crossoverPairs, edited.crossoverPairs);

  // An edit whose new pairs cannot be stored keeps the event as it was.
  EventRecord broken = Crossover({{ids[0], 9999}});
  // The replacement fails on strip 9999, and by then the old version may already be gone within
  // the transaction. The rollback has to bring back the event row and its pair alike.
  EXPECT_EQ(SaveEvent(store, broken, edited.id).status, WriteOutcome::Status::Failed);
  events = store.Events().Of(p1.id);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].id, edited.id);
  EXPECT_EQ(events[0].crossoverPairs, edited.crossoverPairs);

  ASSERT_TRUE(DeleteEvent(store, edited.id));
  EXPECT_TRUE(store.Events().Of(p1.id).empty());
  // An earlier save on this store failed, yet no error is left standing after the delete that
  // succeeded.
  EXPECT_EQ(store.Error(), "");
}

TEST_P(RecordWritesTest, AProcessorIsCheckedNamedOnceAndKeepsItsId) {
  Processor p2;
  p2.name = "P2";
  // The action limit keeps its default. The test needs that default to be above 90 and no higher
  // than 150, because 150 is refused here and 90 is accepted below.
  p2.settings.warningLimit = 150;  // not below the action limit
  WriteOutcome outcome = SaveProcessor(store, p2);
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Refused);
  EXPECT_EQ(outcome.reason, "el límite de atención ha de ser menor que el de fuera de control");
  EXPECT_EQ(p2.id, 0);
  EXPECT_FALSE(store.Processors().Find("P2"));

  // The refusal left the id at 0, so this save adds a processor instead of changing one.
  p2.settings.warningLimit = 90;
  ASSERT_TRUE(SaveProcessor(store, p2));
  ASSERT_NE(p2.id, 0);
  EXPECT_NE(p2.id, p1.id);

  Processor renamed = p2;
  // The copy has p2's id, so the name belongs to a different processor. In the last save of this
  // test the name found is the processor's own and is accepted.
  renamed.name = "P1";  // another processor's name
  outcome = SaveProcessor(store, renamed);
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Refused);
  EXPECT_EQ(outcome.reason, "ya hay una procesadora llamada P1");
  EXPECT_EQ(store.Processors().Find("P1")->id, p1.id);

  renamed.name = "P2 nueva";
  renamed.location = "planta 2";
  ASSERT_TRUE(SaveProcessor(store, renamed));
  EXPECT_EQ(renamed.id, p2.id);
  const auto stored = store.Processors().Find("P2 nueva");
  ASSERT_TRUE(stored);
  EXPECT_EQ(stored->id, p2.id);
  EXPECT_EQ(stored->location, "planta 2");
  EXPECT_EQ(stored->settings.warningLimit, 90);
  EXPECT_FALSE(store.Processors().Find("P2"));
  // Saving it unchanged under its own name is no clash.
  EXPECT_TRUE(SaveProcessor(store, renamed));
}

// Adds a fake file system to the record of the base fixture, for saves that write a file and a row
// together. It inherits the processor and the six strips, so a stored strip makes seven and a
// failed save leaves six.
class NewStripSaveTest : public RecordWritesTest {
 protected:
  // Directory and file name joined by a slash must equal path below, or the tests would look at
  // the wrong file. The date is later than the fixture's strips, which puts this strip last in the
  // processor's list.
  NewStrip Today(const std::string& speed = "1.25") const {
    return {p1.id, "2026-12-22T08:15:00", Readings(speed), "/tiras", "2026-12-22.qcw"};
  }
  std::size_t StoredStrips() { return store.Strips().Of(p1.id).size(); }

  testing::FakeFiles files;
  const std::string path = "/tiras/2026-12-22.qcw";
};

TEST_P(NewStripSaveTest, TheFileAndTheRowAreBothStored) {
  ASSERT_TRUE(SaveNewStrip(store, files, Today()));
  EXPECT_EQ(files.files[path], EncodeStrip(Readings("1.25")));
  const auto strips = store.Strips().Of(p1.id);
  ASSERT_EQ(strips.size(), 7u);
  EXPECT_EQ(strips.back().sourceFile, "2026-12-22.qcw");
  EXPECT_EQ(strips.back().readings[9], "1.25");

  // The same strip again: refused, and the file as the user left it.
  files.files[path] = "editado a mano\r\n";
  // Comparing the number of writes as well as the contents rules out a save that overwrote the
  // file and then put it back.
  const std::size_t writes = files.writes.size();
  const WriteOutcome again = SaveNewStrip(store, files, Today());
  EXPECT_EQ(again.status, WriteOutcome::Status::Refused);
  EXPECT_NE(again.reason.find("ya está en el registro"), std::string::npos) << again.reason;
  EXPECT_EQ(files.files[path], "editado a mano\r\n");
  EXPECT_EQ(files.writes.size(), writes);
  EXPECT_EQ(StoredStrips(), 7u);
}

// What the dialog shows before saving is what the record then says of the
// saved strip: in control, beyond the warning, beyond the action limit.
TEST_P(NewStripSaveTest, TheStatusShownBeforeSavingIsTheSavedStripsStatus) {
  // A characteristic curve, so that the baseline finds its steps.
  const auto curve = [](const std::string& speed) {
    std::array<std::string, 21> r{"0.20", "0.21", "0.23", "0.27", "0.34", "0.45", "0.60", "0.78", "0.98", "1.19", "1.40",
                                  "1.61", "1.82", "2.02", "2.21", "2.38", "2.53", "2.65", "2.74", "2.80", "2.84"};
    r[9] = speed;
    return r;
  };
  std::vector<RecordId> curves;
  {
    // The block ends this transaction before SaveBaseline starts its own. If an ASSERT returns
    // early, the strips added so far are rolled back.
    SqlTransaction write(store);
    for (int day = 10; day <= 14; ++day) {
      StripRecord s;
      s.processorId = p1.id;
      s.takenAt = "2026-12-" + std::to_string(day) + "T08:00:00";
      s.readings = curve("1.19");
      ASSERT_TRUE(store.Strips().Add(s));
      curves.push_back(s.id);
    }
    ASSERT_TRUE(write.Commit());
  }
  BaselineRecord b;
  b.processorId = p1.id;
  b.stripIds = curves;
  ASSERT_TRUE(SaveBaseline(store, b));
  int day = 20;
  // Against the baseline's 1.19 these readings are higher by 0.00, 0.12 and 0.21, one for each of
  // the three states.
  for (const char* speed : {"1.19", "1.31", "1.40"}) {
    SCOPED_TRACE(speed);
    NewStrip strip = Today(speed);
    strip.readings = curve(speed);
    // The days run 21, 22, 23. Each strip thus has its own file name and is the newest in the
    // history, where control.back() finds it.
    strip.takenAt = "2026-12-" + std::to_string(++day) + "T08:15:00";
    strip.name = strip.takenAt.substr(0, 10) + ".qcw";
    // Loaded before the save, so the strip is not yet part of the history it is judged against.
    const HistoryLoad before = LoadHistory(store, p1);
    ASSERT_TRUE(before.history) << before.error;
    const std::optional<StripControl> shown = ControlOfNewStrip(*before.history, strip.takenAt, strip.readings);
    ASSERT_TRUE(SaveNewStrip(store, files, strip));
    const HistoryLoad after = LoadHistory(store, p1);
    ASSERT_TRUE(after.history) << after.error;
    // Both values are optional and are dereferenced below, so an empty one has to stop the test
    // here.
    ASSERT_TRUE(shown && after.history->control.back());
    EXPECT_EQ(StatusText(shown), StatusText(after.history->control.back()));
    EXPECT_EQ(shown->speed.difference, after.history->control.back()->speed.difference);
    EXPECT_EQ(shown->contrast.difference, after.history->control.back()->contrast.difference);
  }
  const HistoryLoad last = LoadHistory(store, p1);
  // Equal texts alone would also pass if all three strips had the same status. Searching backwards
  // from position 0 finds only a prefix, so the last status must begin with these words.
  EXPECT_EQ(StatusText(last.history->control.back()).rfind("fuera de control", 0), 0u);
}

TEST_P(NewStripSaveTest, AFileThatFailsPartWayLeavesNoRow) {
  files.files[path] = "la tira de ayer\r\n";
  // The fake write breaks off after 40 bytes, which is less than the encoded strip. Those bytes
  // end up in partial and the target keeps its old text.
  files.failAfterBytes = 40;
  const WriteOutcome outcome = SaveNewStrip(store, files, Today());
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Failed);
  EXPECT_NE(outcome.reason.find("no queda espacio en el dispositivo"), std::string::npos) << outcome.reason;
  EXPECT_EQ(files.partial.size(), 40u);
  EXPECT_EQ(files.files[path], "la tira de ayer\r\n");
  EXPECT_EQ(StoredStrips(), 6u);
}

TEST_P(NewStripSaveTest, ACommitThatFailsPutsTheFileBackAsItWas) {
  ASSERT_NO_FATAL_FAILURE(FailCommitsThatAddAStrip());
  // Replacing a file: it gets its old bytes back.
  files.files[path] = "la tira de ayer\r\n";
  WriteOutcome outcome = SaveNewStrip(store, files, Today());
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Failed);
  EXPECT_NE(outcome.reason.find("El archivo queda como estaba"), std::string::npos) << outcome.reason;
  EXPECT_EQ(files.files[path], "la tira de ayer\r\n");
  // Yesterday's text was put into the fake directly and does not count as a write.
  EXPECT_EQ(files.writes.size(), 2u);  // the strip, then the old bytes
  // A new file: it is removed.
  files.files.clear();
  outcome = SaveNewStrip(store, files, Today());
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Failed);
  EXPECT_FALSE(files.IsOrdinaryFile(path));
  // Holds for both attempts: the six are the fixture's own strips.
  EXPECT_EQ(StoredStrips(), 6u);
}

TEST_P(RecordWritesTest, ATransactionNotCommittedIsRolledBack) {
  {
    SqlTransaction transaction(store);
    ASSERT_TRUE(transaction);
    Processor p2;
    p2.name = "P2";
    // Visible only inside the transaction; the end of the block destroys it without a Commit,
    // which undoes the insert.
    ASSERT_TRUE(store.Processors().Add(p2));
  }
  EXPECT_FALSE(store.Processors().Find("P2"));

  SqlTransaction transaction(store);
  ASSERT_TRUE(transaction);
  Processor p3;
  p3.name = "P3";
  ASSERT_TRUE(store.Processors().Add(p3));
  EXPECT_TRUE(transaction.Commit());
  // A transaction is spent once committed: it tests false, and a second Commit reports failure
  // without touching what was stored.
  EXPECT_FALSE(transaction);
  EXPECT_FALSE(transaction.Commit());
  EXPECT_TRUE(store.Processors().Find("P3"));
  // The store is free for the next write.
  SqlTransaction next(store);
  EXPECT_TRUE(next) << store.Error();
}

// Each test runs once per backend. The leading colons matter: inside densilab, plain testing means
// the project's own namespace, not GoogleTest's.
INSTANTIATE_TEST_SUITE_P(Backends, RecordWritesTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);
// A derived fixture does not share the base's instantiation; without this line its tests would not
// be run on either backend.
INSTANTIATE_TEST_SUITE_P(Backends, NewStripSaveTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
