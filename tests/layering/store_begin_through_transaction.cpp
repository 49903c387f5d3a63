// Must build: the same write through SqlTransaction, so the probe beside it
// fails for the access alone.
#include "record/record_store.h"
#include "record/sql_transaction.h"

bool BeginsThroughTransaction(densilab::RecordStore& store) {
  densilab::SqlTransaction transaction(store);
  return static_cast<bool>(transaction) && transaction.Commit();
}
