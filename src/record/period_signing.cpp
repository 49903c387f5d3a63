/*
 * Signs a period for the requested processors in two passes within one transaction. The first
 * loads each processor's history, counts what the period holds and applies the signing rules; the
 * second stores a change log row and a signature for each one that passed. Nothing is written
 * until the whole first pass has succeeded, and a refusal or failure at any point returns before
 * the commit.
 */
#include "record/period_signing.h"

#include "control/review_period.h"
#include "record/history_load.h"
#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/write_refusal.h"
#include "record/text_limit.h"

namespace densilab {
namespace {

// "2026-12-01 a 2026-12-31, Dra. Ruiz; comentario: ...; 23 tiras, 2 necesitan
// acción, 1 sin acción, 0 días sin tira".
std::string SignatureChangeText(const SignatureRecord& s) {
  std::string text = s.fromDay + " a " + s.toDay + ", " + s.name;
  if (!s.comment.empty()) text += "; comentario: " + s.comment;
  text += "; " + std::to_string(s.strips) + " tiras, " + std::to_string(s.needingAction) + " necesitan acción, " +
          std::to_string(s.withoutAction) + " sin acción, " + std::to_string(s.missingDays) + " días sin tira";
  return text;
}

// Both end days count, so 2026-12-01 to 2026-12-31 overlaps a period starting on 2026-12-31 but
// not one starting on 2027-01-01. Days are year-month-day text, which sorts in date order.
bool Overlaps(const SignatureRecord& a, const SignatureRecord& b) {
  return a.processorId == b.processorId && a.meaning == b.meaning && a.fromDay <= b.toDay && b.fromDay <= a.toDay;
}

SigningOutcome Refused(std::string why) {
  SigningOutcome out;
  out.write = WriteOutcome::Refused(std::move(why));
  return out;
}

// Reports the error the store holds at the time of the call.
SigningOutcome Failed(const RecordStore& store) {
  SigningOutcome out;
  out.write = WriteOutcome::Failed(store.Error());
  return out;
}

}  // namespace

SigningOutcome SignPeriod(RecordStore& store, const SigningRequest& request) {
  if (std::string refusal =
          TextLimitRefusal(store, {{"el nombre de quien firma", &request.name}, {"el comentario", &request.comment}});
      !refusal.empty()) {
    return Refused(refusal);
  }
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  std::vector<Processor> processors;
  if (request.processors.empty()) {
    processors = store.Processors().All();
    // An empty list can also come from a failed query, so the error is checked before concluding
    // that the record has no processors.
    if (!store.Error().empty()) return Failed(store);
    if (processors.empty()) return Refused("el registro no tiene ninguna procesadora");
  }
  for (RecordId id : request.processors) {
    std::optional<Processor> p = store.Processors().ById(id);
    if (!store.Error().empty()) return Failed(store);
    if (!p) return Refused("no hay ninguna procesadora número " + std::to_string(id));
    processors.push_back(std::move(*p));
  }
  {
    // The name and the days are the same for every processor, so they are checked once, before any
    // history is loaded.
    SignatureRecord signer;
    signer.name = request.name;
    signer.fromDay = request.fromDay;
    signer.toDay = request.toDay;
    if (std::string refusal = SignerRefusal(signer, request.today); !refusal.empty()) return Refused(refusal);
  }
  // Read before the new signatures are added, so none of them can be reported as overlapping
  // itself.
  const std::vector<SignatureRecord> earlier = store.Signatures().Of(0);
  if (!store.Error().empty()) return Failed(store);

  SigningOutcome out;
  std::vector<SignatureRecord> signatures;
  for (const Processor& p : processors) {
    HistoryLoad loaded = LoadHistory(store, p);
    if (!loaded.history) return Failed(store);
    SignatureRecord s;
    s.processorId = p.id;
    s.fromDay = request.fromDay;
    s.toDay = request.toDay;
    s.name = request.name;
    s.login = request.login;
    s.meaning = request.meaning;
    s.comment = request.comment;
    // The counts are computed here from the history just loaded and stored with the signature.
    const PeriodContents contents = ContentsOf(*loaded.history, s.fromDay, s.toDay, request.today);
    s.strips = contents.strips;
    s.needingAction = contents.needingAction;
    s.withoutAction = contents.withoutAction;
    s.missingDays = contents.missingDays;
    const std::string refusal = SigningRefusal(*loaded.history, s, contents, request.today);
    // When signing every processor, one without strips is skipped whatever SigningRefusal said.
    // With strip counts of 5, 0 and 2, two are signed and the middle one goes to withoutStrips. A
    // processor named in the request is not skipped: its refusal stands.
    if (request.processors.empty() && contents.strips == 0) {
      out.withoutStrips.push_back(p.name);
      continue;
    }
    // One refused processor refuses the whole request, including those already checked.
    if (!refusal.empty()) return Refused(refusal);
    signatures.push_back(std::move(s));
  }
  // Reached only when signing every processor, as a named one has either been added or ended the
  // call.
  if (signatures.empty()) {
    return Refused("ninguna procesadora tiene tiras del " + ShownDay(request.fromDay) + " al " +
                   ShownDay(request.toDay) + ": no hay nada que firmar");
  }
  for (SignatureRecord& s : signatures) {
    s.signedAt = store.Now();
    ChangeRecord change;
    change.processorId = s.processorId;
    // The log row and the signature carry the same time.
    change.at = s.signedAt;
    change.subject = "firma";
    change.field = SignatureMeaningCode(s.meaning);
    change.newValue = SignatureChangeText(s);
    const auto refused = [&] {
      SigningOutcome failed;
      failed.write = WriteFailure(store, transaction, [&] { return "firmar periodos de " + ProcessorNameOf(store, s.processorId); });
      return failed;
    };
    if (!store.ChangeLog().Add(change)) return refused();
    // The signature keeps the id of its log row, so the log row is added first.
    s.changeId = change.id;
    if (!store.Signatures().Add(s)) return refused();
    for (const SignatureRecord& e : earlier) {
      if (Overlaps(e, s)) out.overlapped.push_back(e);
    }
  }
  if (!transaction.Commit()) return Failed(store);
  // Filled only after the commit, so a failed call reports no stored signatures.
  out.stored = std::move(signatures);
  return out;
}

}  // namespace densilab
