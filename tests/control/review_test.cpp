/*
 * Tests what waits for a reviewer, when a period may be signed, and which later changes touch a
 * signature. The tests of the logic run on one small history that December() computes from eight
 * strips, so the expected counts trace back to it. ContentsOf counts a period and SigningRefusal
 * decides on those counts; ChangesAfterSignature picks the change rows that touch a signed period,
 * and StandingChanges drops signatures that later ones cover. PendingFor and PeriodReview show
 * such signatures beside the strips, missing days and baselines. Change ids, not dates, tell what
 * came after a signature.
 */
#include <gtest/gtest.h>

#include "control/review_pending.h"
#include "control/review_period.h"
#include "control/review_texts.h"
#include "control/signed_changes.h"
#include "history_fixture.h"

namespace densilab {
namespace {

using testing::DayText;
using testing::ExampleProcessor;
using testing::ExampleStrip;

// December 2026, Monday to Friday: a baseline from strips 1-5 (1st to 5th),
// then strip 6 on the 8th beyond the action limit without a note, strip 7 on
// the 9th in control, strip 8 on the 10th set aside, nothing on the 11th.
ProcessorHistory December(bool noteOnSix = false) {
  // Strips sit at their id minus one, so strips[5] below is strip 6 and strips[7] is strip 8; a
  // strip added in front would move both.
  std::vector<StripRecord> strips;
  for (int d = 1; d <= 4; ++d) strips.push_back(ExampleStrip(d, DayText(12, d) + "T08:00:00"));
  // The 5th and 6th are a weekend, so strip 5 is dated Monday the 7th. Those two empty days do not
  // count as missing in the tests below.
  strips.push_back(ExampleStrip(5, DayText(12, 7) + "T08:00:00"));
  // The 300 is what takes this strip past the action limit; the other strips keep the default
  // argument.
  strips.push_back(ExampleStrip(6, DayText(12, 8) + "T08:00:00", 300));
  strips.push_back(ExampleStrip(7, DayText(12, 9) + "T08:00:00"));
  strips.push_back(ExampleStrip(8, DayText(12, 10) + "T08:00:00"));
  // A written note counts as the action taken, so this switch moves strip 6 in or out of the count
  // without action, while it goes on needing one.
  strips[5].note = noteOnSix ? "revelador repuesto" : "";
  strips[7].exclusion = "exposición errónea";
  BaselineRecord b;
  b.id = 1;
  b.processorId = 1;
  b.stripIds = {1, 2, 3, 4, 5};
  return ComputeHistory(ExampleProcessor(), strips, {b}, {});
}

// The change id places the signature among the change rows: with the default of 10, row 9 is older
// than it and row 11 newer. The meaning and the counts keep their defaults, and tests that need
// other values set them.
SignatureRecord Signed(const std::string& from, const std::string& to, RecordId changeId = 10) {
  SignatureRecord s;
  s.processorId = 1;
  s.fromDay = from;
  s.toDay = to;
  s.name = "Dra. Ruiz";
  s.changeId = changeId;
  return s;
}

// Mind the order of the arguments: the new value comes before the old one, and as both are strings
// the compiler would not notice them swapped.
ChangeRecord Row(RecordId id, std::string subject, std::string field, std::string newValue = "",
                 std::string oldValue = "") {
  ChangeRecord c;
  c.id = id;
  c.processorId = 1;
  c.subject = std::move(subject);
  c.field = std::move(field);
  c.newValue = std::move(newValue);
  c.oldValue = std::move(oldValue);
  return c;
}

// All 8 strips count, the one set aside included. Days after today are not missing: the period
// runs to the 31st but today is the 11th, so Monday the 14th, for one, is not counted.
TEST(ReviewPeriod, ContentsCountStripsActionsAndDaysUpToToday) {
  const ProcessorHistory h = December();
  const PeriodContents all = ContentsOf(h, "2026-12-01", "2026-12-31", "2026-12-11");
  EXPECT_EQ(all.strips, 8);
  EXPECT_EQ(all.needingAction, 1);
  EXPECT_EQ(all.withoutAction, 1);
  EXPECT_EQ(all.missingDays, 2);  // the 10th (its strip set aside) and the 11th
  const PeriodContents noted = ContentsOf(December(true), "2026-12-01", "2026-12-31", "2026-12-11");
  EXPECT_EQ(noted.needingAction, 1);
  EXPECT_EQ(noted.withoutAction, 0);
}

TEST(ReviewPeriod, SigningRefusalsByCase) {
  struct Case {
    const char* what;
    std::string name, from, to;
    SignatureMeaning meaning;
    std::string comment;
    bool noted;
    std::string refusal;  // a part of it; empty: accepted
  };
  const SignatureMeaning R = SignatureMeaning::Reviewed, A = SignatureMeaning::Approved;
  // Strip 6 on the 8th decides the approvals: a period that holds it can be approved with a
  // comment or once its note is written, while a review needs neither. A period may end today, the
  // 11th, but not on the 12th. The 10th to the 11th passes on strip 8 alone, which is set aside
  // but still a strip of the record; the 5th to the 6th is a weekend without one.
  const std::vector<Case> cases = {
      {"reviewed with an action missing", "Dra. Ruiz", "2026-12-01", "2026-12-10", R, "", false, ""},
      {"approved with an action missing", "Dra. Ruiz", "2026-12-01", "2026-12-10", A, "", false,
       "1 tira del 01/12/2026 al 10/12/2026 que necesita acción"},
      {"approved with a comment", "Dra. Ruiz", "2026-12-01", "2026-12-10", A, "visto con el técnico", false, ""},
      {"approved, the action written", "Dra. Ruiz", "2026-12-01", "2026-12-10", A, "", true, ""},
      {"a blank comment is none", "Dra. Ruiz", "2026-12-01", "2026-12-10", A, "  ", false, "necesita acción"},
      {"approved, none needed", "Dra. Ruiz", "2026-12-01", "2026-12-04", A, "", false, ""},
      {"a blank name", " \t", "2026-12-01", "2026-12-10", R, "", false, "falta el nombre"},
      {"not over yet", "Dra. Ruiz", "2026-12-01", "2026-12-12", R, "", false, "no ha terminado"},
      {"before the record", "Dra. Ruiz", "2026-11-01", "2026-11-30", R, "", false, "fuera del registro"},
      {"a gap in the record", "Dra. Ruiz", "2026-12-05", "2026-12-06", R, "", false, "ninguna tira del 05/12/2026"},
      {"the last day only", "Dra. Ruiz", "2026-12-10", "2026-12-11", R, "", false, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorHistory h = December(c.noted);
    SignatureRecord s = Signed(c.from, c.to);
    s.name = c.name;
    s.meaning = c.meaning;
    s.comment = c.comment;
    const std::string refusal = SigningRefusal(h, s, ContentsOf(h, c.from, c.to, "2026-12-11"), "2026-12-11");
    // An empty expectation needs its own comparison, because a search for an empty string succeeds
    // in every text and would let an unexpected refusal through.
    if (c.refusal.empty()) {
      EXPECT_EQ(refusal, "");
    } else {
      EXPECT_NE(refusal.find(c.refusal), std::string::npos) << refusal;
    }
  }
}

// Which rows after a signature of the 1st to the 4th change it.
TEST(SignedChanges, RowsThatTouchTheSignedPeriodByCase) {
  const ProcessorHistory h = December();
  SignatureRecord s = Signed("2026-12-01", "2026-12-04");
  // The signed count has to match the four strips the history holds from the 1st to the 4th;
  // otherwise an import row would be taken as having added one.
  s.strips = 4;
  struct Case {
    const char* what;
    ChangeRecord row;
    bool touches;
  };
  // Rows show in different ways which days they concern. Strip and baseline rows go by the dates
  // of the strips they name; a crossover goes by the time at the head of its value, or of the old
  // value once it is deleted and the new one is empty. A limit carries no day and touches the
  // period all the same.
  const std::vector<Case> cases = {
      {"a note on a strip inside", Row(11, "tira 2", "nota", "x"), true},
      {"an operator inside", Row(11, "tira 4", "operador", "JL"), true},
      {"an exclusion inside", Row(11, "tira 1", "apartada", "motivo"), true},
      {"a note on a strip after it", Row(11, "tira 6", "nota", "x"), false},
      {"a row written before the signature", Row(9, "tira 2", "nota", "x"), false},
      {"the signature's own row", Row(10, "firma", "revisado", "..."), false},
      {"a baseline from strips inside", Row(11, "referencia 2", "referencia", "tiras 1, 2, 3"), true},
      {"a baseline from later strips", Row(11, "referencia 2", "referencia", "tiras 6, 7"), false},
      {"a crossover before its end", Row(11, "suceso 1", "suceso", "2026-12-03T09:00:00, cruce de lote de película; pares 3-4"), true},
      {"a crossover after it", Row(11, "suceso 1", "suceso", "2026-12-09T09:00:00, cruce de lote de película"), false},
      {"a crossover deleted", Row(11, "suceso 1", "suceso", "", "2026-12-02T09:00:00, cruce de lote de película"), true},
      {"another event inside", Row(11, "suceso 2", "suceso", "2026-12-02T09:00:00, recarga de química"), false},
      {"a limit of the processor", Row(11, "procesadora", "límite de atención", "0.08", "0.10"), true},
      {"the processor's name", Row(11, "procesadora", "nombre", "Sala 2", "Sala 1"), false},
      {"an import, no new strip inside", Row(11, "importación", "importación", "importadas 1"), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ChangesAfterSignature(h, s, {c.row}).size(), c.touches ? 1u : 0u);
  }
  // A strip the signature did not count: an import after it brought it.
  s.strips = 3;
  // Four strips stand in the period and three were counted, so one is unexplained and the import
  // is held responsible. In the check that follows, the row for strip 3 explains that one, 4 - 1 =
  // 3, and the import no longer counts.
  EXPECT_EQ(ChangesAfterSignature(h, s, {Row(11, "importación", "importación", "importadas 1")}).size(), 1u);
  // ...unless a new strip's own row accounts for it.
  EXPECT_EQ(ChangesAfterSignature(h, s, {Row(11, "tira 3", "tira nueva", "2026-12-03T08:00:00"),
                                         Row(12, "importación", "importación", "importadas 1")})
                .size(),
            1u);
  // Another processor's rows are not its.
  ChangeRecord other = Row(11, "tira 2", "nota", "x");
  // The row is that of the first case above, which does touch the period, so the processor makes
  // the difference.
  other.processorId = 2;
  EXPECT_TRUE(ChangesAfterSignature(h, Signed("2026-12-01", "2026-12-04"), {other}).empty());
}

TEST(ReviewPending, WaitsFromTheEndOfTheLastSignedPeriod) {
  const ProcessorHistory h = December();
  PendingReview none = PendingFor(h, {}, {}, "2026-12-11");
  // With nothing signed, the wait starts on the day of the first strip.
  EXPECT_EQ(none.fromDay, "2026-12-01");
  EXPECT_EQ(none.strips.size(), 8u);
  EXPECT_EQ(PendingCountsText(none), "pendiente de revisión: 8 tiras, 1 sin acción");
  EXPECT_EQ(none.setAside.size(), 1u);
  EXPECT_EQ(none.missingDays, (std::vector<std::string>{"2026-12-10", "2026-12-11"}));
  EXPECT_EQ(none.baselines.size(), 1u);

  // Signed to the 7th, then the 4th: the later end decides, whatever the order.
  const std::vector<SignatureRecord> signatures = {Signed("2026-12-01", "2026-12-07", 10),
                                                   Signed("2026-12-01", "2026-12-04", 11)};
  // The first signature ends on the 7th, so the wait starts on the 8th, with strips 6, 7 and 8.
  // Going by the highest id instead would start it on the 5th and bring strip 5 back.
  const PendingReview after = PendingFor(h, signatures, {}, "2026-12-11");
  EXPECT_EQ(after.fromDay, "2026-12-08");
  EXPECT_EQ(after.strips.size(), 3u);
  EXPECT_EQ(after.needingAction.size(), 1u);
  EXPECT_EQ(after.withoutAction, 1);
  EXPECT_TRUE(after.baselines.empty());
  EXPECT_TRUE(after.changedSignatures.empty());

  // A note on a strip of a signed period after it: that signature shows.
  const PendingReview changed = PendingFor(h, signatures, {Row(12, "tira 5", "nota", "x")}, "2026-12-11");
  // Strip 5 is dated the 7th, inside the first signature but outside the one to the 4th, so one of
  // the two shows. The ASSERT ends the test before the index below could read from an empty list.
  ASSERT_EQ(changed.changedSignatures.size(), 1u);
  EXPECT_EQ(changed.changedSignatures[0].signature.toDay, "2026-12-07");

  // Everything signed up to today: no days wait.
  EXPECT_EQ(PendingFor(h, {Signed("2026-12-01", "2026-12-11")}, {}, "2026-12-11").fromDay, "");
}

// The overview's counts are PendingFor's: with no signature, signed in
// part, another processor's signature, signed to today or beyond it, today
// before the first strip, and with the action written.
TEST(ReviewPending, TheTallyCountsWhatPendingForLists) {
  SignatureRecord others = Signed("2026-12-01", "2026-12-09");
  // If the processor were ignored, this signature to the 9th would leave strip 8 alone to wait, 1
  // instead of 8.
  others.processorId = 2;
  const struct {
    const char* what;
    std::vector<SignatureRecord> signatures;
    std::string today;
    bool noteOnSix;
    int strips;
    int withoutAction;
  } cases[] = {
      {"none signed", {}, "2026-12-11", false, 8, 1},
      {"signed to the 7th", {Signed("2026-12-01", "2026-12-07")}, "2026-12-11", false, 3, 1},
      {"signed to the 8th", {Signed("2026-12-01", "2026-12-08")}, "2026-12-11", false, 2, 0},
      {"another's signature", {others}, "2026-12-11", false, 8, 1},
      {"signed to today", {Signed("2026-12-01", "2026-12-11")}, "2026-12-11", false, 0, 0},
      {"signed beyond today", {Signed("2026-12-01", "2026-12-20")}, "2026-12-11", false, 0, 0},
      {"today before the first strip", {}, "2026-11-30", false, 0, 0},
      {"today within the strips", {}, "2026-12-08", false, 6, 1},
      {"the action written", {}, "2026-12-11", true, 8, 0},
  };
  // The tally is held against the list and against fixed numbers too, so both going wrong in the
  // same way would still fail. Signed to the 8th, strip 6 is covered: strips 7 and 8 wait and
  // neither lacks an action. With today on the 8th, strips 1 to 6 count and the later ones do not.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const ProcessorHistory h = December(c.noteOnSix);
    const PendingReview listed = PendingFor(h, c.signatures, {}, c.today);
    const PendingTally tally = PendingTallyFor(h, c.signatures, c.today);
    EXPECT_EQ(tally.strips, int(listed.strips.size()));
    EXPECT_EQ(tally.withoutAction, listed.withoutAction);
    EXPECT_EQ(tally.strips, c.strips);
    EXPECT_EQ(tally.withoutAction, c.withoutAction);
  }
}

// A changed signature shows until later ones, of either meaning, take in
// every day of its period; each case: the later periods, whether it shows.
TEST(SignedChanges, AChangedPeriodShowsUntilSignedAgainByCase) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> later;
    bool shows;
    const char* what;
  };
  // Coverage is taken day by day over the later periods together. The 1st to 4th and the 5th to
  // 7th leave no day out and clear the change; the 1st to 3rd and the 5th to 7th leave out the
  // 4th, so it goes on showing.
  const std::vector<Case> cases = {
      {{}, true, "not signed again"},
      {{{"2026-12-01", "2026-12-07"}}, false, "the same days"},
      {{{"2026-11-20", "2026-12-31"}}, false, "a longer period"},
      {{{"2026-12-01", "2026-12-06"}}, true, "its last day left out"},
      {{{"2026-12-02", "2026-12-07"}}, true, "its first day left out"},
      {{{"2026-12-05", "2026-12-07"}, {"2026-12-01", "2026-12-04"}}, false, "two that meet, in any order"},
      {{{"2026-12-01", "2026-12-03"}, {"2026-12-05", "2026-12-07"}}, true, "a day between them left out"},
      {{{"2026-12-08", "2026-12-31"}}, true, "a later period after it"},
  };
  const ProcessorHistory h = December();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // This first review holds a change row and those added below hold none, so it is the one that
    // can stand in the result.
    std::vector<SignatureReview> reviews = {{Signed("2026-12-01", "2026-12-07", 10), {Row(11, "tira 5", "nota", "x")}}};
    // Raised before each use, so the later signatures get 21, 22 and so on, above the 10 of the
    // changed one. With a lower id they would be earlier signatures and cover nothing.
    RecordId id = 20;
    for (const auto& [from, to] : c.later) reviews.push_back({Signed(from, to, ++id), {}});
    const std::vector<SignatureReview> standing = StandingChanges(reviews);
    ASSERT_EQ(standing.size(), c.shows ? 1u : 0u);
    if (c.shows) {
      EXPECT_EQ(standing[0].signature.changeId, 10);
    }
  }
  // An earlier signature covers nothing of a later one; an unchanged one never shows.
  const std::vector<SignatureReview> reviews = {{Signed("2026-12-01", "2026-12-31", 5), {}},
                                                {Signed("2026-12-01", "2026-12-07", 10), {Row(11, "tira 5", "nota")}}};
  ASSERT_EQ(StandingChanges(reviews).size(), 1u);
  EXPECT_EQ(StandingChanges(reviews)[0].signature.changeId, 10);
}

