/*
 * Each card is routed by its lower-cased title to the context tests that could show it would
 * correct text that is right as it stands. Name cards are settled first by tests of their own,
 * while the rest pass a literal-text check, then the dialogue-sentence check, then at most one
 * test tied to their title. The tests read one LiteralTextScreen, which also supplies the body
 * text.
 */
#include "review/proofread/proofread_screening.h"

#include <algorithm>
#include <array>
#include <string>

#include "review/shared/quoted_text_guards.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

namespace {

using namespace CardContextTests;

constexpr std::int64_t kStrayQuoteReach = 180;

// Compared whole with a lower-cased title, so an entry containing a capital would never match.
constexpr std::array<std::u16string_view, 9> kDialogueFixTitles{
    u"lowercase dialogue tag",       u"add direct-address comma",     u"move punctuation inside quote",
    u"remove stray quote",           u"use comma before dialogue tag", u"use comma after dialogue tag",
    u"dialogue comma",               u"split dialogue beat",           u"split action beat"};

bool contains(std::u16string_view text, std::u16string_view part) { return text.find(part) != std::u16string_view::npos; }

// Used both for the literal-text check and for the final test, so a wording added here gets both.
bool isDoubledWordTitle(std::u16string_view t) {
  return t.starts_with(u"remove doubled") || contains(t, u"repeated word") || contains(t, u"duplicate word");
}

// True means keep, the reverse of the public functions, so the caller negates it. A card without
// options is dropped, since the later tests need a replacement.
bool survivesAsNameCard(const LiteralTextScreen& screen, const WritingReviewSuggestion& card) {
  const std::u16string_view body = screen.text();
  const auto& range = card.targetRange;
  if (card.options.empty()) return false;
  // Must come before the tests that read the body at this range. An end equal to the text length
  // is allowed, so a card on the last word passes.
  if (range.location < 0 || range.length < 0 || range.end() > review_text::textLength(body)) return false;
  if (screen.touchesLiteralText(range.location, range.length)) return false;
  if (isNameDiscussedAsLiteral(range.location, range.length, body)) return false;
  const std::u16string& replacement = card.options.front().replacement;
  if (isPluralOrPossessiveVariant(card.originalText, replacement)) return false;
  return isNameRepeatedNearby(replacement, range.location, range.length, body);
}

}  // namespace

bool isDialogueFixInLiteralContext(const WritingReviewSuggestion& suggestion, std::u16string_view lowerCaseTitle,
                                   std::u16string_view body) {
  const ReviewContext context;
  return isDialogueFixInLiteralContext(suggestion, lowerCaseTitle, LiteralTextScreen(context, body));
}

bool isDialogueFixInLiteralContext(const WritingReviewSuggestion& suggestion, std::u16string_view lowerCaseTitle,
                                   const LiteralTextScreen& screen) {
  const std::u16string_view body = screen.text();
  if (std::find(kDialogueFixTitles.begin(), kDialogueFixTitles.end(), lowerCaseTitle) == kDialogueFixTitles.end()) {
    return false;
  }
  const auto& range = suggestion.targetRange;
  const platform::Range16 sentence = sentenceBoundsAround(range.location, range.length, body);
  // The whole sentence is tested, so quoted text elsewhere in it also stops the fix.
  if (screen.touchesQuotedOrSignText(sentence.location, sentence.length)) return true;
  if (lowerCaseTitle != u"remove stray quote") return false;
  // The window keeps its full width near the start of the text: what it loses before the card it
  // reaches further after it.
  const std::int64_t start = std::max<std::int64_t>(0, range.location - kStrayQuoteReach);
  // A one-unit card at 500 gives 320 to 681, 180 units each side. At 50 the start is clamped to 0
  // and the end is 361, 310 units past the card.
  const std::int64_t end = std::min(start + range.length + 2 * kStrayQuoteReach, review_text::textLength(body));
  return end > start && screen.touchesQuotedOrSignText(start, end - start);
}

bool isSuppressedProofreadSuggestion(const ReviewContext& context, const WritingReviewSuggestion& suggestion,
                                     std::u16string_view body) {
  return isSuppressedProofreadSuggestion(LiteralTextScreen(context, body), suggestion);
}

bool isSuppressedProofreadSuggestion(const LiteralTextScreen& screen, const WritingReviewSuggestion& suggestion) {
  const std::u16string_view body = screen.text();
  const std::u16string t = review_text::lowercased(suggestion.title);
  const auto& range = suggestion.targetRange;
  if (t == u"name consistency") return !survivesAsNameCard(screen, suggestion);
  // Broader than the nine dialogue titles, as "quote" or "dialogue" anywhere in the title is
  // enough. "split action beat" contains neither and meets only the next check.
  if (t == u"use question mark" || t == u"add direct-address comma" || isDoubledWordTitle(t) || contains(t, u"quote") ||
      contains(t, u"dialogue")) {
    if (screen.touchesLiteralText(range.location, range.length)) return true;
  }
  // Must precede the title tests below, which return their answer directly and would otherwise
  // skip it for titles such as "dialogue comma".
  if (isDialogueFixInLiteralContext(suggestion, t, screen)) return true;
  if (t == u"remove stray quote") return isStrayQuoteDiscussedAsLiteral(suggestion, body);
  if (t == u"dialogue comma" || t == u"lowercase dialogue tag") return isReportedSaidOrNotAsking(suggestion, body);
  if (isDoubledWordTitle(t)) return isDoubledWordIntended(suggestion, body);
  if (t == u"use question mark") return isQuestionMarkIntended(suggestion, body);
  if (t == u"add direct-address comma") return isNotDirectAddress(suggestion, body);
  return false;
}

}  // namespace wrenloft
