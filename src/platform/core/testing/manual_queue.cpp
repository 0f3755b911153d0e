/*
 * Simulates a main queue on a manual clock. Every way of queuing ends in schedule(), which gives
 * an entry a deadline and a rising sequence number; the run methods take entries out one at a time
 * with takeDue() and pass them to runEntry(). The mutex guards the entries and the counter but is
 * not held while a body runs, so a body may post or cancel.
 */
#include "platform/core/testing/manual_queue.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace wrenloft::platform {

namespace {

// A repeating item with no interval would make advance() spin forever.
constexpr Seconds kMinimumInterval = 0.001;

}  // namespace

ManualQueue::ManualQueue() : ownedClock_(std::make_unique<ManualClock>()), clock_(ownedClock_.get()) {}

ManualQueue::ManualQueue(ManualClock& clock) : clock_(&clock) {}

ManualQueue::~ManualQueue() = default;

void ManualQueue::post(std::function<void()> work) { schedule(0, 0, std::move(work)); }

WorkItemHandle ManualQueue::postAfter(Seconds delay, std::function<void()> work) {
  // Written as a negation so that NaN becomes 0 as well.
  if (!(delay > 0)) delay = 0;
  return schedule(delay, 0, std::move(work));
}

WorkItemHandle ManualQueue::repeating(Seconds interval, std::function<void()> work) {
  if (!(interval >= kMinimumInterval)) interval = kMinimumInterval;
  return schedule(interval, interval, std::move(work));
}

WorkItemHandle ManualQueue::schedule(Seconds delay, Seconds interval, std::function<void()> work) {
  auto item = std::make_shared<ScheduledWorkItem>(interval > 0);
  // Shared, so all runs of a repeating item use one function object and keep its state.
  auto body = std::make_shared<std::function<void()>>(std::move(work));
  // The clock is read under the lock that advancing holds while it sets the clock, because
  // other threads may post.
  std::lock_guard lock(mutex_);
  entries_.push_back(Entry{clock_->now() + delay, nextSequence_++, interval, item, std::move(body)});
  return item;
}

void ManualQueue::setClock(Seconds time) {
  std::lock_guard lock(mutex_);
  clock_->set(time);
}

std::optional<ManualQueue::Entry> ManualQueue::takeDue(Seconds limit, std::uint64_t sequenceLimit) {
  std::lock_guard lock(mutex_);
  // Cancelled entries go here even when they are not due yet.
  std::erase_if(entries_, [](const Entry& entry) { return entry.item->isCancelled(); });
  auto best = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->deadline > limit || it->sequence >= sequenceLimit) continue;
    if (best == entries_.end() || it->deadline < best->deadline ||
        (it->deadline == best->deadline && it->sequence < best->sequence)) {
      best = it;
    }
  }
  if (best == entries_.end()) return std::nullopt;
  Entry entry = std::move(*best);
  entries_.erase(best);
  return entry;
}

bool ManualQueue::runEntry(Entry entry) {
  // The item may have been cancelled after takeDue() picked it.
  if (!entry.item->begin()) return false;
  if (entry.interval > 0) {
    // Re-arm before running so the body may cancel its own handle.
    std::lock_guard lock(mutex_);
    // Counting from the old deadline avoids drift: from 0, advance(1) runs an interval of 0.25 at
    // 0.25, 0.5, 0.75 and 1.
    entries_.push_back(Entry{entry.deadline + entry.interval, nextSequence_++, entry.interval,
                             entry.item, entry.work});
  }
  (*entry.work)();
  return true;
}

int ManualQueue::runOneTurn() {
  std::uint64_t sequenceLimit;
  {
    std::lock_guard lock(mutex_);
    // Entries posted or re-armed during the turn get this number or a higher one, and takeDue()
    // leaves those queued.
    sequenceLimit = nextSequence_;
  }
  int ran = 0;
  const Seconds now = clock_->now();
  while (auto entry = takeDue(now, sequenceLimit)) {
    if (runEntry(std::move(*entry))) ++ran;
  }
  return ran;
}

int ManualQueue::runUntilIdle() {
  // A body that posts a new immediate one each time keeps this loop from ending.
  int total = 0;
  while (int ran = runOneTurn()) total += ran;
  return total;
}

int ManualQueue::advance(Seconds delta) {
  if (!(delta > 0)) return runUntilIdle();
  return runUntil(clock_->now() + delta);
}

int ManualQueue::runUntil(Seconds time) {
  int ran = 0;
  // A target behind the clock becomes the current time, so items already due still run.
  if (time < clock_->now()) time = clock_->now();
  constexpr auto kAnySequence = std::numeric_limits<std::uint64_t>::max();
  while (auto entry = takeDue(time, kAnySequence)) {
    // An overdue entry runs at the current time; the clock is not turned back to its deadline.
    if (entry->deadline > clock_->now()) setClock(entry->deadline);
    if (runEntry(std::move(*entry))) ++ran;
  }
  setClock(time);
  return ran;
}

std::size_t ManualQueue::pendingCount() const {
  std::lock_guard lock(mutex_);
  // Cancelled entries stay in the vector until the next takeDue(), so they must be left out of the
  // count.
  return static_cast<std::size_t>(std::count_if(entries_.begin(), entries_.end(),
                                                [](const Entry& entry) { return !entry.item->isCancelled(); }));
}

std::optional<Seconds> ManualQueue::nextDeadline() const {
  std::lock_guard lock(mutex_);
  std::optional<Seconds> earliest;
  for (const Entry& entry : entries_) {
    if (entry.item->isCancelled()) continue;
    if (!earliest || entry.deadline < *earliest) earliest = entry.deadline;
  }
  return earliest;
}

}  // namespace wrenloft::platform
