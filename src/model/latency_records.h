/*
 * Defines plain value records for latency measurements, plus two enumerations with text forms,
 * with no logic beyond comparison and text conversion. Both enumerations are tied to a
 * RawValueTable by position, so the enumerators, the names in the table and the table's size have
 * to change together. In the records, an optional field keeps a reading that was not taken apart
 * from one that came out as zero, while the summary uses plain zeros. Equality is the defaulted
 * member-by-member comparison, so a newly added field takes part in it without further code.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "model/raw_value.h"
#include "platform/format/timestamp.h"
#include "platform/format/uuid.h"

// The records of the latency telemetry the store keeps for the latency inspector. Reals compare
// as numbers, so a NaN field makes a record unequal even to itself.
namespace wrenloft {

// The kind of key a sample was taken for. `return_` and `delete_` have the raw values "return"
// and "delete".
enum class LatencyKeyClass { character, space, punctuation, return_, tab, delete_, command, unknown };
// The order mirrors LatencyKeyClass, since toRaw uses the enumerator's number as the index:
// return_ is number 3 and names[3] is "return". Swapping two names would silently change the text
// of both cases, and a ninth enumerator without a ninth name would index past the array.
inline constexpr RawValueTable<LatencyKeyClass, 8> kLatencyKeyClassRaw{
    {"character", "space", "punctuation", "return", "tab", "delete", "command", "unknown"}};
constexpr std::string_view toRaw(LatencyKeyClass v) { return kLatencyKeyClassRaw.toRaw(v); }
// Compares the names from the front and casts the matching index back, so "tab" matches at index 4
// and gives LatencyKeyClass::tab. "Tab" matches nothing and gives no value, not `unknown`; a
// caller that wants `unknown` as its fallback has to choose it.
constexpr std::optional<LatencyKeyClass> latencyKeyClassFromRaw(std::string_view raw) {
  return kLatencyKeyClassRaw.fromRaw(raw);
}
// Built at compile time in declaration order, with `unknown` as the last of the eight elements.
inline constexpr auto kAllLatencyKeyClasses = kLatencyKeyClassRaw.allCases();

// The kind of Markdown styling pass that ran.
enum class LatencyStylePassScope { local, full, visible, skipped };
// The positional rule of the key classes holds here too: `full` is number 1, so its name must stay
// second.
inline constexpr RawValueTable<LatencyStylePassScope, 4> kLatencyStylePassScopeRaw{
    {"local", "full", "visible", "skipped"}};
constexpr std::string_view toRaw(LatencyStylePassScope v) { return kLatencyStylePassScopeRaw.toRaw(v); }
constexpr std::optional<LatencyStylePassScope> latencyStylePassScopeFromRaw(std::string_view raw) {
  return kLatencyStylePassScopeRaw.fromRaw(raw);
}

// The timings of one key press; identified by `id`. MS fields are milliseconds.
struct LatencySample {
  platform::Uuid id;
  std::int64_t sequence = 0;
  platform::Timestamp timestamp;
  std::u16string keyLabel;
  LatencyKeyClass keyClass = LatencyKeyClass::unknown;
  double keyDownStartedAt = 0;
  // Two absent readings are equal, but an absent one differs from a present 0, so a sample without
  // a gap is not equal to one whose gap is 0.
  std::optional<double> interKeyGapMS;
  std::optional<double> keyDownMS;
  std::optional<double> prepareTypingMS;
  std::optional<double> insertTextMS;
  std::optional<double> commandMS;
  std::optional<double> keyToChangeMS;
  std::optional<double> publishDelayMS;
  std::optional<double> styleDelayMS;
  std::optional<LatencyStylePassScope> stylePassScope;
  std::optional<double> renderPassMS;
  std::optional<double> syntaxHighlightMS;
  std::optional<double> markdownParseMS;
  std::optional<std::u16string> visibleLineRange;
  std::optional<double> memoryDeltaMB;
  std::optional<std::int64_t> undoStackDepth;
  std::optional<double> documentMutationFrequency;
  std::optional<double> typingFPS;
  std::optional<double> mainThreadStallMS;
  std::optional<double> autosaveQueuedMS;
  std::optional<double> autosaveSnapshotMS;
  std::optional<double> autosaveEncodingMS;
  std::optional<double> autosaveDiskStartMS;
  std::optional<double> autosaveDiskMS;
  std::optional<double> autosaveCallbackMS;
  std::optional<double> autosaveDelayMS;
  std::optional<double> totalObservedMS;
  std::optional<std::int64_t> renderPassCounter;
  // These flags have three states, and testing the optional itself tells only whether a value is
  // there: `if (spellcheckSuspended)` is also true for a stored false.
  std::optional<bool> spellcheckSuspended;
  std::optional<bool> substitutionsDisabled;
  std::optional<bool> layoutWidthChanged;
  std::optional<bool> selectionScrollRequested;

  bool operator==(const LatencySample&) const = default;
};

// The summary of the recorded samples.
struct LatencySummary {
  // The numeric fields start at zero, so look at this count before reading a zero average as a
  // measured result.
  std::int64_t totalSamples = 0;
  double charactersPerSecond = 0;
  double averageMS = 0;
  double p50MS = 0;
  double p95MS = 0;
  double maxMS = 0;
  std::int64_t slowOver50 = 0;
  std::int64_t slowOver100 = 0;
  std::u16string slowestKey;
  // One counter for each LatencyStylePassScope case; a new case needs a counter of its own to show
  // up in the summary.
  std::int64_t localStylePasses = 0;
  std::int64_t fullStylePasses = 0;
  std::int64_t visibleStylePasses = 0;
  std::int64_t skippedStylePasses = 0;
  std::int64_t totalRenderPasses = 0;
  double averageSyntaxHighlightMS = 0;
  double averageMarkdownParseMS = 0;
  double memoryDeltaMB = 0;
  double maxMemoryDeltaMB = 0;
  double averageUndoStackDepth = 0;
  std::int64_t latestUndoStackDepth = 0;
  double averageDocumentMutationFrequency = 0;
  double averageTypingFPS = 0;
  double latestTypingFPS = 0;
  double maxMainThreadStallMS = 0;
  std::int64_t totalStallSamples = 0;
  double maxGlobalMainThreadStallMS = 0;
  std::int64_t totalGlobalStallSamples = 0;

  bool operator==(const LatencySummary&) const = default;
};

// The live scrolling figures.
struct LatencyScrollTelemetry {
  double scrollFPS = 0;
  double scrollFraction = 0;
  std::optional<std::int64_t> characterLocation;
  std::optional<std::u16string> visibleCharacterRange;
  std::optional<std::u16string> anchorText;
  bool isActivelyScrolling = false;
  std::optional<std::u16string> lastVisibleStyleRange;
  std::optional<LatencyStylePassScope> lastVisibleStyleScope;
  std::optional<double> lastVisibleStyleMS;
  // This and the parse time have no counterpart in LatencyScrollSample, so a sample filled from
  // the live figures cannot carry them.
  std::optional<double> lastVisibleSyntaxMS;
  std::optional<double> lastVisibleParseMS;

  bool operator==(const LatencyScrollTelemetry&) const = default;
};

// One recorded scroll measurement; identified by `id`.
struct LatencyScrollSample {
  platform::Uuid id;
  platform::Timestamp timestamp;
  double scrollFPS = 0;
  double scrollFraction = 0;
  std::optional<std::int64_t> characterLocation;
  std::optional<std::u16string> visibleCharacterRange;
  std::optional<std::u16string> anchorText;
  bool isActivelyScrolling = false;
  std::optional<std::u16string> lastVisibleStyleRange;
  std::optional<LatencyStylePassScope> lastVisibleStyleScope;
  std::optional<double> lastVisibleStyleMS;

  // The id and timestamp take part, so two samples with the same figures but different ids are
  // unequal.
  bool operator==(const LatencyScrollSample&) const = default;
};

// One window-resize measurement; identified by `id`.
struct LatencyResizeSample {
  platform::Uuid id;
  platform::Timestamp timestamp;
  double durationMS = 0;
  double widthBefore = 0;
  double widthAfter = 0;
  std::optional<std::u16string> visibleRangeBefore;
  std::optional<std::u16string> visibleRangeAfter;
  std::optional<std::u16string> anchorText;

  bool operator==(const LatencyResizeSample&) const = default;
};

}  // namespace wrenloft
