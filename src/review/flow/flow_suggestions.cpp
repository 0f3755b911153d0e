/*
 * Turns a sentence-structure note into a suggestion card with one ready replacement.
 * makePunctuationSuggestion settles the range to replace first, and fixFor then builds the new
 * text from exactly the characters in that range, so the two must change together. For splices and
 * missing commas the range grows to take in the next word, because its capital changes along with
 * the punctuation. A note without a mechanical fix, or with a range outside the body, yields no
 * card.
 */
#include "review/flow/flow_suggestions.h"

#include <algorithm>
#include <string>
#include <vector>

#include "review/flow/flow_words.h"
#include "review/rules/text/review_suggestion.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

namespace {

using platform::Range16;
using Category = SentenceStructureCategory;
using Action = SentenceStructureAction;

constexpr bool isClosingQuote(char16_t unit) {
  return unit == u'"' || unit == u'\'' || unit == u'\u2019' || unit == u'\u201D';
}
// Letters are ASCII only, so a word ends at the first other letter. In "élan" nothing is taken; in
// "café" the range stops after "caf" and the rest stays untouched in the body.
constexpr bool isASCIILetter(char16_t unit) { return (unit >= u'a' && unit <= u'z') || (unit >= u'A' && unit <= u'Z'); }
constexpr bool isASCIIUpper(char16_t unit) { return unit >= u'A' && unit <= u'Z'; }
constexpr bool isASCIILower(char16_t unit) { return unit >= u'a' && unit <= u'z'; }

// Whitespace and newlines; a surrogate half always stops the walk.
bool isSkippableBlank(char16_t unit) { return !review_text::isSurrogate(unit) && review_text::isBlank(unit); }

// The comma, the closing quotes and blanks after it and the next word: a period there ends the
// first sentence and capitalises the next.
Range16 commaSpliceFixRange(Range16 noteRange, std::u16string_view body) {
  const std::int64_t n = review_text::textLength(body);
  if (noteRange.location >= n) return {noteRange.location, 0};
  // Steps over the comma itself, so the length is at least 1. In "late, she left" the comma is at
  // 4 and "she" ends at 9, which gives a range of 5 units.
  std::int64_t i = noteRange.location + 1;
  while (i < n && isClosingQuote(body[i])) ++i;
  while (i < n && isSkippableBlank(body[i])) ++i;
  while (i < n && isASCIILetter(body[i])) ++i;
  return {noteRange.location, std::max<std::int64_t>(i - noteRange.location, 1)};
}

// From the note's location to the end of a capitalised subject-starter word after blanks, or an
// insertion point there.
Range16 missingCommaFixRange(Range16 noteRange, std::u16string_view body) {
  const std::int64_t n = review_text::textLength(body);
  std::int64_t i = noteRange.location;
  while (i < n && isSkippableBlank(body[i])) ++i;
  // A blank must have been skipped; otherwise the location touches a word and only an insertion is
  // offered.
  if (i > noteRange.location && i < n && isASCIIUpper(body[i])) {
    std::int64_t end = i;
    while (end < n && isASCIILetter(body[end])) ++end;
    const std::u16string_view word = body.substr(static_cast<std::size_t>(i), static_cast<std::size_t>(end - i));
    // Words in capitals throughout keep their form. This covers the one-letter word "I", which
    // commaInsertion would otherwise turn into "i".
    const bool allCapitals = std::all_of(word.begin(), word.end(), isASCIIUpper);
    if (!allCapitals && flow::subjectStarterWords().contains(review_text::lowercased(word))) return {noteRange.location, end - noteRange.location};
  }
  return {noteRange.location, 0};
}

// Expects the comma as the first unit and replaces it, keeping the quotes and blanks that follow:
// ", she" becomes ". She".
std::u16string periodReplacement(std::u16string_view fix) {
  if (fix.size() < 2) return u".";
  std::size_t i = 1;
  while (i < fix.size() && isClosingQuote(fix[i])) ++i;
  while (i < fix.size() && isSkippableBlank(fix[i])) ++i;
  std::size_t end = i;
  while (end < fix.size() && isASCIILetter(fix[end])) ++end;
  std::u16string word(fix.substr(i, end - i));
  // A word with a capital further in, such as "eBook", keeps its lowercase start, since its
  // spelling is deliberate.
  const bool laterCapital = word.size() > 1 && std::any_of(word.begin() + 1, word.end(), isASCIIUpper);
  if (!word.empty() && isASCIILower(word[0]) && !laterCapital) word[0] = static_cast<char16_t>(word[0] - u'a' + u'A');
  return u"." + std::u16string(fix.substr(1, i - 1)) + word;
}

std::u16string commaInsertion(std::u16string_view fix) {
  std::size_t i = 0;
  while (i < fix.size() && isSkippableBlank(fix[i])) ++i;
  // An empty range is a plain insertion. missingCommaFixRange does not return blanks alone, so
  // none are lost here.
  if (i == fix.size()) return u",";
  std::u16string rest(fix.substr(i));
  // The word no longer opens a sentence once the comma precedes it, so " She" becomes ", she".
  if (isASCIIUpper(rest[0])) rest[0] = static_cast<char16_t>(rest[0] - u'A' + u'a');
  return u"," + std::u16string(fix.substr(0, i)) + rest;
}

// The views point at string literals, which outlive the struct; a title or label built at run time
// would need a string of its own.
struct Fix {
  std::u16string_view title;
  std::u16string_view label;
  std::u16string replacement;
};

std::optional<Fix> fixFor(const SentenceStructureNote& note, std::u16string_view original) {
  switch (note.category) {
    case Category::commaSplice: return Fix{u"Split comma splice", u".", periodReplacement(original)};
    case Category::missingComma: return Fix{u"Add comma", u",", commaInsertion(original)};
    case Category::unnecessaryComma: return Fix{u"Remove comma", u"Remove", u""};
    case Category::badSemicolon:
      // Any action other than comma removes the semicolon, which an empty replacement expresses.
      if (note.action == Action::comma) return Fix{u"Fix semicolon", u",", u","};
      return Fix{u"Fix semicolon", u"Remove", u""};
    case Category::questionPunctuation:
      if (note.action == Action::period) return Fix{u"Use period", u".", u"."};
      return Fix{u"Question mark", u"?", u"?"};
    case Category::dialoguePunctuation:
      // Other dialogue notes have no single replacement to offer, so they produce no card.
      if (note.action == Action::comma) return Fix{u"Dialogue comma", u",", u","};
      return std::nullopt;
    default: return std::nullopt;
  }
}

ReviewImportance importanceFor(const SentenceStructureNote& note) {
  if (note.category == Category::dialoguePunctuation) {
    // Dialogue notes do not sink to minor, even at low confidence.
    return note.confidence == SentenceStructureConfidence::high ? ReviewImportance::important : ReviewImportance::worthALook;
  }
  switch (note.confidence) {
    case SentenceStructureConfidence::high:
      // Depends on the wording of the note: a missing comma of high confidence counts as important
      // only if its explanation contains "Mechanical" with that capital. Rewording it changes the
      // importance.
      if (note.category == Category::missingComma && note.explanation.find(u"Mechanical") == std::u16string::npos) {
        return ReviewImportance::worthALook;
      }
      return ReviewImportance::important;
    case SentenceStructureConfidence::medium: return ReviewImportance::worthALook;
    case SentenceStructureConfidence::low: return ReviewImportance::minor;
  }
  return ReviewImportance::minor;
}

}  // namespace

