#pragma once

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/testing/fixed_process_stats.h"
#include "store/core/store_test_support.h"
#include "telemetry/latency_summary.h"
#include "telemetry/latency_telemetry.h"

// A store on the manual clock with the latency telemetry in its environment, recording, and an
// inspector snapshot that follows the store's rule (newest 220, latest first, at most every
// 0.25 s unless forced) so the views and the reports can be tested over it.
namespace wrenloft::testing {

// The lines of a report (split at line feeds) and the cells of a line (split at tabs).
inline std::vector<std::u16string> splitAt(const std::u16string& text, char16_t separator) {
  std::vector<std::u16string> parts;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(separator, start)) != std::u16string::npos; start = end + 1) {
    parts.push_back(text.substr(start, end - start));
  }
  parts.push_back(text.substr(start));
  return parts;
}
inline std::vector<std::u16string> splitLines(const std::u16string& text) { return splitAt(text, u'\n'); }
inline std::vector<std::u16string> cells(const std::u16string& line) { return splitAt(line, u'\t'); }

inline void takeInspectorSnapshot(WrenloftStore& store, bool force, double now) {
  if (!store.isShowingLatencyInspector.peek()) return;
  StoreLatencyState& state = store.latency();
  if (!force && now - state.lastLatencyInspectorSnapshotAt < 0.25) return;
  state.lastLatencyInspectorSnapshotAt = now;
  const std::vector<LatencySample>& samples = store.latencySamples.peek();
  const std::size_t shown = std::min<std::size_t>(samples.size(), 220);
  store.latencyInspectorSamples.set(std::vector<LatencySample>(samples.rbegin(), samples.rbegin() + shown));
  store.latencyInspectorSummary.set(makeLatencySummary(samples, state.recentMainThreadStalls));
}

struct TelemetryHarness {
  StoreHarness base;
  platform::FixedProcessStats stats;
  std::vector<std::pair<bool, double>> snapshotRequests;
  std::shared_ptr<LatencyTelemetry> telemetry =
      std::make_shared<LatencyTelemetry>(stats, [this](WrenloftStore& store, bool force, double now) {
        snapshotRequests.emplace_back(force, now);
        takeInspectorSnapshot(store, force, now);
      });
  std::shared_ptr<WrenloftStore> store;

  explicit TelemetryHarness(bool recording = true) {
    StoreEnvironment environment = base.environment();
    environment.telemetry = telemetry;
    store = WrenloftStore::create(environment, platform::Uuid::random());
    store->isLatencyRecordingEnabled.set(recording);
  }

  double now() const { return base.queue.clock().now(); }
  void advance(double seconds) { base.advance(seconds); }
  const std::vector<LatencySample>& samples() const { return store->latencySamples.peek(); }
  const LatencySample& sample(std::int64_t sequence) const {
    const auto& list = samples();
    return *std::find_if(list.begin(), list.end(), [&](const LatencySample& s) { return s.sequence == sequence; });
  }
  // One key press at the current time: begin, text change and end.
  std::optional<std::int64_t> press(std::u16string label, LatencyKeyClass keyClass = LatencyKeyClass::character) {
    auto sequence = telemetry->beginLatencyKey(*store, std::move(label), keyClass, now());
    telemetry->markLatencyTextDidChange(*store, now());
    telemetry->endLatencyKey(*store, sequence, now());
    return sequence;
  }
};

}  // namespace wrenloft::testing
