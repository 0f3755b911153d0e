#pragma once

#include <cstdint>
#include <functional>

// One key combination that reaches this application whichever program has the keyboard, and
// the program that has it. Qt-free interfaces: the application installs the X11 backend, tests a
// scripted double.
namespace wrenloft::platform {

// Statuses of the calls below: 0 is success; the X11 backend answers an X error code (10,
// BadAccess, when another client holds the combination), and a display server that grabs no
// global keys (Wayland) -1.
inline constexpr int kHotKeyNoError = 0;
inline constexpr int kHotKeyUnavailable = -1;

// Modifier masks of a hot key, as the shortcut model stores them: command, shift, option and
// control. The desktop maps them (command → Ctrl, option → Alt, control → Super).
inline constexpr std::uint32_t kHotKeyCommandMask = 0x0100;
inline constexpr std::uint32_t kHotKeyShiftMask = 0x0200;
inline constexpr std::uint32_t kHotKeyOptionMask = 0x0800;
inline constexpr std::uint32_t kHotKeyControlMask = 0x1000;

// The desktop's global key service. All calls and presses happen on the main thread.
class GlobalHotKeys {
 public:
  virtual ~GlobalHotKeys() = default;

  // From now on every press of the registered combination calls `onPressed` (a key held down
  // presses once). kHotKeyNoError, or a status when the desktop has no global keys.
  virtual int installPressHandler(std::function<void()> onPressed) = 0;
  virtual void removePressHandler() = 0;

  // Takes the combination: `keyCode` is a virtual key code of the shortcut table, `modifierMask`
  // the masks above, `signature` and `id` name the registration. kHotKeyNoError, or the
  // desktop's status; a refused combination leaves nothing taken.
  virtual int registerHotKey(std::uint32_t keyCode, std::uint32_t modifierMask, std::uint32_t signature,
                             std::uint32_t id) = 0;
  virtual void unregisterHotKey() = 0;
};

}  // namespace wrenloft::platform
