#pragma once

#include <string>

#include "record/database_address.h"

namespace densilab {

// Before writing a file the user named (a CSV export, a PDF report, a
// picked "save as" path): would it overwrite the record itself? For an
// SQLite record, refused when `output` is the database file, its
// "-journal", "-wal" or "-shm" file, or a link (or a folder link) to any of
// them, whether or not that file exists yet; paths are compared as
// canonical paths (a path not there yet as its canonical folder and name).
// A PostgreSQL record has no file here. Returns a Spanish sentence, without
// its full stop, when refused; empty when the path may be written.
std::string OutputOverwritesRecord(const std::string& output, const DatabaseAddress& record);

}  // namespace densilab