std::optional<WritingReviewSuggestion> makePunctuationSuggestion(const SentenceStructureNote& note,
                                                                 std::u16string_view body) {
  if (note.category == Category::rhythmNote || note.category == Category::clarity) return std::nullopt;
  const std::int64_t n = review_text::textLength(body);
  // Checked before the range helpers and substr, which cast to unsigned and would turn a negative
  // location into a huge one.
  if (note.targetRange.location < 0 || note.targetRange.length < 0 || note.targetRange.end() > n) return std::nullopt;
  Range16 fix = note.targetRange;
  if (note.category == Category::commaSplice) fix = commaSpliceFixRange(note.targetRange, body);
  if (note.category == Category::missingComma) fix = missingCommaFixRange(note.targetRange, body);
  if (fix.location < 0 || fix.end() > n) return std::nullopt;
  const std::u16string_view original =
      body.substr(static_cast<std::size_t>(fix.location), static_cast<std::size_t>(fix.length));
  const std::optional<Fix> chosen = fixFor(note, original);
  if (!chosen) return std::nullopt;

  WritingReviewSuggestion card;
  const std::string raw(toRaw(note.category));
  // The id comes from the category and the final range, so the same fix at the same place gets the
  // same id again, while an edit earlier in the text changes it.
  card.id = u"punctuation-" + std::u16string(raw.begin(), raw.end()) + u"-" + review_text::decimal(fix.location) + u"-" +
            review_text::decimal(fix.length);
  card.title = std::u16string(chosen->title);
  card.category = WritingReviewSuggestionCategory::punctuation;
  card.targetRange = fix;
  card.originalText = std::u16string(original);
  // The excerpt still shows the note's own range, even where the range to replace has been
  // widened.
  card.excerpt = note.excerpt;
  card.explanation = note.explanation;
  card.options.push_back({u"punctuation-" + std::u16string(chosen->label) + u"-" +
                              review_text::decimal(reviewTextHash(chosen->replacement)),
                          std::u16string(chosen->label), chosen->replacement, chosen->replacement, note.confidence});
  card.importance = importanceFor(note);
  card.isReviewOnly = false;
  return card;
}

}  // namespace wrenloft
