#pragma once

#include <string>

namespace densilab {

// Where the record takes "now" from: the platform's clock in the programs, a
// fixed one in tests, so nothing computed depends on when a test runs.
class Clock {
 public:
  virtual ~Clock() = default;
  // The local wall-clock time, "2026-12-22T08:15:00".
  virtual std::string Now() const = 0;
  std::string Today() const { return Now().substr(0, 10); }
};

}  // namespace densilab
