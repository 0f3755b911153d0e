#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"

// The Proofread report and its cards. Ranges are UTF-16 ranges of the document text; excerpt
// fields hold review excerpts. Records compare field by field, arrays in order.
namespace wrenloft {

// One way of fixing a suggestion.
struct WritingReviewSuggestionOption {
  std::u16string id;
  std::u16string label;
  std::u16string replacement;
  std::u16string preview;
  SentenceStructureConfidence confidence = SentenceStructureConfidence::high;

  bool operator==(const WritingReviewSuggestionOption&) const = default;
};

// One Proofread card.
struct WritingReviewSuggestion {
  std::u16string id;
  std::u16string title;
  WritingReviewSuggestionCategory category = WritingReviewSuggestionCategory::punctuation;
  platform::Range16 targetRange;
  std::u16string originalText;
  std::u16string excerpt;
  std::u16string explanation;
  std::vector<WritingReviewSuggestionOption> options;
  ReviewImportance importance = ReviewImportance::worthALook;
  bool isReviewOnly = false;

  bool operator==(const WritingReviewSuggestion&) const = default;
};

// A note without a fix.
struct ProofreadSelectionNote {
  std::u16string id;
  std::u16string title;
  platform::Range16 targetRange;
  std::u16string excerpt;
  std::u16string message;
  ReviewImportance importance = ReviewImportance::worthALook;

  bool operator==(const ProofreadSelectionNote&) const = default;
};

// A passage that may be hard to follow.
struct ClaritySignal {
  std::u16string id;
  ClaritySignalKind kind = ClaritySignalKind::physicalBlocking;
  ClaritySignalSeverity severity = ClaritySignalSeverity::worthALook;
  platform::Range16 targetRange;
  std::u16string excerpt;
  std::u16string title;
  std::u16string explanation;
  // A nearby word or phrase the signal points to; absent differs from empty.
  std::optional<std::u16string> seenNear;

  bool operator==(const ClaritySignal&) const = default;
};

// A word the surrounding chapter already uses often.
struct ChapterReuseEcho {
  std::u16string id;
  std::u16string word;
  std::int64_t chapterCount = 0;
  std::int64_t localCount = 0;
  platform::Range16 targetRange;
  std::u16string excerpt;
  std::u16string headingTitle;

  bool operator==(const ChapterReuseEcho&) const = default;
};

// A rewrite of a whole sentence.
struct ClunkerSuggestion {
  std::u16string id;
  std::u16string title;
  std::u16string replacement;
  std::u16string explanation;

  bool operator==(const ClunkerSuggestion&) const = default;
};

// The Proofread report. A default-constructed report is the empty one shown before anything
// was reviewed.
struct ClunkerReport {
  std::u16string selectedText;
  platform::Range16 selectedRange;
  std::vector<WritingReviewSuggestion> punctuationSuggestions;
  std::vector<WritingReviewSuggestion> wordSuggestions;
  std::vector<ClunkerSuggestion> suggestions;
  std::vector<ClunkerSuggestion> untangleSuggestions;
  std::vector<ClaritySignal> claritySignals;
  std::vector<ProofreadSelectionNote> proofreadNotes;
  std::optional<std::u16string> guidance;
  ClunkerReportSource source = ClunkerReportSource::none;

  static ClunkerReport empty() { return {}; }

  // The range, in document coordinates, of the sentence of `selectedText` that holds
  // `location` (also in document coordinates); none when the location is outside the text.
  std::optional<platform::Range16> sentenceRangeAround(std::int64_t location) const;

  bool operator==(const ClunkerReport&) const = default;
};

}  // namespace wrenloft
