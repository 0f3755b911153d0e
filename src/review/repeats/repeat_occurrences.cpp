/*
 * Describes the surroundings of a place in a text: the heading above it, its sentence with up to
 * four words on either side, and its paragraph with the neighbouring ones. It also decides whether
 * a word or phrase is worth looking up. The place functions work outward from the given offset and
 * clamp it first, so a stale offset still gives a range inside the text. occurrenceSentenceContext
 * cuts out the sentence with occurrenceSentenceRange and then steps through it word by word with
 * WordRuns. Offsets are UTF-16 units throughout, and no state is kept apart from a fixed word
 * list.
 */
#include "review/repeats/repeat_occurrences.h"

#include <unicode/uchar.h>
#include <unicode/utf16.h>

#include <algorithm>
#include <array>
#include <vector>

#include "persistence/persistence_utilities.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/utf.h"
#include "review/rules/text/repeats_words.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft {

namespace {

using platform::Range16;

constexpr bool isSentenceTerminator(char16_t unit) { return review_text::isSentenceOrLineEnd(unit); }

// The word pattern's classes per code point: a word starts at a letter (L*) and runs on over
// letters, combining marks (M*) and straight or curly apostrophes.
bool isWordStartScalar(char32_t scalar) { return (U_GET_GC_MASK(scalar) & U_GC_L_MASK) != 0; }
// Digits and hyphens are not word characters, so "well-known" is walked as two words.
bool isWordScalar(char32_t scalar) {
  return review_text::isApostropheScalar(scalar) || (U_GET_GC_MASK(scalar) & (U_GC_L_MASK | U_GC_M_MASK)) != 0;
}

// The text's words as the Repeats word pattern finds them, walked outward from one place without
// matching the whole text: each maximal run of word units that holds a letter is one word, from
// its first letter to the run's end, because the pattern's tail takes in the whole run.
class WordRuns {
 public:
  explicit WordRuns(std::u16string_view text) : text_(text), size_(static_cast<std::int64_t>(text.size())) {}

  // The first word that ends after `from`, or none.
  std::optional<Range16> wordEndingAfter(std::int64_t from) const {
    // A place between the halves of a surrogate pair belongs to the pair's character.
    if (from > 0 && from < size_ && U16_IS_TRAIL(text_[from]) && U16_IS_LEAD(text_[from - 1])) --from;
    // A place inside a run goes back to the run's start, because the word began earlier. In "cat
    // sat", place 1 gives "cat" at 0, while place 3, the space, moves on to "sat" at 4.
    std::int64_t run = isWordAt(from) ? runStart(from) : nextRun(from);
    while (run < size_) {
      const std::int64_t end = runEnd(run);
      // A run of apostrophes or marks alone holds no word and is stepped over.
      if (auto word = wordIn(run, end); word && word->end() > from) return word;
      run = nextRun(end);
    }
    return std::nullopt;
  }

  // The word before the one starting at `start`, or none.
  std::optional<Range16> wordBefore(std::int64_t start) const {
    // Leaves the current word's whole run first, including an apostrophe before its first letter,
    // as in "'tis", where the word starts at 1 but the run at 0.
    std::int64_t end = runStart(start);
    while (end > 0) {
      while (end > 0 && !isWordBefore(end)) end = previous(end);
      if (end == 0) return std::nullopt;
      const std::int64_t run = runStart(end);
      if (auto word = wordIn(run, end)) return word;
      // This run held no letter, so the search goes on to its left.
      end = run;
    }
    return std::nullopt;
  }

  // The word after one ending at `end`, or none.
  std::optional<Range16> wordAfter(std::int64_t end) const { return wordEndingAfter(end); }

 private:
  // The index must lie inside the text; the callers compare it with size_ before asking.
  char32_t scalarAt(std::int64_t index, std::size_t* length) const {
    return platform::codePointAt(text_, static_cast<std::size_t>(index), length);
  }
  bool isWordAt(std::int64_t index) const {
    std::size_t length = 0;
    return index < size_ && isWordScalar(scalarAt(index, &length));
  }
  // Steps back over a whole code point, so a surrogate pair is never split. The index must be
  // above 0.
  std::int64_t previous(std::int64_t index) const {
    std::size_t length = 1;
    platform::codePointBefore(text_, static_cast<std::size_t>(index), &length);
    return index - static_cast<std::int64_t>(length);
  }
  bool isWordBefore(std::int64_t index) const {
    std::size_t length = 1;
    return index > 0 && isWordScalar(platform::codePointBefore(text_, static_cast<std::size_t>(index), &length));
  }
  std::int64_t runStart(std::int64_t index) const {
    while (isWordBefore(index)) index = previous(index);
    return index;
  }
  // Returns the index unchanged when no word character stands there.
  std::int64_t runEnd(std::int64_t index) const {
    std::size_t length = 0;
    while (index < size_ && isWordScalar(scalarAt(index, &length))) index += static_cast<std::int64_t>(length);
    return index;
  }
  // Returns size_ when no run is left, which is what ends the loop in wordEndingAfter.
  std::int64_t nextRun(std::int64_t index) const {
    std::size_t length = 0;
    while (index < size_ && !isWordScalar(scalarAt(index, &length))) index += static_cast<std::int64_t>(length);
    return index;
  }
  // Drops what precedes the first letter but keeps the tail: "'tis" gives location 1, length 3,
  // and "dogs'" keeps its apostrophe.
  std::optional<Range16> wordIn(std::int64_t start, std::int64_t end) const {
    std::size_t length = 0;
    for (std::int64_t index = start; index < end; index += static_cast<std::int64_t>(length)) {
      if (isWordStartScalar(scalarAt(index, &length))) return Range16{index, end - index};
    }
    return std::nullopt;
  }

