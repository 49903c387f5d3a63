#pragma once

#include <string>

#include "control/clock.h"

namespace densilab {

// The computer's local wall-clock time, to the second.
class SystemClock : public Clock {
 public:
  std::string Now() const override;
};

}  // namespace densilab
