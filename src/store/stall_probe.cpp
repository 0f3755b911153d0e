/*
 * Measures how long a task posted to the main queue waits before it runs, and reports waits that
 * reach the threshold to the store.
 */
#include "store/stall_probe.h"

#include <cmath>

#include "store/wrenloft_store.h"

namespace wrenloft {

void sendMainThreadStallProbe(const WeakStoreReference& store, platform::MainQueue& mainQueue,
                              platform::Seconds threshold) {
  if (store.expired()) return;
  const platform::Seconds sentAt = mainQueue.clock().now();
  mainQueue.post([store, &mainQueue, sentAt, threshold] {
    if (const auto owner = store.lock()) {
      recordMainThreadStallProbe(*owner, sentAt, mainQueue.clock().now(), threshold);
    }
  });
}

void recordMainThreadStallProbe(WrenloftStore& store, platform::Seconds sentAt, platform::Seconds now,
                                platform::Seconds threshold) {
  // A wait of 0.0299999 s rounds to 30000 microseconds and is recorded at the 0.03 threshold;
  // 0.0299 s gives 29900 and is dropped.
  const platform::Seconds waited = now - sentAt;
  // Compared in whole microseconds, so 30 ms measured on a clock far from zero still counts as 30.
  if (std::llround(waited * 1e6) < std::llround(threshold * 1e6)) return;
  store.recordMainThreadStall(sentAt, now, waited * 1000.0);
}

}  // namespace wrenloft