// The days a reviewer chose hold what pending would list for them, whether
// signed or not; a signed period changed since shows when it shares a day.
TEST(ReviewPending, APeriodChosenHoldsItsItemsAndItsChangedSignatures) {
  const ProcessorHistory h = December();
  const std::vector<SignatureRecord> signatures = {Signed("2026-12-01", "2026-12-04", 10)};
  const std::vector<ChangeRecord> changes = {Row(11, "tira 2", "nota", "x")};
  // Strips 5 to 8 fall in this week. The signed 1st to 4th shares no day with it, so its change
  // stays out here and shows in the month below.
  const PendingReview week = PeriodReview(h, signatures, changes, "2026-12-07", "2026-12-11", "2026-12-11");
  EXPECT_EQ(week.strips.size(), 4u);
  EXPECT_EQ(week.needingAction.size(), 1u);
  EXPECT_EQ(week.setAside.size(), 1u);
  EXPECT_EQ(week.missingDays, (std::vector<std::string>{"2026-12-10", "2026-12-11"}));
  EXPECT_TRUE(week.changedSignatures.empty());
  // Strips 1 to 4 are signed and still listed here, where PendingFor would start after them.
  const PendingReview month = PeriodReview(h, signatures, changes, "2026-12-01", "2026-12-31", "2026-12-11");
  EXPECT_EQ(month.strips.size(), 8u);
  EXPECT_EQ(month.baselines.size(), 1u);
  EXPECT_EQ(month.missingDays.size(), 2u);  // none after today
  ASSERT_EQ(month.changedSignatures.size(), 1u);
  // Pending lists it too, until signed again.
  EXPECT_EQ(PendingFor(h, signatures, changes, "2026-12-11").changedSignatures.size(), 1u);
  // The added signature has id 12, after the change in row 11, so the changed days count as signed
  // again.
  std::vector<SignatureRecord> again = signatures;
  again.push_back(Signed("2026-12-01", "2026-12-04", 12));
  EXPECT_TRUE(PendingFor(h, again, changes, "2026-12-11").changedSignatures.empty());
}

