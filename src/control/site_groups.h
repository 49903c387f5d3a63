#pragma once

#include <string>
#include <vector>

#include "control/record_types.h"

namespace densilab {

// The processors of one site, as the overview, status and the reports show
// them together.
struct SiteGroup {
  RecordId siteId = 0;  // 0: no site
  std::string site;     // its name; empty for processors without one
  std::vector<Processor> processors;
};

// `processors` (in their order) under their sites, the sites by name byte
// for byte, processors without a site last. A record without sites is one
// group without a name: it reads as before sites. A site without processors
// gets no group.
std::vector<SiteGroup> GroupBySite(const std::vector<Processor>& processors, const std::vector<SiteRecord>& sites);

// What a group without a site is called where sites are shown.
inline constexpr const char* kNoSiteName = "sin centro";

// A group's heading: "Centro: Norte", "Sin centro"; empty for the one group
// of a record without sites.
std::string SiteHeading(const std::string& site);

}  // namespace densilab