  // A view, not a copy: the text must outlive this object.
  std::u16string_view text_;
  // The text's length as a signed number, to compare directly with the signed offsets.
  std::int64_t size_;
};

std::u16string lowercasedWord(std::u16string_view text, Range16 word) {
  return review_text::lowercased(text.substr(static_cast<std::size_t>(word.location), static_cast<std::size_t>(word.length)));
}

// Trimmed, "’" as "'", lower-cased: the form the look-up tests and stop words use.
std::u16string lookUpForm(std::u16string_view word) {
  // The stop list spells its contractions with a straight apostrophe and in lower case, so a word
  // has to take this form before it is looked up there.
  std::u16string form(review_text::trimmedBlanks(word));
  std::replace(form.begin(), form.end(), u'\u2019', u'\'');
  return review_text::lowercased(form);
}

// Takes text of at least three characters that is not a stop word, consists of letters and hyphens
// (and spaces for a phrase) and holds a plain vowel or "y". "hmm" fails for want of a vowel. The
// stop test sees the phrase as a whole, so "the door" is not refused because of "the".
bool isLookupWorthy(std::u16string_view text, bool blanksAllowed) {
  const std::u16string word = lookUpForm(text);
  if (platform::graphemeCount(word) <= 2 || isLookUpStopWord(word)) return false;
  bool onlyLetters = true;
  // Only the first code point of each character is tested, so a combining mark does not disqualify
  // its letter. Returning false stops the walk at the first character that fails.
  review_text::forEachCharacter(word, [&](std::int64_t, std::int64_t, char32_t first) {
    onlyLetters = review_text::isLetterScalar(first) || first == U'-' || (blanksAllowed && first == U' ');
    return onlyLetters;
  });
  return onlyLetters && word.find_first_of(u"aeiouy") != std::u16string::npos;
}

}  // namespace

// Goes up line by line, beginning with the location's own line, so a heading that holds the
// location counts as its own nearest heading.
std::optional<std::u16string> nearestHeadingAbove(std::u16string_view text, std::int64_t location) {
  const auto length = static_cast<std::int64_t>(text.size());
  if (length == 0) return std::nullopt;
  // A location at the text's end is moved onto the last unit, so the search begins from a unit
  // that exists.
  std::int64_t c = std::min(length - 1, std::clamp<std::int64_t>(location, 0, length));
  while (true) {
    const platform::LineBounds line = platform::lineBounds(text, {c, 0});
    if (line.contentsEnd > line.start) {
      const std::u16string_view contents =
          text.substr(static_cast<std::size_t>(line.start), static_cast<std::size_t>(line.contentsEnd - line.start));
      if (auto title = markdownHeadingTitle(contents)) return title;
    }
    if (line.start == 0) return std::nullopt;
    // The unit before a line's start belongs to the line above. The position drops on every round,
    // so the loop ends at the first line at the latest.
    c = line.start - 1;
  }
}

// Runs from just after the previous terminator, leading blanks skipped, through the next
// terminator. In "Stop. Go now! Yes." the occurrence "now" at 9 gives location 6, length 7: "Go
// now!".
Range16 occurrenceSentenceRange(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (n == 0) return {0, 0};
  std::int64_t start = 0;
  if (location >= 1) {
    start = std::min(n, location);
    while (start > 0 && !isSentenceTerminator(text[start - 1])) --start;
  }
  while (start < n && review_text::isBlank(text[start])) ++start;

  // The search for the end begins behind the occurrence, so a terminator inside the occurrence
  // does not cut it short.
  std::int64_t end = platform::clampRange({location, length}, n).end();
  while (end < n && !isSentenceTerminator(text[end])) ++end;
  // Takes the terminator into the sentence; at the text's end there is none to take.
  if (end < n) ++end;
  // Keeps the length from going negative should the skipping of blanks carry the start past the
  // end.
  return {start, std::max<std::int64_t>(0, end - start)};
}

