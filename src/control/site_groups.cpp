/*
 * Arranges processors under their sites for display. GroupBySite walks the sites by name, then
 * gathers the processors that no listed site claims, and SiteHeading words the name a group was
 * given.
 */
#include "control/site_groups.h"

#include <algorithm>

namespace densilab {

std::vector<SiteGroup> GroupBySite(const std::vector<Processor>& processors, const std::vector<SiteRecord>& sites) {
  std::vector<SiteRecord> ordered = sites;
  std::sort(ordered.begin(), ordered.end(), [](const SiteRecord& a, const SiteRecord& b) { return a.name < b.name; });
  std::vector<SiteGroup> groups;
  for (const SiteRecord& site : ordered) {
    SiteGroup group{site.id, site.name, {}};
    for (const Processor& p : processors) {
      if (p.siteId == site.id) group.processors.push_back(p);
    }
    if (!group.processors.empty()) groups.push_back(std::move(group));
  }
  // Without a site, or in one this connection may not read.
  SiteGroup rest;
  for (const Processor& p : processors) {
    const bool known = std::any_of(ordered.begin(), ordered.end(), [&p](const SiteRecord& s) { return s.id == p.siteId; });
    if (!known) rest.processors.push_back(p);
  }
  if (!rest.processors.empty()) {
    // The name stays empty only when no sites were passed at all, and SiteHeading then gives no
    // heading. With sites listed but none of them in use, the single group is still named.
    if (!groups.empty() || !sites.empty()) rest.site = kNoSiteName;
    groups.push_back(std::move(rest));
  }
  return groups;
}

std::string SiteHeading(const std::string& site) {
  if (site.empty()) return {};
  return site == kNoSiteName ? "Sin centro" : "Centro: " + site;
}

}  // namespace densilab
