/*
 * Decides from the arguments and environment whether a window could open, before Qt is started.
 * WindowCanOpen() finds the platform text, PlatformHasDisplay() splits it at semicolons, and
 * OneHasDisplay() judges each entry.
 */
#include "platform/window_display.h"

#include <QString>
#include <QtGlobal>
#include <algorithm>

namespace densilab {

namespace {

bool OneHasDisplay(std::string_view name, bool x11Display, bool waylandDisplay) {
  // Qt's platform names may carry options after a colon ("xcb:foo").
  name = name.substr(0, name.find(':'));
  if (name.empty()) return x11Display || waylandDisplay;
  if (name == "xcb") return x11Display;
  // Compared by prefix, so variants such as "wayland-egl" count too.
  if (name.substr(0, 7) == "wayland") return waylandDisplay;
  return true;
}

// What Qt takes from the line: "-platform NAME" (or "--platform NAME"); the
// last one given wins, as in Qt.
std::string PlatformArgument(const std::vector<std::string>& arguments) {
  std::string found;
  // Starts past the program's name and stops before the last argument, as a flag there has no
  // value to read.
  for (std::size_t i = 1; i + 1 < arguments.size(); ++i) {
    if (arguments[i] == "-platform" || arguments[i] == "--platform") found = arguments[++i];
  }
  return found;
}

}  // namespace

bool PlatformHasDisplay(std::string_view platform, bool x11Display, bool waylandDisplay) {
  // Handled apart because the loop below skips empty entries and would answer false.
  if (platform.empty()) return OneHasDisplay(platform, x11Display, waylandDisplay);
  for (std::size_t start = 0; start <= platform.size();) {
    // For "wayland;xcb" the first entry ends at 7 and the next starts at 8; with no semicolon
    // left, the end is the text's length, 11, and the loop finishes.
    const std::size_t end = std::min(platform.find(';', start), platform.size());
    const std::string_view one = platform.substr(start, end - start);
    if (!one.empty() && OneHasDisplay(one, x11Display, waylandDisplay)) return true;
    start = end + 1;
  }
  return false;
}

bool WindowCanOpen(const std::vector<std::string>& arguments) {
  std::string platform = PlatformArgument(arguments);
  if (platform.empty()) platform = qEnvironmentVariable("QT_QPA_PLATFORM").toStdString();
  // A variable set to an empty text counts as no display.
  return PlatformHasDisplay(platform, !qEnvironmentVariableIsEmpty("DISPLAY"),
                            !qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY"));
}

std::string NoDisplayLine(std::string_view program, std::string_view window, std::string_view hint) {
  return std::string(program) + ": " + std::string(window) +
         " necesita una pantalla (DISPLAY o WAYLAND_DISPLAY); " + std::string(hint);
}

}  // namespace densilab