// The sentence is filled in even when no word can be found at the occurrence; the word lists then
// stay empty.
RepeatOccurrenceContext occurrenceSentenceContext(std::u16string_view word, Range16 occurrence,
                                                  std::u16string_view text) {
  const Range16 sentenceRange = occurrenceSentenceRange(occurrence.location, occurrence.length, text);
  const std::u16string_view sentence =
      text.substr(static_cast<std::size_t>(sentenceRange.location), static_cast<std::size_t>(sentenceRange.length));
  RepeatOccurrenceContext context{std::u16string(word), {}, {}, std::u16string(sentence)};
  if (occurrence.length <= 0) return context;

  // The words are walked within the sentence, so the place is made relative to it. It is held at 0
  // because skipped blanks can put the sentence's start after the occurrence.
  const std::int64_t place = std::max<std::int64_t>(0, occurrence.location - sentenceRange.location);
  const WordRuns words(sentence);
  // The first word reaching past the place is the anchor for both directions. When an occurrence
  // covers several words, the later ones therefore appear in wordsAfter.
  const std::optional<Range16> found = words.wordEndingAfter(place);
  // Overlapping needs one shared unit: a word that starts at or after the occurrence's end is no hit.
  if (!found || found->location >= place + occurrence.length) return context;

  // Filled from the nearest word outward and then read backwards to restore reading order: for
  // "six" in "one two three four five six" it holds five, four, three, two, and wordsBefore
  // becomes two, three, four, five.
  std::array<Range16, 4> before{};
  std::size_t beforeCount = 0;
  for (std::optional<Range16> at = found; beforeCount < before.size();) {
    at = words.wordBefore(at->location);
    if (!at) break;
    before[beforeCount++] = *at;
  }
  for (std::size_t i = beforeCount; i > 0; --i) context.wordsBefore.push_back(lowercasedWord(sentence, before[i - 1]));
  for (std::optional<Range16> at = found; context.wordsAfter.size() < 4;) {
    at = words.wordAfter(at->end());
    if (!at) break;
    context.wordsAfter.push_back(lowercasedWord(sentence, *at));
  }
  // A double quote mark, straight or opening curly, anywhere in the sentence is enough, even if
  // the occurrence stands outside the quoted part.
  context.isDialogue = sentence.find_first_of(u"\"\u201C") != std::u16string_view::npos;
  return context;
}

bool isLookUpStopWord(std::u16string_view word) {
  static const ReviewWordSet lookUpOnly{
      u"am",       u"are",      u"is",        u"was",      u"were",    u"be",      u"been",   u"being",
      u"do",       u"does",     u"did",       u"done",     u"doing",   u"got",     u"have",   u"has",
      u"had",      u"having",   u"can",       u"could",    u"will",    u"would",   u"shall",  u"should",
      u"may",      u"might",    u"must",      u"just",     u"one",     u"two",     u"three",  u"yes",
      u"yeah",     u"yep",      u"no",        u"okay",     u"ok",      u"really",  u"very",   u"pretty",
      u"quite",    u"rather",   u"maybe",     u"sure",     u"i'm",     u"i'll",    u"i'd",    u"i've",
      u"you're",   u"you'll",   u"you'd",     u"you've",   u"he's",    u"he'll",   u"he'd",   u"she's",
      u"she'll",   u"she'd",    u"it's",      u"it'll",    u"it'd",    u"that's",  u"that'll", u"that'd",
      u"we're",    u"we'll",    u"we'd",      u"we've",    u"they're", u"they'll", u"they'd", u"they've",
      u"don't",    u"doesn't",  u"didn't",    u"can't",    u"won't",   u"wouldn't", u"shouldn't", u"couldn't",
      u"pls",      u"heh",      u"tha",       u"wa"};
  return repeatsStopWords().contains(word) || lookUpOnly.contains(word);
}

// A space is refused here and accepted by the phrase test: "front door" passes only as a phrase.
bool isLookupWorthyWord(std::u16string_view word) { return isLookupWorthy(word, false); }

bool isLookupWorthyPhrase(std::u16string_view phrase) { return isLookupWorthy(phrase, true); }

// Covers the paragraphs the range touches plus one before and one after, where these exist.
Range16 surroundingParagraphRange(std::int64_t location, std::int64_t length, std::u16string_view text) {
  const auto n = static_cast<std::int64_t>(text.size());
  if (n == 0) return {0, 0};
  const std::int64_t a = std::clamp<std::int64_t>(location, 0, n);
  // An empty or negative length still reaches one unit, so the unit at the location decides the
  // paragraph.
  const std::int64_t reach = std::max<std::int64_t>(length, 1);
  // p + q' saturates at the text's end: a stale or huge range never wraps.
  const std::int64_t end = location > n - reach ? n : std::max(location + reach, a);
  const Range16 paragraph = platform::paragraphRange(text, {a, std::min(n, end) - a});

  // The unit before the paragraph belongs to the previous one, whose start opens the result.
  const std::int64_t start =
      paragraph.location == 0 ? 0 : platform::paragraphBounds(text, {paragraph.location - 1, 0}).start;
  std::int64_t stop = paragraph.end();
  // Here stop is the first unit of the next paragraph, so its bounds give that paragraph's end. At
  // the text's end there is nothing to add.
  if (stop < n) stop = platform::paragraphBounds(text, {stop, 0}).end;
  return {start, std::min(n, stop) - start};
}

}  // namespace wrenloft
