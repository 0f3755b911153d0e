#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/periodic_thread.h"
#include "platform/format/timestamp.h"
#include "store/store_types.h"
#include "store/work_slot.h"

namespace wrenloft {

// What the latency telemetry notes about one window session between its marks. The telemetry
// (StoreTelemetry) writes it; the store and the session autosave read which key press is being
// measured, and the store keeps the undo depth and the main-thread stalls it is told of.
struct StoreLatencyState {
  std::int64_t latencySequence = 0;
  std::optional<double> lastLatencyKeyStartedAt;
  std::optional<std::int64_t> activeLatencySequence;
  std::optional<double> latencyInsertStartedAt;
  std::optional<double> latencyCommandStartedAt;
  std::int64_t latencyRenderPassCounter = 0;
  double lastLatencyInspectorSnapshotAt = 0;
  std::optional<std::int64_t> latencySequenceStartMemoryBytes;
  std::vector<double> mutationTimestamps;
  std::vector<double> typingKeyTimestamps;
  std::vector<double> scrollEventTimestamps;
  double lastScrollTelemetrySampleAt = 0;
  std::vector<MainThreadStallEvent> recentMainThreadStalls;
  // The last undo depth reported, never negative.
  std::int64_t undoDepthTracker = 0;
  // The thread the stall monitor ticks on, and the monitor's repeating timer while it runs.
  // Declared in this order so the timer is cancelled before its thread goes.
  std::shared_ptr<platform::PeriodicThread> stallMonitorQueue;
  WorkSlot stallMonitor;
};

// The startup timing report of one window session, from its construction until the window is
// ready; the telemetry fills it in.
struct StoreStartupTiming {
  std::vector<StartupTimingEvent> startupTimingEvents;
  std::optional<double> startupTimingSessionStartedAt;
  std::optional<double> startupTimingLastEventAt;
  std::optional<platform::Timestamp> startupTimingSessionDate;
  std::u16string startupTimingReason;
  std::optional<std::string> startupTimingURL;
  std::optional<double> startupTimingReadyAt;
  double startupTimingKeepAliveUntil = 0;
};

}  // namespace wrenloft
