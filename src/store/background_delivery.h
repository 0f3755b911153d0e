#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <type_traits>
#include <utility>

#include "platform/core/background_executor.h"
#include "platform/core/main_queue.h"

namespace wrenloft {

// Runs a store's work off the main thread and hands each result to the main queue, while the
// store lives. Once closed (the store going), a result still being computed is dropped without
// touching the queue, which may go with the store; closing waits only for a hand-over under way.
class BackgroundDelivery {
 public:
  BackgroundDelivery() = default;
  ~BackgroundDelivery() { close(); }
  BackgroundDelivery(const BackgroundDelivery&) = delete;
  BackgroundDelivery& operator=(const BackgroundDelivery&) = delete;

  void open(platform::MainQueue& queue) {
    std::lock_guard lock(channel_->mutex);
    channel_->queue = &queue;
  }

  void close() {
    std::lock_guard lock(channel_->mutex);
    channel_->queue = nullptr;
  }

  // Runs `work` on `executor`, then `apply(result)` on the main queue. A `work` that throws is
  // logged by the executor and `apply` never runs.
  template <class Work, class Apply>
  void run(platform::BackgroundExecutor& executor, Work work, Apply apply) {
    executor.execute([channel = channel_, work = std::move(work), apply = std::move(apply)]() mutable {
      auto result = std::make_shared<std::invoke_result_t<Work&>>(work());
      std::lock_guard lock(channel->mutex);
      if (!channel->queue) return;
      channel->queue->post([apply = std::move(apply), result]() mutable { apply(std::move(*result)); });
    });
  }

 private:
  struct Channel {
    std::mutex mutex;
    platform::MainQueue* queue = nullptr;
  };
  std::shared_ptr<Channel> channel_ = std::make_shared<Channel>();
};

}  // namespace wrenloft
