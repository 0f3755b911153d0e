#pragma once

#include <algorithm>
#include <cstdint>
#include <optional>
#include <string>

#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "platform/format/timestamp.h"

// Small value types the store keeps besides the model's records.
namespace wrenloft {

// The earliest moment a date may hold: 0001-01-01T00:00:00Z, "never" for the snapshot clock.
inline constexpr platform::Timestamp kDistantPast{
    std::chrono::sys_days{std::chrono::year{1} / std::chrono::January / 1}};

// A selection kept inside a text of `textLength` units: the location within 0...length, the
// length within what follows it. Unlike platform::clampRange, a negative location moves the
// whole selection to the start rather than shortening it.
inline platform::Range16 clampSelectionToText(platform::Range16 range, std::int64_t textLength) {
  const std::int64_t location = std::min(std::max<std::int64_t>(range.location, 0), textLength);
  const std::int64_t remaining = textLength - location;
  const std::int64_t length = remaining > 0 ? std::min(std::max<std::int64_t>(range.length, 0), remaining) : 0;
  return {location, length};
}

// The left pane to bring back when the pane that displaced it closes.
enum class RestorableLeftSidePane { notes, outline };

// The right pane to bring back: a review tool (with the tool that was shown) or the preview.
struct RestorableRightSidePane {
  enum class Kind { writingTools, preview };
  Kind kind = Kind::preview;
  WritingReviewTool tool = WritingReviewTool::repeats;  // meaningful for `writingTools` only

  static RestorableRightSidePane writingTools(WritingReviewTool tool) { return {Kind::writingTools, tool}; }
  static RestorableRightSidePane preview() { return {Kind::preview, WritingReviewTool::repeats}; }

  friend bool operator==(const RestorableRightSidePane& a, const RestorableRightSidePane& b) {
    if (a.kind != b.kind) return false;
    return a.kind == Kind::preview || a.tool == b.tool;
  }
};

// Identifies the text a cache of protected Markdown ranges was computed for.
struct ProtectedMarkdownCacheFingerprint {
  std::int64_t length = 0;
  std::int64_t firstSliceHash = 0;
  std::int64_t lastSliceHash = 0;
  bool operator==(const ProtectedMarkdownCacheFingerprint&) const = default;
};

// One event of the startup timing report.
struct StartupTimingEvent {
  std::u16string name;
  std::optional<std::u16string> details;
  platform::Timestamp timestamp;
  double absoluteMS = 0;
  double deltaMS = 0;
  double cumulativeMS = 0;
  std::optional<double> durationMS;
  bool operator==(const StartupTimingEvent&) const = default;
};

// A stretch during which the main thread did not answer.
struct MainThreadStallEvent {
  double startedAt = 0;
  double endedAt = 0;
  double durationMS = 0;
  bool operator==(const MainThreadStallEvent&) const = default;
};

// The phases of one autosave, in seconds of the media clock, for the latency report.
struct AutosaveTimingState {
  double queuedAt = 0;
  std::optional<double> snapshotStartedAt;
  std::optional<double> encodingStartedAt;
  std::optional<double> diskStartedAt;
  std::optional<double> diskCompletedAt;
  std::optional<double> callbackAt;
  bool includeSnapshots = false;
  bool operator==(const AutosaveTimingState&) const = default;
};

}  // namespace wrenloft
