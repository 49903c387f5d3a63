/*
 * Collects the root path of each valid mounted volume once, adds "/" when it was not listed, and
 * returns them sorted.
 */
#include "platform/mounted_volumes.h"

#include <QStorageInfo>

namespace densilab {

QStringList MountedVolumes::Roots() const {
  QStringList roots;
  for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
    if (volume.isValid() && !roots.contains(volume.rootPath())) roots << volume.rootPath();
  }
  if (!roots.contains(QStringLiteral("/"))) roots << QStringLiteral("/");
  roots.sort();
  return roots;
}

}  // namespace densilab
