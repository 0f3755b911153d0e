/*
 * Records how long the steps of handling a key press take, together with scroll and resize
 * activity, in lists held by the store. beginLatencyKey appends a sample and makes its sequence
 * the active one; later marks look that sample up and fill in their own field. End-of-key and
 * autosave marks carry an explicit sequence, because they may arrive after another key has become
 * active. Edits to a sample go through editSample, which then asks for an inspector snapshot.
 * Recording calls do nothing lasting to the samples while recording is off, and the lists are
 * trimmed from the front to fixed limits.
 */
#include "telemetry/latency_telemetry.h"

#include <algorithm>
#include <utility>

#include "store/wrenloft_store.h"
#include "telemetry/latency_summary.h"

namespace wrenloft {
namespace {

constexpr double kBytesPerMiB = 1048576.0;

// Takes seconds and returns milliseconds: 10.000 to 10.025 gives 25. An end before its start gives
// 0 rather than a negative duration.
double spanMS(double from, double to) { return std::max(0.0, (to - from) * 1000.0); }

// Decides which keys feed the typing rate. Command and unknown keys still get a sample, but do not
// count as typing.
bool isTypingKey(LatencyKeyClass keyClass) {
  return keyClass != LatencyKeyClass::command && keyClass != LatencyKeyClass::unknown;
}

// Keeps the media times of the last second: drops from the front what lies more than 1 s before now.
void pruneLastSecond(std::vector<double>& timestamps, double now) {
  // Relies on the times being in ascending order, as the first one kept ends the removal. With
  // 1.0, 1.5 and 2.25 at a now of 2.5, the limit is 1.5 and the last two stay. Callers append now
  // before pruning, so the size afterwards is the number of events in the last second, the new one
  // included.
  const auto keep = std::find_if(timestamps.begin(), timestamps.end(), [&](double t) { return t >= now - 1.0; });
  timestamps.erase(timestamps.begin(), keep);
}

// The total can only rise, so marks may arrive in any order. It is the largest single value seen,
// not a sum: 12 followed by 9 stays 12.
void raiseTotal(LatencySample& sample, double value) {
  sample.totalObservedMS = std::max(sample.totalObservedMS.value_or(0.0), value);
}

template <class T>
void dropOldest(std::vector<T>& list, std::size_t limit) {
  // Erases from the front, which is the oldest end because new entries are appended. Five entries
  // with a limit of 3 lose the first two.
  if (list.size() > limit) list.erase(list.begin(), list.end() - static_cast<std::ptrdiff_t>(limit));
}

// The longest recorded stall overlapping from...to; touching ends count.
std::optional<double> findLongestStall(const std::vector<MainThreadStallEvent>& stalls, double from, double to) {
  std::optional<double> longest;
  for (const MainThreadStallEvent& stall : stalls) {
    // Skips stalls that lie wholly after or wholly before the span. One from 1.0 to 1.2 still
    // counts for a span starting at 1.2.
    if (stall.startedAt > to || stall.endedAt < from) continue;
    // Compares full stall durations, not just the part inside the span. The first overlapping
    // stall is compared with itself, so the result stays empty only when nothing overlaps.
    longest = std::max(longest.value_or(stall.durationMS), stall.durationMS);
  }
  return longest;
}

}  // namespace

LatencyTelemetry::LatencyTelemetry(const platform::ProcessStats& stats, SnapshotRequest requestSnapshot)
    : stats_(stats), requestSnapshot_(std::move(requestSnapshot)) {}

std::optional<std::size_t> LatencyTelemetry::indexOf(const WrenloftStore& store, std::int64_t sequence) {
  const std::vector<LatencySample>& samples = store.latencySamples.peek();
  // Sequences are handed out one by one and only the oldest are dropped, so a sample usually
  // sits at its distance from the first; the scan covers a list someone else rearranged.
  if (!samples.empty()) {
    // If the first retained sequence is 101, sequence 150 is expected at index 49. The range check
    // below rejects a sequence older than the first sample or beyond the last before the list is
    // read.
    const std::int64_t guess = sequence - samples.front().sequence;
    if (guess >= 0 && guess < static_cast<std::int64_t>(samples.size()) &&
        samples[static_cast<std::size_t>(guess)].sequence == sequence) {
      return static_cast<std::size_t>(guess);
    }
  }
  for (std::size_t i = 0; i < samples.size(); ++i) {
    if (samples[i].sequence == sequence) return i;
  }
  // Reached for a sequence whose sample was trimmed or cleared; callers then skip the edit.
  return std::nullopt;
}

std::optional<std::size_t> LatencyTelemetry::activeIndex(const WrenloftStore& store) {
  // Three conditions must hold for a mark to land: recording is on, a key is active and, through
  // indexOf, its sample is still in the list.
  if (!store.isLatencyRecordingEnabled.peek() || !store.latency().activeLatencySequence) return std::nullopt;
  return indexOf(store, *store.latency().activeLatencySequence);
}

// The index must have been looked up in the list as it stands now, since trimming shifts
// positions. The edit is finished before the snapshot is requested, so a snapshot taken at once
// already contains it.
void LatencyTelemetry::editSample(WrenloftStore& store, std::size_t index, Seconds now,
                                  const std::function<void(LatencySample&)>& edit) {
  store.latencySamples.mutate([&](std::vector<LatencySample>& samples) { edit(samples[index]); });
  requestSnapshot(store, false, now);
}

void LatencyTelemetry::requestSnapshot(WrenloftStore& store, bool force, Seconds now) {
  // A callback given at construction replaces the store's own refresh; without one the store is
  // asked directly. The force flag and the time are passed on unchanged in both cases.
  if (requestSnapshot_) {
    requestSnapshot_(store, force, now);
  } else {
    store.refreshLatencyInspectorSnapshot(force, now);
  }
}

std::optional<std::int64_t> LatencyTelemetry::beginLatencyKey(WrenloftStore& store, std::u16string label,
                                                               LatencyKeyClass keyClass, Seconds now) {
  // The empty result can be handed straight to endLatencyKey, which ignores it, so callers need no
  // check of their own.
  if (!store.isLatencyRecordingEnabled.peek()) return std::nullopt;
  StoreLatencyState& state = store.latency();
  if (isTypingKey(keyClass)) {
    state.typingKeyTimestamps.push_back(now);
    pruneLastSecond(state.typingKeyTimestamps, now);
  }
  // Sequences rise by one for each recorded key, which is what lets indexOf compute a position
  // instead of searching.
  const std::int64_t sequence = ++state.latencySequence;
  LatencySample sample;
  sample.id = platform::Uuid::random();
  sample.sequence = sequence;
  sample.timestamp = store.now();
  sample.keyLabel = std::move(label);
  sample.keyClass = keyClass;
  sample.keyDownStartedAt = now;
  // Reads the previous key's start before the next line overwrites it. The first key after a reset
  // has no gap.
  if (state.lastLatencyKeyStartedAt) sample.interKeyGapMS = spanMS(*state.lastLatencyKeyStartedAt, now);
  state.lastLatencyKeyStartedAt = now;
  // The key stays active after endLatencyKey, so publish, style and parse marks that come later
  // still reach this sample until the next key begins or the capture is cleared.
  state.activeLatencySequence = sequence;
  // The baseline against which markLatencyTextDidChange measures memory growth for this key.
  state.latencySequenceStartMemoryBytes = stats_.physicalFootprintBytes();
  // The sample is moved into the list and trimming follows at once, so the list is within
  // kMaxSamples again when the change is done. The local sequence remains usable for the return
  // value.
  store.latencySamples.mutate([&](std::vector<LatencySample>& samples) {
    samples.push_back(std::move(sample));
    dropOldest(samples, kMaxSamples);
  });
  requestSnapshot(store, false, now);
  return sequence;
}

void LatencyTelemetry::endLatencyKey(WrenloftStore& store, std::optional<std::int64_t> sequence, Seconds now) {
  if (!sequence || !store.isLatencyRecordingEnabled.peek()) return;
  // Looks up the sequence it was given, not the active one, so a key that ends after another has
  // begun still completes its own sample.
  const std::optional<std::size_t> index = indexOf(store, *sequence);
  if (!index) return;
  editSample(store, *index, now, [&](LatencySample& sample) {
    sample.keyDownMS = spanMS(sample.keyDownStartedAt, now);
    raiseTotal(sample, *sample.keyDownMS);
  });
}

void LatencyTelemetry::markLatencyPrepareTyping(WrenloftStore& store, Seconds start, Seconds end) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  // The caller supplies both ends of the measured span; the store's media time serves only as the
  // time of the snapshot request.
  editSample(store, *index, store.mediaTime(), [&](LatencySample& sample) { sample.prepareTypingMS = spanMS(start, end); });
}

