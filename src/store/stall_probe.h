#pragma once

#include "platform/core/clock.h"
#include "platform/core/main_queue.h"
#include "store/weak_store_reference.h"

// The probe the main-thread stall monitor sends from its own queue: it notes the time, asks the
// main thread to answer, and the answer measures how long the main thread kept it waiting.
namespace wrenloft {

class WrenloftStore;

inline constexpr platform::Seconds kMainThreadStallThreshold = 0.03;

// Runs on the monitor's queue at every tick. Reads `mainQueue`'s clock (which must be safe to
// read there) and posts the answer to the main queue. The store is only checked for existence
// here and taken on the main thread, so the monitor never ends up holding the last reference.
void sendMainThreadStallProbe(const WeakStoreReference& store, platform::MainQueue& mainQueue,
                              platform::Seconds threshold = kMainThreadStallThreshold);

// On the main thread: records a stall from `sentAt` to now when at least `threshold` passed.
void recordMainThreadStallProbe(WrenloftStore& store, platform::Seconds sentAt, platform::Seconds now,
                                platform::Seconds threshold);

}  // namespace wrenloft
