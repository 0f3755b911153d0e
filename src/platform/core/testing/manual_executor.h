#pragma once

#include <deque>
#include <functional>
#include <mutex>

#include "platform/core/background_executor.h"

namespace wrenloft::platform {

// Background work for tests: jobs wait until the test runs them, on the test's thread.
class ManualExecutor final : public BackgroundExecutor {
 public:
  void execute(std::function<void()> job) override;

  // Runs the oldest job; false when there was none.
  bool runNext();
  // Runs jobs until none is left (including jobs queued meanwhile); returns how many ran.
  int runAll();
  std::size_t pendingCount() const;

 private:
  mutable std::mutex mutex_;
  std::deque<std::function<void()>> jobs_;
};

}  // namespace wrenloft::platform
