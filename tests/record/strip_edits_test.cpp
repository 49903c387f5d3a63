/*
 * Checks the edits a user makes to a stored strip: its note, its operator, and setting it aside or
 * restoring it. Each test calls an edit function on a prepared record, then compares the
 * WriteOutcome, the strip read back and the change log, because an edit and its log row must be
 * kept or lost together. The store takes the time from a clock the tests can move and the author
 * from its actor, so log rows can be compared exactly. The same tests run on SQLite and on
 * PostgreSQL.
 */
#include "record/strip_edits.h"

#include <gtest/gtest.h>

#include <QList>
#include <QString>
#include <functional>

#include "record/record_store.h"
#include "record/test_databases.h"
#include "record/test_writes.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

// Rows 1 to 21 read 0.11 to 0.31, except row 10 at index 9, which takes the speed argument in
// place of 0.20.
std::array<std::string, 21> Readings(const std::string& speed) {
  std::array<std::string, 21> r;
  for (int row = 1; row <= 21; ++row) r[std::size_t(row - 1)] = "0." + std::to_string(10 + row);
  r[9] = speed;
  return r;
}

// 2000 code points of Unicode, quotes, semicolons and line breaks.
std::string LongestText() {
  // In UTF-8 a piece is 13 bytes, as ñ takes two and the clef four; in UTF-16 it is 10 units, the
  // clef being a surrogate pair.
  const std::string piece = "ñ\"';\r\n𝄞 a";  // 9 code points
  std::string text;
  for (int i = 0; i < 222; ++i) text += piece;
  // 222 pieces of 9 make 1998 code points, and these two make 2000. The same text is 2889 bytes,
  // so a limit counted in bytes would refuse it. It neither begins nor ends with white space, so
  // trimming could not change it.
  return text + "é!";
}

// P1 with strips 1 to 6, the first five its baseline, and P2 with one strip;
// changes made by "MG" at a fixed time.
class StripEditsTest : public ::testing::TestWithParam<Backend> {
 protected:
  // Everything is added straight through the store's tables and not through the logging save
  // functions, so the change log is empty when a test begins.
  void SetUp() override {
    ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "MG", address), "");
    testing::Writes writes(store);
    ASSERT_TRUE(writes.Begin());
    p1.name = "P1";
    p2.name = "P2";
    ASSERT_TRUE(store.Processors().Add(p1));
    ASSERT_TRUE(store.Processors().Add(p2));
    for (int day = 1; day <= 6; ++day) {
      StripRecord s;
      s.processorId = p1.id;
      s.takenAt = "2026-12-0" + std::to_string(day) + "T08:00:00";
      s.readings = Readings("1.19");
      ASSERT_TRUE(store.Strips().Add(s));
      ids.push_back(s.id);
    }
    other.processorId = p2.id;
    other.takenAt = "2026-12-01T08:00:00";
    other.readings = Readings("1.20");
    ASSERT_TRUE(store.Strips().Add(other));
    baseline.processorId = p1.id;
    // Leaves ids[5] as the only strip of P1 that can be set aside, since a strip of a baseline
    // cannot.
    baseline.stripIds = {ids.begin(), ids.begin() + 5};
    ASSERT_TRUE(store.Baselines().Add(baseline));
    ASSERT_TRUE(writes.Commit());
  }
  // ASSERT cannot be used in a function that returns a value. A missing strip is reported by
  // EXPECT and replaced by an empty record, so the caller never dereferences an empty optional.
  StripRecord Stored(RecordId id) {
    const auto strip = store.Strips().ById(id);
    EXPECT_TRUE(strip) << store.Error();
    return strip.value_or(StripRecord{});
  }
  // Rows of p1 come back for the processor id 0, so 0 does not narrow the log to one processor.
  std::vector<ChangeRecord> Log() { return store.ChangeLog().Of(0, "", ""); }

  testing::TestDatabases databases;
  DatabaseAddress address;
  // The store goes on reading this object after it is opened, as a later Set changes the time of
  // new rows. Declared before the store, it also outlives it.
  testing::FixedClock clock{"2026-12-22T08:15:00"};
  RecordStore store;
  Processor p1, p2;
  std::vector<RecordId> ids;
  StripRecord other;
  BaselineRecord baseline;
};

