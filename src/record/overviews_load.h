#pragma once

#include <string>
#include <vector>

#include "control/qc_log.h"
#include "control/record_types.h"

namespace densilab {

class RecordStore;

// Every processor's overview on `today`, in the order given, each from its
// whole history (see LoadOverview). The histories are read and computed on a
// few threads at once, each on a connection of its own to the same record; a
// thread whose connection does not open leaves its share to the others and
// to `store`, whose thread takes part. The first database failure, in the
// processors' order, is in `error`.
struct OverviewsLoad {
  std::vector<ProcessorOverview> overviews;
  std::string error;
};
OverviewsLoad LoadOverviews(RecordStore& store, const std::vector<Processor>& processors, const std::string& today);

}  // namespace densilab
