// Where a Repeats occurrence stands: its sentence and neighbours, the heading above, the paragraphs
// around, and which words deserve a look-up.

#include "review/repeats/repeat_occurrences.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/unicode/case_map.h"
#include "platform/unicode/utf.h"
#include "review/rules/text/repeats_words.h"

namespace wrenloft {
namespace {

using platform::Range16;

std::string utf8(std::u16string_view value) { return platform::utf16ToUtf8(value); }

std::string describe(Range16 range) {
  return "(" + std::to_string(range.location) + "," + std::to_string(range.length) + ")";
}

// A missing heading prints as a word, so the table can hold it as a plain string beside the real
// titles.
std::string describe(const std::optional<std::u16string>& title) { return title ? utf8(*title) : "none"; }

std::string join(const std::vector<std::u16string>& words) {
  std::string out;
  for (const auto& word : words) out += (out.empty() ? "" : " ") + utf8(word);
  return out;
}

// Writes the words before, the words after and the sentence with bars between them. An empty list
// leaves its place blank, which is why some expected strings start with " | ".
std::string describe(const RepeatOccurrenceContext& context) {
  return join(context.wordsBefore) + " | " + join(context.wordsAfter) + " | " + utf8(context.sentence) +
         (context.isDialogue ? " | dialogue" : "");
}

// Gives the first match, so a row that repeats its word, such as the one with two lamps, asks
// about the earlier one.
Range16 rangeOf(std::u16string_view haystack, std::u16string_view needle) {
  return {static_cast<std::int64_t>(haystack.find(needle)), static_cast<std::int64_t>(needle.size())};
}

std::string context(std::u16string_view body, std::u16string_view word) {
  return describe(occurrenceSentenceContext(word, rangeOf(body, word), body));
}

TEST(RepeatOccurrences, PlacesOccurrencesInTheirText) {
  // Each row holds a callable, so lookups with quite different arguments and results fit one table
  // once describe has turned them into text. The call happens in the loop, under the row's own
  // failure message.
  struct Case {
    const char* behaviour;
    std::function<std::string()> actual;
    std::string expected;
  };
  const std::u16string headings = u"# One\nplain\n## Two\nbody text\nmore";
  // Ranges are (location,length). In "One thing.  Next word here. Last" offset 11 is the second
  // blank, so the sentence begins at 12 and has 15 units, its full stop included. In
  // "First\nSecond\nThird\nFourth" offset 14 lies in Third, so the range runs from Second at 6 to
  // the end at 25, which is (6,19). The row with INT64_MAX needs a length that is limited before
  // it is added to the location, because that sum would overflow.
  const std::vector<Case> cases = {
      {"no heading in an empty text", [] { return describe(nearestHeadingAbove(u"", 0)); }, "none"},
      {"no heading above the first line", [] { return describe(nearestHeadingAbove(u"Plain line\n# Later", 3)); },
       "none"},
      {"below two headings the nearer one",
       [&] { return describe(nearestHeadingAbove(headings, static_cast<std::int64_t>(headings.size()))); }, "Two"},
      {"a location inside a heading line answers that heading", [&] { return describe(nearestHeadingAbove(headings, 2)); },
       "One"},
      {"a location past the end is clamped", [&] { return describe(nearestHeadingAbove(headings, 1'000'000)); }, "Two"},
      {"a negative location is clamped", [&] { return describe(nearestHeadingAbove(headings, -4)); }, "One"},
      {"a hash without a blank is no heading", [] { return describe(nearestHeadingAbove(u"#One\ntext", 6)); }, "none"},
      {"CRLF lines, the location on the LF", [] { return describe(nearestHeadingAbove(u"# Crlf\r\nbody", 7)); }, "Crlf"},
      {"U+2029 breaks lines", [] { return describe(nearestHeadingAbove(u"# Para\u2029body", 8)); }, "Para"},

      {"sentence after a full stop, blanks skipped",
       [] { return describe(occurrenceSentenceRange(11, 4, u"One thing.  Next word here. Last")); }, "(12,15)"},
      {"sentence at the start, no terminator after it", [] { return describe(occurrenceSentenceRange(0, 3, u"One two")); },
       "(0,7)"},
      {"CR and LF each end a sentence", [] { return describe(occurrenceSentenceRange(6, 3, u"Line\r\nnext one")); },
       "(6,8)"},
      {"U+2029 does not end a sentence but is skipped as a blank",
       [] { return describe(occurrenceSentenceRange(1, 2, u"\u2029one\u2029two.")); }, "(1,8)"},
      {"empty text", [] { return describe(occurrenceSentenceRange(3, 2, u"")); }, "(0,0)"},
      {"a stale range past the end", [] { return describe(occurrenceSentenceRange(40, 9, u"Short. Text")); }, "(7,4)"},

      {"the first word of a sentence has nothing before it",
       [] { return context(u"Stop. Lanterns swung low over the quiet harbour wall.", u"Lanterns"); },
       " | swung low over the | Lanterns swung low over the quiet harbour wall."},
      {"four words on each side, lower-cased, curly apostrophes kept",
       [] { return context(u"One Two Three Four Five lantern Six Seven\u2019s Eight Nine Ten", u"lantern"); },
       "two three four five | six seven\u2019s eight nine | One Two Three Four Five lantern Six Seven\u2019s Eight Nine Ten"},
      {"digits and marks split words as the Repeats pattern does",
       [] { return context(u"Room 12b had a\u0301n lamp, 'quiet' lamp.", u"lamp"); },
       "room b had a\u0301n | quiet' lamp | Room 12b had a\u0301n lamp, 'quiet' lamp."},
      {"an occurrence over no word", [] { return context(u"Then --- came.", u"---"); }, " |  | Then --- came."},
      {"quoted speech makes the sentence dialogue",
       [] { return context(u"He said, \u201CThe lamp is out.\u201D Then dark.", u"lamp"); },
       "he said the | is out | He said, \u201CThe lamp is out. | dialogue"},
      {"a straight quote too", [] { return context(u"\"Lamp,\" she said.", u"Lamp"); }, " | she said | \"Lamp,\" she said. | dialogue"},
      {"no word hit, no dialogue", [] { return context(u"\"Then --- came.\"", u"---"); }, " |  | \"Then --- came."},
      {"the context stops at CRLF",
       [] { return context(u"Before it\r\nthe lantern glowed\r\nafter", u"lantern"); }, "the | glowed | the lantern glowed\r"},

      {"paragraphs around the first one start at 0 and end after the second",
       [] { return describe(surroundingParagraphRange(1, 2, u"First\nSecond\nThird\nFourth")); }, "(0,13)"},
      {"one paragraph on each side", [] { return describe(surroundingParagraphRange(14, 1, u"First\nSecond\nThird\nFourth")); },
       "(6,19)"},
      {"CRLF paragraphs", [] { return describe(surroundingParagraphRange(3, 1, u"a\r\nb\r\nc\r\nd")); }, "(0,9)"},
      {"U+2029 paragraphs, U+2028 only breaks a line",
       [] { return describe(surroundingParagraphRange(0, 0, u"a\u2028b\u2029c\u2029d")); }, "(0,6)"},
      {"a range past the end", [] { return describe(surroundingParagraphRange(99, 5, u"a\nb\nc")); }, "(2,3)"},
      {"a huge length saturates", [] { return describe(surroundingParagraphRange(2, INT64_MAX, u"a\nb\nc")); },
       "(0,5)"},
      {"empty text", [] { return describe(surroundingParagraphRange(0, 0, u"")); }, "(0,0)"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.actual(), c.expected) << c.behaviour;
}

TEST(RepeatOccurrences, JudgesWhichWordsDeserveALookUp) {
  struct Case {
    std::u16string word;
    bool worthyWord;
    bool worthyPhrase;
  };
  // Only "ice cream" differs between the columns: the blank rules it out as a word but not as a
  // phrase. Blanks around Lantern are ignored, and its capital does no harm. Contractions are
  // refused with either apostrophe. "generator", "sort" and "okay" are refused though they consist
  // of letters alone, so the spelling's form is not the only test. The accented rows use both
  // one-unit letters and a letter with a combining mark, where e, U+0301, e is three units long
  // but reads as two letters.
  const std::vector<Case> cases = {
      {u"lantern", true, true},      {u"  Lantern\n", true, true},    {u"well-known", true, true},
      {u"don't", false, false},      {u"don\u2019t", false, false},   {u"psst", false, false},
      {u"ox", false, false},         {u"ab1c", false, false},         {u"generator", false, false},
      {u"Kind", false, false},       {u"sort", false, false},         {u"okay", false, false},
      {u"wouldn\u2019t", false, false}, {u"ice cream", false, true},  {u"na\u00EFve", true, true},
      {u"e\u0301e", false, false}, {u"cafe\u0301", true, true},     {u"\u00E9e", false, false},      {u"tha", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isLookupWorthyWord(c.word), c.worthyWord) << utf8(c.word);
    EXPECT_EQ(isLookupWorthyPhrase(c.word), c.worthyPhrase) << utf8(c.word);
  }
}

// The sentence context walks out from the occurrence instead of matching the whole sentence; it
// must name the same words the Repeats word pattern finds there.
TEST(RepeatOccurrences, ContextWordsMatchTheRepeatsWordPattern) {
  // Chosen for the places where words begin and end: a combining mark, both apostrophes, a digit,
  // a hyphen, and a letter that takes two units, so an occurrence can even start in the middle of
  // a pair. None of the pieces ends a sentence, and U+2029 is there because it is skipped as a
  // blank without ending one.
  const std::vector<std::u16string> pieces = {u"a", u"B", u"\u00E9", u"\u0301", u"'", u"\u2019", u" ", u"1", u"-",
                                              u"\U0001D400", u"\u2029", u",", u"x"};
  // The fixed seed gives the same 400 texts on every run. The standard defines the output of this
  // generator, and the plain modulo avoids distributions, whose results differ between libraries.
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    // At least one piece, so n is never 0 and the modulo that picks the location is defined.
    const int count = 1 + static_cast<int>(random() % 30);
    for (int i = 0; i < count; ++i) text += pieces[random() % pieces.size()];
    const auto n = static_cast<std::int64_t>(text.size());
    const std::int64_t at = static_cast<std::int64_t>(random() % static_cast<unsigned>(n));
    const std::int64_t length = 1 + static_cast<std::int64_t>(random() % 3);
    // The length is cut at the end of the text but stays at least 1, because at is at most n - 1.
    const Range16 occurrence{at, std::min(length, n - at)};
    // The occurrence's place counts from the sentence's start, leading blanks skipped.
    const Range16 sentenceRange = occurrenceSentenceRange(occurrence.location, occurrence.length, text);
    const std::u16string sentence = text.substr(sentenceRange.location, sentenceRange.length);
    // An occurrence that starts among the skipped blanks would get a negative place: at 0, with
    // the sentence starting at 1, it would be -1. It is raised to 0 and keeps its length.
    const Range16 place{std::max<std::int64_t>(0, occurrence.location - sentenceRange.location), occurrence.length};

    std::vector<std::u16string> words;
    std::optional<std::size_t> hit;
    for (const auto& match : repeatsWordPattern->matches(sentence)) {
      const Range16 r = match.range();
      // Half-open ranges overlap when each starts before the other ends, so a word that only
      // touches the occurrence is no hit. The index is taken before the push, when words.size() is
      // still this word's own position, and the first overlap stays the hit even if the occurrence
      // spans two words.
      if (!hit && r.location < place.end() && r.end() > place.location) hit = words.size();
      words.push_back(platform::lowercased(std::u16string_view(sentence).substr(r.location, r.length)));
    }
    std::vector<std::u16string> before;
    std::vector<std::u16string> after;
    // Without a hit both lists stay empty, as in the table row where the occurrence covers only
    // dashes.
    if (hit) {
      // The test against 4 keeps the unsigned subtraction from wrapping round. A hit at 2 takes
      // words 0 and 1; a hit at 6 takes 2 to 5.
      for (std::size_t i = *hit >= 4 ? *hit - 4 : 0; i < *hit; ++i) before.push_back(words[i]);
      // Up to four words follow the hit, fewer at the end: with nine words and a hit at 6 these
      // are 7 and 8.
      for (std::size_t i = *hit + 1; i < std::min(words.size(), *hit + 5); ++i) after.push_back(words[i]);
    }
    // The word passed in, "w", is in none of the pieces, so the answer has to come from the range
    // and not from a search for the word.
    const RepeatOccurrenceContext found = occurrenceSentenceContext(u"w", occurrence, text);
    // The first mismatch ends the test, and the message gives the text and the occurrence, enough
    // to write the failing case as a row of its own.
    ASSERT_EQ(found.wordsBefore, before) << utf8(text) << " at " << describe(occurrence);
    ASSERT_EQ(found.wordsAfter, after) << utf8(text) << " at " << describe(occurrence);
  }
}

}  // namespace
}  // namespace wrenloft
