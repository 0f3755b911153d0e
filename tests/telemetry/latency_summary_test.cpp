/*
 * Checks the numbers that a list of key press samples and a list of main-thread stalls reduce to.
 * The samples are built by hand, without a store or a clock, so each expected value can be worked
 * out from the literals. The first test runs a table of small lists for speed, percentiles,
 * thresholds and ties; the second leaves fields unset in some samples to show that absent values
 * do not count as zero.
 */
#include "telemetry/latency_summary.h"

#include <gtest/gtest.h>

#include <functional>

namespace wrenloft {
namespace {

// The defaults describe a typed character, so a case names only the start, total, label or class
// that matters to it.
LatencySample sampleAt(double start, std::optional<double> total, std::u16string label = u"a",
                       LatencyKeyClass keyClass = LatencyKeyClass::character) {
  LatencySample sample;
  sample.keyDownStartedAt = start;
  sample.totalObservedMS = total;
  sample.keyLabel = std::move(label);
  sample.keyClass = keyClass;
  return sample;
}

// Labels run a, b, c in list order, so the slowestKey label tells which position won. All samples
// start at 0, which makes these lists unsuitable for checking speed.
std::vector<LatencySample> totals(std::initializer_list<std::optional<double>> values) {
  std::vector<LatencySample> samples;
  char16_t label = u'a';
  for (const auto& value : values) samples.push_back(sampleAt(0, value, std::u16string(1, label++)));
  return samples;
}

TEST(LatencySummary, SummarisesTheSamples) {
  struct Case {
    const char* name;
    std::vector<LatencySample> samples;
    std::vector<MainThreadStallEvent> stalls;
    std::function<void(const LatencySummary&)> check;
  };
  // Speed is the number of typing keys over the time they span. One key spans nothing, so the
  // 0.001 s floor gives 1 / 0.001 = 1000. Keys at 1 and 1.5 give 2 / 0.5 = 4; the command between
  // them is not counted, while the space is.
  const std::vector<Case> cases = {
      {"an empty list is the empty summary even with stalls", {}, {{0, 1, 1000}},
       [](const LatencySummary& s) { EXPECT_EQ(s, LatencySummary{}); }},
      {"one character over the 0.001 s floor", {sampleAt(5, 1)}, {},
       [](const LatencySummary& s) { EXPECT_DOUBLE_EQ(s.charactersPerSecond, 1000); }},
      {"two typing keys 0.5 s apart around a command",
       {sampleAt(1, 1), sampleAt(1.2, 1, u"s", LatencyKeyClass::command), sampleAt(1.5, 1, u" ", LatencyKeyClass::space)},
       {},
       [](const LatencySummary& s) { EXPECT_DOUBLE_EQ(s.charactersPerSecond, 4); }},
      {"totals 10, 20, 30, 40", totals({10, 20, 30, 40}), {},
       [](const LatencySummary& s) {
         EXPECT_DOUBLE_EQ(s.averageMS, 25);
         // The median of an even count is the upper of the two middle values, 30, and not their
         // mean of 25. Percentiles here are values that occur in the list.
         EXPECT_DOUBLE_EQ(s.p50MS, 30);
         EXPECT_DOUBLE_EQ(s.p95MS, 40);
         EXPECT_DOUBLE_EQ(s.maxMS, 40);
         EXPECT_EQ(s.slowestKey, u"d");
       }},
      {"a single total of 70", totals({70}), {},
       [](const LatencySummary& s) {
         EXPECT_DOUBLE_EQ(s.p50MS, 70);
         EXPECT_DOUBLE_EQ(s.p95MS, 70);
         EXPECT_DOUBLE_EQ(s.maxMS, 70);
         EXPECT_EQ(s.slowOver50, 1);
         EXPECT_EQ(s.slowOver100, 0);
       }},
      {"50 and 100 count inclusively", totals({49.99, 50, 100}), {},
       [](const LatencySummary& s) {
         // 100 counts in both totals, and 49.99 in neither.
         EXPECT_EQ(s.slowOver50, 2);
         EXPECT_EQ(s.slowOver100, 1);
       }},
      {"no totals: zeros and the first label", totals({std::nullopt, std::nullopt}), {},
       [](const LatencySummary& s) {
         EXPECT_EQ(s.averageMS, 0);
         EXPECT_EQ(s.p50MS, 0);
         EXPECT_EQ(s.p95MS, 0);
         EXPECT_EQ(s.maxMS, 0);
         // With no total to compare, the label falls back to the first sample.
         EXPECT_EQ(s.slowestKey, u"a");
       }},
      {"a tie keeps the earlier sample", totals({5, 30, 30}), {},
       [](const LatencySummary& s) { EXPECT_EQ(s.slowestKey, u"b"); }},
  };
  for (const Case& c : cases) {
    // The trace adds the case name to any failure inside the check function, which would otherwise
    // not say which case it was.
    SCOPED_TRACE(c.name);
    c.check(makeLatencySummary(c.samples, c.stalls));
  }
}

TEST(LatencySummary, AveragesThePresentValuesAndCountsScopesAndStalls) {
  std::vector<LatencySample> samples = totals({1, 2, 3});
  // The middle sample has no depth, so the average is (3 + 4) / 2 = 3.5; dividing by all three
  // samples would give about 2.33.
  samples[0].undoStackDepth = 3;
  samples[2].undoStackDepth = 4;
  samples[0].stylePassScope = LatencyStylePassScope::local;
  samples[1].stylePassScope = LatencyStylePassScope::skipped;
  samples[1].renderPassMS = 2;
  samples[2].renderPassMS = 4;
  samples[0].typingFPS = 6;
  samples[1].typingFPS = 8;
  samples[1].memoryDeltaMB = 0.5;
  samples[2].memoryDeltaMB = 1.5;
  samples[2].mainThreadStallMS = 45;
  samples[0].syntaxHighlightMS = 1;
  samples[1].markdownParseMS = 3;
  samples[2].documentMutationFrequency = 2;

  // The stall list feeds only the global figures: 200 is its largest duration and 3 its length.
  // The 45 ms stored in a sample stays a separate maximum with its own count.
  const LatencySummary s = makeLatencySummary(samples, {{0, 0.05, 50}, {1, 1.2, 200}, {2, 2.03, 30}});
  EXPECT_DOUBLE_EQ(s.averageUndoStackDepth, 3.5);
  EXPECT_EQ(s.latestUndoStackDepth, 4);
  EXPECT_EQ(s.localStylePasses, 1);
  EXPECT_EQ(s.skippedStylePasses, 1);
  // Both counts are expected to be zero, so one check on their sum covers them.
  EXPECT_EQ(s.fullStylePasses + s.visibleStylePasses, 0);
  EXPECT_EQ(s.totalRenderPasses, 2);
  EXPECT_DOUBLE_EQ(s.averageTypingFPS, 7);
  // The last sample has no typing rate, so the latest value comes from the one before it.
  EXPECT_DOUBLE_EQ(s.latestTypingFPS, 8);
  EXPECT_DOUBLE_EQ(s.memoryDeltaMB, 1);
  EXPECT_DOUBLE_EQ(s.maxMemoryDeltaMB, 1.5);
  EXPECT_DOUBLE_EQ(s.maxMainThreadStallMS, 45);
  EXPECT_EQ(s.totalStallSamples, 1);
  EXPECT_DOUBLE_EQ(s.maxGlobalMainThreadStallMS, 200);
  EXPECT_EQ(s.totalGlobalStallSamples, 3);
  // Just one sample has this time, so the average is that value and not a third of it.
  EXPECT_DOUBLE_EQ(s.averageSyntaxHighlightMS, 1);
  EXPECT_DOUBLE_EQ(s.averageMarkdownParseMS, 3);
  EXPECT_DOUBLE_EQ(s.averageDocumentMutationFrequency, 2);
}

}  // namespace
}  // namespace wrenloft
