#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "platform/hotkey/frontmost_application.h"
#include "platform/hotkey/global_hot_keys.h"

namespace wrenloft::platform {

// Global keys that record every call and answer scripted statuses; press() stands for the
// writer pressing the registered combination.
class FakeGlobalHotKeys final : public GlobalHotKeys {
 public:
  struct Registration {
    std::uint32_t keyCode = 0;
    std::uint32_t modifierMask = 0;
    std::uint32_t signature = 0;
    std::uint32_t id = 0;
    bool operator==(const Registration&) const = default;
  };

  int installPressHandler(std::function<void()> onPressed) override;
  void removePressHandler() override;
  int registerHotKey(std::uint32_t keyCode, std::uint32_t modifierMask, std::uint32_t signature,
                     std::uint32_t id) override;
  void unregisterHotKey() override;

  // Calls the handler when one is installed and a combination is registered, as the desktop would.
  void press();

  int handlerStatus = kHotKeyNoError;
  int registrationStatus = kHotKeyNoError;

  bool hasHandler() const { return static_cast<bool>(handler_); }
  const std::optional<Registration>& active() const { return active_; }
  // Every registration made, in order.
  const std::vector<Registration>& registrations() const { return registrations_; }
  int unregistrations() const { return unregistrations_; }

 private:
  std::function<void()> handler_;
  std::optional<Registration> active_;
  std::vector<Registration> registrations_;
  int unregistrations_ = 0;
};

// A desktop whose front program is set by the test; activations are recorded.
class FakeFrontmostApplications final : public FrontmostApplications {
 public:
  std::optional<RunningApplication> frontmostApplication() override { return frontmost; }
  RunningApplication currentApplication() override { return current; }
  void activate(const RunningApplication& application) override { activated.push_back(application); }

  std::optional<RunningApplication> frontmost;
  RunningApplication current;
  std::vector<RunningApplication> activated;
};

}  // namespace wrenloft::platform
