#pragma once

#include <cstdint>
#include <utility>

#include "platform/core/work_item.h"

namespace wrenloft {

// The place of one kind of delayed work. Scheduling replaces (and cancels) the item waiting, so
// a run of changes keeps moving the deadline and the work runs once; the slot's owner going
// away cancels what is still waiting.
class WorkSlot {
 public:
  WorkSlot() = default;
  WorkSlot(const WorkSlot&) = delete;
  WorkSlot& operator=(const WorkSlot&) = delete;
  ~WorkSlot() { cancel(); }

  void replace(platform::WorkItemHandle item) {
    cancel();
    item_ = std::move(item);
  }

  // Cancels the waiting item, if any. The work's body calls it too: a run does what the item
  // would have done, so nothing stays waiting behind it.
  void cancel() {
    if (item_) item_->cancel();
    item_.reset();
  }

  // Whether an item was put here and not cancelled since (it may have run already).
  bool isArmed() const { return item_ != nullptr; }

 private:
  platform::WorkItemHandle item_;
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
