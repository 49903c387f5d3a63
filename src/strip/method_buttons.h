#pragma once

#include <functional>

namespace densilab {

// The one enabled flag that the six method buttons share: off at start, on
// after a completed save or load, off again after clearing.
class MethodButtons {
 public:
  bool Enabled() const { return enabled_; }
  void SetEnabled(bool enabled) {
    if (enabled_ == enabled) return;
    enabled_ = enabled;
    if (listener_) listener_(enabled_);
  }
  void SetChangeListener(std::function<void(bool)> listener) { listener_ = std::move(listener); }

 private:
  bool enabled_ = false;
  std::function<void(bool)> listener_;
};

}  // namespace densilab
