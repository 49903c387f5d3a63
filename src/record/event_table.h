#pragma once

#include <optional>
#include <vector>

#include "control/record_types.h"

class QVariant;

namespace densilab {

class RecordConnection;

// The events table and, for a film batch crossover, its pairs of strips
// (crossover_pairs). A failure leaves its reason in the store's Error().
class EventTable {
 public:
  explicit EventTable(RecordConnection& connection) : connection_(connection) {}

  // The processor's events by time, then id, each crossover with its pairs.
  std::vector<EventRecord> Of(RecordId processorId);
  std::optional<EventRecord> ById(RecordId eventId);
  bool Add(EventRecord& event);  // with its crossover pairs; sets its id
  bool Delete(RecordId eventId);

 private:
  std::vector<EventRecord> Where(const char* column, const QVariant& value);

  RecordConnection& connection_;
};

}  // namespace densilab
