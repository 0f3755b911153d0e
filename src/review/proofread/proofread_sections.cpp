/*
 * A finished report becomes the nested sections to display, and the shortcut numbers are drawn
 * from those same sections. One function picks which state the body is in; when there are results,
 * the report's source selects the cursor or the selection layout. Content is put into a disclosure
 * only while its flag is open, so what is folded away is also missing from the shortcuts. Display
 * and shortcuts therefore agree only when built from the same report and flags.
 */
#include "review/proofread/proofread_sections.h"

#include <algorithm>
#include <string_view>
#include <tuple>

#include "review/rules/pass/proofread_report_views.h"

namespace wrenloft {
namespace {

namespace Views = ProofreadReportViews;
using Cards = std::vector<WritingReviewSuggestion>;

// Matched with its capital against the title as written, so a card titled in another case would
// land under word cleanup.
constexpr std::u16string_view kNameConsistency = u"Name consistency";
constexpr std::u16string_view kShortcutPrefix = u"proofread:";
// The cut between the fixes shown at once and those behind the disclosure; both halves must use it
// or cards would be lost or repeated.
constexpr std::size_t kLeadingExactFixes = 4;

// One high or medium option is enough. A card with no options gives false and so falls into the
// "More punctuation" list.
bool hasExactOption(const WritingReviewSuggestion& suggestion) {
  return std::any_of(suggestion.options.begin(), suggestion.options.end(), [](const auto& option) {
    return option.confidence == SentenceStructureConfidence::high ||
           option.confidence == SentenceStructureConfidence::medium;
  });
}

// Works on its own copy and keeps the order of the cards that stay, so the report is untouched and
// its sorting survives.
template <class Keep>
Cards filtered(Cards cards, Keep keep) {
  std::erase_if(cards, [&](const WritingReviewSuggestion& s) { return !keep(s); });
  return cards;
}

ProofreadSection suggestionSection(std::u16string title, Cards cards) {
  return {.kind = ProofreadSectionKind::suggestions, .title = std::move(title), .cards = std::move(cards)};
}

// The title is left out when the section sits inside a disclosure that already carries it. Without
// a top signal the section would come back with a subtitle and nothing else, so callers test for
// one first.
ProofreadSection quickRescueSignalSection(bool withTitle, const ClunkerReport& report) {
  ProofreadSection section{.kind = ProofreadSectionKind::quickRescueSignal,
                           .title = withTitle ? u"Quick rescue move" : u"",
                           .subtitle = u"A small structural move, not a rewrite."};
  if (auto top = Views::topClaritySignal(report)) section.claritySignals.push_back(std::move(*top));
  return section;
}

// The open state is copied from the flags here, so a later toggle shows only after the sections
// are rebuilt. The caller adds the content, and only when open; a closed disclosure still shows
// its title and badge.
ProofreadSection disclosureSection(ProofreadSectionKind kind, std::u16string title, ProofreadSectionFlag flag,
                                   std::optional<std::u16string> badge, const ProofreadSectionFlags& flags) {
  return {.kind = kind,
          .title = std::move(title),
          .disclosure = ProofreadDisclosure{.flag = flag, .badge = std::move(badge), .isOpen = flags.isOpen(flag)}};
}

// Digits and the minus sign are ASCII, so widening each char gives the right UTF-16 unit.
std::u16string decimal(std::int64_t value) {
  const std::string text = std::to_string(value);
  return {text.begin(), text.end()};
}

std::vector<ProofreadSection> cursorSections(const ClunkerReport& report, const ProofreadSectionFlags& flags) {
  std::vector<ProofreadSection> sections;
  const std::optional<WritingReviewSuggestion> rescue = Views::quickRescueSuggestion(report);
  // Decides the one place for the top signal: under "More options" when it touches the rescue
  // card, otherwise in a section of its own further down. Both places test this value, so the
  // signal is not shown twice.
  const bool signalTouchesRescue = Views::topClaritySignalTouchesQuickRescue(report);
  if (rescue) {
    sections.push_back({.kind = ProofreadSectionKind::startHere,
                        .title = u"Start here",
                        .subtitle = u"Smallest safe fix before larger structure choices.",
                        .cards = {*rescue}});
    // Two nearby punctuation cards and a touching signal give a badge of 3. The count is shown
    // even when closed, so it has to follow the same rules as the content added below.
    const std::int64_t moreOptions = ProofreadResultLists::moreOptionsCount(report);
    if (moreOptions >= 1) {
      ProofreadSection more = disclosureSection(ProofreadSectionKind::moreOptions, u"More options",
                                                ProofreadSectionFlag::moreOptions, decimal(moreOptions), flags);
      if (more.disclosure->isOpen) {
        Cards near = Views::punctuationSuggestionsNearQuickRescue(report);
        if (!near.empty()) more.sections.push_back(suggestionSection(u"Punctuation", std::move(near)));
        if (signalTouchesRescue) more.sections.push_back(quickRescueSignalSection(true, report));
      }
      sections.push_back(std::move(more));
    }
  }
  // Array order is screen order. The first two lists split one source by whether a card has an
  // exact option, the last two split another by title, so no card of a source is lost between its
  // two lists.
  const std::pair<std::u16string_view, Cards> lists[] = {
      {u"Punctuation", ProofreadResultLists::exactPunctuationCards(report)},
      {u"More punctuation", ProofreadResultLists::morePunctuationCards(report)},
      {u"Name consistency", ProofreadResultLists::nameConsistencyCards(report)},
      {u"Word cleanup", ProofreadResultLists::wordCleanupCards(report)},
  };
  for (const auto& [title, cards] : lists) {
    if (!cards.empty()) sections.push_back(suggestionSection(std::u16string(title), cards));
  }
  if (Views::topClaritySignal(report) && !signalTouchesRescue) {
    sections.push_back(quickRescueSignalSection(true, report));
  }
  if (std::vector<ClaritySignal> runnerUp = Views::runnerUpClaritySignals(report); !runnerUp.empty()) {
    sections.push_back(
        {.kind = ProofreadSectionKind::alsoWorthALook, .title = u"Also worth a look", .claritySignals = std::move(runnerUp)});
  }
  return sections;
}

// Unlike the cursor layout, this one starts with an exact-fixes section that is present even when
// there are none, because it then carries the message saying so.
std::vector<ProofreadSection> selectionSections(const ClunkerReport& report, const ProofreadSectionFlags& flags) {
  std::vector<ProofreadSection> sections;
  ProofreadSection exact{.kind = ProofreadSectionKind::exactFixes,
                         .title = u"Exact fixes",
                         .subtitle = u"High-confidence mechanical cleanup for the selected text."};
  if (Views::sortedNonMinorSuggestions(report).empty()) {
    exact.emptyText = u"No exact mechanical fixes found in the selection.";
  } else {
    exact.cards = ProofreadResultLists::leadingExactFixes(report);
    Cards remaining = ProofreadResultLists::remainingExactFixes(report);
    if (!remaining.empty()) {
      // The badge reads the size before the cards are moved out below; the other way round it
      // would show 0. With six fixes, four are listed above and the badge says "2 remain".
      ProofreadSection more =
          disclosureSection(ProofreadSectionKind::moreExactFixes, u"More exact fixes",
                            ProofreadSectionFlag::remainingSuggestions, decimal(remaining.size()) + u" remain", flags);
      if (more.disclosure->isOpen) more.cards = std::move(remaining);
      exact.sections.push_back(std::move(more));
    }
  }
  sections.push_back(std::move(exact));
  if (Cards minor = Views::sortedMinorSuggestions(report); !minor.empty()) {
    ProofreadSection optional =
        disclosureSection(ProofreadSectionKind::optionalSplitNotes, u"Optional split notes",
                          ProofreadSectionFlag::optionalLineEdits, decimal(minor.size()), flags);
    if (optional.disclosure->isOpen) optional.cards = std::move(minor);
    sections.push_back(std::move(optional));
  }
  if (!report.proofreadNotes.empty()) {
    sections.push_back({.kind = ProofreadSectionKind::alsoCheck,
                        .title = u"Also check",
                        .subtitle = u"Notes only. Wrenloft will not rewrite these for you.",
                        .notes = ProofreadResultLists::sortedNotes(report)});
  }
  if (Views::topClaritySignal(report)) {
    ProofreadSection move = disclosureSection(ProofreadSectionKind::quickRescueMove, u"Quick rescue move",
                                              ProofreadSectionFlag::quickRescue, std::nullopt, flags);
    // Built without a title, since the disclosure around it already has the same one.
    if (move.disclosure->isOpen) move.sections.push_back(quickRescueSignalSection(false, report));
    sections.push_back(std::move(move));
  }
  return sections;
}

// Walks depth first, a section's own cards before those of its nested sections, so the planner
// receives them in section order. Every card met counts as visible because closed disclosures were
// left empty when built. Review-only cards and cards without options are still listed, but marked
// as not applicable.
void collectCards(const std::vector<ProofreadSection>& sections, std::vector<WritingReviewCardShortcutPlanner::Card>& out) {
  for (const ProofreadSection& section : sections) {
    for (const WritingReviewSuggestion& s : section.cards) {
      out.push_back({.id = proofreadShortcutCardID(s),
                     .isVisible = true,
                     .isApplyCapable = !s.options.empty() && !s.isReviewOnly});
    }
    collectCards(section.sections, out);
  }
}

}  // namespace

bool ProofreadSectionFlags::isOpen(ProofreadSectionFlag flag) const {
  switch (flag) {
    case ProofreadSectionFlag::optionalLineEdits: return showsOptionalLineEdits;
    case ProofreadSectionFlag::remainingSuggestions: return showsRemainingProofreadSuggestions;
    case ProofreadSectionFlag::quickRescue: return showsProofreadQuickRescue;
    case ProofreadSectionFlag::moreOptions: return showsMoreOptions;
  }
  // Reached only by a value the switch does not name, which then counts as closed.
  return false;
}

// Each flag must change the same field that isOpen reads, or a disclosure would not answer to its
// own toggle.
void ProofreadSectionFlags::toggle(ProofreadSectionFlag flag) {
  switch (flag) {
    case ProofreadSectionFlag::optionalLineEdits: showsOptionalLineEdits = !showsOptionalLineEdits; break;
    case ProofreadSectionFlag::remainingSuggestions:
      showsRemainingProofreadSuggestions = !showsRemainingProofreadSuggestions;
      break;
    case ProofreadSectionFlag::quickRescue: showsProofreadQuickRescue = !showsProofreadQuickRescue; break;
    case ProofreadSectionFlag::moreOptions: showsMoreOptions = !showsMoreOptions; break;
  }
}

// The order of the tests is the priority of the states. A pending refresh comes before anything
// read from the report, so results about to be replaced are not shown, and guidance comes before
// the empty-range test so that its message is not hidden.
ProofreadContent proofreadContent(bool hasTargetText, bool isRefreshPending, bool showsRefreshIndicator,
                                  const ClunkerReport& report) {
  if (!hasTargetText) return {false, ProofreadBody::needsTarget};
  if (isRefreshPending) return {true, showsRefreshIndicator ? ProofreadBody::checking : ProofreadBody::nothing};
  if (report.guidance) return {true, ProofreadBody::guidance};
  if (report.selectedRange.length <= 0) return {true, ProofreadBody::needsTarget};
  // All four lists must be empty: a single note or signal is enough to go on to the results.
  if (report.punctuationSuggestions.empty() && report.wordSuggestions.empty() && report.claritySignals.empty() &&
      report.proofreadNotes.empty()) {
    return {true, ProofreadBody::nothingFound};
  }
  return {true, report.source == ClunkerReportSource::selection ? ProofreadBody::selectionResults
                                                                 : ProofreadBody::cursorResults};
}

namespace ProofreadResultLists {

std::vector<WritingReviewSuggestion> exactPunctuationCards(const ClunkerReport& report) {
  return filtered(Views::remainingPunctuationSuggestions(report), hasExactOption);
}

std::vector<WritingReviewSuggestion> morePunctuationCards(const ClunkerReport& report) {
  return filtered(Views::remainingPunctuationSuggestions(report), [](const auto& s) { return !hasExactOption(s); });
}

std::vector<WritingReviewSuggestion> nameConsistencyCards(const ClunkerReport& report) {
  return filtered(Views::remainingWordSuggestions(report), [](const auto& s) { return s.title == kNameConsistency; });
}

std::vector<WritingReviewSuggestion> wordCleanupCards(const ClunkerReport& report) {
  return filtered(Views::remainingWordSuggestions(report), [](const auto& s) { return s.title != kNameConsistency; });
}

// Counts the touching signal as one more option beside the nearby punctuation cards.
std::int64_t moreOptionsCount(const ClunkerReport& report) {
  return static_cast<std::int64_t>(Views::punctuationSuggestionsNearQuickRescue(report).size()) +
         (Views::topClaritySignalTouchesQuickRescue(report) ? 1 : 0);
}

std::vector<WritingReviewSuggestion> leadingExactFixes(const ClunkerReport& report) {
  Cards cards = Views::sortedNonMinorSuggestions(report);
  if (cards.size() > kLeadingExactFixes) cards.resize(kLeadingExactFixes);
  return cards;
}

std::vector<WritingReviewSuggestion> remainingExactFixes(const ClunkerReport& report) {
  Cards cards = Views::sortedNonMinorSuggestions(report);
  // Needed before the erase, as stepping four places into a shorter list would run past its end.
  if (cards.size() <= kLeadingExactFixes) return {};
  cards.erase(cards.begin(), cards.begin() + kLeadingExactFixes);
  return cards;
}

std::vector<ProofreadSelectionNote> sortedNotes(const ClunkerReport& report) {
  std::vector<ProofreadSelectionNote> notes = report.proofreadNotes;
  // Ordered by position, then lower importance value, then title. Notes equal in all three keep
  // their report order.
  std::stable_sort(notes.begin(), notes.end(), [](const auto& a, const auto& b) {
    return std::tie(a.targetRange.location, a.importance, a.title) <
           std::tie(b.targetRange.location, b.importance, b.title);
  });
  return notes;
}

}  // namespace ProofreadResultLists

std::vector<ProofreadSection> proofreadResultSections(const ClunkerReport& report, const ProofreadSectionFlags& flags) {
  return report.source == ClunkerReportSource::selection ? selectionSections(report, flags)
                                                         : cursorSections(report, flags);
}

std::vector<WritingReviewCardShortcutPlanner::Card> proofreadShortcutCards(const ClunkerReport& report,
                                                                           const ProofreadSectionFlags& flags) {
  // With guidance or an empty range proofreadContent does not reach the results, so no shortcuts
  // may be given out for cards that are not on screen.
  if (report.guidance || report.selectedRange.length <= 0) return {};
  std::vector<WritingReviewCardShortcutPlanner::Card> cards;
  collectCards(proofreadResultSections(report, flags), cards);
  return cards;
}

std::map<std::u16string, std::int64_t> proofreadShortcutIndexes(const ClunkerReport& report,
                                                                const ProofreadSectionFlags& flags) {
  return WritingReviewCardShortcutPlanner::shortcutIndexes(proofreadShortcutCards(report, flags));
}

// The planner's cards and the later lookup both build their key here, so the two must keep one
// form: id "a1" becomes "proofread:a1".
std::u16string proofreadShortcutCardID(const WritingReviewSuggestion& suggestion) {
  return std::u16string(kShortcutPrefix) + suggestion.id;
}

// Empty when the planner gave the card no number, as for one inside a closed disclosure.
std::optional<std::int64_t> proofreadShortcutIndex(const std::map<std::u16string, std::int64_t>& indexes,
                                                   const WritingReviewSuggestion& suggestion) {
  const auto found = indexes.find(proofreadShortcutCardID(suggestion));
  if (found == indexes.end()) return std::nullopt;
  return found->second;
}

WritingReviewHoverHighlight suggestionHoverHighlight(const WritingReviewSuggestion& suggestion) {
  WritingReviewHoverHighlight highlight{.primaryRange = suggestion.targetRange};
  // A card that only inserts text covers no units, so its position is also passed as the focus
  // range.
  if (suggestion.targetRange.length == 0) highlight.focusRange = platform::Range16{suggestion.targetRange.location, 0};
  return highlight;
}

}  // namespace wrenloft
