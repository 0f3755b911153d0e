/*
 * Settles running against cancelling through one atomic state: a one-shot item leaves pending
 * once, and the first caller wins.
 */
#include "platform/core/work_item.h"

namespace wrenloft::platform {

void ScheduledWorkItem::cancel() {
  int expected = kPending;
  state_.compare_exchange_strong(expected, kCancelled);
}

bool ScheduledWorkItem::begin() {
  if (repeats_) return state_.load() == kPending;
  int expected = kPending;
  return state_.compare_exchange_strong(expected, kRan);
}

}  // namespace wrenloft::platform
