#include "plot/save_target.h"

#include <QFileInfo>

namespace densilab {

QString CheckSaveTarget(const QString& path) {
  const QFileInfo info(path);
  if (info.isSymLink() && !info.exists()) return {};  // a dangling link: a new file
  if (info.exists() && !info.isFile()) {
    return QStringLiteral("el destino no es un archivo normal");
  }
  return {};
}

}  // namespace densilab
