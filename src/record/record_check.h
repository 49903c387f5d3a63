#pragma once

#include <string>
#include <vector>

namespace densilab {

class RecordStore;

// The record checked against itself: the database's own integrity and
// foreign-key checks, the schema revision, every strip's readings against
// its stored readings key, every processor's history computed without a
// problem, and every strip's import or creation in the change log. One
// Spanish line per problem found; `error` when a read failed, so the check
// could not be made whole.
struct RecordCheckReport {
  std::vector<std::string> problems;
  std::string error;
  std::size_t processors = 0;
  std::size_t strips = 0;
};
RecordCheckReport CheckRecord(RecordStore& store);

}  // namespace densilab
