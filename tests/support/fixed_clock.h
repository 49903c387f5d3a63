#pragma once

#include <string>
#include <utility>

#include "control/clock.h"

namespace densilab::testing {

// A clock that says what the test set: "now" never depends on when it runs.
class FixedClock : public Clock {
 public:
  explicit FixedClock(std::string now = "2026-12-22T08:15:00") : now_(std::move(now)) {}
  std::string Now() const override { return now_; }
  void Set(std::string now) { now_ = std::move(now); }

 private:
  std::string now_;
};

}  // namespace densilab::testing
