#pragma once

#include <string>

#include "control/record_types.h"
#include "record/record_writes.h"

namespace densilab {

class RecordStore;

// Each write below is one transaction, with its change-log row: all of it
// or nothing. An empty name, one beyond the text limit or one another site
// has is refused.
WriteOutcome AddSite(RecordStore& store, SiteRecord& site);  // sets its id
WriteOutcome RenameSite(RecordStore& store, const std::string& oldName, const std::string& newName);

// The site's name as the change log writes it: "" for none.
std::string SiteLogName(RecordStore& store, RecordId siteId);

}  // namespace densilab
