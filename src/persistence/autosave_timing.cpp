/*
 * Decides which key press an autosave run belongs to and turns the times of its phases into the
 * millisecond fields of a latency sample. Neither function reads a clock; the caller supplies the
 * times.
 */
#include "persistence/autosave_timing.h"

#include <algorithm>

namespace wrenloft {
namespace {

// From 2.0 s to 2.25 s gives 250; an end before its start gives 0.
double milliseconds(platform::Seconds from, platform::Seconds to) { return std::max(0.0, (to - from) * 1000.0); }

}  // namespace

AutosaveSequence takeAutosaveSequence(std::optional<std::int64_t>& pendingSequence,
                                      std::optional<std::int64_t> activeSequence,
                                      const std::map<std::int64_t, double>& queuedAtBySequence, platform::Seconds now) {
  AutosaveSequence result;
  if (pendingSequence) {
    result.sequence = pendingSequence;
    // Clearing the caller's value makes a captured sequence count for one run only.
    pendingSequence.reset();
  } else {
    result.sequence = activeSequence;
  }
  result.queuedAt = now;
  if (result.sequence) {
    if (auto found = queuedAtBySequence.find(*result.sequence); found != queuedAtBySequence.end()) {
      result.queuedAt = found->second;
    }
  }
  return result;
}

void applyAutosaveTimes(LatencySample& sample, const AutosavePhaseTimes& times) {
  // Keeps the larger value: a sample holding 40 stays at 40 when this run gives 25. An unset field
  // counts as 0.
  sample.autosaveQueuedMS =
      std::max(sample.autosaveQueuedMS.value_or(0.0), milliseconds(sample.keyDownStartedAt, times.queuedAt));
  sample.autosaveSnapshotMS = milliseconds(times.snapshotStartedAt, times.encodingStartedAt);
  sample.autosaveEncodingMS = milliseconds(times.encodingStartedAt, times.diskStartedAt);
  // Measured from queueing, so it overlaps the snapshot and encoding times; adding the fields up
  // would count those twice.
  sample.autosaveDiskStartMS = milliseconds(times.queuedAt, times.diskStartedAt);
  sample.autosaveDiskMS = milliseconds(times.diskStartedAt, times.diskCompletedAt);
  sample.autosaveCallbackMS = milliseconds(times.diskCompletedAt, times.callbackAt);
  sample.autosaveDelayMS = milliseconds(sample.keyDownStartedAt, times.callbackAt);
}

}  // namespace wrenloft
