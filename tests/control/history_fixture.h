#pragma once

#include <string>
#include <vector>

#include "control/processor_history.h"
#include "control/thousandths.h"

namespace densilab::testing {

// The worked example's readings as stored texts, each row from row 2 on
// moved by `shift` thousandths, base+fog `fog`.
inline StripRecord ExampleStrip(RecordId id, const std::string& takenAt, Thousandths shift = 0,
                                Thousandths fog = 200) {
  const Thousandths rows[21] = {200,  210,  230,  270,  340,  450,  600,  780,  980,  1190, 1400,
                                1610, 1820, 2020, 2210, 2380, 2530, 2650, 2740, 2800, 2840};
  StripRecord s;
  s.id = id;
  s.processorId = 1;
  s.takenAt = takenAt;
  s.sourceFile = takenAt.substr(0, 10) + ".qcw";
  for (std::size_t i = 0; i < 21; ++i) s.readings[i] = ThousandthsToText(i == 0 ? fog : rows[i] + shift, 3);
  return s;
}

inline Processor ExampleProcessor() {
  Processor p;
  p.id = 1;
  p.name = "Sala 1";
  return p;
}

// "2026-11-05" for (2026, 11, 5).
inline std::string DayText(int month, int day) {
  return "2026-" + std::string(month < 10 ? "0" : "") + std::to_string(month) + "-" +
         std::string(day < 10 ? "0" : "") + std::to_string(day);
}

}  // namespace densilab::testing
