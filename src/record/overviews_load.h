#pragma once

#include <string>
#include <vector>

#include "control/record_types.h"
#include "record/history_load.h"

namespace densilab {

class RecordStore;

// Every processor's overview on `today` (one per processor, in their order),
// each from its whole history. Reading and computing ten years of strips is
// most of a processor's overview, and the processors are independent, so
// they are loaded on a few threads, each with a connection of its own to the
// same record; a record that cannot be reached so (another program's schema
// version, an SQLite database in memory) is read on `store` alone.
std::vector<OverviewLoad> LoadOverviews(RecordStore& store, const std::vector<Processor>& processors,
                                        const std::string& today);

}  // namespace densilab
