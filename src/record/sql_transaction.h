#pragma once

namespace densilab {

class RecordStore;

// One write transaction of the store: begun by the constructor, rolled back
// by the destructor unless committed, so an early return or a failed step
// never leaves a transaction open or half-stored.
class SqlTransaction {
 public:
  explicit SqlTransaction(RecordStore& store);
  ~SqlTransaction();
  SqlTransaction(const SqlTransaction&) = delete;
  SqlTransaction& operator=(const SqlTransaction&) = delete;

  // Whether it began and is neither committed nor rolled back yet.
  explicit operator bool() const { return active_; }
  bool Commit();
  void Rollback();

 private:
  RecordStore& store_;
  bool active_ = false;
};

}  // namespace densilab
