#pragma once

// The promise and shared-state types behind Task and TaskHandle (platform/core/task.h).

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/cancel_token.h"
#include "platform/core/executor.h"

namespace wrenloft::platform {

template <class T>
class Task;

namespace detail {

// What every coroutine of ours carries: where it continues and which token it tests.
struct TaskPromiseBase {
  Executor* executor = nullptr;
  CancelToken token;
  std::coroutine_handle<> continuation;  // the awaiting task, for a task awaited directly

  template <class Awaitable>
  auto await_transform(Awaitable&& awaitable);
};

template <class T>
struct ResultSlot {
  std::variant<std::monostate, T, std::exception_ptr> result;

  template <class U>
  void return_value(U&& value) {
    result.template emplace<1>(std::forward<U>(value));
  }
  void unhandled_exception() { result.template emplace<2>(std::current_exception()); }
  T take() {
    if (result.index() == 2) std::rethrow_exception(std::get<2>(result));
    return std::move(std::get<1>(result));
  }
};

template <>
struct ResultSlot<void> {
  std::exception_ptr error;

  void return_void() {}
  void unhandled_exception() { error = std::current_exception(); }
  void take() {
    if (error) std::rethrow_exception(error);
  }
};

// The shared end of a spawned task: its outcome and the callbacks waiting for it.
struct HandleStateBase {
  std::mutex mutex;
  bool done = false;
  std::exception_ptr error;
  std::vector<std::function<void()>> waiters;
  CancelToken token;

  bool isDone() {
    std::lock_guard lock(mutex);
    return done;
  }
  // False when the task has finished already (the caller then goes on at once).
  bool addWaiter(std::function<void()> waiter) {
    std::lock_guard lock(mutex);
    if (done) return false;
    waiters.push_back(std::move(waiter));
    return true;
  }
  void finish() {
    std::vector<std::function<void()>> ready;
    {
      std::lock_guard lock(mutex);
      done = true;
      ready.swap(waiters);
    }
    for (auto& waiter : ready) waiter();
  }
};

template <class T>
struct HandleState : HandleStateBase {
  std::optional<T> value;  // written once, before `done`
};

template <>
struct HandleState<void> : HandleStateBase {};

// Drives a spawned task and frees itself at the end.
struct Runner {
  struct promise_type : TaskPromiseBase {
    Runner get_return_object() { return Runner{std::coroutine_handle<promise_type>::from_promise(*this)}; }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_never final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { std::terminate(); }  // runRoot catches everything
  };
  std::coroutine_handle<promise_type> handle;
};

template <class T>
Runner runRoot(std::shared_ptr<HandleState<T>> state, Task<T> task);

}  // namespace detail

}  // namespace wrenloft::platform
