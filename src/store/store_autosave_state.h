#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <utility>

#include "store/store_types.h"
#include "store/work_slot.h"

namespace wrenloft {

// Which key press each autosave is counted against and how long its phases took, for the
// latency inspector. The store notes the key press measured when it schedules an autosave,
// the telemetry when that autosave was queued, and the session autosave what its run took.
class AutosaveTimings {
 public:
  // The maps are emptied, not trimmed, once they hold more than this many entries.
  static constexpr std::size_t kMaxEntries = 32;

  // The key press measured when the autosave now pending was scheduled (none: no measurement).
  void setPendingAutosaveSequence(std::optional<std::int64_t> sequence) { pendingAutosaveSequence_ = sequence; }
  const std::optional<std::int64_t>& pendingAutosaveSequence() const { return pendingAutosaveSequence_; }
  // The pending sequence for the run starting now; the next run starts without one.
  std::optional<std::int64_t> takePendingAutosaveSequence() { return std::exchange(pendingAutosaveSequence_, {}); }

  void noteQueued(std::int64_t sequence, double queuedAt) { autosaveQueuedAtBySequence_[sequence] = queuedAt; }
  const std::map<std::int64_t, double>& autosaveQueuedAtBySequence() const { return autosaveQueuedAtBySequence_; }

  // Keeps the phases of the autosave run for `sequence`, whose queued time is no longer needed.
  void record(std::int64_t sequence, const AutosaveTimingState& timing) {
    autosaveTimingBySequence_[sequence] = timing;
    autosaveQueuedAtBySequence_.erase(sequence);
    if (autosaveQueuedAtBySequence_.size() > kMaxEntries) autosaveQueuedAtBySequence_.clear();
    if (autosaveTimingBySequence_.size() > kMaxEntries) autosaveTimingBySequence_.clear();
  }
  const std::map<std::int64_t, AutosaveTimingState>& autosaveTimingBySequence() const {
    return autosaveTimingBySequence_;
  }

 private:
  std::optional<std::int64_t> pendingAutosaveSequence_;
  std::map<std::int64_t, double> autosaveQueuedAtBySequence_;
  std::map<std::int64_t, AutosaveTimingState> autosaveTimingBySequence_;
};

// The autosaves, snapshots and draft-syncing writes a store has pending. The store's follow-ups
// (store_follow_ups.cpp) fill the slots after each edit; the persistence services empty them as
// their runs start, and drop a project autosave whose generation an edit has passed.
class StoreAutosaveWork {
 public:
  WorkSlot scrollAutosaveWorkItem;
  WorkSlot localAutosaveWorkItem;
  WorkSlot stagedDraftAutosaveWorkItem;
  WorkSlot fernWickProjectAutosaveWorkItem;
  // Raised at every scheduling of the project autosave, armed or not.
  WorkGeneration fernWickProjectAutosaveGeneration;
  WorkSlot autosnapshotWorkItem;
  WorkSlot handoffSidecarWriteWorkItem;
  WorkSlot handoffSidecarCheckWorkItem;
  // The next try of a session autosave that failed, and how many failed in a row since one was
  // written (which step of the back-off comes next).
  WorkSlot autosaveRetryWorkItem;
  int consecutiveAutosaveFailures = 0;
  AutosaveTimings timings;

  // Asks the next local autosave to write the full local state ("autosave.json") rather than
  // the draft, so the snapshots reach disk with it.
  void requestFullLocalAutosave() { shouldPersistSnapshotsWithDraftAutosave_ = true; }
  // Whether the run starting now was asked to write the full local state; the request is used up.
  bool takeFullLocalAutosaveRequest() { return std::exchange(shouldPersistSnapshotsWithDraftAutosave_, false); }

 private:
  bool shouldPersistSnapshotsWithDraftAutosave_ = false;
};

}  // namespace wrenloft
