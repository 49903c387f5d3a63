#pragma once

// What a probe reports at its first paint: the milliseconds since the
// launcher's clock (BENCH_LAUNCH_NS, CLOCK_REALTIME) and the peak resident
// size in KiB, as "ms KiB".
#include <sys/resource.h>

#include <QByteArray>
#include <chrono>
#include <cstdio>

namespace densilab::bench {

inline void PrintLaunchFigures(const char* end = "\n") {
  const long long now =
      std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::system_clock::now().time_since_epoch())
          .count();
  bool given = false;
  const long long launch = qgetenv("BENCH_LAUNCH_NS").toLongLong(&given);
  if (!given) std::fprintf(stderr, "BENCH_LAUNCH_NS is not set\n");
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("%.3f %ld%s", (given ? now - launch : 0) / 1e6, usage.ru_maxrss, end);
}

}  // namespace densilab::bench
