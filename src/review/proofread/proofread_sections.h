#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "model/editor_commands.h"
#include "model/proofread_report.h"
#include "review/shared/review_change_preview.h"

// What the Proofread pane lays out, worked out from the stored report and the pane's open
// sections each time it draws: which of its states it shows, the result sections of the cursor
// and selection layouts, and the keyboard-shortcut numbers of the cards on screen. Pure.
namespace wrenloft {

// The four sections the writer opens and closes; they belong to the pane and start closed.
enum class ProofreadSectionFlag { optionalLineEdits, remainingSuggestions, quickRescue, moreOptions };

struct ProofreadSectionFlags {
  bool showsOptionalLineEdits = false;
  bool showsRemainingProofreadSuggestions = false;
  bool showsProofreadQuickRescue = false;
  bool showsMoreOptions = false;

  bool isOpen(ProofreadSectionFlag flag) const;
  void toggle(ProofreadSectionFlag flag);

  bool operator==(const ProofreadSectionFlags&) const = default;
};

// What stands below the scope card (or alone, without it).
enum class ProofreadBody {
  nothing,           // a refresh is pending and its indicator not yet due
  checking,          // a refresh is pending and its indicator is due
  guidance,          // the report's guidance
  needsTarget,       // put the cursor in a sentence
  nothingFound,      // no safe mechanical cleanup
  selectionResults,  // the results of a selection
  cursorResults,     // the results of the sentence or paragraph at the cursor
};

struct ProofreadContent {
  bool showsScopeCard = false;
  ProofreadBody body = ProofreadBody::needsTarget;

  bool operator==(const ProofreadContent&) const = default;
};

// The pane's content for the current target (`hasTargetText`: a target with text), the
// store's refresh state and the stored report. A pending refresh hides the whole report.
ProofreadContent proofreadContent(bool hasTargetText, bool isRefreshPending, bool showsRefreshIndicator,
                                  const ClunkerReport& report);

// The lists the result sections are made of, recomputed on every use.
namespace ProofreadResultLists {
// Remaining punctuation with a high- or medium-confidence option; and the rest.
std::vector<WritingReviewSuggestion> exactPunctuationCards(const ClunkerReport& report);
std::vector<WritingReviewSuggestion> morePunctuationCards(const ClunkerReport& report);
// Remaining word cards titled exactly "Name consistency"; and the other remaining word cards.
std::vector<WritingReviewSuggestion> nameConsistencyCards(const ClunkerReport& report);
std::vector<WritingReviewSuggestion> wordCleanupCards(const ClunkerReport& report);
// The punctuation near the quick rescue, plus one when the top signal lies in its sentence.
std::int64_t moreOptionsCount(const ClunkerReport& report);
// The first four non-minor cards (all of them when fewer than five), and those after the fourth.
std::vector<WritingReviewSuggestion> leadingExactFixes(const ClunkerReport& report);
std::vector<WritingReviewSuggestion> remainingExactFixes(const ClunkerReport& report);
// The notes by location, then importance, then title.
std::vector<ProofreadSelectionNote> sortedNotes(const ClunkerReport& report);
}  // namespace ProofreadResultLists

// How a section of the results is drawn; its spacings and card rows follow from it.
enum class ProofreadSectionKind {
  startHere,
  moreOptions,
  suggestions,
  quickRescueSignal,
  alsoWorthALook,
  exactFixes,
  moreExactFixes,
  optionalSplitNotes,
  alsoCheck,
  quickRescueMove,
};

// The header row of a section the writer opens and closes.
struct ProofreadDisclosure {
  ProofreadSectionFlag flag = ProofreadSectionFlag::moreOptions;
  std::optional<std::u16string> badge;
  bool isOpen = false;

  bool operator==(const ProofreadDisclosure&) const = default;
};

// One section: its title (in the disclosure header when it has one) and subtitle, then its
// cards, notes, signals, the text standing for no cards, and its inner sections, in that order.
// A closed section holds nothing below its header.
struct ProofreadSection {
  ProofreadSectionKind kind = ProofreadSectionKind::suggestions;
  std::u16string title;
  std::u16string subtitle;
  std::optional<ProofreadDisclosure> disclosure;
  std::vector<WritingReviewSuggestion> cards;
  std::vector<ProofreadSelectionNote> notes;
  std::vector<ClaritySignal> claritySignals;
  std::u16string emptyText;
  std::vector<ProofreadSection> sections;

  bool operator==(const ProofreadSection&) const = default;
};

// The results of the report: the selection layout for a selection, else the cursor layout.
std::vector<ProofreadSection> proofreadResultSections(const ClunkerReport& report, const ProofreadSectionFlags& flags);

// The cards that may be numbered, in the order they are drawn: none while the report carries
// guidance or has no range; cards inside closed sections are not on screen and not listed.
std::vector<WritingReviewCardShortcutPlanner::Card> proofreadShortcutCards(const ClunkerReport& report,
                                                                           const ProofreadSectionFlags& flags);
// The numbers of those cards, keyed by the card id of proofreadShortcutCardID.
std::map<std::u16string, std::int64_t> proofreadShortcutIndexes(const ClunkerReport& report,
                                                                const ProofreadSectionFlags& flags);
std::u16string proofreadShortcutCardID(const WritingReviewSuggestion& suggestion);
std::optional<std::int64_t> proofreadShortcutIndex(const std::map<std::u16string, std::int64_t>& indexes,
                                                   const WritingReviewSuggestion& suggestion);

// What the editor lights while the pointer is over a card: its target, and for an empty
// target its location as the focus.
WritingReviewHoverHighlight suggestionHoverHighlight(const WritingReviewSuggestion& suggestion);

}  // namespace wrenloft
