#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "control/index_control.h"

namespace densilab {

// "123": the rules in force, as stored and typed; FromCode refuses anything
// but distinct digits 1 to 4.
std::string RunRulesCode(const std::array<bool, 4>& rules);
std::optional<std::array<bool, 4>> RunRulesFromCode(const std::string& code);

// Differences of ±0.01 are within what one densitometer reads twice on the
// same strip, and a centre from 5 strips is itself off by about 0.005: a
// stable process sits on one side of it for weeks at such differences.
inline constexpr Thousandths kRunRepeatability = 10;

// The limit the "2 of 3" rule of one index reads: IV and IC look beyond the
// warning limit on either side ("más allá de la atención"); base+fog's chart
// has one limit, above, so its rule looks beyond fogLimit and above the
// centre only ("tendencia: 2 de 3 más allá del límite, por encima").
struct RunLimits {
  Thousandths beyond = 100;
  bool upperOnly = false;  // base+fog: its runs of rules 1, 2 and 4 look upwards only too
  // The densitometer's repeatability: a difference within ±band of the
  // centre breaks a run of rules 1, 2 and 4 (rule 3's limits lie far beyond).
  Thousandths band = kRunRepeatability;
};

// Marks, on the counted strips of one index within one baseline period in
// the record's order, every run rule in force that fires: endsTrend on the
// strip that completes a run and on each later strip that continues it,
// inTrend on each strip of the run, and `rule` the lower-numbered rule's
// text.
void MarkRunRules(const std::vector<IndexControl*>& series, const std::array<bool, 4>& rules,
                  const RunLimits& limits);

}  // namespace densilab
