#pragma once

#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

#include "platform/core/log.h"
#include "platform/core/main_queue.h"

namespace wrenloft::platform {

// Somewhere to run work off the main thread: a WorkerPool, a SerialQueue, or a ManualExecutor in
// tests.
class BackgroundExecutor {
 public:
  virtual ~BackgroundExecutor() = default;
  // Queues `job`. A job that throws is logged ("Wrenloft background task failed: ") and dropped.
  virtual void execute(std::function<void()> job) = 0;
};

// Runs `work` on `executor` and hands its result to `completion` on a later turn of the main
// queue (`completion()` without arguments when `work` returns nothing). When `work` throws, the
// failure is logged with `failurePrefix` and `completion` is not called. Completions that must
// not outlive their owner capture it weakly, as every delayed closure does.
template <class Work, class Completion>
void runInBackground(BackgroundExecutor& executor, MainQueue& mainQueue, Work work, Completion completion,
                     const char* failurePrefix = "Wrenloft background task failed: ") {
  executor.execute([&mainQueue, work = std::move(work), completion = std::move(completion),
                    failurePrefix]() mutable {
    using Result = std::invoke_result_t<Work&>;
    try {
      if constexpr (std::is_void_v<Result>) {
        work();
        mainQueue.post(std::move(completion));
      } else {
        auto result = std::make_shared<Result>(work());
        mainQueue.post([completion = std::move(completion), result]() mutable { completion(std::move(*result)); });
      }
    } catch (const std::exception& error) {
      log::failure(failurePrefix, error);
    } catch (...) {
      log::failure(failurePrefix, "unknown error");
    }
  });
}

}  // namespace wrenloft::platform