void LatencyTelemetry::beginLatencyInsert(WrenloftStore& store, Seconds now) {
  // The start waits in the shared state until endLatencyInsert. A second begin before that
  // replaces it, so the span is measured from the latest one.
  if (store.isLatencyRecordingEnabled.peek()) store.latency().latencyInsertStartedAt = now;
}

void LatencyTelemetry::beginLatencyCommand(WrenloftStore& store, Seconds now) {
  if (store.isLatencyRecordingEnabled.peek()) store.latency().latencyCommandStartedAt = now;
}

void LatencyTelemetry::endLatencyInsert(WrenloftStore& store, Seconds now) {
  StoreLatencyState& state = store.latency();
  if (!store.isLatencyRecordingEnabled.peek() || !state.activeLatencySequence || !state.latencyInsertStartedAt) return;
  // Takes the start and clears it in one step, so a repeated end call records nothing. It is used
  // up even if the sample has been trimmed in the meantime, which keeps it from being paired with
  // a later key.
  const double start = *std::exchange(state.latencyInsertStartedAt, std::nullopt);
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, now, [&](LatencySample& sample) { sample.insertTextMS = spanMS(start, now); });
}

void LatencyTelemetry::endLatencyCommand(WrenloftStore& store, Seconds now) {
  StoreLatencyState& state = store.latency();
  if (!store.isLatencyRecordingEnabled.peek() || !state.activeLatencySequence || !state.latencyCommandStartedAt) return;
  // The command start has its own slot, separate from the insert start, so an insert running
  // inside a command can be timed without disturbing it.
  const double start = *std::exchange(state.latencyCommandStartedAt, std::nullopt);
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, now, [&](LatencySample& sample) { sample.commandMS = spanMS(start, now); });
}

