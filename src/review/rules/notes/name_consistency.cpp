/*
 * Finds words that look like misspellings of a name used often in the surrounding window and
 * offers the usual spelling on review-only cards. The window is counted once for name forms, and
 * an index built from those counts gives the near spellings for each word of the target text.
 * Words that have such a spelling then go through context tests for signs, quotations, first use
 * and sentence position before a card is made. Positions occur in three systems, the target text,
 * the window and the document, so each call must be given the right one.
 */
#include "review/rules/notes/name_consistency.h"

#include <algorithm>
#include <unordered_set>

#include "model/name_count_gate.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/notes/name_drift_context.h"
#include "review/rules/text/review_excerpt.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft::ProofreadEngine {

namespace {

using platform::Range16;

constexpr std::u16string_view kTitle = u"Name consistency";
constexpr std::u16string_view kExplanation =
    u"Possible name drift: this form is rare near a name used consistently elsewhere.";

std::u16string_view slice(std::u16string_view text, Range16 range) {
  return text.substr(static_cast<std::size_t>(range.location), static_cast<std::size_t>(range.length));
}

// The second argument must be the lowercase of the first; a difference between them then means
// that the form holds a capital.
bool hasUppercaseLetter(std::u16string_view form, std::u16string_view lower) { return form != lower; }

// Only the part after the last apostrophe is looked up, once curly apostrophes are made straight
// and the word lowercased: "Don’t" is looked up as "t".
bool isContraction(std::u16string_view word) {
  std::u16string folded(word);
  std::replace(folded.begin(), folded.end(), u'\u2019', u'\'');
  folded = review_text::lowercased(folded);
  const auto apostrophe = folded.rfind(u'\'');
  return apostrophe != std::u16string::npos && contractionSuffixes().contains(std::u16string_view(folded).substr(apostrophe + 1));
}

// Counts quote marks from the start of the text up to the location. Callers read an odd count as
// an open quotation, so a lost quote mark flips the answer for all that follows. The location must
// lie within the text.
std::int64_t doubleQuotesBefore(std::int64_t location, std::u16string_view text) {
  return std::count_if(text.begin(), text.begin() + location, [](char16_t unit) { return review_text::isDoubleQuote(unit); });
}

WritingReviewSuggestion nameSuggestion(Range16 documentRange, std::u16string_view word, std::u16string_view replacement,
                                       std::u16string_view excerpt) {
  WritingReviewSuggestion card;
  card.id = u"name-" + review_text::decimal(documentRange.location) + u"-" + review_text::decimal(documentRange.length) +
            u"-" + std::u16string(replacement);
  card.title = std::u16string(kTitle);
  card.category = WritingReviewSuggestionCategory::wordCleanup;
  card.targetRange = documentRange;
  card.originalText = std::u16string(word);
  card.excerpt = std::u16string(excerpt);
  card.explanation = std::u16string(kExplanation);
  const std::u16string spelling(replacement);
  card.options.push_back({u"replace-" + spelling, spelling, spelling, spelling, SentenceStructureConfidence::high});
  card.importance = ReviewImportance::worthALook;
  card.isReviewOnly = true;
  return card;
}

}  // namespace

// Tells whether one counted spelling is a plausible source for the form.
// NameDriftSpellings::candidates makes the same tests in an order suited to caching, so a changed
// threshold or test here has to be changed there too.
bool isNameDriftCandidate(const NameCount& entry, std::u16string_view form, std::u16string_view lower,
                          std::int64_t formCount, std::int64_t location, std::u16string_view text) {
  const auto& [spelling, count] = entry;
  if (count < 4) return false;
  const std::u16string spellingLower = review_text::lowercased(spelling);
  if (spellingLower == lower || excludedNameKeys().contains(spellingLower)) return false;
  if (!isNearMissSpelling(lower, spellingLower)) return false;
  const std::int64_t spellingChars = spellingLength(spelling);
  const std::int64_t formChars = spellingLength(form);
  // A shorter spelling is never offered inside an open quotation: the longer word may be speech.
  if (spellingChars < formChars && location > 0 && doubleQuotesBefore(location, text) % 2 != 0) return false;
  // The usual spelling may be at most two characters shorter: for a form of seven characters, one
  // of five is still allowed and one of four is not.
  if (spellingChars < formChars - 2) return false;
  return nameCountDominates(count, formCount, true);
}

