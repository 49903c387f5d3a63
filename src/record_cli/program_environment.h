#pragma once

namespace densilab {

// For the text commands: Qt's own debug, info and warning messages (such as
// "QStandardPaths: XDG_RUNTIME_DIR not set") are dropped, so a command's
// output holds only its own lines; critical and fatal ones still show.
void DropQtNotices();

}  // namespace densilab
