#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "model/keyboard_shortcut.h"
#include "platform/core/main_queue.h"
#include "platform/hotkey/global_hot_keys.h"

// The global hot key that opens the quick-capture panel: the binding of writeAnywhere kept
// registered with the desktop, each press turned into a call on the main queue.
namespace wrenloft {

inline constexpr std::string_view kHotKeyUnsupportedPrefix = "Wrenloft Write Anywhere shortcut unsupported: ";
inline constexpr std::string_view kHotKeyHandlerFailedPrefix = "Wrenloft Write Anywhere hotkey handler failed: ";
inline constexpr std::string_view kHotKeyRegistrationFailedPrefix =
    "Wrenloft Write Anywhere hotkey registration failed: ";
// What the keyboard settings say beside a binding that could not be registered.
inline constexpr std::u16string_view kHotKeyHeldElsewhereProblem =
    u"Another program holds this shortcut, so it cannot open Write Anywhere. Choose another.";
inline constexpr std::u16string_view kHotKeyUnsupportedProblem =
    u"This key cannot open Write Anywhere from other programs. Choose a letter, digit or named key.";
inline constexpr std::u16string_view kHotKeyUnavailableProblem =
    u"This desktop gives programs no global shortcuts: Write Anywhere opens only under X11.";
inline constexpr std::u16string_view kHotKeyRefusedProblemPrefix = u"The desktop refused this shortcut (error ";
// The X11 status of a grab another client holds.
inline constexpr int kHotKeyHeldElsewhereStatus = 10;
// The registration's signature and identifier; the application registers no other hot key.
inline constexpr std::string_view kWriteAnywhereHotKeySignature = "WLQC";
inline constexpr std::uint32_t kWriteAnywhereHotKeyID = 1;

// Starting from 0, for each UTF-8 byte: code = (code << 8) | byte.
std::uint32_t fourCharCode(std::string_view text);

// The virtual key code of a key name (lower-cased first); none for keys the hot key cannot use
// (the grave accent, function keys, keypad keys, Home, End, Page Up, Page Down, forward delete…).
std::optional<std::uint32_t> hotKeyCode(std::u16string_view keyName);

// command 0x0100, shift 0x0200, option 0x0800, control 0x1000, added up.
std::uint32_t hotKeyModifierMask(ShortcutModifierSet modifiers);

// Keeps one binding registered as the global hot key. Releasing it unregisters it first, so no
// grab or handler outlives it.
class WrenloftGlobalHotKeyMonitor {
 public:
  WrenloftGlobalHotKeyMonitor(platform::GlobalHotKeys& hotKeys, platform::MainQueue& mainQueue,
                              std::function<void()> onPressed);
  ~WrenloftGlobalHotKeyMonitor();
  WrenloftGlobalHotKeyMonitor(const WrenloftGlobalHotKeyMonitor&) = delete;
  WrenloftGlobalHotKeyMonitor& operator=(const WrenloftGlobalHotKeyMonitor&) = delete;

  // Registers the key and modifiers in place of any earlier binding; an unchanged binding is left
  // alone, a blank key unregisters. Problems go to the log only.
  void registerShortcut(const std::u16string& key, ShortcutModifierSet modifiers);
  // Removes the hot key and the handler; safe when nothing is registered.
  void unregister();
  // A press from the desktop: the press action runs on a later turn of the main queue.
  void handlePressed();

  // The binding that is registered; none whenever nothing is.
  const std::optional<AppKeyBinding>& registeredShortcut() const { return registeredShortcut_; }
  // Why the last registration left nothing registered, for the writer; empty after a success,
  // an unchanged binding or a blank key.
  const std::u16string& problem() const { return problem_; }

 private:
  platform::GlobalHotKeys& hotKeys_;
  platform::MainQueue& mainQueue_;
  std::function<void()> onPressed_;
  bool handlerInstalled_ = false;
  bool hotKeyRegistered_ = false;
  std::optional<AppKeyBinding> registeredShortcut_;
  std::u16string problem_;
  // Posted presses hold this weakly, so none runs after the monitor is gone.
  std::shared_ptr<WrenloftGlobalHotKeyMonitor*> self_ = std::make_shared<WrenloftGlobalHotKeyMonitor*>(this);
};

}  // namespace wrenloft
