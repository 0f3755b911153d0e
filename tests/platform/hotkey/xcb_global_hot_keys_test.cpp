// The X11 edge of the global key: key codes and masks in X11's terms; the grabs under every lock
// state, taken all or none, and the presses they let through, against a double of the X server;
// and a display server other than X11 (here offscreen, as Wayland) where nothing can be
// registered.

#include "platform/hotkey/xcb/xcb_global_hot_keys.h"

#include <xcb/xcb.h>

#include <QGuiApplication>
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

namespace wrenloft::platform {
namespace {

// An X server's key grabs: space is keycode 65, and the grab under one state may be held by
// another client.
class FakeKeyGrabs final : public X11KeyGrabs {
 public:
  struct Grab {
    std::uint8_t keycode;
    std::uint16_t state;
    bool operator==(const Grab&) const = default;
  };
  explicit FakeKeyGrabs(std::optional<std::uint16_t> heldElsewhere = std::nullopt) : heldElsewhere_(heldElsewhere) {}

  std::optional<std::uint8_t> keycode(std::uint32_t keysym) override {
    if (keysym == ' ') return 65;
    return std::nullopt;
  }
  int grab(std::uint8_t keycode, std::uint16_t state) override {
    if (state == heldElsewhere_) return 10;  // BadAccess
    held.push_back({keycode, state});
    return 0;
  }
  void ungrab(std::uint8_t keycode, std::uint16_t state) override { std::erase(held, Grab{keycode, state}); }

  std::vector<Grab> held;

 private:
  std::optional<std::uint16_t> heldElsewhere_;
};

constexpr std::uint16_t kCtrlAltSuper = XCB_MOD_MASK_CONTROL | XCB_MOD_MASK_1 | XCB_MOD_MASK_4;
constexpr std::uint16_t kCaps = XCB_MOD_MASK_LOCK;
constexpr std::uint16_t kNum = XCB_MOD_MASK_2;
constexpr std::uint16_t kBothLocks = kCaps | kNum;
constexpr std::uint16_t with(std::uint16_t modifiers, std::uint16_t locks) { return modifiers | locks; }

TEST(XcbGlobalHotKeys, GrabsTheCombinationUnderEveryLockState) {
  auto owned = std::make_unique<FakeKeyGrabs>();
  FakeKeyGrabs& grabs = *owned;
  XcbGlobalHotKeys hotKeys(std::move(owned));
  int presses = 0;
  ASSERT_EQ(hotKeys.installPressHandler([&] { ++presses; }), kHotKeyNoError);
  ASSERT_EQ(hotKeys.registerHotKey(49, 0x1900, 0, 1), kHotKeyNoError) << "Control-Option-Command-Space";
  EXPECT_EQ(grabs.held, (std::vector<FakeKeyGrabs::Grab>{{65, kCtrlAltSuper},
                                                         {65, with(kCtrlAltSuper, kCaps)},
                                                         {65, with(kCtrlAltSuper, kNum)},
                                                         {65, with(kCtrlAltSuper, kBothLocks)}}));
  EXPECT_EQ(hotKeyGrabStates(0), (std::vector<std::uint16_t>{0, kCaps, kNum, kBothLocks}));

  // A press under any lock state counts once; a held key's repeats and other keys do not.
  struct Key {
    bool press;
    std::uint8_t keycode;
    std::uint16_t state;
    std::uint32_t time;
    bool consumed;
    int pressesAfter;
  };
  const std::vector<Key> keys{
      {true, 65, kCtrlAltSuper, 100, true, 1},
      {false, 65, kCtrlAltSuper, 110, false, 1},
      {true, 65, with(kCtrlAltSuper, kNum), 200, true, 2},
      {false, 65, 0, 210, false, 2},  // the modifiers were let go first
      {true, 65, with(kCtrlAltSuper, kCaps), 300, true, 3},
      {true, 65, with(kCtrlAltSuper, kCaps), 330, true, 3},  // held: repeats without releases
      {false, 65, with(kCtrlAltSuper, kCaps), 360, false, 3},
      {true, 65, with(kCtrlAltSuper, kCaps), 360, true, 3},  // or a release and a press together
      {false, 65, kCtrlAltSuper, 400, false, 3},
      {true, 65, with(kCtrlAltSuper, kBothLocks), 500, true, 4},
      {false, 65, kCtrlAltSuper, 510, false, 4},
      {true, 65, with(kCtrlAltSuper, XCB_MOD_MASK_SHIFT), 600, false, 4},
      {true, 38, kCtrlAltSuper, 700, false, 4},
  };
  for (std::size_t i = 0; i < keys.size(); ++i) {
    const Key& k = keys[i];
    EXPECT_EQ(hotKeys.handleKeyEvent(k.press, k.keycode, k.state, k.time), k.consumed) << "event " << i;
    EXPECT_EQ(presses, k.pressesAfter) << "event " << i;
  }

  hotKeys.unregisterHotKey();
  EXPECT_TRUE(grabs.held.empty());
  EXPECT_FALSE(hotKeys.handleKeyEvent(true, 65, kCtrlAltSuper, 800));
  EXPECT_EQ(presses, 4);
}

TEST(XcbGlobalHotKeys, ACombinationHeldElsewhereUnderOneLockStateIsNotTakenAtAll) {
  for (const std::uint16_t held : std::vector<std::uint16_t>{kCtrlAltSuper, with(kCtrlAltSuper, kNum),
                                                             with(kCtrlAltSuper, kBothLocks)}) {
    auto owned = std::make_unique<FakeKeyGrabs>(held);
    FakeKeyGrabs& grabs = *owned;
    XcbGlobalHotKeys hotKeys(std::move(owned));
    int presses = 0;
    hotKeys.installPressHandler([&] { ++presses; });
    EXPECT_EQ(hotKeys.registerHotKey(49, 0x1900, 0, 1), 10) << "BadAccess, held under state " << held;
    EXPECT_TRUE(grabs.held.empty()) << "the states taken before the refusal are given back";
    EXPECT_FALSE(hotKeys.handleKeyEvent(true, 65, kCtrlAltSuper, 100));
    EXPECT_EQ(presses, 0);
  }
  XcbGlobalHotKeys hotKeys(std::make_unique<FakeKeyGrabs>());
  EXPECT_EQ(hotKeys.registerHotKey(50, 0x1900, 0, 1), XCB_VALUE) << "a code outside the table";
}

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
