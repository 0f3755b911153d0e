#pragma once

#include <memory>

#include "platform/core/main_queue.h"

class QObject;

namespace wrenloft::platform {

// The application's main queue on Qt's event loop: post() is a queued invocation, delays and
// repeats are precise QTimers. Create it on the thread that runs the event loop, after the
// QCoreApplication. Work still pending when the queue is destroyed never runs.
class QtMainQueue final : public MainQueue {
 public:
  QtMainQueue();
  ~QtMainQueue() override;
  QtMainQueue(const QtMainQueue&) = delete;
  QtMainQueue& operator=(const QtMainQueue&) = delete;

  void post(std::function<void()> work) override;
  WorkItemHandle postAfter(Seconds delay, std::function<void()> work) override;
  WorkItemHandle repeating(Seconds interval, std::function<void()> work) override;
  const Clock& clock() const override { return clock_; }

  // True on the thread the queue runs its work on.
  bool isMainThread() const;

 private:
  WorkItemHandle schedule(Seconds delay, bool repeats, std::function<void()> work);

  SteadyClock clock_;
  std::unique_ptr<QObject> context_;
};

}  // namespace wrenloft::platform