void LatencyTelemetry::markLatencyTextDidChange(WrenloftStore& store, Seconds now) {
  if (!store.isLatencyRecordingEnabled.peek() || !store.latency().activeLatencySequence) return;
  // Runs before the lookup below because it edits the sample itself and requests a snapshot; the
  // index is therefore taken afresh afterwards.
  recordDocumentMutation(store, now);
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  const StoreLatencyState& state = store.latency();
  std::optional<std::int64_t> footprint;
  // The footprint is read only when there is a baseline to compare with, and before the edit
  // starts, so the list is not held in mutation during the system query.
  if (state.latencySequenceStartMemoryBytes) footprint = stats_.physicalFootprintBytes();
  editSample(store, *index, now, [&](LatencySample& sample) {
    sample.keyToChangeMS = spanMS(sample.keyDownStartedAt, now);
    raiseTotal(sample, *sample.keyToChangeMS);
    if (footprint) {
      const auto growth = static_cast<double>(*footprint - *state.latencySequenceStartMemoryBytes);
      // Shrinking memory is recorded as 0. Growth of 3145728 bytes gives 3.
      sample.memoryDeltaMB = std::max(0.0, growth) / kBytesPerMiB;
    }
    // The window was last pruned when a typing key arrived, so this is the number of typing keys
    // in the second that ended with that key.
    sample.typingFPS = static_cast<double>(state.typingKeyTimestamps.size());
    sample.mainThreadStallMS = findLongestStall(state.recentMainThreadStalls, sample.keyDownStartedAt, now);
  });
}

void LatencyTelemetry::recordDocumentMutation(WrenloftStore& store, Seconds now) {
  std::vector<double>& mutations = store.latency().mutationTimestamps;
  // The time is stored even if no sample can take the result, so the next edit's frequency still
  // counts this one.
  mutations.push_back(now);
  pruneLastSecond(mutations, now);
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  const auto frequency = static_cast<double>(mutations.size());
  editSample(store, *index, now, [&](LatencySample& sample) { sample.documentMutationFrequency = frequency; });
}

void LatencyTelemetry::markLatencyPublish(WrenloftStore& store, Seconds now) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  // Measured from key-down, so it includes the time before the text changed. It does not raise the
  // total.
  editSample(store, *index, now,
             [&](LatencySample& sample) { sample.publishDelayMS = spanMS(sample.keyDownStartedAt, now); });
}

void LatencyTelemetry::markLatencyTextEngineState(WrenloftStore& store, bool spellcheckSuspended,
                                                  bool substitutionsDisabled) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, store.mediaTime(), [&](LatencySample& sample) {
    sample.spellcheckSuspended = spellcheckSuspended;
    sample.substitutionsDisabled = substitutionsDisabled;
  });
}

