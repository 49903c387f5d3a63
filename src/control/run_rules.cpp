#include "control/run_rules.h"

#include <algorithm>

namespace densilab {
namespace {

// Each fired rule is written into the strips in rule order, so the text of
// a lower-numbered rule stays when a later one fires on the same strip.
void Fire(IndexControl& end, const char* text) {
  end.endsTrend = true;
  if (end.rule.empty()) end.rule = text;
}

// A difference within the densitometer's repeatability of the centre says
// nothing about a change: such a strip is at the centre for the runs, it
// breaks every run of rules 1, 2 and 4 and never extends one.
bool Beyond(Thousandths difference, Thousandths band) { return difference > band || difference < -band; }

// Strictly rising (or falling) differences over `length` strips, each beyond
// the repeatability band: a tie or a strip within the band breaks the run.
// A chart with one limit above looks at rises only.
void MarkMonotone(const std::vector<IndexControl*>& series, const RunLimits& limits, std::size_t length,
                  const char* rising, const char* falling) {
  for (int direction : {1, -1}) {
    if (direction < 0 && limits.upperOnly) continue;
    std::size_t runLength = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
      if (!Beyond(series[i]->difference, limits.band)) {
        runLength = 0;
        continue;
      }
      const bool extends = runLength > 0 && (direction > 0 ? series[i]->difference > series[i - 1]->difference
                                                           : series[i]->difference < series[i - 1]->difference);
      runLength = extends ? runLength + 1 : 1;
      if (runLength < length) continue;
      Fire(*series[i], direction > 0 ? rising : falling);
      for (std::size_t back = 0; back < length; ++back) series[i - back]->inTrend = true;
    }
  }
}

// Differences all above (or all below) the centre by more than the
// repeatability band over 7 strips: a strip within the band breaks the run.
// A chart with one limit above looks above only.
void MarkSameSide(const std::vector<IndexControl*>& series, const RunLimits& limits) {
  constexpr std::size_t kRun = 7;
  for (int side : {1, -1}) {
    if (side < 0 && limits.upperOnly) continue;
    std::size_t runLength = 0;
    for (std::size_t i = 0; i < series.size(); ++i) {
      const Thousandths d = series[i]->difference;
      runLength = (side > 0 ? d > limits.band : d < -limits.band) ? runLength + 1 : 0;
      if (runLength < kRun) continue;
      Fire(*series[i], side > 0 ? "tendencia: 7 seguidas por encima del centro"
                                : "tendencia: 7 seguidas por debajo del centro");
      for (std::size_t back = 0; back < kRun; ++back) series[i - back]->inTrend = true;
    }
  }
}

// Of 3 successive strips, 2 beyond the limit on one side: it fires on the
// strip beyond the limit that makes the second of its window, and the run is
// from the earlier one to it (an in-between strip included).
void MarkTwoOfThree(const std::vector<IndexControl*>& series, const RunLimits& limits) {
  for (int side : {1, -1}) {
    if (side < 0 && limits.upperOnly) continue;
    const auto beyond = [&](std::size_t i) {
      const Thousandths d = series[i]->difference;
      return side > 0 ? d > limits.beyond : d < -limits.beyond;
    };
    for (std::size_t i = 1; i < series.size(); ++i) {
      if (!beyond(i)) continue;
      std::size_t first = i;
      for (std::size_t back = 1; back <= 2 && back <= i; ++back) {
        if (beyond(i - back)) first = i - back;
      }
      if (first == i) continue;
      Fire(*series[i], limits.upperOnly ? "tendencia: 2 de 3 más allá del límite, por encima"
                       : side > 0       ? "tendencia: 2 de 3 más allá de la atención, por encima"
                                        : "tendencia: 2 de 3 más allá de la atención, por debajo");
      for (std::size_t k = first; k <= i; ++k) series[k]->inTrend = true;
    }
  }
}

}  // namespace

void MarkRunRules(const std::vector<IndexControl*>& series, const std::array<bool, 4>& rules,
                  const RunLimits& limits) {
  if (rules[0]) {
    MarkMonotone(series, limits, 4, "tendencia: 4 seguidas en aumento", "tendencia: 4 seguidas en descenso");
  }
  if (rules[1]) MarkSameSide(series, limits);
  if (rules[2]) MarkTwoOfThree(series, limits);
  if (rules[3]) {
    MarkMonotone(series, limits, 6, "tendencia: 6 seguidas en aumento", "tendencia: 6 seguidas en descenso");
  }
}

std::string RunRulesCode(const std::array<bool, 4>& rules) {
  std::string code;
  for (std::size_t i = 0; i < rules.size(); ++i) {
    if (rules[i]) code.push_back(static_cast<char>('1' + i));
  }
  return code;
}

std::optional<std::array<bool, 4>> RunRulesFromCode(const std::string& code) {
  std::array<bool, 4> rules{false, false, false, false};
  for (char c : code) {
    if (c < '1' || c > '4') return std::nullopt;
    bool& rule = rules[static_cast<std::size_t>(c - '1')];
    if (rule) return std::nullopt;
    rule = true;
  }
  return rules;
}

}  // namespace densilab
