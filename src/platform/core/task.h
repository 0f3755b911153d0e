#pragma once

#include <atomic>
#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "platform/core/background_executor.h"
#include "platform/core/cancel_token.h"
#include "platform/core/executor.h"
#include "platform/core/task_detail.h"

// Asynchronous operations written as C++20 coroutines.
//
//   Task<int> count(BackgroundExecutor& pool) {
//     const std::string text = co_await onBackground(pool, [] { return readFile(); });
//     co_return static_cast<int>(text.size());  // back on the task's executor
//   }
//   TaskHandle<int> handle = spawn(storeExecutor, count(pool));
//
// A `Task` does nothing until it is awaited by another task (then it runs as part of that task, on its
// executor and under its cancel token) or handed to `spawn`, which starts it on an executor with a
// token of its own: the spawner's cancellation does not reach it, only the handle's `cancel()` does.
// Every await first tests the task's token and tests it again when the task resumes, so a cancelled
// task stops with `CancellationError` at its next await and drops whatever that await produced.
// After every await that suspends, the task continues on its own executor. An awaited Task runs on
// the awaiting task's executor: to run work on another one (an actor's), spawn it there and await
// the handle.
//
// GCC 12 destroys a braced temporary twice when it is an argument inside an await expression
// (`co_await fetch({.url = u})`): build such arguments as named locals first.
namespace wrenloft::platform {

template <class T = void>
class Task;
template <class T = void>
class TaskHandle;

// An asynchronous operation producing a T; see the top of this file.
template <class T>
class [[nodiscard]] Task {
 public:
  using Value = T;
  struct promise_type : detail::TaskPromiseBase, detail::ResultSlot<T> {
    Task get_return_object() { return Task(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    auto final_suspend() noexcept {
      struct Final {
        bool await_ready() noexcept { return false; }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> done) noexcept {
          const std::coroutine_handle<> next = done.promise().continuation;
          return next ? next : std::noop_coroutine();
        }
        void await_resume() noexcept {}
      };
      return Final{};
    }
  };

  Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Task& operator=(Task&& other) noexcept {
    if (this != &other) {
      if (handle_) handle_.destroy();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  ~Task() {
    if (handle_) handle_.destroy();
  }

 private:
  friend struct detail::TaskPromiseBase;
  explicit Task(std::coroutine_handle<promise_type> handle) : handle_(handle) {}

  std::coroutine_handle<promise_type> handle_;
};

// A started task: copies share it. Any number of tasks may await it (each gets a copy of the value or
// the failure); cancel() cancels the task itself, not the tasks awaiting it.
template <class T>
class TaskHandle {
 public:
  using Value = T;
  void cancel() const { state_->token.cancel(); }
  bool isCancelled() const { return state_->token.isCancelled(); }
  bool isDone() const { return state_->isDone(); }
  const CancelToken& cancelToken() const { return state_->token; }

  // The outcome once isDone(), for callers outside tasks (tests, a synchronous edge): the value, or
  // the task's failure rethrown.
  decltype(auto) result() const {
    if (!state_->isDone()) throw std::logic_error("the task has not finished");
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return static_cast<const T&>(*state_->value);
  }

 private:
  template <class U>
  friend TaskHandle<U> spawn(Executor& executor, Task<U> task, CancelToken token);
  friend struct detail::TaskPromiseBase;
  explicit TaskHandle(std::shared_ptr<detail::HandleState<T>> state) : state_(std::move(state)) {}

  std::shared_ptr<detail::HandleState<T>> state_;
};

// Starts `task` on a later turn of `executor` under `token` (a fresh one unless given: then only the
// handle's cancel() reaches it).
template <class T>
TaskHandle<T> spawn(Executor& executor, Task<T> task, CancelToken token = CancelToken()) {
  auto state = std::make_shared<detail::HandleState<T>>();
  state->token = token;
  detail::Runner runner = detail::runRoot<T>(state, std::move(task));
  runner.handle.promise().executor = &executor;
  runner.handle.promise().token = std::move(token);
  executor.enqueue([handle = runner.handle] { handle.resume(); });
  return TaskHandle<T>(std::move(state));
}

namespace detail {

template <class T>
struct Outcome {
  using type = T;
};
template <>
struct Outcome<void> {
  using type = std::monostate;
};

// Runs a function on a background executor and continues the awaiting task on its own executor.
template <class Fn>
class BackgroundWork {
 public:
  static constexpr bool kTakesToken = std::is_invocable_v<Fn&, const CancelToken&>;
  using Result = std::conditional_t<kTakesToken, std::invoke_result<Fn&, const CancelToken&>,
                                    std::invoke_result<Fn&>>::type;

  BackgroundWork(BackgroundExecutor& background, Fn fn) : background_(background), fn_(std::move(fn)) {}

  bool await_ready() const noexcept { return false; }

  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    Executor* executor = waiting.promise().executor;
    CancelToken token = waiting.promise().token;
    background_.execute([this, waiting, executor, token] {
      try {
        if constexpr (std::is_void_v<Result>) {
          if constexpr (kTakesToken) fn_(token); else fn_();
          outcome_.template emplace<1>();
        } else if constexpr (kTakesToken) {
          outcome_.template emplace<1>(fn_(token));
        } else {
          outcome_.template emplace<1>(fn_());
        }
      } catch (...) {
        outcome_.template emplace<2>(std::current_exception());
      }
      executor->enqueue([waiting] { waiting.resume(); });
    });
  }

  Result await_resume() {
    if (outcome_.index() == 2) std::rethrow_exception(std::get<2>(outcome_));
    if constexpr (!std::is_void_v<Result>) return std::move(std::get<1>(outcome_));
  }

 private:
  BackgroundExecutor& background_;
  Fn fn_;
  std::variant<std::monostate, typename Outcome<Result>::type, std::exception_ptr> outcome_;
};

struct NextTurn {
  bool await_ready() const noexcept { return false; }
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    waiting.promise().executor->enqueue([waiting] { waiting.resume(); });
  }
  void await_resume() const noexcept {}
};

template <class T>
struct ChildAwaiter {
  std::coroutine_handle<typename Task<T>::promise_type> child;

