#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace densilab {

// Whether the platform Qt would start on has what it needs to show a window.
// Asked before the QApplication is made, which without a display aborts with
// Qt's own English text. The platform is "-platform NAME" on the line (as Qt
// reads it), else QT_QPA_PLATFORM, else Qt's default: xcb needs DISPLAY,
// wayland needs WAYLAND_DISPLAY, the default either; any other named
// platform (offscreen, minimal, vnc...) none. A list ("wayland;xcb") needs
// one of its entries.
bool PlatformHasDisplay(std::string_view platform, bool x11Display, bool waylandDisplay);

// The same for this process: its arguments (arguments[0] the program's name)
// and its environment.
bool WindowCanOpen(const std::vector<std::string>& arguments);

// The one Spanish line a program prints when its window cannot open, e.g.
// "densilab: la ventana necesita una pantalla (DISPLAY o WAYLAND_DISPLAY); HINT".
std::string NoDisplayLine(std::string_view program, std::string_view window, std::string_view hint);

}  // namespace densilab
