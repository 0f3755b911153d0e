#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "review/rules/patterns/proofread_rule_scan.h"

// Commas that set off a name spoken to inside quoted speech ("“Come here, Petra.”"), all titled
// "Add direct-address comma" and of minor importance. None fires where the quoted words are
// read out ("…” Oskar read from the card") or quote a label, sign or title. Each rule takes the
// target text and its offset in the document (or a shared scan) and gives its cards in match
// order; listed in the order the punctuation pass calls them.
namespace wrenloft::ProofreadEngine {

// A quoted command that ends with a name: “Come here Petra.”
std::vector<WritingReviewSuggestion> addressCommaAfterImperativeSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommaAfterImperativeSuggestions(
    const ProofreadRuleScan& scan);
// An interjection, a name and more words: “Wait Petra you forgot this.”
std::vector<WritingReviewSuggestion> addressCommasAfterInterjectionSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommasAfterInterjectionSuggestions(
    const ProofreadRuleScan& scan);
// A quoted command, a name and a question word: “Tell me Oskar why you left.”
std::vector<WritingReviewSuggestion> addressCommasBeforeQuestionWordSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommasBeforeQuestionWordSuggestions(
    const ProofreadRuleScan& scan);
// A wh-question that ends with a name: “Where are you going Petra?”
std::vector<WritingReviewSuggestion> addressCommaInWhQuestionSuggestions(std::u16string_view text,
                                                                         std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommaInWhQuestionSuggestions(
    const ProofreadRuleScan& scan);
// A yes/no question that ends with a name and a period.
std::vector<WritingReviewSuggestion> addressCommaInYesNoQuestionSuggestions(
    std::u16string_view text, std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommaInYesNoQuestionSuggestions(
    const ProofreadRuleScan& scan);
// "It", "That" or "This has … on, in or with …" and a name: “It has mud on the hem Petra.”
std::vector<WritingReviewSuggestion> addressCommaAfterHasClauseSuggestions(std::u16string_view text,
                                                                           std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommaAfterHasClauseSuggestions(
    const ProofreadRuleScan& scan);
// A quoted sentence whose last word before the name is one of a fixed set: “You are safe now
// Petra.”
std::vector<WritingReviewSuggestion> addressCommaAfterLeadWordSuggestions(std::u16string_view text,
                                                                          std::int64_t base);
std::vector<WritingReviewSuggestion> addressCommaAfterLeadWordSuggestions(
    const ProofreadRuleScan& scan);

// True when the words, trimmed of blanks and double quotes, open with a command ("come",
// "wait", …), possibly after "then" or "please".
bool isImperativeOpening(std::u16string_view words);

// True when the words end with a naming verb and a word ("called Annual"), or read as a title:
// three or more words, each after the first capitalised or a small title word.
bool isTitleOrNamingPhrase(std::u16string_view words);

// True when the last word (letters and apostrophes) is one of the words after which a
// capitalised word reads as a name spoken to ("now", "safe", "again", …).
bool endsWithAddressLeadWord(std::u16string_view words);

}  // namespace wrenloft::ProofreadEngine
