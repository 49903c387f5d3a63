#pragma once

#include <QStringList>

namespace densilab {

// The machine's drives: on Linux the root folders of the mounted volumes.
class VolumeSource {
 public:
  virtual ~VolumeSource() = default;
  virtual QStringList Roots() const = 0;
};

}  // namespace densilab
