#pragma once

#include <optional>
#include <string>

#include "control/record_types.h"

namespace densilab {

class RecordStore;

// What a write of the record came to: stored, refused (the record's rules
// say no, nothing written) or failed (the database, nothing written). The
// reason is Spanish, a sentence without its full stop.
struct WriteOutcome {
  enum class Status { Stored, Refused, Failed };
  Status status = Status::Stored;
  std::string reason;
  explicit operator bool() const { return status == Status::Stored; }
  static WriteOutcome Refused(std::string why) { return {Status::Refused, std::move(why)}; }
  static WriteOutcome Failed(std::string why) { return {Status::Failed, std::move(why)}; }
};

// Each write below is one transaction: all of it or nothing.

// A new baseline from the strips the user chose; sets its id.
WriteOutcome SaveBaseline(RecordStore& store, BaselineRecord& baseline);

// A new event, or, with `replacing`, an edit that replaces that event and its
// crossover pairs; sets the event's id.
WriteOutcome SaveEvent(RecordStore& store, EventRecord& event, std::optional<RecordId> replacing = std::nullopt);
WriteOutcome DeleteEvent(RecordStore& store, RecordId eventId);

// A processor new (id 0: added, its id set) or changed, after the settings'
// check; a name another processor has is refused.
WriteOutcome SaveProcessor(RecordStore& store, Processor& processor);

}  // namespace densilab
