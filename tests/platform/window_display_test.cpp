#include "platform/window_display.h"

#include <gtest/gtest.h>

#include <QByteArray>
#include <QtGlobal>

namespace densilab {
namespace {

// Which platform can show a window with which displays present.
TEST(WindowDisplay, EachPlatformNeedsItsOwnDisplay) {
  struct Case {
    const char* platform;
    bool x11;
    bool wayland;
    bool opens;
  };
  const Case cases[] = {
      {"", false, false, false},          // Qt's default needs one of them
      {"", true, false, true},
      {"", false, true, true},
      {"xcb", false, false, false},
      {"xcb", false, true, false},        // X11 only
      {"xcb", true, false, true},
      {"xcb:nodpi", true, false, true},   // a platform's options after a colon
      {"wayland", true, false, false},
      {"wayland-egl", false, true, true},
      {"wayland;xcb", true, false, true},  // a list: one entry is enough
      {"wayland;xcb", false, false, false},
      {";", false, false, false},
      {"offscreen", false, false, true},  // needs no display
      {"minimal", false, false, true},
      {"vnc", false, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.platform) + (c.x11 ? " DISPLAY" : "") + (c.wayland ? " WAYLAND_DISPLAY" : ""));
    EXPECT_EQ(PlatformHasDisplay(c.platform, c.x11, c.wayland), c.opens);
  }
}

// The line's -platform wins over QT_QPA_PLATFORM, as in Qt; the test runs
// under QT_QPA_PLATFORM=offscreen.
TEST(WindowDisplay, ThePlatformOnTheLineIsTheOneAsked) {
  qunsetenv("DISPLAY");
  qunsetenv("WAYLAND_DISPLAY");
  ASSERT_EQ(qgetenv("QT_QPA_PLATFORM"), "offscreen");
  EXPECT_TRUE(WindowCanOpen({"densilab"}));
  EXPECT_FALSE(WindowCanOpen({"densilab", "-platform", "xcb"}));
  EXPECT_FALSE(WindowCanOpen({"densilab", "--platform", "xcb"}));
  EXPECT_TRUE(WindowCanOpen({"densilab", "-platform", "xcb", "-platform", "offscreen"}));
  EXPECT_TRUE(WindowCanOpen({"densilab", "-platform"}));  // no name: Qt ignores it
}

}  // namespace
}  // namespace densilab
