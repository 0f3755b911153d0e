#pragma once

#include <initializer_list>
#include <string_view>
#include <vector>

#include "platform/unicode/range16.h"
#include "review/rules/patterns/proofread_pattern_prefilter.h"

// Where the costliest rows of the Proofread table can match, so that they search those
// stretches instead of the whole text. Each finder gives stretches that hold every match of its
// row whole, with the units around a match that its word boundaries and look-arounds read, and
// that never begin where a match could begin; searching them finds exactly the matches of the
// whole text. Finders need a folded text whose positions are the text's (`isOneToOne`).
namespace wrenloft::PatternWindows {

using Windows = std::vector<platform::Range16>;
using Finder = Windows (*)(const PrefilterText& text);

// Closing quotes at a line end, with the narration before them.
Windows paragraphEndCloseQuote(const PrefilterText& text);
// Opening quotes with a readout verb before them and a narration verb after them.
Windows artifactQuoteBeforeBeat(const PrefilterText& text);
Windows labelQuoteBeforeNarration(const PrefilterText& text);
// "said" with the words before it and the line after it.
Windows saidUnquotedLine(const PrefilterText& text);
// Sign and label words to the end of their line.
Windows artifactExtraCloseQuote(const PrefilterText& text);
Windows capsArtifactExtraCloseQuote(const PrefilterText& text);
// Question marks with their sentence.
Windows reportedQuestionMark(const PrefilterText& text);
// Writing verbs to the quote after the phrase they introduce.
Windows unopenedWrittenText(const PrefilterText& text);
// "asked," with its speaker and the quoted question after it.
Windows askedCommaQuestion(const PrefilterText& text);
// A comma and closing quote with the line before them and the tag after them.
Windows unopenedTaggedLine(const PrefilterText& text);

// Question words with the start mark before them and the few words after them, for the "the"
// typo questions.
Windows questionDidThe(const PrefilterText& text);
Windows questionAreThe(const PrefilterText& text);
Windows areTheMoving(const PrefilterText& text);
Windows didTheGo(const PrefilterText& text);
Windows modalTheSee(const PrefilterText& text);
Windows whatWasThe(const PrefilterText& text);
Windows whyDidThe(const PrefilterText& text);
// Question words to the end of their clause.
Windows whQuestionPeriod(const PrefilterText& text);
Windows yesNoQuestionPeriod(const PrefilterText& text);
// Negative contractions with the pronoun and period after them.
Windows tagQuestionPeriod(const PrefilterText& text);
// The lead words of the quoted-title rows to the word after the quoted title.
Windows titleQuote(const PrefilterText& text, const LiteralScanner& leads);
// Opening quotes to the next closing quote, when an action or speech verb stands between.
Windows beatInsideQuote(const PrefilterText& text);
Windows tagInsideQuote(const PrefilterText& text);
// A speech verb and its comma to the narration after the quotation it opens.
Windows tagCommaUnclosedQuote(const PrefilterText& text);
// "asked" with the quoted question and speaker before it, to the end of its clause.
Windows askedAfterQuestion(const PrefilterText& text);
// The same, with the closing quote after that stop.
Windows askedPeriodInsideQuote(const PrefilterText& text);
// A speech verb with the closing quote and speaker before it and the opening quote and word
// after it.
Windows tagBeforeQuotedConjunction(const PrefilterText& text);
// A speech verb and its comma with the closing quote and speaker before them, to the end of the
// quotation they resume and the beat after it.
Windows resumedQuoteBeforeBeat(const PrefilterText& text);
// A speech verb with the speaker and quotation before it.
Windows quoteWithoutTagComma(const PrefilterText& text);
// A beat verb with its subject and the stop and closing quotes before them.
Windows closeQuoteBeforeBeat(const PrefilterText& text);
// "ask" with the speaker, the closing quote and the quoted question before it.
Windows questionStopBeforeAsked(const PrefilterText& text);
// A speech verb and its period with the closing quote and pronoun before them and the next
// opening quote after them.
Windows tagPeriodBeforeQuote(const PrefilterText& text);
// A comma and closing quote with the two words after them.
Windows commaQuoteBeforeBeat(const PrefilterText& text);
// A stop and closing quote with the unquoted sentence before them and the stop before that.
Windows unopenedQuotedSentence(const PrefilterText& text);

// Opening quotes to the next closing quote or line break (and, past a line break, the blanks and
// words after it), when a capitalised word after a blank inside stands before what the row reads
// after the name: a comma or sentence mark, a sentence mark, a full stop or question mark, a full
// stop, or a blank.
Windows quotedNameBeforeMark(const PrefilterText& text);
Windows quotedNameBeforeStop(const PrefilterText& text);
Windows quotedNameBeforeQuestionStop(const PrefilterText& text);
Windows quotedNameBeforePeriod(const PrefilterText& text);
Windows quotedNameBeforeBlank(const PrefilterText& text);

// The stretches sorted, with overlapping or touching ones joined.
Windows merged(Windows windows);

}  // namespace wrenloft::PatternWindows
