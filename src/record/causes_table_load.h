#pragma once

#include <QString>
#include <string>

#include "control/causes_table.h"

namespace densilab {

// The causes table in force: the built-in one (data/causas.tsv, shipped
// inside the program) extended by a site's own file when there is one. A
// site file with a bad row is not used at all, so a half-read file never
// changes what is shown: `warning` names its rows and the built-in table
// stays in force.
struct CausesTableInForce {
  CausesTable table;
  std::string warning;  // empty when the site's file was read, or there is none
};
CausesTableInForce LoadCausesTable(const QString& siteFile);

// ~/.config/densilab/causas.tsv (under XDG_CONFIG_HOME when set).
QString SiteCausesFile();

}  // namespace densilab
