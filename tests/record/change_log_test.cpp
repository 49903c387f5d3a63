/*
 * Checks which rows the record's write operations leave in the change log, against each database
 * backend in turn. The fixture opens a new store with a fixed clock and the user "ana" and saves
 * one processor, which is itself logged. NewRows then works as a moving window over the log: each
 * call returns what was added since the one before, so tests also call it just to discard the rows
 * of their preparation. Refused operations are checked the same way, by an empty window.
 */
#include <gtest/gtest.h>

#include "record/fake_strip_source.h"
#include "record/new_strip_save.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/strip_edits.h"
#include "record/strip_import.h"
#include "record/test_databases.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

// Rows 1 to 21 read 0.11 to 0.31, except that row 10, at index 9, takes the given speed. Changing
// that one value is enough to make strips with different contents.
std::array<std::string, 21> Readings(const std::string& speed = "1.19") {
  std::array<std::string, 21> r;
  for (int row = 1; row <= 21; ++row) r[std::size_t(row - 1)] = "0." + std::to_string(10 + row);
  r[9] = speed;
  return r;
}

// A strip file here is simply the 21 readings in row order, each ended by CR LF.
std::string StripBytes(const std::string& speed) {
  std::string bytes;
  for (const std::string& reading : Readings(speed)) bytes += reading + "\r\n";
  return bytes;
}

// What each use case writes to the change log, in its transaction.
class ChangeLogTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Saving the processor also sets p1.id, which the strips, baselines and events of the tests
  // refer to. Its log row is still unread when a test starts.
  void SetUp() override {
    ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "ana", address), "");
    p1.name = "P1";
    ASSERT_TRUE(SaveProcessor(store, p1));
  }
  // The rows written since the last call.
  std::vector<ChangeRecord> NewRows() {
    // Processor 0 stands for every processor, and empty dates leave both ends open. The std::min
    // below keeps the start iterator inside the vector should the log be shorter than before.
    std::vector<ChangeRecord> all = store.ChangeLog().Of(0, "", "");
    std::vector<ChangeRecord> rows(all.begin() + std::ptrdiff_t(std::min(seen, all.size())), all.end());
    seen = all.size();
    return rows;
  }
  // The file name is made from the day alone, the first ten characters of the time, so two strips
  // of one day would share a name.
  RecordId AddStrip(const std::string& at) {
    const NewStrip strip{p1.id, at, Readings(), "/tiras", at.substr(0, 10) + ".qcw", "AG"};
    EXPECT_TRUE(SaveNewStrip(store, files, strip));
    return store.Strips().Of(p1.id).back().id;
  }

  // Members are destroyed in reverse order, so the store goes before the clock and the databases
  // it was opened with.
  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-12-01T07:00:00"};
  RecordStore store;
  testing::FakeFiles files;
  Processor p1;
  std::size_t seen = 0;
};

TEST_P(ChangeLogTest, AProcessorIsLoggedWhenAddedAndEachSettingItChanges) {
  std::vector<ChangeRecord> rows = NewRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].processorId, p1.id);
  EXPECT_EQ(rows[0].subject, "procesadora");
  EXPECT_EQ(rows[0].field, "alta");
  EXPECT_NE(rows[0].newValue.find("nombre: P1; "), std::string::npos) << rows[0].newValue;
  EXPECT_NE(rows[0].newValue.find("días de trabajo: 12345"), std::string::npos) << rows[0].newValue;
  EXPECT_EQ(rows[0].who, "ana");
  EXPECT_EQ(rows[0].at, "2026-12-01T07:00:00");

  // The limit is held in thousandths: 80 is logged as "0.08" and the earlier value as "0.10". Two
  // changed settings give two rows, each with its old and new value.
  p1.settings.warningLimit = 80;
  p1.workingDays = *WorkingDays::FromCode("123456");
  ASSERT_TRUE(SaveProcessor(store, p1));
  EXPECT_EQ(store.Processors().Find("P1")->workingDays.Code(), "123456");
  rows = NewRows();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].field, "límite de atención");
  EXPECT_EQ(rows[0].oldValue, "0.10");
  EXPECT_EQ(rows[0].newValue, "0.08");
  EXPECT_EQ(rows[1].field, "días de trabajo");
  EXPECT_EQ(rows[1].oldValue, "12345");
  EXPECT_EQ(rows[1].newValue, "123456");
  // Saved unchanged: nothing to log.
  ASSERT_TRUE(SaveProcessor(store, p1));
  EXPECT_TRUE(NewRows().empty());
}

