/*
 * Estimates how often the control rules flag synthetic strips, from a stable process and after a
 * step or a drift. Simulate seeds a Generator for each scenario and calls Run repeatedly; Run
 * builds a dated series with Strip, takes the baseline from its first five strips and has
 * ControlHistory judge the whole series. The generator goes by reference, so the runs of one
 * scenario continue a single number stream, and the order of the draws determines the figures.
 */
#include "rule_simulation.h"

#include <cmath>
#include <cstdio>

namespace densilab::simulation {
namespace {

// The fixed curve, rows 1 to 21.
constexpr double kCurve[21] = {kFog, 0.22, 0.24, 0.27, 0.32, 0.40, 0.50, 0.66, 0.88, 1.20, 1.55,
                               1.90, 2.12, 2.40, 2.65, 2.85, 3.00, 3.10, 3.15, 3.18, 3.20};

// Reading to the hundredth adds a uniform error of variance r^2/12; the
// contrast index carries two of them.
double SdBeforeRounding(double sd, int roundings) {
  const double r = 0.01;
  // For an s.d. of 0.01 and two roundings, 0.0001 - 0.0000167 leaves an s.d. of about 0.0091 to
  // draw.
  const double v = sd * sd - roundings * r * r / 12.0;
  // An s.d. smaller than the rounding error itself would give a negative variance; it draws no
  // noise instead of a NaN.
  return v > 0 ? std::sqrt(v) : 0.0;
}

// Rounds to the hundredth first and only then scales: 0.214 becomes 21, then 210 thousandths.
Thousandths Hundredths(double density) { return static_cast<Thousandths>(std::lround(density * 100.0)) * 10; }

bool Flagged(const StripControl& c, Flags flags) {
  return c.Trend() || (flags == Flags::RulesAndLimits && c.Worst() != Level::InControl);
}

// One run: 5 baseline strips of the stable process, then `steady` stable
// strips, then `changed` strips with offsetAt(k) for k = 1..changed. Gives
// the first changed strip flagged (1-based), 0 if none; counts the flags.
struct RunOutcome {
  int firstFlagged = 0;
  int flagged = 0;
  int flaggedOnFog = 0;
};
template <typename OffsetAt>
RunOutcome Run(Generator& random, const Process& process, const ControlSettings& settings, Flags flags,
               int steady, int changed, OffsetAt offsetAt) {
  std::vector<DatedDensities> strips;
  for (int d = 0; d < 5 + steady; ++d) strips.push_back(Strip(random, process, {}, d));
  // Days continue without a gap: with 20 steady strips the last stable one is day 24 and k = 1
  // falls on day 25.
  for (int k = 1; k <= changed; ++k) strips.push_back(Strip(random, process, offsetAt(k), 4 + steady + k));
  const ControlPeriod period = BaselineOf({strips.begin(), strips.begin() + 5});
  const auto control = ControlHistory(strips, {period}, settings);
  RunOutcome out;
  for (std::size_t i = 0; i < control.size(); ++i) {
    const StripControl& c = *control[i];
    if (!Flagged(c, flags)) continue;
    ++out.flagged;
    if (c.fog.endsTrend || (flags == Flags::RulesAndLimits && c.fog.level != Level::InControl)) ++out.flaggedOnFog;
    // Zero or negative for baseline and steady strips, so a false alarm there adds to flagged but
    // never becomes firstFlagged. With 20 steady strips, index 25 gives k = 1.
    const int k = static_cast<int>(i) - 5 - steady + 1;
    if (k >= 1 && out.firstFlagged == 0) out.firstFlagged = k;
  }
  return out;
}

}  // namespace

std::uint64_t Generator::Next() {
  std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
  return z ^ (z >> 31);
}

// Uses the top 53 bits, as many as a double holds, over 2^53. The added half keeps the result
// above zero, so the logarithm in Normal stays finite.
double Generator::Uniform() { return (static_cast<double>(Next() >> 11) + 0.5) / 9007199254740992.0; }

double Generator::Normal() {
  // Each pair of uniforms yields two normals; the second waits here for the next call. Strip draws
  // three, so a spare carries over from one strip to the next.
  if (hasSpare_) {
    hasSpare_ = false;
    return spare_;
  }
  const double radius = std::sqrt(-2.0 * std::log(Uniform()));
  const double angle = 2.0 * 3.14159265358979323846 * Uniform();
  spare_ = radius * std::sin(angle);
  hasSpare_ = true;
  return radius * std::cos(angle);
}

std::string DayText(int day) {
  char text[16];
  std::snprintf(text, sizeof text, "d%06d", day);
  return text;
}

DatedDensities Strip(Generator& random, const Process& process, const Offset& offset, int day) {
  const double fog = offset.fog + SdBeforeRounding(process.fogSd, 1) * random.Normal();
  // The exposure's noise moves the whole curve; the contrast's the high step.
  const double speed = offset.speed + SdBeforeRounding(process.indexSd, 1) * random.Normal();
  const double contrast = offset.contrast + SdBeforeRounding(process.indexSd, 2) * random.Normal();
  DatedDensities s{DayText(day), {}};
  for (std::size_t row = 0; row < 21; ++row) {
    double d = kCurve[row] + (row == 0 ? fog : speed);
    // kHighRow counts from 1 and row from 0, so step 13 is index 12. The speed shift moves low and
    // high steps alike and cancels in their difference; only this term changes the contrast.
    if (row + 1 == static_cast<std::size_t>(kHighRow)) d += contrast;
    s.densities[row] = Hundredths(d);
  }
  return s;
}

ControlPeriod BaselineOf(const std::vector<DatedDensities>& firstFive) {
  const BaselineOutcome b = ComputeBaseline(firstFive, ControlSettings{});
  return {b.baseline->firstDay, b.baseline->steps, b.baseline->reference, {}};
}

Figures Simulate(const ControlSettings& settings, Flags flags, const Plan& plan) {
  const Process process;
  Figures f;
  {
    // The seeds are fixed and the strips don't depend on settings or flags, so every set of rules
    // is judged on the same strips under the same plan.
    Generator random(20261222);
    long strips = 0, flagged = 0, onFog = 0;
    for (int y = 0; y < plan.years; ++y) {
      const RunOutcome r = Run(random, process, settings, flags, plan.stripsPerYear, 0, [](int) { return Offset{}; });
      strips += 5 + plan.stripsPerYear;
      flagged += r.flagged;
      onFog += r.flaggedOnFog;
    }
    f.stableFlagged = static_cast<double>(flagged) / static_cast<double>(strips);
    f.stableFogShare = flagged == 0 ? 0.0 : static_cast<double>(onFog) / static_cast<double>(flagged);
  }
  const auto share = [&](std::uint64_t seed, int changed, int within, auto offsetAt) {
    Generator random(seed);
    int hits = 0;
    for (int run = 0; run < plan.runs; ++run) {
      const RunOutcome r = Run(random, process, settings, flags, 20, changed, offsetAt);
      if (r.firstFlagged >= 1 && r.firstFlagged <= within) ++hits;
    }
    return static_cast<double>(hits) / plan.runs;
  };
  f.speedStep = share(1, 7, 7, [](int) { return Offset{0, 0.05, 0}; });
  f.contrastStep = share(2, 7, 7, [](int) { return Offset{0, 0, 0.05}; });
  // The drift reaches +0.10 on its 20th strip: flagged on one of the 19
  // before.
  f.drift = share(3, 19, 19, [](int k) { return Offset{0, 0.005 * k, 0}; });
  return f;
}

}  // namespace densilab::simulation
