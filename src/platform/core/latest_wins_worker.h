#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "platform/core/background_executor.h"

namespace wrenloft::platform {

// One background thread with one pending slot: a job submitted while another waits replaces it,
// so only the latest state is worked on; the running job always completes. Destruction runs the
// pending job (it may be the last write of something) and joins; cancelPending() drops it first.
class LatestWinsWorker final : public BackgroundExecutor {
 public:
  explicit LatestWinsWorker(std::string name = "wl-latest");
  ~LatestWinsWorker() override;
  LatestWinsWorker(const LatestWinsWorker&) = delete;
  LatestWinsWorker& operator=(const LatestWinsWorker&) = delete;

  // Fills the pending slot, replacing what was there.
  void execute(std::function<void()> job) override;

  // Drops the pending job, if any; returns whether there was one.
  bool cancelPending();

  // Blocks until nothing runs or waits.
  void waitUntilIdle();

 private:
  void run();

  std::mutex mutex_;
  std::condition_variable changed_;
  std::optional<std::function<void()>> pending_;
  bool running_ = false;
  bool stopping_ = false;
  std::string name_;
  std::jthread thread_;
};

}  // namespace wrenloft::platform
