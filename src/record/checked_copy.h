#pragma once

#include <functional>
#include <string>

#include "record/whole_record.h"

namespace densilab {

// A copy of a record written into a temporary file beside `target` by
// `write` (which gives the rows each table should hold), opened again and
// checked (SQLite's integrity check, schema revision `version`, those rows),
// synced, and only then put at `target`: over an earlier file (Replace) or
// only where there is none (NewOnly, never over a file that appeared
// meanwhile). A failure at any step removes the temporary file and leaves
// `target` as it was. Returns a Spanish reason, empty when placed.
enum class Placement { Replace, NewOnly };
using CopyWriter = std::function<std::string(const std::string& temporary, WholeRecord::RowCounts& rows)>;
// The copy takes the permissions of `like` (the record or backup copied).
std::string PlaceCheckedCopy(const std::string& target, Placement placement, int version, const std::string& like,
                             const CopyWriter& write);

// A closed SQLite file copied through SQLite's online backup, the source
// opened read-only. Returns SQLite's reason, empty on success.
std::string CopySqliteFile(const std::string& source, const std::string& temporary);

}  // namespace densilab
