// The latency inspector's state: what the panel shows, and the main-thread stall monitor that
// runs exactly while the panel is shown and recording.

#include <algorithm>

#include "store/stall_probe.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

// The inspector's key-press table shows this many of the newest samples.
constexpr std::size_t kInspectorSampleCount = 220;
// Unforced snapshots come at most this often, so a burst of key presses redraws the panel
// at most four times a second.
constexpr platform::Seconds kInspectorSnapshotInterval = 0.25;
constexpr platform::Seconds kStallProbeInterval = 0.2;

}  // namespace

void WrenloftStore::latencyInspectorVisibilityDidChange() {
  isLatencyRecordingEnabled.set(isShowingLatencyInspector.peek());
  if (isShowingLatencyInspector.peek()) refreshLatencyInspectorSnapshot(true, mediaTime());
}

void WrenloftStore::refreshLatencyInspectorSnapshot(bool force, Seconds now) {
  if (!isShowingLatencyInspector.peek()) return;
  // Written so that a difference that is not a number also waits.
  if (!force && !(now - latency_.lastLatencyInspectorSnapshotAt >= kInspectorSnapshotInterval)) return;
  latency_.lastLatencyInspectorSnapshotAt = now;
  const std::vector<LatencySample>& samples = latencySamples.peek();
  // Latest first: the panel's first row is the key just pressed.
  const std::size_t shown = std::min(samples.size(), kInspectorSampleCount);
  latencyInspectorSamples.set(
      std::vector<LatencySample>(samples.rbegin(), samples.rbegin() + static_cast<std::ptrdiff_t>(shown)));
  latencyInspectorSummary.set(telemetry().makeLatencySummary(*this, samples));
}

void WrenloftStore::updateStallMonitor() {
  if (isLatencyRecordingEnabled.peek() && isShowingLatencyInspector.peek()) {
    startStallMonitor();
  } else {
    latency_.stallMonitor.cancel();
  }
}

// Every start begins a fresh period.
void WrenloftStore::startStallMonitor() {
  latency_.stallMonitor.cancel();
  platform::MainQueue& mainQueue = *environment_.mainQueue;
  // The tick only reads the clock and posts; the store is taken on the main thread alone, so the
  // monitor's thread never holds the last reference to it.
  latency_.stallMonitor.replace(latency_.stallMonitorQueue->startTimer(
      kStallProbeInterval, [weak = weakReference(), &mainQueue] { sendMainThreadStallProbe(weak, mainQueue); }));
}

}  // namespace wrenloft