void LatencyTelemetry::markLatencyLayoutWidthChanged(WrenloftStore& store) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  // This flag is only ever set here, so one width change marks the sample for good.
  editSample(store, *index, store.mediaTime(), [](LatencySample& sample) { sample.layoutWidthChanged = true; });
}

void LatencyTelemetry::markLatencySelectionScrollRequested(WrenloftStore& store, bool requested) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, store.mediaTime(),
             [&](LatencySample& sample) { sample.selectionScrollRequested = requested; });
}

void LatencyTelemetry::markLatencyStylePass(WrenloftStore& store, LatencyStylePassScope scope, Seconds passStart,
                                            std::optional<double> syntaxMS, std::optional<double> parseMS,
                                            std::optional<std::u16string> range, Seconds now) {
  if (!store.isLatencyRecordingEnabled.peek()) return;
  const double length = spanMS(passStart, now);
  // Visible and skipped passes also update the live scroll state, with or without an active key,
  // because scrolling triggers them too. Local and full passes leave it alone.
  if (scope == LatencyStylePassScope::visible || scope == LatencyStylePassScope::skipped) {
    LatencyScrollTelemetry telemetry = store.latencyScrollTelemetry.peek();
    telemetry.lastVisibleStyleScope = scope;
    telemetry.lastVisibleStyleMS = length;
    telemetry.lastVisibleSyntaxMS = syntaxMS;
    telemetry.lastVisibleParseMS = parseMS;
    // A pass without a range keeps the range shown before. The value is copied here because the
    // sample edit further down moves it away.
    if (range) telemetry.lastVisibleStyleRange = range;
    store.latencyScrollTelemetry.set(std::move(telemetry));
  }
  StoreLatencyState& state = store.latency();
  // A pass outside a key press refreshes the inspector but does not advance the pass counter.
  if (!state.activeLatencySequence) {
    requestSnapshot(store, false, now);
    return;
  }
  if (const std::optional<std::size_t> index = activeIndex(store)) {
    const auto typingFPS = static_cast<double>(state.typingKeyTimestamps.size());
    // The number this pass will have once the counter is raised at the end of the function.
    const std::int64_t ordinal = state.latencyRenderPassCounter + 1;
    editSample(store, *index, now, [&](LatencySample& sample) {
      sample.renderPassMS = length;
      sample.styleDelayMS = length;
      sample.stylePassScope = scope;
      // The first pass number is kept while the timings are overwritten. A key that causes passes
      // 7 and 8 shows number 7 with the timings of pass 8.
      if (!sample.renderPassCounter) sample.renderPassCounter = ordinal;
      sample.syntaxHighlightMS = syntaxMS;
      sample.markdownParseMS = parseMS;
      sample.visibleLineRange = std::move(range);
      sample.typingFPS = typingFPS;
      // Uses the length of this pass alone, so passes of 4 and 9 ms bring the total to at least 9,
      // not 13.
      raiseTotal(sample, length);
    });
  }
  // Counts the pass even if the active key's sample is no longer in the list.
  ++state.latencyRenderPassCounter;
}

void LatencyTelemetry::markLatencyScroll(WrenloftStore& store, double fraction,
                                         std::optional<std::u16string> visibleRange,
                                         std::optional<std::int64_t> location, std::optional<std::u16string> anchor,
                                         bool activelyScrolling, Seconds now) {
  if (!store.isLatencyRecordingEnabled.peek()) return;
  StoreLatencyState& state = store.latency();
  state.scrollEventTimestamps.push_back(now);
  pruneLastSecond(state.scrollEventTimestamps, now);

  LatencyScrollTelemetry telemetry = store.latencyScrollTelemetry.peek();
  // The rate is the number of scroll events in the last second, this one included.
  telemetry.scrollFPS = static_cast<double>(state.scrollEventTimestamps.size());
  // A NaN fraction reads as the top, like a negative one.
  telemetry.scrollFraction = fraction > 0 ? std::min(fraction, 1.0) : 0.0;
  telemetry.visibleCharacterRange = std::move(visibleRange);
  telemetry.characterLocation = location;
  telemetry.anchorText = std::move(anchor);
  telemetry.isActivelyScrolling = activelyScrolling;
  // Set by copy, because the scroll sample below is filled from the same values.
  store.latencyScrollTelemetry.set(telemetry);

  // A settled position is always sampled, so the final resting place is kept. During active
  // scrolling, at least kScrollSampleSpacing must have passed since the last sample, which keeps
  // fast events from flooding the list.
  if (!activelyScrolling || now - state.lastScrollTelemetrySampleAt >= kScrollSampleSpacing) {
    state.lastScrollTelemetrySampleAt = now;
    // The values are matched to fields by position, so their order must follow the declaration of
    // LatencyScrollSample. The style values are those of the last visible or skipped pass.
    LatencyScrollSample sample{platform::Uuid::random(),
                               store.now(),
                               telemetry.scrollFPS,
                               telemetry.scrollFraction,
                               telemetry.characterLocation,
                               telemetry.visibleCharacterRange,
                               telemetry.anchorText,
                               telemetry.isActivelyScrolling,
                               telemetry.lastVisibleStyleRange,
                               telemetry.lastVisibleStyleScope,
                               telemetry.lastVisibleStyleMS};
    store.latencyScrollSamples.mutate([&](std::vector<LatencyScrollSample>& samples) {
      samples.push_back(std::move(sample));
      dropOldest(samples, kMaxScrollSamples);
    });
  }
  requestSnapshot(store, false, now);
}

