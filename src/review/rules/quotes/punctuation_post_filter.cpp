/*
 * Finishes the punctuation pass by dropping cards that must not be shown, then removing repeats
 * and sorting the rest. The filter turns each card's document range into a local one, tests it
 * against the text and its protected Markdown, and then asks, for punctuation cards, whether they
 * sit on a label or display read-out. The all-caps label test works on the sentence around the
 * card: the sentence must name an object such as a screen or sign, and a run of capitals must
 * touch the card.
 */
#include "review/rules/quotes/punctuation_post_filter.h"

#include <optional>
#include <unordered_set>

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/normalize.h"
#include "review/rules/quotes/question_mark_suppression.h"
#include "review/rules/quotes/quote_rule_support.h"
#include "review/rules/quotes/stray_quote_rules.h"
#include "review/rules/text/literal_alternatives.h"
#include "review/rules/text/markdown_protected_ranges.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {
namespace {

using platform::BuiltinRegex;
using platform::Range16;

// The words are lower-case and matched whole, so callers pass lower-cased text, and "design" does
// not count as "sign". A word added here must also go into the list below, or screened searches
// will miss it.
const BuiltinRegex kLabelObjectWord{
    uR"re(\b(?:display|screen|sign|status|label|menu|folder|file|button|error|header|tooltip|terminal|log|sticker|plaque|box|message|warning)\b)re"};
// The words of kLabelObjectWord: a text holding none of them has no match.
const LiteralAlternatives kLabelObjectWords{
    u"display", u"screen", u"sign",  u"status", u"label",   u"menu",     u"folder",
    u"file",    u"button", u"error", u"header", u"tooltip", u"terminal", u"log",
    u"sticker", u"plaque", u"box",   u"message", u"warning"};
// A run starts with a capital letter and may go on over spaces and hyphens into further capitals
// or digits, so "ERROR 404" is one run. "The" gives none, because a lower-case letter follows its
// capital.
const BuiltinRegex kCapitalRun{uR"re(\b[A-Z][A-Z0-9]*(?:[ -]+[A-Z0-9]+)*\b)re"};

using review_text::decimal;

std::int64_t letterCount(std::u16string_view text) {
  std::int64_t letters = 0;
  for (char16_t unit : text) letters += review_text::isLetterUnit(unit) ? 1 : 0;
  return letters;
}

}  // namespace

bool namesLabelObject(std::u16string_view lowered, bool screened) {
  if (screened && !kLabelObjectWords.occursIn(lowered)) return false;
  return kLabelObjectWord->hasMatch(lowered);
}

// In "The screen said ERROR 404, try again." the comma is at 25, so the window covers 24 to 26.
// The run "ERROR 404" covers 16 to 24 and has five letters, so the two meet and the answer is
// true.
bool isAllCapsLabelContext(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const Range16 span = sentenceSpanAround(location, length, text);
  const std::u16string_view sentence = QuoteRuleSupport::rangeText(span, text);
  // The lower-cased copy serves only this word search; all offsets below refer to the sentence as
  // written, whose capitals the run pattern needs.
  if (!namesLabelObject(review_text::lowercased(sentence))) return false;
  const std::int64_t offset = location - span.location;
  if (offset < 0) return false;
  const std::int64_t windowStart = offset == 0 ? 0 : offset - 1;
  // The length is cut at the end of the sentence, so the window never reaches past it.
  const Range16 window{
      windowStart,
      std::min<std::int64_t>(length + 2, QuoteRuleSupport::textLength(sentence) - windowStart)};
  bool touches = false;
  kCapitalRun->forEachMatch(sentence, platform::kEntireText,
                            [&](const platform::RegexMatch& match) {
                              const Range16 run = match.range();
                              // Digits do not count here, so short runs such as "I" or "OK" are
                              // passed over. Returning true goes on to the next run; the search
                              // ends at the first one that touches.
                              if (letterCount(sentence.substr(run.location, run.length)) < 3)
                                return true;
                              touches = rangesMeet(run, window);
                              return !touches;
                            });
  return touches;
}

