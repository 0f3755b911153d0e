#pragma once

#include "platform/unicode/builtin_regex.h"
#include "review/rules/review_word_lists.h"

// The fixed patterns and word sets of the quote, dialogue and question rules, each built once,
// on first use, through the platform's built-in pattern registry. The names are those the
// Proofread pattern table reads them by, so the table names these rows instead of copying them.
namespace wrenloft::QuoteRulePatterns {

// Stray closing and opening quotes.
const platform::BuiltinRegex& closeQuoteBeforeBeatRegex();
const platform::BuiltinRegex& artifactExtraCloseQuoteRegex();
const platform::BuiltinRegex& capsArtifactExtraCloseQuoteRegex();
const platform::BuiltinRegex& doubledCloseQuoteRegex();
const platform::BuiltinRegex& doubledOpenQuoteRegex();
const platform::BuiltinRegex& closeQuoteCharacterRegex();
const platform::BuiltinRegex& paragraphEndCloseQuoteRegex();
const platform::BuiltinRegex& quoteAfterCompleteTagRegex();

// Shapes that the quoting rules repair themselves, so the end-of-text closing quote keeps out.
const platform::BuiltinRegex& unclosedQuoteTagAtLineEndRegex();
const platform::BuiltinRegex& unclosedQuoteBeforeBeatRegex();
const platform::BuiltinRegex& resumedQuoteBeforeBeatRegex();
const platform::BuiltinRegex& artifactQuoteBeforeBeatRegex();
const platform::BuiltinRegex& ellipsisQuoteBeforeNarrationRegex();

// Ellipses at closing quotes.
const platform::BuiltinRegex& ellipsisCommaBeforeTagRegex();
const platform::BuiltinRegex& ellipsisBeatThenLowercaseQuoteRegex();

// Punctuation and capitals at quotes.
const platform::BuiltinRegex& stopAfterCloseQuoteRegex();
const platform::BuiltinRegex& commaAfterCloseQuoteRegex();
const platform::BuiltinRegex& errorSaysQuoteButRegex();
const platform::BuiltinRegex& continuedQuoteLowercaseRegex();
const platform::BuiltinRegex& quotedSentenceLowercaseRegex();

// Direct address, action beats and possessives.
const platform::BuiltinRegex& quotedTrailingNameRegex();
const platform::BuiltinRegex& interjectionNameRegex();
const platform::BuiltinRegex& nameBeforeQuestionWordRegex();
const platform::BuiltinRegex& whQuestionTrailingNameRegex();
const platform::BuiltinRegex& yesNoQuestionTrailingNameRegex();
const platform::BuiltinRegex& itHasTrailingNameRegex();
const platform::BuiltinRegex& quotedClauseTrailingNameRegex();
const platform::BuiltinRegex& commaQuoteBeforeBeatRegex();
const platform::BuiltinRegex& missingPossessiveNameRegex();

// Questions, reported questions and tags.
const platform::BuiltinRegex& questionStopBeforeAskedRegex();
const platform::BuiltinRegex& askedCommaQuestionRegex();
const platform::BuiltinRegex& askedPeriodInsideQuoteRegex();
const platform::BuiltinRegex& bareQuestionBeforeAskedPeriodRegex();
const platform::BuiltinRegex& bareQuestionBeforeAskedLineEndRegex();
const platform::BuiltinRegex& questionMarkAfterAskedRegex();
const platform::BuiltinRegex& whQuestionPeriodRegex();
const platform::BuiltinRegex& yesNoQuestionPeriodRegex();
const platform::BuiltinRegex& knownQuotedQuestionRegex();
const platform::BuiltinRegex& tagQuestionPeriodRegex();
const platform::BuiltinRegex& tagWhichClauseQuestionRegex();
const platform::BuiltinRegex& reportedQuestionMarkRegex();
const platform::BuiltinRegex& doNotKnowWhyDidITrustItRegex();

// Small commas and beats.
const platform::BuiltinRegex& okayYesNoRegex();
const platform::BuiltinRegex& noItDidntRegex();
const platform::BuiltinRegex& truthOrDarePromptRegex();
const platform::BuiltinRegex& saidWithVoiceBreakingRegex();

// The 27 past-tense verbs that make the narration before a comma an action beat.
const ReviewWordSet& actionBeatVerbs();
// The 15 commands that open a line spoken to someone ("come", "wait", "tell", …).
const ReviewWordSet& imperativeOpeners();
// "then" and "please", which may stand before such a command.
const ReviewWordSet& imperativeLeadIns();
// The 13 contractions written without their apostrophe ("dont", "thats", …).
const ReviewWordSet& unapostrophedContractions();

}  // namespace wrenloft::QuoteRulePatterns
