/*
 * Checks SignPeriod on both SQLite and Postgres: what a signature stores, which processors it
 * covers, and that a refused or failed one leaves no trace. SetUp saves two processors and the
 * strips of one, then moves the clock past their days. The tests build a SigningRequest with
 * Request, sign, and read the result back through the store's signatures and change log. LogRows
 * before and after shows whether a row was written.
 */
#include "record/period_signing.h"

#include <gtest/gtest.h>

#include "record/new_strip_save.h"
#include "record/record_store.h"
#include "record/record_writes.h"
#include "record/review_load.h"
#include "record/history_load.h"
#include "record/strip_edits.h"
#include "record/test_databases.h"
#include "support/fake_files.h"
#include "support/fixed_clock.h"

namespace densilab {
namespace {

using testing::Backend;

// Rows 1 to 21 read 0.11 to 0.31. Every strip gets the same readings; the strips differ in their
// time and file name.
std::array<std::string, 21> Readings() {
  std::array<std::string, 21> r;
  for (int row = 1; row <= 21; ++row) r[std::size_t(row - 1)] = "0." + std::to_string(10 + row);
  return r;
}

// Two processors; P1 with strips on the 1st to the 4th of December, P2 none.
class PeriodSigningTest : public ::testing::TestWithParam<Backend> {
 protected:
  // The clock moves only after the strips are saved. Request takes its `today` from it, so the
  // default period, ending on 2026-12-04, is over by 2026-12-20, the day the tests sign.
  void SetUp() override {
    ASSERT_EQ(databases.OpenNew(GetParam(), store, clock, "jlopez", address), "");
    p1.name = "P1";
    p2.name = "P2";
    ASSERT_TRUE(SaveProcessor(store, p1));
    ASSERT_TRUE(SaveProcessor(store, p2));
    for (int day = 1; day <= 4; ++day) {
      const std::string at = "2026-12-0" + std::to_string(day) + "T08:00:00";
      ASSERT_TRUE(SaveNewStrip(store, files, {p1.id, at, Readings(), "/tiras", at.substr(0, 10) + ".qcw", ""}));
    }
    clock.Set("2026-12-20T10:30:00");
  }
  // An empty list of processors asks for all of them. The meaning is left at its default, which is
  // not Approved; a test that needs Approved sets it.
  SigningRequest Request(std::vector<RecordId> processors, std::string from = "2026-12-01",
                         std::string to = "2026-12-04") {
    SigningRequest r;
    r.processors = std::move(processors);
    r.fromDay = std::move(from);
    r.toDay = std::move(to);
    r.name = "Dra. Ruiz";
    r.login = "jlopez";
    r.today = clock.Today();
    return r;
  }
  // Processor 0 with no days does not narrow the log to one processor: a row written for P1 is
  // counted here too.
  std::size_t LogRows() { return store.ChangeLog().Of(0, "", "").size(); }