void LatencyTelemetry::markLatencyResize(WrenloftStore& store, double durationMS, double widthBefore,
                                         double widthAfter, std::optional<std::u16string> visibleRangeBefore,
                                         std::optional<std::u16string> visibleRangeAfter,
                                         std::optional<std::u16string> anchor, Seconds now) {
  if (!store.isLatencyRecordingEnabled.peek()) return;
  LatencyResizeSample sample{platform::Uuid::random(), store.now(),
                             durationMS,                widthBefore,
                             widthAfter,                std::move(visibleRangeBefore),
                             std::move(visibleRangeAfter), std::move(anchor)};
  store.latencyResizeSamples.mutate([&](std::vector<LatencyResizeSample>& samples) {
    samples.push_back(std::move(sample));
    dropOldest(samples, kMaxResizeSamples);
  });
  // Forces the snapshot, whereas the other marks leave force off. The resize belongs to no key
  // press and edits no key sample.
  requestSnapshot(store, true, now);
}

void LatencyTelemetry::markLatencyMarkdownParse(WrenloftStore& store, double parseMS, Seconds now) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, now, [&](LatencySample& sample) {
    // Keeps the longest parse: 3 ms followed by 2 ms stays 3. The first value is compared with
    // itself. A later style pass replaces the result with its own parse time.
    sample.markdownParseMS = std::max(sample.markdownParseMS.value_or(parseMS), parseMS);
    // The total is raised to the time since key-down, not to the length of the parse.
    raiseTotal(sample, spanMS(sample.keyDownStartedAt, now));
  });
}

void LatencyTelemetry::markAutosaveQueued(WrenloftStore& store, std::optional<std::int64_t> sequence,
                                          bool /*includeSnapshots*/, Seconds now) {
  if (!sequence || !store.isLatencyRecordingEnabled.peek()) return;
  // The queue time is noted before the lookup, so the autosave timings keep it even when the
  // sample has already been trimmed.
  store.autosaveWork().timings.noteQueued(*sequence, now);
  const std::optional<std::size_t> index = indexOf(store, *sequence);
  if (!index) return;
  editSample(store, *index, now,
             [&](LatencySample& sample) { sample.autosaveQueuedMS = spanMS(sample.keyDownStartedAt, now); });
}

void LatencyTelemetry::undoDepthRecorded(WrenloftStore& store, std::int64_t depth) {
  const std::optional<std::size_t> index = activeIndex(store);
  if (!index) return;
  editSample(store, *index, store.mediaTime(), [&](LatencySample& sample) { sample.undoStackDepth = depth; });
}

void LatencyTelemetry::autosaveTimingRecorded(WrenloftStore& store, std::int64_t sequence,
                                              const AutosavePhaseTimes& times) {
  if (!store.isLatencyRecordingEnabled.peek()) return;
  // An autosave finishes later than the key that caused it, so the sample is found by the sequence
  // it carries. The callback time also serves as the time of the snapshot request.
  const std::optional<std::size_t> index = indexOf(store, sequence);
  if (!index) return;
  editSample(store, *index, times.callbackAt, [&](LatencySample& sample) { applyAutosaveTimes(sample, times); });
}

LatencySummary LatencyTelemetry::makeLatencySummary(WrenloftStore& store, const std::vector<LatencySample>& samples) {
  // The namespace is spelled out because this member hides the free function of the same name. The
  // method adds the store's recent stalls to whatever sample list the caller chose.
  return wrenloft::makeLatencySummary(samples, store.latency().recentMainThreadStalls);
}

}  // namespace wrenloft
