#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "control/control.h"

namespace densilab::simulation {

// A deterministic source of numbers: splitmix64 and Box-Muller written out,
// so a seed gives the same strips on every compiler and library (the
// standard's normal_distribution is not specified to the bit).
class Generator {
 public:
  explicit Generator(std::uint64_t seed) : state_(seed) {}
  double Uniform();  // in (0, 1)
  double Normal();   // mean 0, s.d. 1
 private:
  std::uint64_t Next();
  std::uint64_t state_;
  double spare_ = 0;
  bool hasSpare_ = false;
};

// How far the process is from where it started, in density: what a step or
// a drift adds to each index.
struct Offset {
  double fog = 0;
  double speed = 0;
  double contrast = 0;
};

// The process: a fixed curve (speed step 10 at 1.20, low step 7 at 0.50,
// high step 13 at 2.12, base+fog 0.214) read to the hundredth, as the
// densitometer shows it. The noise before that rounding is set so the
// indices read from the strips have the stated s.d. after it.
struct Process {
  double fogSd = 0.005;
  double indexSd = 0.01;  // speed index and contrast index
};

inline constexpr int kSpeedRow = 10;
inline constexpr int kLowRow = 7;
inline constexpr int kHighRow = 13;
inline constexpr double kFog = 0.214;
inline constexpr double kSpeed = 1.20;
inline constexpr double kContrast = 1.62;

// One strip of `day` ("d00042"), the process shifted by `offset`.
DatedDensities Strip(Generator& random, const Process& process, const Offset& offset, int day);

// Day text in the record's order of days.
std::string DayText(int day);

// The baseline the record would compute from 5 strips of the stable process
// on days 0 to 4, as the period ControlHistory judges later strips by.
ControlPeriod BaselineOf(const std::vector<DatedDensities>& firstFive);

// The figures of one set of rules: the share of strips of a stable process
// flagged, and the share of runs in which a step of +0.05 (speed or
// contrast) is flagged within 7 strips and a drift of +0.005 a strip before
// it reaches +0.10. `flagsOf` says whether a strip is flagged.
struct Figures {
  double stableFlagged = 0;  // strips flagged, of all strips
  double stableFogShare = 0; // of those, flagged on base+fog
  double speedStep = 0;      // runs flagged within 7 strips
  double contrastStep = 0;
  double drift = 0;          // runs flagged before +0.10
};
enum class Flags { RulesOnly, RulesAndLimits };
struct Plan {
  int years = 1000;
  int stripsPerYear = 250;  // working days, after the 5 of the baseline
  int runs = 10000;         // for the step and the drift each
};
Figures Simulate(const ControlSettings& settings, Flags flags, const Plan& plan = {});

}  // namespace densilab::simulation
