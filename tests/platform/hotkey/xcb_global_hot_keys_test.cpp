// The X11 edge of the global key: key codes and masks in X11's terms, and a display server other
// than X11 (here offscreen, as Wayland) where nothing can be registered.

#include "platform/hotkey/xcb/xcb_global_hot_keys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <vector>

namespace wrenloft::platform {
namespace {

TEST(XcbGlobalHotKeys, MapsKeyCodesAndMasksToX11) {
  struct Case {
    std::uint32_t code;
    std::optional<std::uint32_t> keysym;
  };
  // The default binding's space; "=" (also "+") and "-" (also "_"); Return, Delete and an arrow.
  for (const Case& c : std::vector<Case>{{49, 0x20}, {0, 'a'}, {24, '='}, {27, '-'}, {36, 0xff0d}, {51, 0xff08},
                                         {126, 0xff52}, {50, std::nullopt}, {122, std::nullopt}}) {
    EXPECT_EQ(keysymForHotKeyCode(c.code), c.keysym) << c.code;
  }
  EXPECT_EQ(x11ModifierMask(0x1900), XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4)
      << "command, option and control: Ctrl+Alt+Super";
  EXPECT_EQ(x11ModifierMask(kHotKeyShiftMask), XCB_MOD_MASK_SHIFT);
  EXPECT_EQ(x11ModifierMask(0), 0);
}

TEST(XcbGlobalHotKeys, WithoutX11NothingIsRegistered) {
  static int argc = 1;
  static char name[] = "wl_platform_hotkey_tests";
  static char* argv[] = {name, nullptr};
  QGuiApplication application(argc, argv);
  ASSERT_NE(QGuiApplication::platformName(), QStringLiteral("xcb"));
  XcbGlobalHotKeys hotKeys;
  int presses = 0;
  EXPECT_EQ(hotKeys.installPressHandler([&] { ++presses; }), kHotKeyUnavailable);
  EXPECT_EQ(hotKeys.registerHotKey(49, 0x1900, 0, 1), kHotKeyUnavailable);
  XcbFrontmostApplications applications;
  EXPECT_EQ(applications.frontmostApplication(), std::nullopt);
  EXPECT_TRUE(applications.currentApplication().processID.has_value());
  EXPECT_TRUE(applications.currentApplication().executablePath.has_value());
}

}  // namespace
}  // namespace wrenloft::platform