TEST(ReviewTexts, TimesAndSignaturesAsTheyAreRead) {
  // The time is shown when it reaches the minutes; with "T1" it is dropped and the day kept. Text
  // that does not start with a day, such as "ayer", comes back as it is.
  EXPECT_EQ(DayAndMinute("2027-01-05T10:30:00"), "05/01/2027 10:30");
  EXPECT_EQ(DayAndMinute("2027-01-05"), "05/01/2027");
  EXPECT_EQ(DayAndMinute("2027-01-05T1"), "05/01/2027");
  EXPECT_EQ(DayAndMinute("ayer"), "ayer");
  EXPECT_EQ(DayAndMinute(""), "");
  SignatureRecord s = Signed("2026-12-01", "2026-12-31");
  s.login = "jlopez";
  s.signedAt = "2027-01-05T10:30:00";
  // The other counts stay at zero, and the line below writes those zeros out instead of leaving
  // them off.
  s.strips = 1;
  s.comment = "visto";
  EXPECT_EQ(SignatureLine(s), "revisado por Dra. Ruiz (jlopez), 05/01/2027 10:30, del 01/12/2026 al 31/12/2026: "
                              "tiras 1, necesitan acción 0, sin acción 0, días sin tira 0; comentario: visto");
  // The number of changes is the number of rows handed in, here two.
  EXPECT_EQ(ChangedSignatureText({s, {Row(11, "tira 5", "nota"), Row(12, "tira 6", "nota")}}),
            "modificado después de la firma (revisado del 01/12/2026 al 31/12/2026): 2 cambios");
}

}  // namespace
}  // namespace densilab
