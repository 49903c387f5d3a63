/*
 * Separates a write the database denied to this user from one that failed otherwise, and words the
 * denial for that user.
 */
#include "record/write_refusal.h"

#include "record/record_roles.h"
#include "record/record_store.h"
#include "record/sql_error_text.h"
#include "record/sql_transaction.h"

namespace densilab {

namespace {

std::string RefusalLine(RecordStore& store, const std::string& what) {
  return "su usuario (" + RoleDescription(store) + ") no puede " + what;
}

}  // namespace

std::string ProcessorNameOf(RecordStore& store, RecordId processorId) {
  const std::optional<Processor> processor = store.Processors().ById(processorId);
  return processor ? processor->name : "la procesadora número " + std::to_string(processorId);
}

WriteOutcome WriteFailure(RecordStore& store, SqlTransaction& transaction, const std::function<std::string()>& what) {
  if (!IsPermissionRefusal(store.Error())) return WriteOutcome::Failed(store.Error());
  // PostgreSQL rejects further statements in a failed transaction until it is rolled back, so a
  // `what` that looks up a processor's name could not run before this.
  transaction.Rollback();
  return WriteOutcome::Refused(RefusalLine(store, what()));
}

}  // namespace densilab
