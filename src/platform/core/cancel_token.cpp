/*
 * Runs cancellation callbacks at most once each. The mutex in the shared State orders cancel,
 * whenCancelled and reset: a callback is either taken by cancel, removed by reset, or run at once
 * because the flag was already set.
 */
#include "platform/core/cancel_token.h"

#include <algorithm>

namespace wrenloft::platform {

CancelToken::CancelToken() : state_(std::make_shared<State>()) {}

void CancelToken::cancel() const {
  std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  {
    std::lock_guard lock(state_->mutex);
    // The flag changes under the mutex, so whenCancelled cannot add a callback after the list was
    // taken.
    if (state_->cancelled.exchange(true, std::memory_order_acq_rel)) return;
    callbacks.swap(state_->callbacks);
  }
  // Outside the lock: a callback may register or drop registrations of its own.
  for (auto& [id, callback] : callbacks) callback();
}

CancelRegistration CancelToken::whenCancelled(std::function<void()> onCancel) const {
  {
    std::lock_guard lock(state_->mutex);
    if (!state_->cancelled.load(std::memory_order_acquire)) {
      const std::uint64_t id = ++state_->nextId;
      state_->callbacks.emplace_back(id, std::move(onCancel));
      return CancelRegistration(state_, id);
    }
  }
  onCancel();
  return {};
}

CancelRegistration& CancelRegistration::operator=(CancelRegistration&& other) noexcept {
  if (this != &other) {
    reset();
    state_ = std::move(other.state_);
    id_ = other.id_;
    other.state_.reset();
  }
  return *this;
}

void CancelRegistration::reset() {
  // The registration holds the state weakly; once every token is gone there is nothing left to
  // remove.
  if (auto state = state_.lock()) {
    std::lock_guard lock(state->mutex);
    std::erase_if(state->callbacks, [this](const auto& entry) { return entry.first == id_; });
  }
  state_.reset();
}

}  // namespace wrenloft::platform