NameDriftSpellings::NameDriftSpellings(const NameFormCounts& counts) : counts_(counts) {
  spellings_.reserve(counts.size());
  for (const auto& entry : counts) {
    // The index keeps pointers to the entries of the map passed in, so that map must outlive this
    // object and keep its entries. The lowercase spelling and length are stored because every new
    // form is compared with them.
    spellings_.push_back({&entry, review_text::lowercased(entry.first), spellingLength(entry.first)});
  }
}

// Results are cached by form, so the lowercase passed in must belong to that form. The method is
// const but fills the cache, so one object must not be used from several threads at once.
std::vector<NameCount> NameDriftSpellings::candidates(std::u16string_view form, std::u16string_view lower,
                                                      std::int64_t location, std::u16string_view text) const {
  auto found = byForm_.find(std::u16string(form));
  if (found == byForm_.end()) {
    // Every test of isNameDriftCandidate but the quotation test depends on the form alone.
    const auto own = counts_.find(std::u16string(form));
    // A form that was not counted in the window has zero uses, and the dominance test then runs
    // against zero.
    const std::int64_t formCount = own == counts_.end() ? 0 : own->second;
    const std::int64_t formChars = spellingLength(form);
    std::vector<Candidate> forForm;
    for (std::size_t i = 0; i < spellings_.size(); ++i) {
      const Spelling& spelling = spellings_[i];
      const std::int64_t count = spelling.entry->second;
      if (count < 4 || spelling.lower == lower || excludedNameKeys().contains(spelling.lower)) continue;
      if (!isNearMissSpelling(lower, spelling.lower)) continue;
      if (spelling.characters < formChars - 2 || !nameCountDominates(count, formCount, true)) continue;
      // The quotation test depends on the location, so the cache only records that it may apply.
      // The same form can lose this candidate inside speech and keep it outside.
      forForm.push_back({i, spelling.characters < formChars});
    }
    found = byForm_.emplace(std::u16string(form), std::move(forForm)).first;
  }
  std::vector<NameCount> kept;
  std::optional<bool> insideQuotation;
  for (const Candidate& candidate : found->second) {
    if (candidate.isShorter && location > 0) {
      // Counting quotes walks the text from its start, so it is done at most once per call and
      // only when a shorter spelling needs it.
      if (!insideQuotation) insideQuotation = doubleQuotesBefore(location, text) % 2 != 0;
      if (*insideQuotation) continue;
    }
    kept.emplace_back(*spellings_[candidate.spelling].entry);
  }
  return kept;
}

// Gives the spelling to offer for the word at the range, or nothing when it is no drift. The range
// is measured in the target text, while windowLocation is the same place measured in the window,
// since first use is looked up there.
std::optional<std::u16string> canonicalNameForDrift(Range16 range, const NameDriftText& text,
                                                    const NameDriftText& window, std::int64_t windowLocation,
                                                    const NameDriftSpellings& spellings) {
  const std::u16string_view word = slice(text.text(), range);
  std::u16string_view form = withoutPossessiveEnding(word);
  // "Roberts' room": an apostrophe after a final s makes a possessive, not another spelling.
  if (form.size() == word.size() && form.size() > 2 && review_text::isApostrophe(form.back()) &&
      form[form.size() - 2] == u's') {
    form.remove_suffix(1);
  }
  const std::u16string lower = review_text::lowercased(form);
  if (startsWithUppercase(word)) {
    // A capitalised word needs three characters and a lowercase one four, as short ordinary words
    // resemble names too easily. A word such as "iPhone", with a capital after a small first
    // letter, is dropped here.
    if (spellingLength(form) < 3) return std::nullopt;
  } else if (spellingLength(form) < 4 || hasUppercaseLetter(form, lower)) {
    return std::nullopt;
  }
  if (isContraction(word) || excludedNameKeys().contains(lower)) return std::nullopt;
  // Every test here only filters: the spellings to drift from are looked up before the costlier
  // context tests, since most words have none.
  std::vector<NameCount> candidates = spellings.candidates(form, lower, range.location, text.text());
  if (candidates.empty()) return std::nullopt;
  if (text.isAllCapsSignageWord(range) || text.opensQuotedImperative(range) || text.isInsideQuotedSignText(range)) {
    return std::nullopt;
  }
  // Only the first candidate after sorting goes on. If a later test rejects it, the next one is
  // not tried.
  sortNameCounts(candidates);
  const std::u16string& canonical = candidates.front().first;
  // A word written before the name is first introduced is no drift of it, unless it is a common
  // word that only happens to be capitalised.
  if (const auto firstUse = window.firstNameFormLocation(canonical);
      firstUse && windowLocation < *firstUse && !reviewCommonWords().contains(lower)) {
    return std::nullopt;
  }
  // A lowercase word is taken for a name only where it stands as the acting subject at the start
  // of a sentence; elsewhere it is left as an ordinary word.
  if (!hasUppercaseLetter(form, lower) && !isSentenceStartActionSubject(range, text.text())) return std::nullopt;
  // The comparison ran on the bare form, so the possessive ending is put back. For "Robrets'" the
  // form is "Robrets", and the canonical "Roberts" comes back as "Roberts'".
  if (word.size() > form.size()) return canonical + std::u16string(word.substr(form.size()));
  return canonical;
}

