#pragma once

#include <string>
#include <vector>

#include "control/qc_log.h"

namespace densilab {

// What "status --json" prints for monitoring scripts: an array of one object
// per processor, in the order given, each with its exit code (0 to 3) from
// `codes`:
//   {"procesadora": "Sala 1",
//    "ultima_tira": {"numero": 12, "fecha": "2026-12-24T08:48:00", "archivo": "hoy.qcw"} or null,
//    "estado": "en control", "codigo": 0, "tira_de_hoy": "sí" | "no" | "no trabaja hoy",
//    "acciones_abiertas": 1, "sin_accion": 1,
//    "este_mes": {"necesitan_accion": 3, "sin_nota": 1, "no_eficaces": 1, "tendencias": 2, "dias_sin_tira": 1},
//    "referencia": {"numero": 2, "desde": "2026-10-01", "dias": 84} or null,
//    "pendiente_de_revision": {"tiras": 23, "sin_accion": 2}}
// "sin_accion" counts the strips that ask for a corrective action and have
// none; "este_mes" the month of today from its first day, today included;
// "pendiente_de_revision" what `review pending` counts. With `sites` (each
// processor's site, in the same order) a processor in a site also has
// "centro": "Centro Norte"; a record without sites has no such key.
std::string StatusJson(const std::vector<ProcessorOverview>& overviews, const std::vector<int>& codes,
                       const std::vector<std::string>& sites = {});

// The words of the overview, shared by the line of text and the JSON.
std::string OverviewStatusText(const ProcessorOverview& o);
const char* TodaysStripText(const ProcessorOverview& o);

}  // namespace densilab
