/*
 * Keeps observers in a table shared by the bus and, weakly, by its tokens and queued posts, so
 * each of those can find the bus gone and do nothing. A post on the main thread is delivered
 * before it returns; others travel through the main queue to the same delivery code. The table's
 * mutex is never held while an observer runs, so observers may register, reset tokens or post
 * again.
 */
#include "platform/core/notification_bus.h"

#include <map>
#include <mutex>
#include <utility>
#include <vector>

namespace wrenloft::platform {

struct NotificationToken::State {
  struct Entry {
    std::string name;
    const void* sender;
    std::shared_ptr<NotificationBus::Observer> observer;
  };
  std::mutex mutex;
  // Starts at 1, so the id 0 of an empty or moved-from token matches no entry.
  std::uint64_t nextId = 1;
  // Ordered by id, which is registration order.
  std::map<std::uint64_t, Entry> entries;
};

NotificationToken::NotificationToken(NotificationToken&& other) noexcept
    : state_(std::move(other.state_)), id_(std::exchange(other.id_, 0)) {}

NotificationToken& NotificationToken::operator=(NotificationToken&& other) noexcept {
  if (this != &other) {
    // Ends the registration this token held before it takes over the other one.
    reset();
    state_ = std::move(other.state_);
    id_ = std::exchange(other.id_, 0);
  }
  return *this;
}

NotificationToken::~NotificationToken() { reset(); }

void NotificationToken::reset() {
  if (auto state = state_.lock()) {
    // Declared before the lock so that it is destroyed after the unlock: the observer's captures
    // may own other tokens, whose reset() takes this same mutex.
    std::shared_ptr<NotificationBus::Observer> removed;
    std::lock_guard lock(state->mutex);
    auto found = state->entries.find(id_);
    if (found != state->entries.end()) {
      removed = std::move(found->second.observer);
      state->entries.erase(found);
    }
  }
  state_.reset();
  id_ = 0;
}

bool NotificationToken::isActive() const {
  auto state = state_.lock();
  // Tokens hold the table weakly, so they turn inactive when the bus is destroyed.
  if (!state) return false;
  std::lock_guard lock(state->mutex);
  return state->entries.count(id_) != 0;
}

NotificationBus::NotificationBus(MainQueue& mainQueue)
    : mainQueue_(mainQueue),
      mainThread_(std::this_thread::get_id()),
      state_(std::make_shared<NotificationToken::State>()) {}

NotificationBus::~NotificationBus() = default;

NotificationToken NotificationBus::observe(std::string name, const void* sender, Observer observer) {
  std::lock_guard lock(state_->mutex);
  std::uint64_t id = state_->nextId++;
  state_->entries.emplace(id, NotificationToken::State::Entry{std::move(name), sender,
                                                              std::make_shared<Observer>(std::move(observer))});
  return NotificationToken(state_, id);
}

void NotificationBus::post(std::string name, const void* sender, std::any userInfo) {
  Notification notification{std::move(name), sender, std::move(userInfo)};
  if (std::this_thread::get_id() == mainThread_) {
    deliver(state_, notification);
    return;
  }
  // A queued post does not keep the table alive; if the bus is gone by its turn, the post is
  // dropped.
  std::weak_ptr<NotificationToken::State> weakState = state_;
  mainQueue_.post([weakState, notification = std::move(notification)] {
    if (auto state = weakState.lock()) deliver(state, notification);
  });
}

void NotificationBus::deliver(const std::shared_ptr<NotificationToken::State>& state,
                              const Notification& notification) {
  // The snapshot fixes who may hear this post, and its shared pointers keep an observer alive even
  // when it resets its own token while running.
  std::vector<std::pair<std::uint64_t, std::shared_ptr<Observer>>> recipients;
  {
    std::lock_guard lock(state->mutex);
    for (const auto& [id, entry] : state->entries) {
      if (entry.name != notification.name) continue;
      if (entry.sender != nullptr && entry.sender != notification.sender) continue;
      recipients.emplace_back(id, entry.observer);
    }
  }
  for (const auto& [id, observer] : recipients) {
    {
      // Checked again before each call: if A and B are both in the snapshot and A resets B's
      // token, B is skipped. The lock ends with this block, before the call.
      std::lock_guard lock(state->mutex);
      if (state->entries.count(id) == 0) continue;  // removed by an earlier observer
    }
    (*observer)(notification);
  }
}

}  // namespace wrenloft::platform
