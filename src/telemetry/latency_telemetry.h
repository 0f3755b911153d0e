#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "model/latency_records.h"
#include "persistence/autosave_timing.h"
#include "platform/core/clock.h"
#include "platform/core/process_stats.h"
#include "store/store_services.h"

namespace wrenloft {

class WrenloftStore;

// Records the latency of key presses and the editor's work around them into a window session's
// store while its recording is on: the editor's hooks (through the writer surface) and the
// store's own marks arrive here, each filling the sample of the key press being measured.
// Main thread only. Every operation returns after one flag test while recording is off.
class LatencyTelemetry final : public StoreTelemetry {
 public:
  using Seconds = platform::Seconds;
  // Asks the store for an inspector snapshot (forced or not) at a media time; none: the store's
  // own `refreshLatencyInspectorSnapshot`.
  using SnapshotRequest = std::function<void(WrenloftStore&, bool force, Seconds now)>;

  static constexpr std::size_t kMaxSamples = 1000;
  static constexpr std::size_t kMaxScrollSamples = 500;
  static constexpr std::size_t kMaxResizeSamples = 200;
  // An active scroll adds a sample at most this often.
  static constexpr Seconds kScrollSampleSpacing = 0.12;

  // `stats` outlives the telemetry.
  explicit LatencyTelemetry(const platform::ProcessStats& stats, SnapshotRequest requestSnapshot = {});

  // ---- One key press ----
  // The new sample's sequence; none while recording is off.
  std::optional<std::int64_t> beginLatencyKey(WrenloftStore& store, std::u16string label, LatencyKeyClass keyClass,
                                              Seconds now);
  void endLatencyKey(WrenloftStore& store, std::optional<std::int64_t> sequence, Seconds now);
  void markLatencyPrepareTyping(WrenloftStore& store, Seconds start, Seconds end);
  void beginLatencyInsert(WrenloftStore& store, Seconds now);
  void endLatencyInsert(WrenloftStore& store, Seconds now);
  void beginLatencyCommand(WrenloftStore& store, Seconds now);
  void endLatencyCommand(WrenloftStore& store, Seconds now);
  void markLatencyTextDidChange(WrenloftStore& store, Seconds now);
  void recordDocumentMutation(WrenloftStore& store, Seconds now);
  void markLatencyPublish(WrenloftStore& store, Seconds now);
  void markLatencyTextEngineState(WrenloftStore& store, bool spellcheckSuspended, bool substitutionsDisabled);
  void markLatencyLayoutWidthChanged(WrenloftStore& store);
  void markLatencySelectionScrollRequested(WrenloftStore& store, bool requested);

  // ---- The work around typing ----
  // `range` is the range the pass styled or, for a skipped pass, why it was skipped.
  void markLatencyStylePass(WrenloftStore& store, LatencyStylePassScope scope, Seconds passStart,
                            std::optional<double> syntaxMS, std::optional<double> parseMS,
                            std::optional<std::u16string> range, Seconds now);
  void markLatencyScroll(WrenloftStore& store, double fraction, std::optional<std::u16string> visibleRange,
                         std::optional<std::int64_t> location, std::optional<std::u16string> anchor,
                         bool activelyScrolling, Seconds now);
  void markLatencyResize(WrenloftStore& store, double durationMS, double widthBefore, double widthAfter,
                         std::optional<std::u16string> visibleRangeBefore,
                         std::optional<std::u16string> visibleRangeAfter, std::optional<std::u16string> anchor,
                         Seconds now);
  void markLatencyMarkdownParse(WrenloftStore& store, double parseMS, Seconds now);

  // ---- The store's marks ----
  void markAutosaveQueued(WrenloftStore& store, std::optional<std::int64_t> sequence, bool includeSnapshots,
                          Seconds now) override;
  void undoDepthRecorded(WrenloftStore& store, std::int64_t depth) override;
  // The inspector's summary, over the session's recent main-thread stalls.
  LatencySummary makeLatencySummary(WrenloftStore& store, const std::vector<LatencySample>& samples) override;
  // An autosave of a measured key press finished; the persistence has checked that recording is
  // on and removes the queued time afterwards.
  void autosaveTimingRecorded(WrenloftStore& store, std::int64_t sequence, const AutosavePhaseTimes& times);

 private:
  // Index of the sample with `sequence` in the store's list, scanning from the oldest.
  static std::optional<std::size_t> indexOf(const WrenloftStore& store, std::int64_t sequence);
  // Index of the active sample while recording is on.
  static std::optional<std::size_t> activeIndex(const WrenloftStore& store);
  // Edits the sample at `index` in place and asks for a snapshot.
  void editSample(WrenloftStore& store, std::size_t index, Seconds now,
                  const std::function<void(LatencySample&)>& edit);
  void requestSnapshot(WrenloftStore& store, bool force, Seconds now);

  const platform::ProcessStats& stats_;
  SnapshotRequest requestSnapshot_;
};

}  // namespace wrenloft
