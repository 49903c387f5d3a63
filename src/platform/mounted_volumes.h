#pragma once

#include "ui/volume_source.h"

namespace densilab {

// The root folders of the mounted volumes, "/" always among them.
class MountedVolumes : public VolumeSource {
 public:
  QStringList Roots() const override;
};

}  // namespace densilab
