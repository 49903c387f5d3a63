#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/record_types.h"

namespace densilab {

class RecordConnection;

// The sites table: the sites ("centros") of a group sharing one record. A
// failure leaves its reason in the store's Error().
class SiteTable {
 public:
  explicit SiteTable(RecordConnection& connection) : connection_(connection) {}

  // Every site the connection may read, by name byte for byte.
  std::vector<SiteRecord> All();
  std::optional<SiteRecord> Find(const std::string& name);
  std::optional<SiteRecord> ById(RecordId id);
  bool Add(SiteRecord& site);  // sets its id
  bool Rename(RecordId id, const std::string& name);

 private:
  RecordConnection& connection_;
};

}  // namespace densilab
