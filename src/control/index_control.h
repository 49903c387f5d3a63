#pragma once

#include <string>

#include "control/thousandths.h"

namespace densilab {

// How one index of one strip stands against its reference: what the control
// computes and the run rules mark, apart so both include it downward.
enum class Level { InControl, Warning, OutOfControl };

struct IndexControl {
  Thousandths value = 0;       // the day's value
  Thousandths reference = 0;   // what it is compared with
  Thousandths difference = 0;  // value - reference, rounded to hundredths
  Level level = Level::InControl;
  bool endsTrend = false;  // a run rule fired on this strip (it completes, or continues, a run)
  bool inTrend = false;    // one of the strips of such a run
  // The rule that fired here, named for people: "tendencia: 4 seguidas en
  // aumento", "tendencia: 7 seguidas por encima del centro", "tendencia: 2
  // de 3 más allá de la atención, por debajo"...; empty when none did. Of two
  // rules firing on one strip, the lower-numbered.
  std::string rule;
};

}  // namespace densilab