TEST_P(ChangeLogTest, StripsBaselinesAndEventsAreLogged) {
  // Discards the row for the processor added in SetUp, so that the next window holds the strip
  // alone.
  NewRows();
  const RecordId first = AddStrip("2026-12-01T08:00:00");
  EXPECT_EQ(store.Strips().Of(p1.id).back().operatorName, "AG");
  std::vector<ChangeRecord> rows = NewRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].subject, "tira " + std::to_string(first));
  EXPECT_EQ(rows[0].field, "tira nueva");
  EXPECT_EQ(rows[0].newValue, "2026-12-01T08:00:00, 2026-12-01.qcw, operador AG");

  BaselineRecord b;
  b.processorId = p1.id;
  b.stripIds = {first};
  b.reason = "nuevo tipo de química";
  ASSERT_TRUE(SaveBaseline(store, b));
  EXPECT_EQ(store.Baselines().Of(p1.id).at(0).reason, "nuevo tipo de química");
  EXPECT_EQ(store.Baselines().Of(p1.id).at(0).createdAt, "2026-12-01T07:00:00");
  rows = NewRows();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].subject, "referencia 1");
  EXPECT_EQ(rows[0].newValue, "tiras " + std::to_string(first) + "; motivo: nuevo tipo de química");
  // One character over the limit of 2000. The refusal leaves no row either, since the next window
  // holds just the three event rows.
  b.reason = std::string(2001, 'm');
  EXPECT_EQ(SaveBaseline(store, b).reason, "el motivo tiene más de 2000 caracteres");

  EventRecord e;
  e.processorId = p1.id;
  e.at = "2026-12-01T09:00:00";
  e.kind = EventKind::ChemistryRefill;
  e.text = "10 l";
  ASSERT_TRUE(SaveEvent(store, e));
  const RecordId firstEvent = e.id;
  // Passing an id as third argument edits that event instead of adding one. An addition has an
  // empty old value, a deletion an empty new value, and an edit fills both.
  e.text = "12 l";
  ASSERT_TRUE(SaveEvent(store, e, firstEvent));
  ASSERT_TRUE(DeleteEvent(store, e.id));
  rows = NewRows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0].oldValue, "");
  EXPECT_EQ(rows[0].newValue, "2026-12-01T09:00:00, recarga de química: 10 l");
  EXPECT_EQ(rows[1].oldValue, "2026-12-01T09:00:00, recarga de química: 10 l");
  EXPECT_EQ(rows[1].newValue, "2026-12-01T09:00:00, recarga de química: 12 l");
  EXPECT_EQ(rows[2].subject, "suceso 1");
  EXPECT_EQ(rows[2].oldValue, "2026-12-01T09:00:00, recarga de química: 12 l");
  EXPECT_EQ(rows[2].newValue, "");
  // An event that is not there is refused, and nothing logged.
  EXPECT_EQ(DeleteEvent(store, e.id).reason, "no hay ningún suceso " + std::to_string(e.id));
  EXPECT_TRUE(NewRows().empty());
}

// The log names a baseline and an event by the processor's own number, as
// its charts and pages do, not by the record's count over every processor.
TEST_P(ChangeLogTest, BaselinesAndEventsAreNamedByTheProcessorsOwnNumber) {
  Processor p2;
  p2.name = "P2";
  ASSERT_TRUE(SaveProcessor(store, p2));
  const NewStrip other{p2.id, "2026-11-30T08:00:00", Readings(), "/tiras2", "2026-11-30.qcw", "AG"};
  ASSERT_TRUE(SaveNewStrip(store, files, other));
  // P2 takes the first baseline and event ids of the store, so that P1's own number 1 and its
  // record ids differ further down.
  BaselineRecord first{0, p2.id, "", {store.Strips().Of(p2.id).back().id}, ""};
  ASSERT_TRUE(SaveBaseline(store, first));
  EventRecord refill{0, p2.id, "2026-11-30T09:00:00", EventKind::ChemistryRefill, "5 l", {}};
  ASSERT_TRUE(SaveEvent(store, refill));

  // AddStrip runs inside this initializer and logs a row of its own, which the NewRows call below
  // removes.
  BaselineRecord b{0, p1.id, "", {AddStrip("2026-12-01T08:00:00")}, ""};
  EventRecord e{0, p1.id, "2026-12-01T09:00:00", EventKind::Maintenance, "rodillos", {}};
  NewRows();
  ASSERT_TRUE(SaveBaseline(store, b));
  ASSERT_TRUE(SaveEvent(store, e));
  // Without these two checks the test could pass even if the log used record ids, because both
  // numbers would be 1.
  ASSERT_NE(b.id, 1);
  ASSERT_NE(e.id, 1);
  const RecordId edited = e.id;
  // The event is saved with nothing changed and still gives a row, unlike a processor saved
  // unchanged. Baseline, addition, edit and deletion make the four rows expected.
  ASSERT_TRUE(SaveEvent(store, e, edited));
  ASSERT_TRUE(DeleteEvent(store, e.id));
  const std::vector<ChangeRecord> rows = NewRows();
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].subject, "referencia 1");
  EXPECT_EQ(rows[1].subject, "suceso 1");
  EXPECT_EQ(rows[2].subject, "suceso 1");
  EXPECT_EQ(rows[3].subject, "suceso 1");
}

