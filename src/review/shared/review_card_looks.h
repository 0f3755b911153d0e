#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "model/proofread_report.h"
#include "model/writing_review_panes.h"

// What each card of the Proofread, Splits and Flow panes looks like, decided by its content
// alone: symbol, tint, badge, the seen line and the help text. Pure; the views map tints to
// colours.
namespace wrenloft {

// Which of the label colours a mark is drawn in.
enum class ReviewInk { none, primary, secondary };

// The review palette's tints.
enum class ReviewTint { blue, slate, teal, sage, plum, lavender, amber };

struct ReviewCardLook {
  std::u16string_view symbol;
  ReviewTint tint = ReviewTint::teal;
  double intensity = 1;

  bool operator==(const ReviewCardLook&) const = default;
};

// A card titled exactly "Name consistency" (case matters).
bool isNameConsistencyCard(const WritingReviewSuggestion& suggestion);
// Punctuation cards are teal, word cleanup lavender, a name card of word cleanup plum; name
// cards show a person.
ReviewCardLook suggestionCardLook(const WritingReviewSuggestion& suggestion);
// "Safe Fix" ("Name" on a name card), "Suggestion" or "Optional" by importance.
std::u16string_view importanceBadge(const WritingReviewSuggestion& suggestion);

// Strong signals are sage, worth-a-look teal, rhythm plum.
ReviewCardLook claritySignalLook(ClaritySignalSeverity severity);
// "Rescue", "Clarity", "Rhythm", "Word Echo" or "Reader Load" by kind and severity.
std::u16string_view claritySignalBadge(const ClaritySignal& signal);
// "Seen here: “excerpt”", else "Seen near: …", else none.
std::optional<std::u16string> claritySignalSeenLine(const ClaritySignal& signal);
// Badge ": " kind title, then title, explanation and the seen line, one to a line.
std::u16string claritySignalHelpText(const ClaritySignal& signal);

// "Seen here: “excerpt”", shown even for an empty excerpt.
std::u16string proofreadNoteSeenLine(const ProofreadSelectionNote& note);
std::u16string proofreadNoteHelpText(const ProofreadSelectionNote& note);
inline constexpr ReviewCardLook kProofreadNoteLook{u"note.text", ReviewTint::amber, 0.72};

// The symbol and label of a reviewed passage, by how it was chosen.
struct ReviewTargetLook {
  std::u16string_view symbol;
  std::u16string_view label;

  bool operator==(const ReviewTargetLook&) const = default;
};
// The Proofread scope card ("Selected", "Current Sentence", ...); "Current" without a target.
ReviewTargetLook proofreadScopeLook(std::optional<ClunkerReportSource> source);

// The Splits header's target line and button, and the passage card's symbol and badge.
struct SplitsTargetLook {
  std::u16string_view targetLine;
  std::optional<std::u16string_view> buttonTitle;
  ReviewTargetLook passage;

  bool operator==(const SplitsTargetLook&) const = default;
};
SplitsTargetLook splitsTargetLook(ClunkerReportSource source);

// The symbol and tint of a path card's tone.
ReviewCardLook pathToneLook(WritingReviewPathTone tone);
// The count badge (from 1), and whether the card has its button (an action and its title).
std::optional<std::u16string> pathCountBadge(const WritingReviewPathPrompt& prompt);
bool showsPathButton(const WritingReviewPathPrompt& prompt);

// The texts of a review style in the picker.
struct WritingReviewModeTexts {
  std::u16string_view segmentTitle;
  std::u16string_view shortLabel;
  std::u16string_view helpText;
};
WritingReviewModeTexts writingReviewModeTexts(WritingReviewMode mode);

}  // namespace wrenloft