namespace ProofreadEngine {

// The title is not part of the key, so two rules proposing the same edit count as repeats. The
// separators keep location 1, length 23 apart from location 12, length 3.
std::u16string punctuationDedupeKey(const WritingReviewSuggestion& suggestion) {
  std::u16string key = decimal(suggestion.targetRange.location) + u"-" +
                       decimal(suggestion.targetRange.length) + u"-";
  if (!suggestion.options.empty()) key += platform::nfc(suggestion.options.front().replacement);
  return key;
}

std::vector<WritingReviewSuggestion> dedupeAndSortSuggestions(
    std::vector<WritingReviewSuggestion> suggestions) {
  std::unordered_set<std::u16string> seen;
  std::vector<WritingReviewSuggestion> kept;
  kept.reserve(suggestions.size());
  for (WritingReviewSuggestion& suggestion : suggestions) {
    // The key is built before the card is moved from, and insert reports true only for a key not
    // met before.
    if (seen.insert(punctuationDedupeKey(suggestion)).second) kept.push_back(std::move(suggestion));
  }
  stableSortBy(kept, punctuationPassOrder);
  return kept;
}

// Protected Markdown bars cards of every category, while the label tests apply to punctuation
// cards alone.
std::vector<WritingReviewSuggestion> filterPunctuationPassSuggestions(
    std::vector<WritingReviewSuggestion> collected, std::u16string_view text, std::int64_t base) {
  const std::int64_t size = QuoteRuleSupport::textLength(text);
  // Both indexes are built when a card first needs them and then reused. The second is built from
  // the first, so the protected ranges must be filled in before it.
  std::optional<ProtectedRangeIndex> protectedRanges;
  std::optional<QuoteScanning::UnmatchedCurlyClosingQuotes> unmatched;
  std::vector<WritingReviewSuggestion> kept;
  kept.reserve(collected.size());
  for (WritingReviewSuggestion& suggestion : collected) {
    const Range16 local{suggestion.targetRange.location - base, suggestion.targetRange.length};
    // Subtracting avoids adding location and length, which could overflow. With size 10, a card at
    // 8 of length 3 is dropped since 3 exceeds 2, while an insertion at 10 of length 0 stays.
    if (local.location < 0 || local.length < 0 || local.length > size - local.location) continue;
    if (!protectedRanges) protectedRanges.emplace(markdownProtectedRanges(text));
    if (protectedRanges->meets(local)) continue;
    if (suggestion.category == WritingReviewSuggestionCategory::punctuation) {
      bool unmatchedQuoteRemoval = false;
      // The title is compared word for word, so rewording it in the rule that makes the card would
      // end this exemption.
      if (suggestion.title == u"Remove stray quote" && local.length == 1) {
        if (!unmatched) unmatched.emplace(text, *protectedRanges);
        unmatchedQuoteRemoval = unmatched->isUnmatchedAt(local.location);
      }
      if (!unmatchedQuoteRemoval && (isDisplayReadoutContext(local.location, text) ||
                                     isAllCapsLabelContext(local.location, local.length, text))) {
        continue;
      }
    }
    kept.push_back(std::move(suggestion));
  }
  return kept;
}

// Filtering has to come first. Of two cards with the same edit, the earlier may be a punctuation
// card that the filter drops; removing repeats first would already have discarded the later one,
// and both would be lost.
std::vector<WritingReviewSuggestion> finishPunctuationPass(
    std::vector<WritingReviewSuggestion> collected, std::u16string_view text, std::int64_t base) {
  return dedupeAndSortSuggestions(
      filterPunctuationPassSuggestions(std::move(collected), text, base));
}

}  // namespace ProofreadEngine

}  // namespace wrenloft
