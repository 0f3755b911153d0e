#pragma once

#include <coroutine>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/cancel_token.h"
#include "platform/core/main_queue.h"
#include "platform/core/task.h"
#include "web/blocking/blocking_runtime.h"

namespace wrenloft {

// A one-shot wait with a time-out that turns a callback-style operation into an awaitable one and
// guarantees one outcome, whichever comes first: the callback, the time-out, the waiting task's
// cancellation or an explicit finish. Main thread only. Use std::monostate for "no value".
template <class T>
class WebBlockingCompletion : public std::enable_shared_from_this<WebBlockingCompletion<T>> {
 public:
  using Outcome = std::variant<T, std::exception_ptr>;
  using Callback = std::function<void(Outcome)>;

  // A time-out of 0 waits for ever.
  static std::shared_ptr<WebBlockingCompletion> make(platform::MainQueue& queue, platform::Seconds timeout) {
    return std::shared_ptr<WebBlockingCompletion>(new WebBlockingCompletion(queue, timeout));
  }

  // Records the first outcome and wakes the waiting task; later outcomes are dropped.
  void finish(Outcome outcome) {
    if (terminal_) return;
    terminal_ = std::move(outcome);
    if (timer_) timer_->cancel();
    timer_ = nullptr;
    if (auto resume = std::exchange(resume_, nullptr)) resume();
  }

  bool isFinished() const { return terminal_.has_value(); }

  // Awaited by the waiting task; see wait().
  struct Awaiter {
    std::shared_ptr<WebBlockingCompletion> self;
    std::function<void(Callback)> start;
    platform::CancelRegistration registration;

    bool await_ready() const { return self->terminal_.has_value(); }
    template <class Promise>
    void await_suspend(std::coroutine_handle<Promise> waiting) {
      platform::Executor* executor = waiting.promise().executor;
      self->resume_ = [executor, waiting] { executor->enqueue([waiting] { waiting.resume(); }); };
      std::weak_ptr<WebBlockingCompletion> weak = self;
      platform::MainQueue* queue = &self->queue_;
      registration = waiting.promise().token.whenCancelled([weak, queue] {
        queue->post([weak] {
          if (auto completion = weak.lock()) completion->finish(std::make_exception_ptr(platform::CancellationError()));
        });
      });
      if (self->timeout_ > 0) {
        self->timer_ = self->queue_.postAfter(self->timeout_, [weak] {
          if (auto completion = weak.lock()) {
            completion->finish(std::make_exception_ptr(WebBlockingRuntimeError::timedOut()));
          }
        });
      }
      start([weak](Outcome outcome) {
        if (auto completion = weak.lock()) completion->finish(std::move(outcome));
      });
    }
    T await_resume() {
      registration.reset();
      if (auto* error = std::get_if<std::exception_ptr>(&*self->terminal_)) std::rethrow_exception(*error);
      return std::get<T>(*self->terminal_);
    }
  };

  // Waits at most once. `start` begins the operation and may call the callback later (it holds the
  // completion weakly) or leave the finish to someone else. A completion finished before the wait
  // hands its outcome out at once, without a timer and without calling `start`.
  Awaiter wait(std::function<void(Callback)> start) {
    if (started_) std::terminate();  // a completion is waited on once
    started_ = true;
    return Awaiter{this->shared_from_this(), std::move(start), {}};
  }

 private:
  WebBlockingCompletion(platform::MainQueue& queue, platform::Seconds timeout) : queue_(queue), timeout_(timeout) {}

  platform::MainQueue& queue_;
  platform::Seconds timeout_;
  bool started_ = false;
  std::optional<Outcome> terminal_;
  std::function<void()> resume_;
  platform::WorkItemHandle timer_;
};

// The time-outs of the full engine's waits.
inline constexpr platform::Seconds kBackgroundContentTimeout = 12;
inline constexpr platform::Seconds kOptionsPageTimeout = 12;
inline constexpr platform::Seconds kReadinessEvaluationTimeout = 75;
inline constexpr std::uint64_t kReadinessStepTimeoutSeconds = 60;

// The script run in the extension's options page that configures it (no automatic reloads, the
// default filtering level, no filtering on the excepted sites) and proves its three main rulesets
// are installed. Throws WebBlockingLegacy::Failure::invalidHost for an exception that is no domain.
std::string makeReadinessScript(bool isEnabled, const std::vector<std::string>& siteExceptions,
                                std::uint64_t stepTimeoutSeconds);

}  // namespace wrenloft