TEST_P(StripEditsTest, EachEditIsStoredAndLoggedWithItsOldAndNewValue) {
  const RecordId strip = ids[5];
  const std::string tira = "tira " + std::to_string(strip);
  ASSERT_TRUE(SetStripNote(store, p1.id, strip, "química renovada"));
  // Moved between two edits to show that a row gets the time of its own change, not the time the
  // store was opened.
  clock.Set("2026-12-22T08:20:00");
  ASSERT_TRUE(SetStripNote(store, p1.id, strip, "química renovada; repetida"));
  ASSERT_TRUE(SetStripOperator(store, p1.id, strip, "M. García"));
  ASSERT_TRUE(ExcludeStrip(store, p1.id, strip, "exposición errónea"));
  StripRecord s = Stored(strip);
  EXPECT_EQ(s.note, "química renovada; repetida");
  EXPECT_EQ(s.operatorName, "M. García");
  EXPECT_EQ(s.exclusion, "exposición errónea");
  EXPECT_TRUE(s.Excluded());
  // Read the same way in the processor's list.
  EXPECT_EQ(store.Strips().Of(p1.id).back().exclusion, "exposición errónea");
  ASSERT_TRUE(RestoreStrip(store, p1.id, strip));
  EXPECT_FALSE(Stored(strip).Excluded());
  // A value already so is no change: nothing logged.
  ASSERT_TRUE(SetStripOperator(store, p1.id, strip, "M. García"));
  ASSERT_TRUE(RestoreStrip(store, p1.id, strip));

  struct Row {
    std::string at, field, oldValue, newValue;
  };
  // Seven edits succeed above but only five change a value. Each old value is what the previous
  // edit of that field left, and restoring a strip is logged as its reason becoming empty.
  const std::vector<Row> expected = {
      {"2026-12-22T08:15:00", "nota", "", "química renovada"},
      {"2026-12-22T08:20:00", "nota", "química renovada", "química renovada; repetida"},
      {"2026-12-22T08:20:00", "operador", "", "M. García"},
      {"2026-12-22T08:20:00", "apartada", "", "exposición errónea"},
      {"2026-12-22T08:20:00", "apartada", "exposición errónea", ""},
  };
  const std::vector<ChangeRecord> log = Log();
  ASSERT_EQ(log.size(), expected.size());
  for (std::size_t i = 0; i < log.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(log[i].at, expected[i].at);
    EXPECT_EQ(log[i].who, "MG");
    EXPECT_EQ(log[i].processorId, p1.id);
    EXPECT_EQ(log[i].subject, tira);
    EXPECT_EQ(log[i].field, expected[i].field);
    EXPECT_EQ(log[i].oldValue, expected[i].oldValue);
    EXPECT_EQ(log[i].newValue, expected[i].newValue);
    // The rows come in the order they were written, which the times alone cannot show, as four of
    // them are equal.
    if (i > 0) {
      EXPECT_LT(log[i - 1].id, log[i].id);
    }
    // The database's own role on PostgreSQL, none on SQLite.
    EXPECT_EQ(log[i].role.empty(), GetParam() == Backend::Sqlite) << log[i].role;
  }
}

TEST_P(StripEditsTest, WithoutAnActorTheChangeIsOfSomeoneUnknown) {
  store.SetActor("");
  ASSERT_TRUE(SetStripNote(store, p1.id, ids[0], "revisada"));
  ASSERT_EQ(Log().size(), 1u);
  EXPECT_EQ(Log()[0].who, "desconocido");
}

// Each text the user types, at the longest the record keeps, and one over.
TEST_P(StripEditsTest, TextsUpToTheLimitRoundTripAndLongerOnesAreRefused) {
  using Edit = std::function<WriteOutcome(const std::string&)>;
  using Field = std::string StripRecord::*;
  // It has to be a strip outside the baseline, or the case that sets it aside would be refused for
  // another reason than length.
  const RecordId strip = ids[5];
  const struct {
    const char* name;
    Edit edit;
    Field field;
    const char* refusal;
  } cases[] = {
      {"nota", [&](const std::string& t) { return SetStripNote(store, p1.id, strip, t); }, &StripRecord::note,
       "la nota tiene más de 2000 caracteres"},
      {"operador", [&](const std::string& t) { return SetStripOperator(store, p1.id, strip, t); },
       &StripRecord::operatorName, "el operador tiene más de 2000 caracteres"},
      {"apartada", [&](const std::string& t) { return ExcludeStrip(store, p1.id, strip, t); },
       &StripRecord::exclusion, "el motivo tiene más de 2000 caracteres"},
  };
  const std::string longest = LongestText();
  // Guards the test's own input: toUcs4 gives one element per code point, the unit in which the
  // limit is counted.
  ASSERT_EQ(QString::fromStdString(longest).toUcs4().size(), 2000);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(c.edit(longest));
    EXPECT_EQ(Stored(strip).*c.field, longest);
    const std::size_t logged = Log().size();
    EXPECT_EQ(Log().back().newValue, longest);

    // One code point more makes 2001. The stored text and the log must stay as the accepted edit
    // left them, so the text is refused and not cut short.
    const WriteOutcome refused = c.edit(longest + "x");
    EXPECT_EQ(refused.status, WriteOutcome::Status::Refused);
    EXPECT_EQ(refused.reason, c.refusal);
    EXPECT_EQ(Stored(strip).*c.field, longest);
    EXPECT_EQ(Log().size(), logged);
  }
  // 2001 bytes of plain letters are also one over; 2000 two-byte letters are not.
  EXPECT_EQ(SetStripNote(store, p1.id, strip, std::string(2001, 'a')).status, WriteOutcome::Status::Refused);
  std::string enes;
  for (int i = 0; i < 2000; ++i) enes += "ñ";
  EXPECT_TRUE(SetStripNote(store, p1.id, strip, enes));
}

