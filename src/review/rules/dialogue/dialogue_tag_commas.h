#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// The comma a writer replaced by a period around a dialogue tag: “Fine.” she said becomes
// “Fine,” she said, and she said. “and then becomes she said, “and then. Each rule searches the
// whole text and gives its cards in match order, ranges in document units.
namespace wrenloft::ProofreadEngine {

// A period before a closing quote and a pronoun tag ("She said", "we whispered").
std::vector<WritingReviewSuggestion> commaBeforePronounTagSuggestions(std::u16string_view text,
                                                                      std::int64_t base);
std::vector<WritingReviewSuggestion> commaBeforePronounTagSuggestions(
    const ProofreadRuleScan& scan);
// The same before a lower-case pronoun tag; gives the same card as the rule above for it.
std::vector<WritingReviewSuggestion> commaBeforeLowercasePronounTagSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> commaBeforeLowercasePronounTagSuggestions(
    const ProofreadRuleScan& scan);
// A period before a closing quote and a name tag ("Grandma said"), unless the quotation is sign
// text, the tag leads into unquoted speech, or the verb takes an object ("answered the phone").
std::vector<WritingReviewSuggestion> commaBeforeNameTagSuggestions(std::u16string_view text,
                                                                   std::int64_t base);
std::vector<WritingReviewSuggestion> commaBeforeNameTagSuggestions(const ProofreadRuleScan& scan);
// A period after a tag when the next quotation goes on in lower case.
std::vector<WritingReviewSuggestion> commaAfterTagBeforeQuoteSuggestions(std::u16string_view text,
                                                                         std::int64_t base);
std::vector<WritingReviewSuggestion> commaAfterTagBeforeQuoteSuggestions(
    const ProofreadRuleScan& scan);
// A tag run straight into a quoted conjunction (” she said “but): a comma before the quote.
std::vector<WritingReviewSuggestion> commaAfterTagBeforeConjunctionSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> commaAfterTagBeforeConjunctionSuggestions(
    const ProofreadRuleScan& scan);

}  // namespace wrenloft::ProofreadEngine

namespace wrenloft::DialogueTagGuards {

// True when the quoted span around the location holds at least four letters and none in lower
// case (“EXIT.”): sign text, not speech.
bool isAllCapsQuotation(std::int64_t location, std::u16string_view text);
// True when the text after the tag (trimmed, lower-cased) goes on as unquoted speech: a comma,
// a blank and an opening quote, or one of a few speech openers ("no", "wait", "that's", …) as
// the whole rest or followed by a blank or a period.
bool tagStartsUnquotedSpeech(std::int64_t position, std::u16string_view text);
// True when "answered" or "replied" is followed by an object word (not an -ly adverb).
bool tagVerbTakesObject(std::u16string_view verb, std::int64_t position, std::u16string_view text);
// True when, past blanks, an opening quote and then a lower-case ASCII letter follow.
bool opensLowercaseQuotedLine(std::int64_t position, std::u16string_view text);

}  // namespace wrenloft::DialogueTagGuards
