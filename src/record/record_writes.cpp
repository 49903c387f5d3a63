/*
 * Writes baselines, events and processors, each together with the change log rows that tell what
 * changed. The functions share one path: refuse unfit text before a transaction begins, read what
 * the change depends on inside it, write, log, and commit last. A return before Commit() leaves
 * the record as it was, log included. Refusals the code foresees carry their own sentence; a step
 * that fails while writing goes through WriteFailure with a description of what was being done.
 */
#include "record/record_writes.h"

#include <map>

#include "control/processor_history.h"
#include "control/settings_check.h"
#include "record/change_texts.h"
#include "record/record_store.h"
#include "record/site_writes.h"
#include "record/sql_transaction.h"
#include "record/text_limit.h"
#include "record/write_refusal.h"

namespace densilab {
namespace {

WriteOutcome Failed(const RecordStore& store) { return WriteOutcome::Failed(store.Error()); }

// An empty old value marks something added, an empty new value something deleted. Who and when are
// not set here.
ChangeRecord Change(RecordId processorId, std::string subject, std::string field, std::string oldValue,
                    std::string newValue) {
  ChangeRecord change;
  change.processorId = processorId;
  change.subject = std::move(subject);
  change.field = std::move(field);
  change.oldValue = std::move(oldValue);
  change.newValue = std::move(newValue);
  return change;
}

bool Log(RecordStore& store, ChangeRecord change) { return store.ChangeLog().Add(change); }

WriteOutcome NoEvent(RecordId eventId) {
  return WriteOutcome::Refused("no hay ningún suceso " + std::to_string(eventId));
}

// A baseline or an event as the change log names it: by its number among
// the processor's own, in time order, as its pages and charts show it ("R2",
// "S3"); by the record's id when the processor's rows cannot be read.
std::string BaselineSubject(RecordStore& store, const BaselineRecord& baseline) {
  // Either read can fail and leave its reason in Error(). The id then stands in for the number,
  // and the callers test Error() before they log it.
  const std::vector<StripRecord> strips = store.Strips().Of(baseline.processorId);
  const std::vector<BaselineRecord> baselines = store.Baselines().Of(baseline.processorId);
  const std::map<RecordId, int> numbers = BaselineNumbers(baselines, strips);
  const auto number = numbers.find(baseline.id);
  return "referencia " + std::to_string(number == numbers.end() ? baseline.id : number->second);
}

std::string EventSubject(RecordStore& store, const EventRecord& event) {
  // The event must be in the table to have a number, so SaveEvent asks after adding it and
  // DeleteEvent before deleting it.
  const std::map<RecordId, int> numbers = EventNumbers(store.Events().Of(event.processorId));
  const auto number = numbers.find(event.id);
  return "suceso " + std::to_string(number == numbers.end() ? event.id : number->second);
}

}  // namespace

WriteOutcome SaveBaseline(RecordStore& store, BaselineRecord& baseline) {
  if (std::string refusal = TextLimitRefusal(store, {{"el motivo", &baseline.reason}}); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  // Read under the write lock: a strip set aside since it was chosen is refused too.
  const std::vector<StripRecord> members = store.Strips().ByIds(baseline.processorId, baseline.stripIds);
  // ByIds() returns a plain list, so a failed read is caught here, before missing strips could
  // pass for strips with nothing against them.
  if (!store.Error().empty()) return Failed(store);
  if (std::string refusal = SetAsideBaselineStripRefusal(members); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  // The description is passed as a function, so the processor's name need not be looked up when
  // the write succeeds.
  const auto refused = [&] {
    return WriteFailure(store, transaction,
                        [&] { return "cambiar la referencia de " + ProcessorNameOf(store, baseline.processorId); });
  };
  // Added before its subject is made, because the number is found by looking for the baseline's id
  // among the stored ones.
  if (!store.Baselines().Add(baseline)) return refused();
  const std::string subject = BaselineSubject(store, baseline);
  // The chain stops at the first failure: a subject made from a failed read is not logged, and
  // nothing is committed without its log row.
  if (!store.Error().empty() ||
      !Log(store, Change(baseline.processorId, subject, "referencia", "", BaselineChangeText(baseline))) ||
      !transaction.Commit()) {
    return refused();
  }
  return {};
}

WriteOutcome SaveEvent(RecordStore& store, EventRecord& event, std::optional<RecordId> replacing) {
  if (std::string refusal = TextLimitRefusal(store, {{"el texto del suceso", &event.text}}); !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  // Stays empty for a new event, which makes the log row read as an addition.
  std::string before;
  if (replacing) {
    const std::optional<EventRecord> old = store.Events().ById(*replacing);
    if (!store.Error().empty()) return Failed(store);
    // The event to replace may have been deleted since it was chosen; the new one is then refused,
    // not added in its place.
    if (!old) return NoEvent(*replacing);
    before = EventChangeText(*old);
  }
  const auto refused = [&] {
    return WriteFailure(store, transaction, [&] {
      // The crossover is tested first, so replacing an event with a crossover is also described as
      // recording one.
      return std::string(event.kind == EventKind::FilmCrossover ? "registrar un cruce de lotes de "
                         : replacing                           ? "cambiar un suceso de "
                                                               : "añadir un suceso a ") +
             ProcessorNameOf(store, event.processorId);
    });
  };
  // Replacing is a delete and an add in one transaction, so a failed add brings the old event
  // back.
  if ((replacing && !store.Events().Delete(*replacing)) || !store.Events().Add(event)) return refused();
  // Numbered as the events stand after the change: if the first of three is replaced by one dated
  // after the others, the log says "suceso 3".
  const std::string subject = EventSubject(store, event);
  if (!store.Error().empty() || !Log(store, Change(event.processorId, subject, "suceso", before, EventChangeText(event))) ||
      !transaction.Commit()) {
    return refused();
  }
  return {};
}

WriteOutcome DeleteEvent(RecordStore& store, RecordId eventId) {
  if (std::string refusal = TextLimitRefusal(store, {}); !refusal.empty()) return WriteOutcome::Refused(refusal);
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  const std::optional<EventRecord> old = store.Events().ById(eventId);
  if (!store.Error().empty()) return Failed(store);
  if (!old) return NoEvent(eventId);
  const std::string subject = EventSubject(store, *old);  // its number while it is there
  // Deleting goes before logging, but the log text comes from `old`, which was read beforehand and
  // outlives the row.
  if (!store.Error().empty() || !store.Events().Delete(eventId) ||
      !Log(store, Change(old->processorId, subject, "suceso", EventChangeText(*old), "")) || !transaction.Commit()) {
    return WriteFailure(store, transaction, [&] { return "borrar un suceso de " + ProcessorNameOf(store, old->processorId); });
  }
  return {};
}

// A new processor is one row with all its settings; a changed one, one row
// per setting that changed.
WriteOutcome SaveProcessor(RecordStore& store, Processor& processor) {
  if (std::string refusal = SettingsRefusal(processor); !refusal.empty()) return WriteOutcome::Refused(refusal);
  // Each text goes with the Spanish name that a refusal can call it by.
  if (std::string refusal = TextLimitRefusal(store, {{"el nombre", &processor.name},
                                                     {"el lugar", &processor.location},
                                                     {"la película", &processor.film},
                                                     {"la química", &processor.chemistry},
                                                     {"las notas", &processor.notes},
                                                     {"el puerto del densitómetro", &processor.serial.port},
                                                     {"la carpeta de las tiras", &processor.stripFolder}});
      !refusal.empty()) {
    return WriteOutcome::Refused(refusal);
  }
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  const std::optional<Processor> named = store.Processors().Find(processor.name);
  if (!store.Error().empty()) return Failed(store);
  // A processor may keep its own name: number 4 saved again finds itself and passes. A new one has
  // id 0, so a processor already stored under that name refuses it.
  if (named && named->id != processor.id) {
    return WriteOutcome::Refused("ya hay una procesadora llamada " + processor.name);
  }
  // Kept because adding can change processor.id; 0 means a new processor, and the choices below go
  // by this copy.
  const RecordId id = processor.id;
  std::optional<Processor> old;
  if (id != 0) {
    old = store.Processors().ById(id);
    if (!store.Error().empty()) return Failed(store);
    if (!old) return WriteOutcome::Refused("no hay ninguna procesadora número " + std::to_string(id));
  }
  const auto fail = [&] {
    // Without this, a caller trying again after a failed add could hold an id that is not in the
    // record, and the save would be taken for a change.
    processor.id = id;  // nothing was stored
    return WriteFailure(store, transaction, [&] {
      return (id == 0 ? "añadir la procesadora " : "cambiar los ajustes de ") + processor.name;
    });
  };
  if (!(id == 0 ? store.Processors().Add(processor) : store.Processors().Update(processor))) return fail();
  const auto now = ProcessorChangeFields(processor);
  if (!old) {
    std::string settings;
    // One text for all settings, in the form "name: value; name: value".
    for (const auto& [name, value] : now) settings += (settings.empty() ? "" : "; ") + name + ": " + value;
    // The site is logged apart from the other fields because its name has to be read from the
    // store; a siteId of 0 adds nothing.
    if (processor.siteId != 0) settings += "; centro: " + SiteLogName(store, processor.siteId);
    if (!Log(store, Change(processor.id, "procesadora", "alta", "", settings))) return fail();
  } else {
    const auto before = ProcessorChangeFields(*old);
    // The two lists are compared by position, so ProcessorChangeFields must give the same fields
    // in the same order for both, whatever their values. If nothing differs, no row is logged.
    for (std::size_t i = 0; i < now.size(); ++i) {
      if (before[i].second != now[i].second &&
          !Log(store, Change(processor.id, "procesadora", now[i].first, before[i].second, now[i].second))) {
        return fail();
      }
    }
    // Compared by id, while the log gets the names of both sites.
    if (old->siteId != processor.siteId &&
        !Log(store, Change(processor.id, "procesadora", "centro", SiteLogName(store, old->siteId),
                           SiteLogName(store, processor.siteId)))) {
      return fail();
    }
  }
  // A failed commit also goes through fail(), so a new processor gets its id of 0 back.
  if (!transaction.Commit()) return fail();
  return {};
}

}  // namespace densilab