TEST_P(ChangeLogTest, AnImportIsOneRowWithItsCounts) {
  testing::FakeStripSource source;
  files.files["/lab/a.qcw"] = StripBytes("1.19");
  files.files["/lab/b.qcw"] = StripBytes("1.20");
  // This content cannot be read as a strip, so it is the one file counted as refused, while the
  // other two are still stored.
  files.files["/lab/roto.qcw"] = "no es una tira";
  source.folders["/lab"] = {"a.qcw", "b.qcw", "roto.qcw"};
  ImportRequest request{"P1", {"/lab"}, "2026-12-02T08:00:00", true};
  request.operatorName = "JL";
  NewRows();
  ImportReport report = ImportStrips(store, files, source, request);
  ASSERT_TRUE(report.stored) << report.error;
  for (const StripRecord& s : store.Strips().Of(p1.id)) EXPECT_EQ(s.operatorName, "JL");
  files.files["/lab/c.qcw"] = StripBytes("1.21");
  // Now the paths name files instead of a folder. The first was imported in the run before and
  // counts as already present, the second is new.
  request.paths = {"/lab/a.qcw", "/lab/c.qcw"};
  report = ImportStrips(store, files, source, request);
  ASSERT_TRUE(report.stored) << report.error;
  const std::vector<ChangeRecord> rows = NewRows();
  // Three strips were stored, but the log has one row for each import and none for the single
  // strips.
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0].subject, "importación");
  EXPECT_EQ(rows[0].processorId, p1.id);
  EXPECT_EQ(rows[0].newValue, "importadas 2; ya estaban 0; rechazadas 1; de /lab");
  EXPECT_EQ(rows[1].newValue, "importadas 1; ya estaban 1; rechazadas 0; de /lab/a.qcw, /lab/c.qcw");

  // Stopped at a refusal: nothing stored, nothing logged.
  request.keepGoing = false;
  request.paths = {"/lab/roto.qcw"};
  EXPECT_FALSE(ImportStrips(store, files, source, request).stored);
  EXPECT_TRUE(NewRows().empty());
}

TEST_P(ChangeLogTest, TheLogIsReadByProcessorAndBetweenDays) {
  Processor p2;
  p2.name = "P2";
  ASSERT_TRUE(SaveProcessor(store, p2));
  const RecordId strip = AddStrip("2026-12-01T08:00:00");
  NewRows();
  // The times sit on both sides of each limit: the last second before 1 December, its first
  // second, the last second of 2 December and the first one after it. Each also serves as the
  // note's text, so the results show which moments were selected.
  const char* days[] = {"2026-11-30T23:59:59", "2026-12-01T00:00:00", "2026-12-02T23:59:59", "2026-12-03T00:00:00"};
  for (const char* at : days) {
    clock.Set(at);
    ASSERT_TRUE(SetStripNote(store, p1.id, strip, at));
  }
  const auto notes = [&](RecordId processor, const std::string& from, const std::string& to) {
    std::vector<std::string> out;
    for (const ChangeRecord& c : store.ChangeLog().Of(processor, from, to)) {
      // The rows of the added processors and the strip may fall in the same period, so only notes
      // are kept.
      if (c.field == "nota") out.push_back(c.newValue);
    }
    return out;
  };
  using Notes = std::vector<std::string>;
  // Both limits are plain days and both are included in full: a note at 23:59:59 on the closing
  // day counts, one a second later does not.
  EXPECT_EQ(notes(p1.id, "2026-12-01", "2026-12-02"), (Notes{days[1], days[2]}));
  EXPECT_EQ(notes(0, "2026-12-02", ""), (Notes{days[2], days[3]}));
  EXPECT_EQ(notes(0, "", "2026-11-30"), (Notes{days[0]}));
  EXPECT_EQ(notes(p1.id, "", ""), (Notes{days[0], days[1], days[2], days[3]}));
  EXPECT_TRUE(notes(p2.id, "", "").empty());
  // P2's own row is its addition.
  ASSERT_EQ(store.ChangeLog().Of(p2.id, "", "").size(), 1u);
  EXPECT_EQ(store.ChangeLog().Of(p2.id, "", "")[0].field, "alta");
  EXPECT_EQ(store.Error(), "");
}

// Every TEST_P above runs once for each backend, and SetUp opens the matching database through
// GetParam.
INSTANTIATE_TEST_SUITE_P(Backends, ChangeLogTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
