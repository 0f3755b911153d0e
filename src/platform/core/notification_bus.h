#pragma once

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "platform/core/main_queue.h"

namespace wrenloft::platform {

// One posted notification. The sender is an identity only and is never dereferenced.
struct Notification {
  std::string name;
  const void* sender = nullptr;
  std::any userInfo;
};

class NotificationBus;

// Keeps one observer registered; destroying or resetting it removes the observer. Safe to
// outlive the bus.
class NotificationToken {
 public:
  NotificationToken() = default;
  NotificationToken(NotificationToken&& other) noexcept;
  NotificationToken& operator=(NotificationToken&& other) noexcept;
  NotificationToken(const NotificationToken&) = delete;
  NotificationToken& operator=(const NotificationToken&) = delete;
  ~NotificationToken();

  void reset();
  bool isActive() const;

 private:
  friend class NotificationBus;
  struct State;
  NotificationToken(std::weak_ptr<State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}

  std::weak_ptr<State> state_;
  std::uint64_t id_ = 0;
};

// The notification center: posts by name with a sender, delivered synchronously on the main
// thread to the observers registered at the time of the post, in registration order. An
// observer given a sender hears only that sender's posts. A post from another thread hops to
// the main thread through the main queue and is delivered there. An observer removed during a
// delivery is not called afterwards; one added during a delivery waits for the next post.
class NotificationBus {
 public:
  using Observer = std::function<void(const Notification&)>;

  // Must be created on the main thread, the one `mainQueue` runs on.
  explicit NotificationBus(MainQueue& mainQueue);
  ~NotificationBus();
  NotificationBus(const NotificationBus&) = delete;
  NotificationBus& operator=(const NotificationBus&) = delete;

  // Registers `observer` for `name`; `sender` nullptr means any sender.
  [[nodiscard]] NotificationToken observe(std::string name, const void* sender, Observer observer);

  void post(std::string name, const void* sender = nullptr, std::any userInfo = {});

 private:
  static void deliver(const std::shared_ptr<NotificationToken::State>& state, const Notification& notification);

  MainQueue& mainQueue_;
  std::thread::id mainThread_;
  std::shared_ptr<NotificationToken::State> state_;
};

}  // namespace wrenloft::platform
