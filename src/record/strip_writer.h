#pragma once

#include <cstddef>
#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordConnection;
class StripTable;

// Many strips written in one transaction, each stored unless the processor
// already has one of its time and readings (one equal to an earlier one
// written counts as already there). On PostgreSQL they go a batch to a
// statement, one round trip each, and the server stores a batch while the
// caller reads the next one's files; the next batch is sent before the
// earlier one's answer is awaited, so the server has it when it ends one.
// On SQLite each is inserted through SQLite's own interface. No other call
// of the store between the first Add and Finish: the connection is busy.
class StripWriter {
 public:
  struct Counts {
    std::size_t stored = 0;
    std::size_t alreadyThere = 0;
  };
  ~StripWriter();
  StripWriter(const StripWriter&) = delete;
  StripWriter& operator=(const StripWriter&) = delete;

  // Adds a strip to those being written. False on a failure (the store's
  // Error()), when the transaction must be rolled back.
  bool Add(StripRecord strip);
  // Writes those still held and waits for every batch: the counts since the
  // first Add. None on a failure. Commit finishes a writer left unfinished.
  std::optional<Counts> Finish();

 private:
  friend class StripTable;
  friend class RecordStore;
  StripWriter(RecordConnection& connection, StripTable& table);

  // Strips per statement on PostgreSQL: each statement is a round trip, and
  // its values travel as one array per column.
  static constexpr std::size_t kStripsPerStatement = 1000;
  // An import's batches: one stored while the next is read and sent.
  static constexpr std::size_t kStripsPerBatch = 500;
  static constexpr std::size_t kBatchesOnTheirWay = 2;

  // One batch in two steps: Send starts it (PostgreSQL stores up to a
  // thousand on the server meanwhile; SQLite, and more at once, are stored
  // before it returns) and Receive gives, for the oldest batch sent, whether
  // each strip was stored, the strips with their ids in `stored`. With
  // `countOnly` only how many were stored comes back, which ReceiveCount
  // gives (it also takes any other batch); the server then returns no row
  // per strip.
  bool Send(std::vector<StripRecord> strips, bool countOnly);
  std::optional<std::vector<bool>> Receive(std::vector<StripRecord>* stored);
  std::optional<std::size_t> ReceiveCount();
  // Forgets every strip held and every batch on its way (taking the server's
  // answers first), at the start and the rollback of a transaction; Error()
  // stays.
  void Drop();
  bool Busy() const { return !held_.empty() || !pending_.empty(); }

  struct PendingStrips;
  void Settle(PendingStrips& batch);  // takes its answer from the server, when still there
  std::unique_ptr<PendingStrips> TakeOldest();  // settled; none when nothing was sent
  void SettleAll();
  bool SendHeld();
  bool ReceiveOldestCount();

  RecordConnection& connection_;
  StripTable& table_;
  std::vector<StripRecord> held_;  // added, not yet sent
  std::deque<std::unique_ptr<PendingStrips>> pending_;  // sent, not yet received, oldest first
  Counts counts_;
};

}  // namespace densilab
