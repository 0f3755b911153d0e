/*
 * Reduces a list of key-press samples and a list of main-thread stalls to one set of figures.
 * Optional measurements are first collected into dense lists, so an average divides by the number
 * of samples that have the value and not by the number of samples. Rates and "latest" values rely
 * on the samples being oldest first. The work uses only its two arguments and changes neither.
 */
#include "telemetry/latency_summary.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "persistence/persistence_utilities.h"

namespace wrenloft {
namespace {

// The values of one optional field, in list order, skipping the samples without it.
template <class T, class Field>
std::vector<T> presentValues(const std::vector<LatencySample>& samples, Field field) {
  // The result may be shorter than the sample list, and its positions no longer match sample
  // positions. Values 4, missing and 8 give a list of two, whose mean is 6 rather than 4.
  std::vector<T> values;
  values.reserve(samples.size());
  for (const LatencySample& sample : samples) {
    if (const auto& value = sample.*field) values.push_back(static_cast<T>(*value));
  }
  return values;
}

double mean(const std::vector<double>& values) {
  // Guards the division: a measurement that no sample carries averages to 0.
  if (values.empty()) return 0;
  return std::accumulate(values.begin(), values.end(), 0.0) / static_cast<double>(values.size());
}

double largest(const std::vector<double>& values) {
  return values.empty() ? 0.0 : *std::max_element(values.begin(), values.end());
}

}  // namespace

LatencySummary makeLatencySummary(const std::vector<LatencySample>& samples,
                                  const std::vector<MainThreadStallEvent>& recentStalls) {
  LatencySummary summary;
  // Must come before the uses of front() and back() below, which need at least one sample.
  if (samples.empty()) return summary;

  const std::vector<double> totals = presentValues<double>(samples, &LatencySample::totalObservedMS);
  // The percentiles are given an ascending copy; totals keeps the order of the samples.
  std::vector<double> sorted = totals;
  std::sort(sorted.begin(), sorted.end());

  summary.totalSamples = static_cast<std::int64_t>(samples.size());
  const auto typingKeys = std::count_if(samples.begin(), samples.end(), [](const LatencySample& sample) {
    return sample.keyClass != LatencyKeyClass::command && sample.keyClass != LatencyKeyClass::unknown;
  });
  // The time runs from the first key-down to the last, so 5 typing keys over 2 s give 2.5 per
  // second. The floor of 1 ms prevents a division by zero when there is a single sample or equal
  // start times.
  const double covered = std::max(0.001, samples.back().keyDownStartedAt - samples.front().keyDownStartedAt);
  summary.charactersPerSecond = static_cast<double>(typingKeys) / covered;

  summary.averageMS = mean(totals);
  summary.p50MS = percentileValue(sorted, 0.5);
  summary.p95MS = percentileValue(sorted, 0.95);
  summary.maxMS = largest(totals);
  // Both limits are inclusive and overlap: a total of 120 ms is counted here and in slowOver100.
  summary.slowOver50 = std::count_if(totals.begin(), totals.end(), [](double total) { return total >= 50; });
  summary.slowOver100 = std::count_if(totals.begin(), totals.end(), [](double total) { return total >= 100; });

  const LatencySample* slowest = &samples.front();
  for (const LatencySample& sample : samples) {
    // A missing total counts as 0, and the strict comparison keeps the earliest of equal samples.
    // If no sample has a total above 0, the first key is reported.
    if (sample.totalObservedMS.value_or(0) > slowest->totalObservedMS.value_or(0)) slowest = &sample;
  }
  summary.slowestKey = slowest->keyLabel;

  for (const LatencySample& sample : samples) {
    if (sample.renderPassMS) ++summary.totalRenderPasses;
    // Passes are counted by scope independently of renderPassMS, and a sample without a scope adds
    // to none of the four counts.
    if (!sample.stylePassScope) continue;
    switch (*sample.stylePassScope) {
      case LatencyStylePassScope::local: ++summary.localStylePasses; break;
      case LatencyStylePassScope::full: ++summary.fullStylePasses; break;
      case LatencyStylePassScope::visible: ++summary.visibleStylePasses; break;
      case LatencyStylePassScope::skipped: ++summary.skippedStylePasses; break;
    }
  }

  summary.averageSyntaxHighlightMS = mean(presentValues<double>(samples, &LatencySample::syntaxHighlightMS));
  summary.averageMarkdownParseMS = mean(presentValues<double>(samples, &LatencySample::markdownParseMS));
  const std::vector<double> memory = presentValues<double>(samples, &LatencySample::memoryDeltaMB);
  summary.memoryDeltaMB = mean(memory);
  summary.maxMemoryDeltaMB = largest(memory);
  summary.averageDocumentMutationFrequency =
      mean(presentValues<double>(samples, &LatencySample::documentMutationFrequency));
  const std::vector<double> typingFPS = presentValues<double>(samples, &LatencySample::typingFPS);
  summary.averageTypingFPS = mean(typingFPS);
  // The newest sample that has a value, which need not be the last sample in the list.
  summary.latestTypingFPS = typingFPS.empty() ? 0.0 : typingFPS.back();

  const std::vector<std::int64_t> undo = presentValues<std::int64_t>(samples, &LatencySample::undoStackDepth);
  if (!undo.empty()) {
    summary.averageUndoStackDepth = static_cast<double>(std::accumulate(undo.begin(), undo.end(), std::int64_t{0})) /
                                    static_cast<double>(undo.size());
    summary.latestUndoStackDepth = undo.back();
  }

  // These stalls were attached to single key presses. The loop below takes the session's recent
  // stalls instead, so the two maxima can differ.
  const std::vector<double> stalls = presentValues<double>(samples, &LatencySample::mainThreadStallMS);
  summary.maxMainThreadStallMS = largest(stalls);
  summary.totalStallSamples = static_cast<std::int64_t>(stalls.size());
  for (const MainThreadStallEvent& stall : recentStalls) {
    summary.maxGlobalMainThreadStallMS = std::max(summary.maxGlobalMainThreadStallMS, stall.durationMS);
  }
  summary.totalGlobalStallSamples = static_cast<std::int64_t>(recentStalls.size());
  return summary;
}

}  // namespace wrenloft
