#pragma once

#include <QString>

namespace densilab {

// Files are saved through a temporary file renamed over the old one. That is
// right only for an ordinary file: through a link to a device or a folder it
// would replace the device node itself. Returns a Spanish reason when the
// path (links followed) names something other than an ordinary file, empty
// when it names one or nothing yet.
QString CheckSaveTarget(const QString& path);

}  // namespace densilab
