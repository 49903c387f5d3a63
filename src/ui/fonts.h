#pragma once

#include <QFont>

namespace densilab {

// The faces of the window design, with the nearest Debian faces: a bold sans
// of 9.75 points for readings and results, one of 8.25 points for commands.
QFont FontA();
QFont FontB();

}  // namespace densilab
