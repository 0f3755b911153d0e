#pragma once

#include <functional>
#include <memory>

#include "platform/core/clock.h"
#include "platform/core/work_item.h"

namespace wrenloft::platform {

// The main thread's queue: the one posting path for deferred work on the model's thread.
// Items with equal deadlines run in the order they were posted. post() may be called from
// any thread; postAfter() and repeating() too, though their handles are meant to be
// cancelled on the main thread.
class MainQueue {
 public:
  virtual ~MainQueue() = default;

  // Runs `work` on a later turn of the main loop, never inside the caller.
  virtual void post(std::function<void()> work) = 0;

  // Runs `work` after `delay` seconds unless cancelled first. A delay of zero or less (or NaN)
  // means the next turn; callers that want "at once" call the body themselves.
  virtual WorkItemHandle postAfter(Seconds delay, std::function<void()> work) = 0;

  // Runs `work` every `interval` seconds until the handle is cancelled.
  virtual WorkItemHandle repeating(Seconds interval, std::function<void()> work) = 0;

  // The clock this queue measures its deadlines on.
  virtual const Clock& clock() const = 0;
};

}  // namespace wrenloft::platform
