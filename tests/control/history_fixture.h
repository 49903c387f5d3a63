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

// A strip of the days after the baseline: its speed shift (0.10 is the
// warning limit, 0.15 the action limit), note, reason set aside and who
// read it.
struct Day {
  Thousandths shift = 0;
  const char* note = "";
  const char* exclusion = "";
  const char* operatorName = "";
};

// Baseline strips 1 to 5 on 2026-11-01 to 05, then one strip a day from
// 2026-11-06 (id 6 on), each as given.
inline ProcessorHistory HistoryOf(const std::vector<Day>& days, Processor processor = ExampleProcessor()) {
  std::vector<StripRecord> strips;
  for (int day = 1; day <= 5; ++day) strips.push_back(ExampleStrip(day, DayText(11, day) + "T08:00:00"));
  for (std::size_t k = 0; k < days.size(); ++k) {
    StripRecord s = ExampleStrip(RecordId(6 + k), DayText(11, int(6 + k)) + "T08:00:00", days[k].shift);
    s.note = days[k].note;
    s.exclusion = days[k].exclusion;
    s.operatorName = days[k].operatorName;
    strips.push_back(s);
  }
  return ComputeHistory(std::move(processor), strips, {{1, 1, "2026-11-06T00:00:00", {1, 2, 3, 4, 5}, ""}}, {});
}

}  // namespace densilab::testing