std::optional<std::u16string> canonicalNameForDrift(Range16 range, const NameDriftText& text,
                                                    const NameDriftText& window, std::int64_t windowLocation,
                                                    const NameFormCounts& counts) {
  // This overload indexes all the counts again on each call. A caller with many words should build
  // one NameDriftSpellings and share it, as nameConsistencySuggestions does.
  return canonicalNameForDrift(range, text, window, windowLocation, NameDriftSpellings(counts));
}

std::vector<WritingReviewSuggestion> nameConsistencySuggestions(std::u16string_view text, std::u16string_view window,
                                                                std::int64_t windowOffset, std::int64_t base,
                                                                WritingReviewMode mode) {
  std::vector<WritingReviewSuggestion> cards;
  const NameDriftText windowReading(window);
  // base and windowOffset are both document offsets, so their difference places the target text in
  // the window: base 500 with a window at 300 gives 200. A window that starts after the text is
  // clamped to zero.
  const NameFormCounts counts = windowReading.nameFormCounts(
      {std::max<std::int64_t>(0, base - windowOffset), review_text::textLength(text)}, false, true);
  if (counts.empty()) return cards;
  const NameDriftText textReading(text);
  const NameDriftSpellings spellings(counts);
  const std::u16string excerpt = reviewExcerpt(text);
  std::unordered_set<std::u16string> seen;
  std::int64_t consumedUpTo = 0;
  forEachNameWord(text, [&](const Range16 matched) {
    // Widening a word over its apostrophes can take in later matches. If a match is widened to end
    // at 17, one that starts at 16 is skipped, so no part of a word is judged twice.
    if (matched.location < consumedUpTo) return true;
    const Range16 range = wordRangeWithApostrophes(matched, text);
    consumedUpTo = std::max(consumedUpTo, range.end());
    // Every test here only filters, so the word's own spelling test runs first: most words have
    // no usual spelling to drift from and never reach the costlier context tests.
    const auto spelling =
        canonicalNameForDrift(range, textReading, windowReading, range.location + base - windowOffset, spellings);
    if (!spelling) return true;
    if (isPartOfFixedPhrase(range, text) || textReading.isRepeatedMultiWordName(range) ||
        textReading.isBareNameListSentence(range) || textReading.isMetaTextLine(range)) {
      return true;
    }
    const std::u16string_view word = slice(text, range);
    const std::u16string key = review_text::decimal(range.location + base) + u"-" + std::u16string(word) + u"-" + *spelling;
    // The range moves from text to document offsets here, and the key does the same, so a repeat
    // of the same place, word and spelling adds no second card.
    if (seen.insert(key).second) cards.push_back(nameSuggestion({range.location + base, range.length}, word, *spelling, excerpt));
    return true;
  });
  // The limit is applied after the whole text has been read, so the earliest cards are kept: six
  // in strict mode, four otherwise.
  const std::size_t limit = mode == WritingReviewMode::strict ? 6 : 4;
  if (cards.size() > limit) cards.resize(limit);
  return cards;
}

}  // namespace wrenloft::ProofreadEngine
