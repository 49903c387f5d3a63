#pragma once

#include <string>
#include <vector>

#include "control/site_groups.h"

namespace densilab {

class RecordStore;

// Every processor the connection may read, under its site (GroupBySite);
// with `site`, only that site's, which must exist.
struct SiteGroupsLoad {
  std::vector<SiteGroup> groups;
  std::string error;  // Spanish; empty on success
};
SiteGroupsLoad LoadSiteGroups(RecordStore& store, const std::string& site = {});

}  // namespace densilab
