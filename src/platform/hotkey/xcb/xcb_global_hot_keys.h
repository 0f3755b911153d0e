#pragma once

#include <QAbstractNativeEventFilter>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/hotkey/frontmost_application.h"
#include "platform/hotkey/global_hot_keys.h"

struct xcb_connection_t;

namespace wrenloft::platform {

// The X11 keysym of a virtual key code of the shortcut table ("+" lives on the "=" key, "_" on
// the "-" key); none for codes outside it.
std::optional<std::uint32_t> keysymForHotKeyCode(std::uint32_t keyCode);
// The X11 modifier mask of hot-key masks: command → Control, shift → Shift, option → Mod1 (Alt),
// control → Mod4 (Super).
std::uint16_t x11ModifierMask(std::uint32_t hotKeyMask);

// The X11 requests behind a global key, so that what is grabbed, released and answered can be
// checked against a double.
class X11KeyGrabs {
 public:
  virtual ~X11KeyGrabs() = default;
  // The keycode that makes a keysym in the current keyboard map; none when no key makes it.
  virtual std::optional<std::uint8_t> keycode(std::uint32_t keysym) = 0;
  // Grabs the key with exactly this modifier state on the root window: 0, or the X error code
  // (BadAccess when another client holds it).
  virtual int grab(std::uint8_t keycode, std::uint16_t state) = 0;
  virtual void ungrab(std::uint8_t keycode, std::uint16_t state) = 0;
};

// The modifier states a combination is grabbed under: its own modifiers with neither, either and
// both of Caps Lock and Num Lock (Mod2), since X11 matches a grab's modifiers exactly.
std::vector<std::uint16_t> hotKeyGrabStates(std::uint16_t modifiers);

// Global keys through XCB: the combination is grabbed on the root window once per Caps Lock and
// Num Lock state, and presses arrive in a native event filter. A held key's auto-repeat is no new
// press. Without an X11 connection (Wayland) the handler cannot be installed (kHotKeyUnavailable).
class XcbGlobalHotKeys final : public GlobalHotKeys, private QAbstractNativeEventFilter {
 public:
  // On the application's X11 connection, if it has one.
  XcbGlobalHotKeys();
  // On the requests given; none means no X11.
  explicit XcbGlobalHotKeys(std::unique_ptr<X11KeyGrabs> grabs);
  ~XcbGlobalHotKeys() override;

  int installPressHandler(std::function<void()> onPressed) override;
  void removePressHandler() override;
  int registerHotKey(std::uint32_t keyCode, std::uint32_t modifierMask, std::uint32_t signature,
                     std::uint32_t id) override;
  void unregisterHotKey() override;

  // A key event from the X server; true when it was the registered combination's (a press,
  // auto-repeated or not), which no window then sees.
  bool handleKeyEvent(bool press, std::uint8_t keycode, std::uint16_t state, std::uint32_t time);

 private:
  bool nativeEventFilter(const QByteArray& eventType, void* message, qintptr* result) override;
  void ungrab();

  std::unique_ptr<X11KeyGrabs> grabs_;
  std::function<void()> onPressed_;
  bool filtering_ = false;
  std::optional<std::uint8_t> keycode_;
  std::uint16_t modifiers_ = 0;
  std::vector<std::uint16_t> grabbedStates_;
  bool held_ = false;
  std::uint32_t lastReleaseTime_ = 0;
};

// The active window's program through EWMH: _NET_ACTIVE_WINDOW, its _NET_WM_PID and
// /proc/<pid>/exe; activation is a _NET_ACTIVE_WINDOW request for a window that still exists.
// Without an X11 connection nothing is known and nothing is activated.
class XcbFrontmostApplications final : public FrontmostApplications {
 public:
  XcbFrontmostApplications();

  std::optional<RunningApplication> frontmostApplication() override;
  RunningApplication currentApplication() override;
  void activate(const RunningApplication& application) override;

 private:
  xcb_connection_t* connection_ = nullptr;
  std::uint32_t root_ = 0;
};

// Puts a top-level window on every desktop and keeps it out of the taskbar and the window
// switcher (EWMH sticky, skip-taskbar, skip-pager). Does nothing without X11.
void keepOnAllDesktops(std::uint64_t window);

// Whether a compositing manager runs on the first screen (it owns _NET_WM_CM_S0), so that a
// translucent window blends with what lies behind it. False without X11.
bool desktopComposites();

}  // namespace wrenloft::platform
