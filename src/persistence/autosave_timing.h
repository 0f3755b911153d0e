#pragma once

#include <cstdint>
#include <map>
#include <optional>

#include "model/latency_records.h"
#include "platform/core/clock.h"

// The bookkeeping the autosaves keep for the latency inspector: which key press an autosave
// belongs to, and how long its phases took.
namespace wrenloft {

// The key press an autosave run is counted against and when it was queued.
struct AutosaveSequence {
  std::optional<std::int64_t> sequence;
  platform::Seconds queuedAt = 0;

  bool operator==(const AutosaveSequence&) const = default;
};

// The sequence of a background autosave run: the one its scheduling captured (taken and cleared
// from `pendingSequence`), else the key press being measured now. queuedAt is the time noted for
// that sequence when there is one, else `now`.
AutosaveSequence takeAutosaveSequence(std::optional<std::int64_t>& pendingSequence,
                                      std::optional<std::int64_t> activeSequence,
                                      const std::map<std::int64_t, double>& queuedAtBySequence, platform::Seconds now);

// Media times of one autosave, in seconds.
struct AutosavePhaseTimes {
  platform::Seconds queuedAt = 0;
  platform::Seconds snapshotStartedAt = 0;
  platform::Seconds encodingStartedAt = 0;
  platform::Seconds diskStartedAt = 0;
  platform::Seconds diskCompletedAt = 0;
  platform::Seconds callbackAt = 0;

  bool operator==(const AutosavePhaseTimes&) const = default;
};

// Sets the sample's autosave fields in milliseconds, each negative difference written as 0;
// the queued time never shrinks below what the sample already holds.
void applyAutosaveTimes(LatencySample& sample, const AutosavePhaseTimes& times);

}  // namespace wrenloft
