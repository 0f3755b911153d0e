/*
 * Plays the desktop's key service in memory: a scripted status other than kHotKeyNoError is
 * returned before anything is stored, otherwise the handler or combination is kept for press() to
 * use.
 */
#include "platform/hotkey/testing/fake_global_hot_keys.h"

namespace wrenloft::platform {

int FakeGlobalHotKeys::installPressHandler(std::function<void()> onPressed) {
  if (handlerStatus != kHotKeyNoError) return handlerStatus;
  handler_ = std::move(onPressed);
  return kHotKeyNoError;
}

void FakeGlobalHotKeys::removePressHandler() { handler_ = nullptr; }

int FakeGlobalHotKeys::registerHotKey(std::uint32_t keyCode, std::uint32_t modifierMask, std::uint32_t signature,
                                      std::uint32_t id) {
  if (registrationStatus != kHotKeyNoError) return registrationStatus;
  active_ = Registration{keyCode, modifierMask, signature, id};
  registrations_.push_back(*active_);
  return kHotKeyNoError;
}

void FakeGlobalHotKeys::unregisterHotKey() {
  // Releasing with nothing registered is allowed and not counted.
  if (active_) ++unregistrations_;
  active_.reset();
}

void FakeGlobalHotKeys::press() {
  if (handler_ && active_) handler_();
}

}  // namespace wrenloft::platform