  // Members are destroyed in reverse order, so the store goes before the clock and the databases
  // it was opened with. Keep it declared after them.
  testing::TestDatabases databases;
  DatabaseAddress address;
  testing::FixedClock clock{"2026-12-01T07:00:00"};
  RecordStore store;
  testing::FakeFiles files;
  Processor p1, p2;
};

TEST_P(PeriodSigningTest, ASignatureKeepsWhatThePeriodHeldAndItsLogRow) {
  SigningRequest request = Request({p1.id});
  request.meaning = SignatureMeaning::Approved;
  request.comment = "sin incidencias";
  const std::size_t before = LogRows();
  const SigningOutcome outcome = SignPeriod(store, request);
  ASSERT_TRUE(outcome.write) << outcome.write.reason;
  const std::vector<SignatureRecord> stored = store.Signatures().Of(p1.id);
  ASSERT_EQ(stored.size(), 1u);
  const SignatureRecord& s = stored[0];
  EXPECT_EQ(s.fromDay, "2026-12-01");
  EXPECT_EQ(s.toDay, "2026-12-04");
  EXPECT_EQ(s.name, "Dra. Ruiz");
  EXPECT_EQ(s.login, "jlopez");
  EXPECT_EQ(s.role, store.Role());
  // The role must be empty on SQLite and filled on Postgres; the line above only ties it to the
  // store's own.
  EXPECT_EQ(GetParam() == Backend::Sqlite, s.role.empty());
  EXPECT_EQ(s.signedAt, "2026-12-20T10:30:00");
  EXPECT_EQ(s.meaning, SignatureMeaning::Approved);
  EXPECT_EQ(s.comment, "sin incidencias");
  EXPECT_EQ(s.strips, 4);
  EXPECT_EQ(s.needingAction, 0);  // no baseline: nothing is judged
  EXPECT_EQ(s.missingDays, 0);
  const std::vector<ChangeRecord> log = store.ChangeLog().Of(p1.id, "", "");
  ASSERT_EQ(LogRows(), before + 1);
  // The signature holds the id of its log row, which ties the two together. It is the last row
  // because nothing was written after signing.
  EXPECT_EQ(log.back().id, s.changeId);
  EXPECT_EQ(log.back().subject, "firma");
  EXPECT_EQ(log.back().field, "aprobado");
  EXPECT_NE(log.back().newValue.find("2026-12-01 a 2026-12-04, Dra. Ruiz; comentario: sin incidencias"),
            std::string::npos)
      << log.back().newValue;

  // A note on one of its strips afterwards: the signature shows the change.
  const HistoryLoad history = LoadHistory(store, p1);
  ASSERT_TRUE(SetStripNote(store, p1.id, history.history->strips[1].id, "revisada"));
  // The history is loaded again so that it includes the note; the one above was read before it.
  const ReviewLoad review = LoadReview(store, *LoadHistory(store, p1).history);
  ASSERT_EQ(review.reviews.size(), 1u);
  ASSERT_EQ(review.reviews[0].changes.size(), 1u);
  EXPECT_EQ(review.reviews[0].changes[0].field, "nota");
}

// With every processor asked for, P2 is left out by name and P1 is still signed.
// ARefusalStoresNothing has the contrast: P2 asked for by itself is a refusal.
TEST_P(PeriodSigningTest, EveryProcessorInOneStepLeavesOutThoseWithoutStrips) {
  const SigningOutcome outcome = SignPeriod(store, Request({}));
  ASSERT_TRUE(outcome.write) << outcome.write.reason;
  ASSERT_EQ(outcome.stored.size(), 1u);
  EXPECT_EQ(outcome.stored[0].processorId, p1.id);
  EXPECT_EQ(outcome.withoutStrips, std::vector<std::string>{"P2"});
  // An overlapping one of the same meaning is stored too, and said.
  const SigningOutcome again = SignPeriod(store, Request({p1.id}, "2026-12-03", "2026-12-04"));
  ASSERT_TRUE(again.write) << again.write.reason;
  ASSERT_EQ(again.overlapped.size(), 1u);
  EXPECT_EQ(again.overlapped[0].id, outcome.stored[0].id);
  EXPECT_EQ(store.Signatures().Of(0).size(), 2u);
  // Another meaning over the same days is no overlap.
  SigningRequest approved = Request({p1.id});
  approved.meaning = SignatureMeaning::Approved;
  EXPECT_TRUE(SignPeriod(store, approved).overlapped.empty());
}

TEST_P(PeriodSigningTest, ARefusalStoresNothing) {
  struct Case {
    const char* what;
    SigningRequest request;
    const char* refusal;
  };
  SigningRequest blank = Request({p1.id});
  blank.name = "  ";
  SigningRequest tooLong = Request({p1.id});
  tooLong.comment = std::string(kMaxRecordText + 1, 'x');
  // Each request breaks one rule. The comment is one character over kMaxRecordText; 2026-12-21 is
  // a day after the clock's today; November ends before P1's first strip on 2026-12-01.
  const std::vector<Case> cases = {
      {"a blank name", blank, "falta el nombre"},
      {"a comment too long", tooLong, "el comentario tiene más de"},
      {"no strips", Request({p2.id}), "P2 no tiene ninguna tira"},
      {"none of all has strips", Request({}, "2026-12-10", "2026-12-11"), "ninguna procesadora tiene tiras"},
      {"a period not over", Request({p1.id}, "2026-12-01", "2026-12-21"), "no ha terminado"},
      {"outside the record", Request({p1.id}, "2026-11-01", "2026-11-30"), "fuera del registro"},
  };
  const std::size_t before = LogRows();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SigningOutcome outcome = SignPeriod(store, c.request);
    // Refused means the request was turned down for what it asks; a write the database rejects
    // gives Failed, as the next test expects.
    EXPECT_EQ(outcome.write.status, WriteOutcome::Status::Refused);
    EXPECT_NE(outcome.write.reason.find(c.refusal), std::string::npos) << outcome.write.reason;
  }
  EXPECT_TRUE(store.Signatures().Of(0).empty());
  EXPECT_EQ(LogRows(), before);
}

// The signature and its log row are one transaction: either refused, neither stays.
TEST_P(PeriodSigningTest, AFailedWriteStoresNeitherTheSignatureNorItsRow) {
  // Each table in turn rejects its inserts, so both halves of the transaction get to be the one
  // that fails. The refusal is dropped at the end of each round, so the next one tests its own
  // table alone.
  for (const char* table : {"change_log", "signatures"}) {
    SCOPED_TRACE(table);
    std::string error;
    ASSERT_TRUE(testing::TestDatabases::RefuseWrites(address, table, "INSERT", error)) << error;
    const std::size_t before = LogRows();
    const SigningOutcome outcome = SignPeriod(store, Request({}));
    EXPECT_EQ(outcome.write.status, WriteOutcome::Status::Failed);
    EXPECT_TRUE(outcome.stored.empty());
    EXPECT_TRUE(store.Signatures().Of(0).empty());
    EXPECT_EQ(LogRows(), before);
    ASSERT_TRUE(testing::TestDatabases::DropRefusal(address, table, error)) << error;
  }
  // The same request now goes through: the failures came from the refused inserts, and the store
  // still works after them.
  EXPECT_TRUE(SignPeriod(store, Request({})).write);
}

// The role check in the first test expects a role on every backend but SQLite, so a backend added
// here has to fit that too.
INSTANTIATE_TEST_SUITE_P(Backends, PeriodSigningTest, ::testing::Values(Backend::Sqlite, Backend::Postgres),
                         testing::BackendName);

}  // namespace
}  // namespace densilab
