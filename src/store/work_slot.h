#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <utility>

#include "platform/core/work_item.h"

namespace wrenloft {

// The place of one kind of delayed work. Scheduling replaces (and cancels) the item waiting, so
// a run of changes keeps moving the deadline and the work runs once; the slot's owner going
// away cancels what is still waiting.
//
// Work that must not wait for a pause forever asks boundedDelay(): its deadline still moves with
// each request, but never past a ceiling counted from the first request since the work last ran
// (or was cancelled).
class WorkSlot {
 public:
  WorkSlot() = default;
  WorkSlot(const WorkSlot&) = delete;
  WorkSlot& operator=(const WorkSlot&) = delete;
  ~WorkSlot() { cancel(); }

  void replace(platform::WorkItemHandle item) {
    drop();
    item_ = std::move(item);
  }

  // Cancels the waiting item, if any. The work's body calls it too: a run does what the item
  // would have done, so nothing stays waiting behind it, and the next request starts a new wait.
  void cancel() {
    drop();
    firstRequestAt_.reset();
  }

  // The delay for a request made at `now` that wants `delay`: at most what is left of `ceiling`
  // since the first request the work has not run for (this one, when there is none).
  double boundedDelay(double now, double delay, double ceiling) {
    if (!firstRequestAt_) firstRequestAt_ = now;
    return std::clamp(*firstRequestAt_ + ceiling - now, 0.0, delay);
  }

  // Whether an item was put here and not cancelled since (it may have run already).
  bool isArmed() const { return item_ != nullptr; }

 private:
  void drop() {
    if (item_) item_->cancel();
    item_.reset();
  }

  platform::WorkItemHandle item_;
  std::optional<double> firstRequestAt_;
};

// Counts the requests of one kind of background work, so a result that a later request made
// stale is dropped when it comes back.
class WorkGeneration {
 public:
  // Starts a new request; returns its generation.
  std::int64_t advance() { return ++value_; }
  std::int64_t current() const { return value_; }
  bool isCurrent(std::int64_t generation) const { return generation == value_; }

 private:
  std::int64_t value_ = 0;
};

}  // namespace wrenloft
