/*
 * Changes a strip's note, operator or exclusion, each through SetStripText, which is told the
 * field by a pointer to member. The public functions check the given text first; SetStripText then
 * opens the transaction, has StripOf fetch the strip, and stores the new text with a change-log
 * row. Refusals and failures found on the way return early, and the transaction's destructor rolls
 * back.
 */
#include "record/strip_edits.h"

#include <algorithm>

#include "record/record_store.h"
#include "record/sql_transaction.h"
#include "record/text_limit.h"
#include "record/write_refusal.h"

namespace densilab {
namespace {

WriteOutcome Failed(const RecordStore& store) { return WriteOutcome::Failed(store.Error()); }

// The strip, of that processor; else the refusal or the failure, in `outcome`.
std::optional<StripRecord> StripOf(RecordStore& store, RecordId processorId, RecordId stripId, WriteOutcome& outcome) {
  std::optional<StripRecord> strip = store.Strips().ById(stripId);
  // ById gives nothing for a missing strip and for a failed read alike, so the error is checked
  // before the strip is called absent.
  if (!store.Error().empty()) {
    outcome = Failed(store);
    return std::nullopt;
  }
  // A strip of another processor is treated as absent, so an id paired with the wrong processor
  // cannot change it.
  if (strip && strip->processorId == processorId) return strip;
  // Read just to name the processor in the refusal. If this read fails too, the failure is
  // reported in place of the refusal.
  const std::optional<Processor> processor = store.Processors().ById(processorId);
  if (!store.Error().empty()) {
    outcome = Failed(store);
  } else {
    outcome = WriteOutcome::Refused("no hay ninguna tira " + std::to_string(stripId) + " en " +
                                    (processor ? processor->name
                                               : "la procesadora número " + std::to_string(processorId)));
  }
  return std::nullopt;
}

// Sets one of the strip's texts and logs the change as `field`, all in one
// transaction; a text that is already so is left as it is, unlogged.
WriteOutcome SetStripText(RecordStore& store, RecordId processorId, RecordId stripId, std::string StripRecord::*text,
                          const std::string& value, const char* field, bool setsAside = false) {
  if (std::string refusal = TextLimitRefusal(store, {}); !refusal.empty()) return WriteOutcome::Refused(refusal);
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  WriteOutcome outcome;
  std::optional<StripRecord> strip = StripOf(store, processorId, stripId, outcome);
  if (!strip) return outcome;
  // A baseline is calculated from its strips, so one of them cannot be set aside. Restoring a
  // strip or changing its note or operator skips this check.
  if (setsAside) {
    for (const BaselineRecord& baseline : store.Baselines().Of(processorId)) {
      if (std::find(baseline.stripIds.begin(), baseline.stripIds.end(), stripId) != baseline.stripIds.end()) {
        return WriteOutcome::Refused("la tira " + std::to_string(stripId) + " es de la referencia " +
                                     std::to_string(baseline.id) +
                                     ", que se calcula con ella: no se puede apartar");
      }
    }
    // A failed read of the baselines could pass for a strip that none of them uses, so the error
    // is checked before the write goes on.
    if (!store.Error().empty()) return Failed(store);
  }
  // Nothing has been written by now, so the rollback on return undoes nothing and the result is
  // still a success.
  if ((*strip).*text == value) return {};
  ChangeRecord change;
  change.processorId = processorId;
  change.subject = "tira " + std::to_string(stripId);
  change.field = field;
  // Taken before the strip gets the new text, or the log would show the new value on both sides.
  change.oldValue = (*strip).*text;
  change.newValue = value;
  (*strip).*text = value;
  // Each step runs if the one before it succeeded, so a strip is not committed without its log
  // row.
  if (!store.Strips().Update(*strip) || !store.ChangeLog().Add(change) || !transaction.Commit()) {
    return WriteFailure(store, transaction, [&] {
      return "cambiar la tira " + std::to_string(stripId) + " de " + ProcessorNameOf(store, processorId);
    });
  }
  return {};
}

}  // namespace

WriteOutcome SetStripNote(RecordStore& store, RecordId processorId, RecordId stripId, const std::string& note) {
  if (std::string refusal = TextLimitRefusal("la nota", note); !refusal.empty()) return WriteOutcome::Refused(refusal);
  return SetStripText(store, processorId, stripId, &StripRecord::note, note, "nota");
}

WriteOutcome SetStripOperator(RecordStore& store, RecordId processorId, RecordId stripId,
                              const std::string& operatorName) {
  if (std::string refusal = TextLimitRefusal("el operador", operatorName); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  return SetStripText(store, processorId, stripId, &StripRecord::operatorName, operatorName, "operador");
}

WriteOutcome ExcludeStrip(RecordStore& store, RecordId processorId, RecordId stripId, const std::string& reason) {
  // An empty exclusion means the strip counts: setting one aside needs a reason.
  if (reason.find_first_not_of(" \t\r\n") == std::string::npos) {
    return WriteOutcome::Refused("falta el motivo para apartar la tira");
  }
  if (std::string refusal = TextLimitRefusal("el motivo", reason); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  // The last argument turns on the baseline check, which this write alone needs.
  return SetStripText(store, processorId, stripId, &StripRecord::exclusion, reason, "apartada", true);
}

WriteOutcome RestoreStrip(RecordStore& store, RecordId processorId, RecordId stripId) {
  // An empty exclusion makes the strip count again. For a strip that already counts, the texts are
  // equal and no log row is written.
  return SetStripText(store, processorId, stripId, &StripRecord::exclusion, "", "apartada");
}

}  // namespace densilab
