/*
 * Ties a store transaction to a scope and ends it at most once, with active_ telling whether there
 * is still something to end.
 */
#include "record/sql_transaction.h"

#include "record/record_store.h"

namespace densilab {

SqlTransaction::SqlTransaction(RecordStore& store) : store_(store), active_(store.Begin()) {}

SqlTransaction::~SqlTransaction() { Rollback(); }

bool SqlTransaction::Commit() {
  if (!active_) return false;
  // Cleared before the call, so the destructor does not roll back a second time when the commit
  // fails.
  active_ = false;
  return store_.Commit();  // a failed commit has rolled back
}

void SqlTransaction::Rollback() {
  if (!active_) return;
  active_ = false;
  store_.Rollback();
}

}  // namespace densilab