  bool await_ready() const noexcept { return false; }
  template <class Promise>
  std::coroutine_handle<> await_suspend(std::coroutine_handle<Promise> parent) {
    auto& promise = child.promise();
    promise.executor = parent.promise().executor;
    promise.token = parent.promise().token;
    promise.continuation = parent;
    return child;
  }
  T await_resume() { return child.promise().take(); }
};

template <class T>
class HandleAwaiter {
 public:
  explicit HandleAwaiter(std::shared_ptr<HandleState<T>> state) : state_(std::move(state)) {}

  bool await_ready() { return state_->isDone(); }

  // Wakes on the handle's end or the waiting task's cancellation, whichever comes first. The task may
  // resume on another thread before this returns, so nothing here touches the awaiter once a wake is
  // registered except through `wait_`, under its lock.
  template <class Promise>
  void await_suspend(std::coroutine_handle<Promise> waiting) {
    wait_ = std::make_shared<Wait>();
    auto once = std::make_shared<std::atomic<bool>>(false);
    Executor* executor = waiting.promise().executor;
    auto wake = [once, executor, waiting] {
      if (!once->exchange(true)) executor->enqueue([waiting] { waiting.resume(); });
    };
    std::shared_ptr<Wait> wait = wait_;
    std::lock_guard lock(wait->mutex);
    wait->registration = waiting.promise().token.whenCancelled(wake);
    if (!state_->addWaiter(wake)) wake();
  }

  T await_resume() {
    if (wait_) {
      std::lock_guard lock(wait_->mutex);
      wait_->registration.reset();
    }
    if (!state_->isDone()) throw CancellationError();  // woken by the waiting task's cancellation
    if (state_->error) std::rethrow_exception(state_->error);
    if constexpr (!std::is_void_v<T>) return *state_->value;
  }

 private:
  struct Wait {
    std::mutex mutex;
    CancelRegistration registration;
  };
  std::shared_ptr<HandleState<T>> state_;
  std::shared_ptr<Wait> wait_;
};

// Every await of a task goes through here: the token is tested before and after.
template <class Inner>
struct CancellationChecked {
  Inner inner;
  const CancelToken& token;

  bool await_ready() {
    token.throwIfCancelled();
    return inner.await_ready();
  }
  template <class Promise>
  auto await_suspend(std::coroutine_handle<Promise> waiting) {
    return inner.await_suspend(waiting);
  }
  decltype(auto) await_resume() {
    token.throwIfCancelled();
    return inner.await_resume();
  }
};

template <class T>
struct IsTask : std::false_type {};
template <class T>
struct IsTask<Task<T>> : std::true_type {};
template <class T>
struct IsTaskHandle : std::false_type {};
template <class T>
struct IsTaskHandle<TaskHandle<T>> : std::true_type {};

template <class Awaitable>
auto TaskPromiseBase::await_transform(Awaitable&& awaitable) {
  using Plain = std::remove_cvref_t<Awaitable>;
  if constexpr (IsTask<Plain>::value) {
    static_assert(!std::is_lvalue_reference_v<Awaitable>, "await a Task as a temporary or std::move it");
    using Child = ChildAwaiter<typename Plain::Value>;
    return CancellationChecked<Child>{Child{awaitable.handle_}, token};
  } else if constexpr (IsTaskHandle<Plain>::value) {
    using Waiting = HandleAwaiter<typename Plain::Value>;
    return CancellationChecked<Waiting>{Waiting(awaitable.state_), token};
  } else {
    return CancellationChecked<Plain>{std::forward<Awaitable>(awaitable), token};
  }
}

template <class T>
Runner runRoot(std::shared_ptr<HandleState<T>> state, Task<T> task) {
  try {
    if constexpr (std::is_void_v<T>) {
      co_await std::move(task);
    } else {
      state->value.emplace(co_await std::move(task));
    }
  } catch (...) {
    state->error = std::current_exception();
  }
  state->finish();
}

}  // namespace detail

// Awaited in a task: runs `fn` on `background` (with the task's token when it takes a
// `const CancelToken&`, so long work can stop early) and continues on the task's executor with its
// result or its exception.
template <class Fn>
detail::BackgroundWork<Fn> onBackground(BackgroundExecutor& background, Fn fn) {
  return detail::BackgroundWork<Fn>(background, std::move(fn));
}

// Awaited in a task: lets the work already queued on the task's executor run first.
inline detail::NextTurn nextTurn() { return {}; }

}  // namespace wrenloft::platform
