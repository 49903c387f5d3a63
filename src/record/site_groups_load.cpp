/*
 * Reads all processors and sites, groups them, and then keeps one site's groups if a name was
 * given. Each read's error is checked before the next read, because SiteTable::All clears the
 * shared error and would wipe out a failure to read the processors.
 */
#include "record/site_groups_load.h"

#include <algorithm>

#include "record/record_store.h"

namespace densilab {

SiteGroupsLoad LoadSiteGroups(RecordStore& store, const std::string& site) {
  SiteGroupsLoad load;
  const std::vector<Processor> processors = store.Processors().All();
  if (!store.Error().empty()) {
    load.error = store.Error();
    return load;
  }
  const std::vector<SiteRecord> sites = store.Sites().All();
  if (!store.Error().empty()) {
    load.error = store.Error();
    return load;
  }
  load.groups = GroupBySite(processors, sites);
  if (site.empty()) return load;
  // Looked up among the sites, not the groups, so a site that exists but has no group gives an
  // empty list without an error.
  const auto named = std::find_if(sites.begin(), sites.end(), [&site](const SiteRecord& s) { return s.name == site; });
  if (named == sites.end()) {
    load.groups.clear();
    load.error = "no hay ningún centro llamado " + site;
    return load;
  }
  std::erase_if(load.groups, [&named](const SiteGroup& group) { return group.siteId != named->id; });
  return load;
}

}  // namespace densilab
