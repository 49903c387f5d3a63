/*
 * Checks the simulated process that the run rules' figures rest on: its random numbers, its strips
 * and the baseline taken from them. Of() turns a stream of values into a mean and an s.d., which
 * are held against the stated ones. The generators have fixed seeds, so the draws repeat from run
 * to run.
 */
#include "rule_simulation.h"

#include <gtest/gtest.h>

#include <cmath>

namespace densilab::simulation {
namespace {

struct Moments {
  double mean = 0;
  double sd = 0;
};

// Calls value once per sample, so it may carry state from one call to the next. The s.d. divides
// by count, not by count - 1, and count must be above zero.
template <typename Value>
Moments Of(int count, Value value) {
  double sum = 0, squares = 0;
  for (int i = 0; i < count; ++i) {
    const double v = value();
    sum += v;
    squares += v * v;
  }
  const double mean = sum / count;
  return {mean, std::sqrt(squares / count - mean * mean)};
}

// The stable process the rules' figures rest on is stable: the indices read
// from its strips, to the hundredth, have the stated mean and s.d.
TEST(RuleSimulation, TheStableProcessHasItsMeanAndSd) {
  Generator random(7);
  const Process process;
  const int n = 200000;
  std::vector<DatedDensities> strips;
  for (int i = 0; i < n; ++i) strips.push_back(Strip(random, process, {}, i));
  const auto index = [&](auto read) {
    // Starts again at the first strip for each index, so all three read the same 200000 strips.
    int i = 0;
    return Of(n, [&] { return read(strips[static_cast<std::size_t>(i++)].densities) / 1000.0; });
  };
  const Moments fog = index([](const StripDensities& d) { return double(d[0]); });
  const Moments speed = index([](const StripDensities& d) { return double(d[kSpeedRow - 1]); });
  const Moments contrast = index([](const StripDensities& d) { return double(d[kHighRow - 1] - d[kLowRow - 1]); });
  EXPECT_NEAR(fog.mean, kFog, 0.001);
  EXPECT_NEAR(speed.mean, kSpeed, 0.0005);
  EXPECT_NEAR(contrast.mean, kContrast, 0.0005);
  EXPECT_NEAR(fog.sd, process.fogSd, 0.001);
  EXPECT_NEAR(speed.sd, process.indexSd, 0.0005);
  EXPECT_NEAR(contrast.sd, process.indexSd, 0.0005);
}

TEST(RuleSimulation, TheGeneratorIsDeterministicAndItsNormalIsStandard) {
  Generator a(42), b(42);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Normal(), b.Normal());
  Generator random(1);
  // With 400000 draws the standard error of the mean is 1 / 632, about 0.0016, well inside the
  // 0.01 allowed.
  const Moments m = Of(400000, [&] { return random.Normal(); });
  EXPECT_NEAR(m.mean, 0.0, 0.01);
  EXPECT_NEAR(m.sd, 1.0, 0.01);
}

// Its baselines are the record's: the steps the fixed curve was built for.
TEST(RuleSimulation, BaselinesFindTheCurvesSteps) {
  Generator random(3);
  std::vector<DatedDensities> five;
  for (int d = 0; d < 5; ++d) five.push_back(Strip(random, Process{}, {}, d));
  const ControlPeriod period = BaselineOf(five);
  EXPECT_EQ(period.steps, (BaselineSteps{kSpeedRow, kHighRow, kLowRow}));
}

}  // namespace
}  // namespace densilab::simulation
