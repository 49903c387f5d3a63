#include "record/site_groups_load.h"

#include "record/record_store.h"

namespace densilab {

SiteGroupsLoad LoadSiteGroups(RecordStore& store) {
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
  return load;
}

}  // namespace densilab
