/*
 * Holds the data of a report whose drafts are variants of an edited text, with no code beyond the
 * empty report and comparison. The report and its drafts carry their own source, scope and action,
 * and nothing here keeps the two levels in step, so whoever fills them sets both.
 */
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"

// The Splits report and its drafts.
namespace wrenloft {

// One Splits variant.
struct LineEditDraft {
  std::u16string id;
  std::u16string originalText;
  std::u16string editedText;
  LineEditAction action = LineEditAction::repair;
  LineEditScope scope = LineEditScope::sentence;
  std::int64_t variantIndex = 0;
  std::vector<std::u16string> changes;
  platform::Range16 sourceRange;
  ClunkerReportSource source = ClunkerReportSource::none;

  bool operator==(const LineEditDraft&) const = default;
};

// The Splits report. A default-constructed report is the empty one.
struct LineEditReport {
  std::u16string selectedText;
  platform::Range16 selectedRange;
  ClunkerReportSource source = ClunkerReportSource::none;
  LineEditScope scope = LineEditScope::sentence;
  LineEditAction action = LineEditAction::repair;
  std::vector<LineEditDraft> drafts;
  std::vector<ClaritySignal> claritySignals;
  // Starts at 0 while `drafts` starts empty, so a 0 here does not prove that a draft exists.
  std::int64_t activeIndex = 0;
  std::optional<std::u16string> message;

  static LineEditReport empty() { return {}; }

  bool operator==(const LineEditReport&) const = default;
};

}  // namespace wrenloft
