#include "record/record_writes.h"

#include "control/settings_check.h"
#include "record/record_store.h"
#include "record/sql_transaction.h"

namespace densilab {
namespace {

WriteOutcome Failed(const RecordStore& store) { return WriteOutcome::Failed(store.Error()); }

}  // namespace

WriteOutcome SaveBaseline(RecordStore& store, BaselineRecord& baseline) {
  SqlTransaction transaction(store);
  if (!transaction || !store.AddBaseline(baseline) || !transaction.Commit()) return Failed(store);
  return {};
}

WriteOutcome SaveEvent(RecordStore& store, EventRecord& event, std::optional<RecordId> replacing) {
  SqlTransaction transaction(store);
  if (!transaction || (replacing && !store.DeleteEvent(*replacing)) || !store.AddEvent(event) ||
      !transaction.Commit()) {
    return Failed(store);
  }
  return {};
}

WriteOutcome DeleteEvent(RecordStore& store, RecordId eventId) {
  SqlTransaction transaction(store);
  if (!transaction || !store.DeleteEvent(eventId) || !transaction.Commit()) return Failed(store);
  return {};
}

WriteOutcome SaveProcessor(RecordStore& store, Processor& processor) {
  if (std::string refusal = SettingsRefusal(processor); !refusal.empty()) return WriteOutcome::Refused(refusal);
  SqlTransaction transaction(store);
  if (!transaction) return Failed(store);
  const std::optional<Processor> named = store.FindProcessor(processor.name);
  if (!store.Error().empty()) return Failed(store);
  if (named && named->id != processor.id) {
    return WriteOutcome::Refused("ya hay una procesadora llamada " + processor.name);
  }
  const RecordId id = processor.id;
  const bool written = id == 0 ? store.AddProcessor(processor) : store.UpdateProcessor(processor);
  if (!written || !transaction.Commit()) {
    processor.id = id;  // nothing was stored
    return Failed(store);
  }
  return {};
}

}  // namespace densilab
