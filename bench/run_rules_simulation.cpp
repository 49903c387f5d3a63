// The run rules and limits on simulated processes: a stable one, a step of
// +0.05 in speed or contrast, a drift of +0.005 a working day. Prints the
// README's table (bench/run.sh rules).
#include <cstdio>

#include "rule_simulation.h"

using namespace densilab;
using namespace densilab::simulation;

int main() {
  struct Row {
    const char* what;
    const char* rules;
    Flags flags;
  } const rows[] = {
      {"regla 1 sola", "1", Flags::RulesOnly},   {"regla 2 sola", "2", Flags::RulesOnly},
      {"regla 3 sola", "3", Flags::RulesOnly},   {"regla 4 sola", "4", Flags::RulesOnly},
      {"límites solos", "", Flags::RulesAndLimits},
      {"por defecto (123 y límites)", "123", Flags::RulesAndLimits},
      {"todas (1234 y límites)", "1234", Flags::RulesAndLimits},
  };
  std::printf("| Rules | Stable: strips flagged | of them on base+fog | Step +0.05 IV within 7 | Step +0.05 IC within 7 | Drift flagged before +0.10 |\n");
  std::printf("|---|---|---|---|---|---|\n");
  for (const Row& row : rows) {
    ControlSettings settings;
    settings.runRules = *RunRulesFromCode(row.rules);
    const Figures f = Simulate(settings, row.flags);
    std::printf("| %s | %.2f %% | %.0f %% | %.1f %% | %.1f %% | %.1f %% |\n", row.what, 100 * f.stableFlagged,
                100 * f.stableFogShare, 100 * f.speedStep, 100 * f.contrastStep, 100 * f.drift);
    std::fflush(stdout);
  }
  return 0;
}
