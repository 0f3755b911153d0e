#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/core/main_queue.h"
#include "platform/core/testing/manual_clock.h"

namespace wrenloft::platform {

// The main queue of tests: nothing runs until the test turns the queue or advances its clock.
// Due items run in deadline order, FIFO at equal deadlines, on the calling thread. post() is
// safe from other threads, so results of real background threads can land here; the test
// then turns the queue to deliver them.
class ManualQueue final : public MainQueue {
 public:
  // Uses a clock of its own, starting at 0.
  ManualQueue();
  // Shares `clock` (which must outlive the queue) with other code under test.
  explicit ManualQueue(ManualClock& clock);
  ~ManualQueue() override;

  void post(std::function<void()> work) override;
  WorkItemHandle postAfter(Seconds delay, std::function<void()> work) override;
  WorkItemHandle repeating(Seconds interval, std::function<void()> work) override;
  const Clock& clock() const override { return *clock_; }
  ManualClock& manualClock() { return *clock_; }

  // Runs the items that are due now and were queued before this call; work they post waits
  // for the next turn. Returns how many bodies ran.
  int runOneTurn();

  // Turns the queue until nothing is due now. Returns how many bodies ran.
  int runUntilIdle();

  // Moves the clock forward by `delta` seconds, running every item that falls due on the way
  // (including those queued meanwhile) with the clock set to each item's deadline. The clock
  // ends at the target. Returns how many bodies ran.
  int advance(Seconds delta);

  // advance() to the absolute time `time` (no-op when it is not ahead of now).
  int runUntil(Seconds time);

  // Items still scheduled (cancelled ones are dropped when they come up).
  std::size_t pendingCount() const;
  // The earliest deadline of a live item, if any.
  std::optional<Seconds> nextDeadline() const;

 private:
  struct Entry {
    Seconds deadline;
    std::uint64_t sequence;
    Seconds interval;  // > 0 for repeating items
    std::shared_ptr<ScheduledWorkItem> item;
    std::shared_ptr<std::function<void()>> work;
  };

  // Schedules `work` `delay` seconds from the clock's time.
  WorkItemHandle schedule(Seconds delay, Seconds interval, std::function<void()> work);
  // Sets the shared clock while holding the lock that post() reads it under.
  void setClock(Seconds time);
  // Removes and returns the earliest live entry due at or before `limit` and queued before
  // `sequenceLimit`.
  std::optional<Entry> takeDue(Seconds limit, std::uint64_t sequenceLimit);
  bool runEntry(Entry entry);

  std::unique_ptr<ManualClock> ownedClock_;
  ManualClock* clock_;
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  std::uint64_t nextSequence_ = 0;
};

}  // namespace wrenloft::platform