TEST_P(StripEditsTest, AStripNotOfTheProcessorIsRefusedNamingIt) {
  const std::string unknown = "no hay ninguna tira 9999 en P1";
  const std::string ofP2 = "no hay ninguna tira " + std::to_string(other.id) + " en P1";
  // One id exists nowhere and the other belongs to P2. Both get the same wording, so a strip of
  // another processor counts as not there.
  const struct {
    RecordId strip;
    const std::string& refusal;
  } cases[] = {{9999, unknown}, {other.id, ofP2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.strip);
    // All four edits run before the loop body checks the first outcome. RestoreStrip is refused
    // too, although restoring a strip that is not set aside otherwise succeeds as no change: the
    // strip must belong to the processor first.
    for (const WriteOutcome& outcome :
         {SetStripNote(store, p1.id, c.strip, "x"), SetStripOperator(store, p1.id, c.strip, "x"),
          ExcludeStrip(store, p1.id, c.strip, "x"), RestoreStrip(store, p1.id, c.strip)}) {
      EXPECT_EQ(outcome.status, WriteOutcome::Status::Refused);
      EXPECT_EQ(outcome.reason, c.refusal);
    }
  }
  EXPECT_EQ(Stored(other.id).note, "");
  EXPECT_TRUE(Log().empty());
}

TEST_P(StripEditsTest, AStripABaselineIsComputedFromIsNotSetAside) {
  const WriteOutcome outcome = ExcludeStrip(store, p1.id, ids[2], "rayada");
  EXPECT_EQ(outcome.status, WriteOutcome::Status::Refused);
  EXPECT_EQ(outcome.reason, "la tira " + std::to_string(ids[2]) + " es de la referencia " +
                                std::to_string(baseline.id) + ", que se calcula con ella: no se puede apartar");
  EXPECT_FALSE(Stored(ids[2]).Excluded());
  // Its note can still be written, and a blank reason sets nothing aside.
  EXPECT_TRUE(SetStripNote(store, p1.id, ids[2], "rayada"));
  // The strip is free to be set aside, so only the blank reason can cause this refusal.
  EXPECT_EQ(ExcludeStrip(store, p1.id, ids[5], " \n").reason, "falta el motivo para apartar la tira");
  // The one row is the note's; neither refusal logged anything.
  EXPECT_EQ(Log().size(), 1u);
}

// The change and its log row are one transaction: whichever fails, neither
// is kept.
TEST_P(StripEditsTest, AWriteThatFailsLeavesNeitherTheChangeNorItsLogRow) {
  // The first case breaks the change itself, the second the log row that goes with it. Each
  // refusal is dropped before the next round, so only one of the two writes fails at a time.
  const struct {
    const char* table;
    const char* when;
  } cases[] = {{"strips", "UPDATE"}, {"change_log", "INSERT"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.table);
    std::string error;
    ASSERT_TRUE(testing::TestDatabases::RefuseWrites(address, c.table, c.when, error)) << error;
    const WriteOutcome outcome = SetStripNote(store, p1.id, ids[0], "revisada");
    EXPECT_EQ(outcome.status, WriteOutcome::Status::Failed);
    EXPECT_NE(outcome.reason, "");
    // Read back while the refusal is still in place, so this is what the failed edit itself left.
    EXPECT_EQ(Stored(ids[0]).note, "");
    EXPECT_TRUE(Log().empty());
    ASSERT_TRUE(testing::TestDatabases::DropRefusal(address, c.table, error)) << error;
  }
  // With both refusals gone the same edit succeeds on the same store and logs one row, so the
  // failures left nothing that blocks or doubles it.
  EXPECT_TRUE(SetStripNote(store, p1.id, ids[0], "revisada"));
  EXPECT_EQ(Log().size(), 1u);
}

// Runs each test once per backend, with BackendName supplying the suffix that tells the two runs
// apart.
INSTANTIATE_TEST_SUITE_P(Backends, StripEditsTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
