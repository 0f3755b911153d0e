/*
 * Defines the functions declared in the matching header, with the guard written out and the rules
 * stamped from one macro. The guard answers false for any location, and the rules return an empty
 * list without reading their arguments. A caller that appends their results therefore gains no
 * suggestions from them, whatever the text holds.
 */
#include "review/rules/punctuation_pass_links.h"

namespace wrenloft::PunctuationPassLinks {
// Stand-ins until the dialogue engine's rules are linked in: no beat, no cards.
bool isCompleteBeatBeforeQuote(std::int64_t, std::u16string_view) { return false; }

// Expands to a whole function whose signature fits the Rule alias. The parameters are unnamed
// because the body doesn't read them, and return {} builds an empty vector. The #undef after the
// last use keeps the macro from reaching later code.
#define WL_PENDING_RULE(name) \
  std::vector<WritingReviewSuggestion> name(std::u16string_view, std::int64_t) { return {}; }
WL_PENDING_RULE(quotedTrailingNameCommaSuggestions)
WL_PENDING_RULE(interjectionNameCommaSuggestions)
WL_PENDING_RULE(nameBeforeQuestionWordCommaSuggestions)
WL_PENDING_RULE(whQuestionNameCommaSuggestions)
WL_PENDING_RULE(yesNoQuestionNameCommaSuggestions)
WL_PENDING_RULE(itHasNameCommaSuggestions)
WL_PENDING_RULE(quotedClauseNameCommaSuggestions)
WL_PENDING_RULE(splitActionBeatSuggestions)
WL_PENDING_RULE(missingPossessiveSuggestions)
WL_PENDING_RULE(questionBeforeAskedSuggestions)
WL_PENDING_RULE(askedCommaQuestionSuggestions)
WL_PENDING_RULE(askedPeriodInsideQuoteSuggestions)
WL_PENDING_RULE(bareQuestionBeforeAskedPeriodSuggestions)
WL_PENDING_RULE(bareQuestionBeforeAskedLineEndSuggestions)
WL_PENDING_RULE(moveQuestionMarkSuggestions)
WL_PENDING_RULE(indirectQuestionSuggestions)
WL_PENDING_RULE(reportedQuestionPeriodSuggestions)
WL_PENDING_RULE(tagWhichClausePeriodSuggestions)
WL_PENDING_RULE(whQuestionMarkSuggestions)
WL_PENDING_RULE(yesNoQuestionMarkSuggestions)
WL_PENDING_RULE(knownQuotedQuestionSuggestions)
WL_PENDING_RULE(tagQuestionMarkSuggestions)
WL_PENDING_RULE(okayCommaSuggestions)
WL_PENDING_RULE(promptBeatSuggestions)
WL_PENDING_RULE(optionalDialogueCommaSuggestions)
#undef WL_PENDING_RULE

}  // namespace wrenloft::PunctuationPassLinks
