#pragma once

#include <string>

namespace densilab {

// What the window needs before Qt is started: a display (DISPLAY or
// WAYLAND_DISPLAY), unless QT_QPA_PLATFORM names a platform (offscreen needs
// none). Returns the Spanish line to print when it is missing, else empty.
std::string WindowDisplayMissing();

// For the text commands: Qt's own debug, info and warning messages (such as
// "QStandardPaths: XDG_RUNTIME_DIR not set") are dropped, so a command's
// output holds only its own lines; critical and fatal ones still show.
void DropQtNotices();

}  // namespace densilab
