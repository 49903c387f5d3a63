#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/record_types.h"

class QVariant;

namespace densilab {

class RecordConnection;

// The processors table: each processor's names, targets, limits, serial
// port, strip folder, working days and run rules. A failure leaves its
// reason in the store's Error().
class ProcessorTable {
 public:
  explicit ProcessorTable(RecordConnection& connection) : connection_(connection) {}

  // Every processor, by name byte for byte.
  std::vector<Processor> All();
  std::optional<Processor> Find(const std::string& name);
  std::optional<Processor> ById(RecordId id);
  bool Add(Processor& processor);  // sets its id
  // The processor of that name, added with the usual settings when the record
  // has none; `added` says whether this call added it. A writer that adds the
  // same name at the same time waits for the other and then reads its row.
  std::optional<Processor> FindOrAdd(const std::string& name, bool& added);
  bool Update(const Processor& processor);

 private:
  std::optional<Processor> Where(const char* column, const QVariant& value);

  RecordConnection& connection_;
};

}  // namespace densilab
