/*
 * Compares the words of a text with one another to find spellings that disagree: a word seen both
 * capitalised and in lower case, or two capitalised words a few edits apart. Both finders walk the
 * matches of the same word pattern, discard short, all-capital and function words, and compare the
 * rest by lower-cased form. The capitalisation finder reports each mixed word, while the name
 * finder runs only on text that discusses spelling and stops at its first close pair. Neither
 * depends on hash order: one keeps a list of first appearances, the other sorts its words.
 */
#include <algorithm>
#include <map>
#include <unordered_map>

#include "platform/unicode/builtin_regex.h"
#include "review/rules/notes/name_drift_context.h"
#include "review/rules/notes/name_drift_scanning.h"
#include "review/rules/notes/proofread_notes.h"
#include "review/rules/patterns/proofread_pattern_table.h"
#include "review/rules/text/ascii_words.h"
#include "review/rules/text/review_excerpt.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"
#include "review/rules/text/review_word_lists.h"

namespace wrenloft {
namespace ProofreadEngine {
namespace {

constexpr std::u16string_view kCapitalizationTitle = u"Capitalization consistency";
constexpr std::u16string_view kCapitalizationMessage =
    u"This word appears with mixed capitalization in the selection. Check whether it is a proper "
    u"name or a common noun.";
constexpr std::u16string_view kNameTitle = u"Name consistency";
constexpr std::u16string_view kNameMessage =
    u"These names are very close. Check whether both spellings are intentional.";


}  // namespace

std::vector<ProofreadSelectionNote> capitalizationConsistencyNotes(std::u16string_view text,
                                                                   std::int64_t base) {
  // First occurrence of each lower-cased key, capitalised and not; the capitalised keys in the
  // order they first appear so that the result does not depend on hashing.
  std::unordered_map<std::u16string, platform::Range16> capitalized;
  std::unordered_map<std::u16string, platform::Range16> lowercase;
  std::vector<std::u16string> capitalizedOrder;
  ProofreadPatterns::noteASCIIWordRegex.regex().forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const platform::Range16 range = match.range();
    const std::u16string_view word = text.substr(range.location, range.length);
    // An all-capital word has to go here, because only the first letter is looked at below:
    // "RIVER" would otherwise count as the capitalised form of "river".
    if (word.size() < 4 || isAllUppercase(word)) return true;
    std::u16string key = review_text::lowercased(word);
    if (reviewFunctionWords().contains(key)) return true;
    if (isASCIIUpper(word.front())) {
      // emplace leaves an existing entry alone, so the stored range stays that of the first
      // occurrence. The key is copied into the map and only then moved into the order list.
      if (capitalized.emplace(key, range).second) capitalizedOrder.push_back(std::move(key));
    } else {
      lowercase.emplace(std::move(key), range);
    }
    return true;
  });

  std::vector<ProofreadSelectionNote> notes;
  std::u16string excerpt;
  for (const std::u16string& key : capitalizedOrder) {
    // A word needs an entry in both maps: "The River rose. We left the river." gives one note, on
    // "River". A capital at the start of a sentence counts like any other.
    if (!lowercase.contains(key)) continue;
    if (notes.empty()) excerpt = reviewExcerpt(text);
    const platform::Range16 range = capitalized.at(key);
    notes.push_back(makeProofreadNote(kCapitalizationTitle, range.location, range.length, base, excerpt,
                                      kCapitalizationMessage, ReviewImportance::worthALook));
  }
  return notes;
}

std::vector<ProofreadSelectionNote> nameConsistencyNotes(std::u16string_view text, std::int64_t base) {
  if (!isSpellingDiscussion(text)) return {};

  struct Spelling {
    std::u16string word;
    std::u16string lowered;
    std::int64_t length = 0;  // in characters
    platform::Range16 range;
  };
  std::vector<Spelling> spellings;
  std::unordered_map<std::u16string, size_t> seen;
  ProofreadPatterns::noteASCIIWordRegex.regex().forEachMatch(text, platform::kEntireText, [&](const platform::RegexMatch& match) {
    const platform::Range16 range = match.range();
    // Apostrophes are peeled off both ends before the tests, so 'Marlow' in single quotes is
    // judged by its M and by its six letters. The stored range still covers the whole match,
    // apostrophes included.
    std::u16string_view word = text.substr(range.location, range.length);
    while (!word.empty() && review_text::isApostrophe(word.front())) word.remove_prefix(1);
    while (!word.empty() && review_text::isApostrophe(word.back())) word.remove_suffix(1);
    if (word.empty() || !isASCIIUpper(word.front()) || word.size() < 4 || isAllUppercase(word)) return true;
    std::u16string lowered = review_text::lowercased(word);
    if (reviewFunctionWords().contains(lowered) || reviewCommonWords().contains(lowered)) return true;
    // Keyed by the exact spelling, not the lower-cased one, so "Mackay" and "MacKay" stay two
    // entries. Their lower-cased distance is 0, which makes them a close pair.
    if (seen.emplace(std::u16string(word), spellings.size()).second) {
      spellings.push_back({std::u16string(word), std::move(lowered), spellingLength(word), range});
    }
    return true;
  });

  // Sorting by spelling decides which pair is met first and which word of it carries the note.
  // That word is the one that sorts first, not necessarily the one that comes first in the text.
  std::stable_sort(spellings.begin(), spellings.end(), [](const Spelling& a, const Spelling& b) {
    return compareReviewTextKeys(a.word, b.word) < 0;
  });
  for (size_t i = 0; i < spellings.size(); ++i) {
    for (size_t j = i + 1; j < spellings.size(); ++j) {
      const Spelling& a = spellings[i];
      const Spelling& b = spellings[j];
      // Each edit changes the length by at most one, so a length gap above 2 already rules out a
      // distance of 2 and skips the costlier test without losing a pair. The first-letter test is
      // a rule of its own: "Kathryn" and "Cathryn" are one edit apart but are not reported.
      if (a.word.front() != b.word.front() || std::abs(a.length - b.length) > 2) continue;
      if (levenshteinDistance(a.lowered, b.lowered) > 2) continue;
      // "Marlow" and "Marlowe" are one edit apart and end the search here; further close pairs are
      // not looked for.
      return {makeProofreadNote(kNameTitle, a.range.location, a.range.length, base, reviewExcerpt(text),
                                kNameMessage, ReviewImportance::worthALook)};
    }
  }
  return {};
}

}  // namespace ProofreadEngine

std::int64_t levenshteinDistance(std::u16string_view a, std::u16string_view b) {
  return nameEditDistance(a, b);
}

}  // namespace wrenloft
