#pragma once

#include <functional>
#include <memory>

#include "platform/core/clock.h"

namespace wrenloft::platform {

// A cancellable piece of delayed work. Once cancel() returns, the body never runs.
class WorkItem {
 public:
  virtual ~WorkItem() = default;
  virtual void cancel() = 0;
  virtual bool isCancelled() const = 0;
  // True once the body has run (or was cancelled); a finished item is inert.
  virtual bool isFinished() const = 0;
};

using WorkItemHandle = std::shared_ptr<WorkItem>;

// The main thread's queue: the one posting path for deferred work on the model's thread.
// Items with equal deadlines run in the order they were posted.
class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // Runs `work` on a later turn of the main loop.
  virtual void post(std::function<void()> work) = 0;

  // Runs `work` after `delay` seconds unless cancelled first.
  virtual WorkItemHandle postAfter(Seconds delay, std::function<void()> work) = 0;

  // Runs `work` every `interval` seconds until the handle is cancelled.
  virtual WorkItemHandle repeating(Seconds interval, std::function<void()> work) = 0;

  // The clock this queue measures its deadlines on.
  virtual const Clock& clock() const = 0;
};

}  // namespace wrenloft::platform
