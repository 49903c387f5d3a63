#pragma once

#include <optional>

#include "record/record_store.h"
#include "record/sql_transaction.h"

namespace densilab::testing {

// A test's write transactions, begun and ended where the test says: through
// SqlTransaction, the one way into the store's own, so a test writes as
// every use case does. A Begin while one is open rolls that one back.
class Writes {
 public:
  explicit Writes(RecordStore& store) : store_(store) {}
  bool Begin() {
    transaction_.reset();
    transaction_.emplace(store_);
    return static_cast<bool>(*transaction_);
  }
  bool Commit() { return transaction_ && transaction_->Commit(); }
  void Rollback() {
    if (transaction_) transaction_->Rollback();
  }

 private:
  RecordStore& store_;
  std::optional<SqlTransaction> transaction_;
};

}  // namespace densilab::testing
