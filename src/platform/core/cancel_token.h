#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/core/error.h"

namespace wrenloft::platform {

// What a cancelled task throws at its next await (and what cancelled work reports).
class CancellationError : public Error {
 public:
  CancellationError() : Error(ErrorDomain::cancelled, 1, "The operation was cancelled.") {}
};

class CancelRegistration;

// A cancellation flag shared by every copy: tasks test it at each await, background work (a download)
// reads it while it runs. Cancelling is idempotent and safe from any thread.
class CancelToken {
 public:
  CancelToken();

  void cancel() const;
  bool isCancelled() const { return state_->cancelled.load(std::memory_order_acquire); }
  void throwIfCancelled() const {
    if (isCancelled()) throw CancellationError();
  }

  // Calls `onCancel` once when the token is cancelled: at once, on this thread, when it already is;
  // otherwise on the thread that cancels. Dropping the registration first means it is never called
  // afterwards (a call already running may still finish).
  [[nodiscard]] CancelRegistration whenCancelled(std::function<void()> onCancel) const;

  friend bool operator==(const CancelToken& a, const CancelToken& b) { return a.state_ == b.state_; }

 private:
  friend class CancelRegistration;
  struct State {
    std::atomic<bool> cancelled = false;
    std::mutex mutex;
    std::uint64_t nextId = 0;
    std::vector<std::pair<std::uint64_t, std::function<void()>>> callbacks;
  };
  std::shared_ptr<State> state_;
};

// Keeps a cancellation callback registered for as long as it lives.
class CancelRegistration {
 public:
  CancelRegistration() = default;
  CancelRegistration(CancelRegistration&& other) noexcept { *this = std::move(other); }
  CancelRegistration& operator=(CancelRegistration&& other) noexcept;
  ~CancelRegistration() { reset(); }

  void reset();

 private:
  friend class CancelToken;
  CancelRegistration(std::weak_ptr<CancelToken::State> state, std::uint64_t id) : state_(std::move(state)), id_(id) {}

  std::weak_ptr<CancelToken::State> state_;
  std::uint64_t id_ = 0;
};

}  // namespace wrenloft::platform
