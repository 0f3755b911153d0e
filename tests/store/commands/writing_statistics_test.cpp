// The statistics count and its scheduling in the store: words, characters and reading time.

#include <gtest/gtest.h>

#include <random>

#include "commands_test_support.h"
#include "platform/unicode/char_class.h"
#include "platform/unicode/graphemes.h"
#include "store/incremental_statistics.h"
#include "store/writing_statistics.h"

namespace wrenloft {
namespace {

using testing::CommandsHarness;

std::u16string words(int count) {
  std::u16string text;
  for (int i = 0; i < count; ++i) text += i == 0 ? u"word" : u" word";
  return text;
}

// The counting rule applied character by character over the whole text, without the
// shortcut of the real count for units that are characters of their own.
WritingStatistics countedCharacterByCharacter(std::u16string_view text) {
  WritingStatistics statistics;
  bool inWord = false;
  platform::forEachGrapheme(text, [&](platform::Range16 range) {
    const std::u16string_view character = text.substr(range.location, range.length);
    const bool separator = platform::characterIsWhitespace(character) || platform::characterIsNewline(character);
    ++statistics.characterCount;
    if (!separator && !inWord) ++statistics.wordCount;
    inWord = !separator;
    return true;
  });
  statistics.readingTimeMinutes = readingTimeMinutes(statistics.wordCount);
  return statistics;
}

TEST(WritingStatistics, CountsWordsCharactersAndReadingTime) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    WritingStatistics expected;
  };
  const std::vector<Case> cases = {
      {"an empty text", u"", {0, 0, 0}},
      {"one word reads in a minute", u"word", {1, 4, 1}},
      {"225 words read in one minute", words(225), {225, 225 * 5 - 1, 1}},
      {"226 words take two", words(226), {226, 226 * 5 - 1, 2}},
      {"450 words take two", words(450), {450, 450 * 5 - 1, 2}},
      {"451 words take three", words(451), {451, 451 * 5 - 1, 3}},
      {"only spaces and line breaks", u" \n\t \u2028 ", {0, 6, 0}},
      {"CRLF is one character", u"one\r\ntwo", {2, 7, 1}},
      {"punctuation belongs to its word", u"word,word", {1, 9, 1}},
      {"a lone comma is a word", u"word , word", {3, 11, 1}},
      {"a heading marker is a word", u"# Title", {2, 7, 1}},
      {"a ZWJ emoji is one character", u"\U0001F468\u200D\U0001F469\u200D\U0001F467", {1, 1, 1}},
      {"a no-break space separates words", u"a\u00A0b", {2, 3, 1}},
      {"a combining accent after a letter is one character", u"cafe\u0301 au lait", {3, 12, 1}},
  };
  for (const Case& row : cases) {
    EXPECT_EQ(countWritingStatistics(row.text), row.expected) << row.behaviour;
  }
}

TEST(WritingStatistics, TheShortcutCountsAsEveryCharacterWouldBeCounted) {
  const std::vector<std::u16string> texts = {
      u"plain ascii prose, with\r\nline breaks\n\nand tabs\t.",
      u"a\u0301b\u0308 c\u20DD",          // marks after ASCII letters
      u"\r\n\u0301x",                     // a mark after CRLF stands alone
      u"x\u200D\U0001F44D y",             // ZWJ after ASCII
      u"\U0001F1EB\U0001F1F7a \u1100\u1161\u11A8b",  // a flag and a Hangul syllable beside ASCII
      u"\u0915\u094D\u0937a \u00A0\u3000b",          // Devanagari, no-break and ideographic spaces
      u"end\r",
      u"\u00E9",
  };
  for (const std::u16string& text : texts) {
    EXPECT_EQ(countWritingStatistics(text), countedCharacterByCharacter(text));
  }
}

// Texts drawn at random from pieces that meet every cluster rule beside simple units: line
// breaks, marks, joiners, emoji, flags, Hangul, Indic conjuncts and the Unicode spaces.
TEST(WritingStatistics, TheShortcutAgreesWithTheCharacterByCharacterCountOnMixedTexts) {
  const std::vector<std::u16string> pieces = {
      u"a", u"Z", u" ", u"\t", u"\r", u"\n", u"\u00E9", u"\u00A0", u"\u0085", u"\u02FF", u"\u2019", u"\u2014",
      u"\u2026", u"\u2028", u"\u2029", u"\u205F", u"\u3000", u"\u0301", u"\u200D", u"\u20DD", u"\U0001F44D",
      u"\U0001F3FD", u"\U0001F1EB", u"\u1100", u"\u1161", u"\u11A8", u"\u0915", u"\u094D", u"\u0903", u"\u0600",
  };
  std::mt19937 random(20261216);
  std::uniform_int_distribution<std::size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 24);
  for (int round = 0; round < 3000; ++round) {
    std::u16string text;
    for (int i = length(random); i > 0; --i) text += pieces[piece(random)];
    ASSERT_EQ(countWritingStatistics(text), countedCharacterByCharacter(text)) << "round " << round;
  }
}

// Edits of every kind, at random places and at chunk edges (just after a line feed), into texts
// made of pieces that meet the cluster rules: each count after an edit must equal the count of
// the whole text.
TEST(IncrementalWritingStatistics, EveryCountAfterAnEditEqualsTheWholeCount) {
  const std::vector<std::u16string> pieces = {
      u"word", u" ", u"\t", u"\n", u"\r\n", u"\r", u"\n\n", u"\u0301", u"\u200D", u"\U0001F44D", u"\U0001F3FD",
      u"\U0001F1EB", u"\U0001F1F7", u"\U0001F468\u200D\U0001F469", u"\u1100\u1161", u"\u0915\u094D\u0937",
      u"\u00A0", u"\u2029", u"# ", u"*", u"`",
  };
  struct Case {
    const char* behaviour;
    std::size_t chunkLength;
    int editLength;  // pieces in an insertion at most
  };
  const std::vector<Case> cases = {
      {"chunks of a line or two, small edits", 6, 3},
      {"longer chunks, larger edits", 40, 30},
      {"chunks longer than the text", 100000, 5},
  };
  for (const Case& row : cases) {
    std::mt19937 random(20261217);
    const auto below = [&](std::size_t limit) { return std::uniform_int_distribution<std::size_t>(0, limit - 1)(random); };
    const auto drawn = [&](int count) {
      std::u16string text;
      for (int i = 0; i < count; ++i) text += pieces[below(pieces.size())];
      return text;
    };
    IncrementalWritingStatistics counter(row.chunkLength);
    std::u16string text = drawn(120);
    for (int step = 0; step < 1500; ++step) {
      // Where: anywhere (inside a surrogate pair or a CR LF too), or just after a line feed.
      std::size_t at = below(text.size() + 1);
      if (below(3) == 0) {
        const std::size_t lineFeed = text.find(u'\n', at);
        if (lineFeed != std::u16string::npos) at = lineFeed + 1;
      }
      const std::size_t removed = below(4) == 0 ? std::min<std::size_t>(below(12), text.size() - at) : 0;
      const std::u16string inserted = below(5) == 0 ? std::u16string() : drawn(1 + int(below(std::size_t(row.editLength))));
      text.replace(at, removed, inserted);
      // Now and then a whole new text, or none.
      if (below(200) == 0) text = below(2) == 0 ? std::u16string() : drawn(150);
      ASSERT_EQ(counter.count(text), countWritingStatistics(text)) << row.behaviour << ", step " << step;
    }
  }
}

TEST(IncrementalWritingStatistics, AnEditRecountsOnlyTheChunksAroundIt) {
  std::u16string text;
  for (int line = 0; line < 2000; ++line) text += u"Some words on a line of its own, and then a line feed.\n";
  IncrementalWritingStatistics counter(256);
  ASSERT_EQ(counter.count(text), countWritingStatistics(text));
  EXPECT_EQ(counter.lastRecountedUnits(), text.size()) << "the first count reads everything";

  struct Case {
    const char* behaviour;
    std::size_t at;
    std::size_t removed;
    std::u16string inserted;
  };
  const std::vector<Case> cases = {
      {"nothing changed", 0, 0, u""},
      {"a letter in the middle", 50'000, 0, u"x"},
      {"a line break in the middle", 60'000, 0, u"\n"},
      {"a line joined to the next", 60'000, 1, u""},
      {"a word at the start", 0, 0, u"First "},
      {"a word at the end", std::u16string::npos, 0, u"Last"},
      {"a mark after a line feed", 55 * 700, 0, u"\u0301"},
  };
  for (const Case& row : cases) {
    text.replace(std::min(row.at, text.size()), row.removed, row.inserted);
    ASSERT_EQ(counter.count(text), countWritingStatistics(text)) << row.behaviour;
    EXPECT_LE(counter.lastRecountedUnits(), 3u * 256u) << row.behaviour;
  }
}

class StoreStatisticsTest : public testing::CommandsTest {};

// A long text's longer wait is cut to the ceiling, so the count follows within a second.
TEST_F(StoreStatisticsTest, ACountWaitsUpToTheCeilingFromHalfAMillionUnits) {
  struct Case {
    std::size_t length;
    double delay;
  };
  for (const Case& row : {Case{499'999, 0.35}, Case{500'000, WrenloftStore::kStatisticsCeiling}}) {
    const std::u16string text(row.length, u'x');
    store->scheduleStatisticsRefresh(text, false);
    harness.base.queue.advance(row.delay - 0.001);
    EXPECT_EQ(harness.executor.pendingCount(), 0u) << row.length;
    harness.advance(0.002);
    EXPECT_EQ(store->characterCount.peek(), static_cast<std::int64_t>(row.length)) << row.length;
    EXPECT_EQ(store->wordCount.peek(), 1) << row.length;
  }
}

TEST_F(StoreStatisticsTest, ABurstOfRequestsCountsOnlyTheLastText) {
  store->scheduleStatisticsRefresh(u"one two three", false);
  harness.advance(0.1);
  store->scheduleStatisticsRefresh(u"four five", false);
  harness.advance(0.2);
  EXPECT_EQ(store->wordCount.peek(), 0);
  harness.advance(0.05);
  EXPECT_EQ(store->wordCount.peek(), 2);
  EXPECT_EQ(store->characterCount.peek(), 9);
  EXPECT_EQ(store->readingTimeMinutes.peek(), 1);
}

TEST_F(StoreStatisticsTest, ACountThatAnotherRequestOvertookIsDropped) {
  store->scheduleStatisticsRefresh(u"stale words here", false);
  harness.base.queue.advance(0.35);  // the count is running in the background now
  ASSERT_EQ(harness.executor.pendingCount(), 1u);
  store->scheduleStatisticsRefresh(u"fresh", true);
  harness.settle();
  EXPECT_EQ(store->wordCount.peek(), 1);
}

TEST_F(StoreStatisticsTest, TheCountFollowsARunOfKeysAtMostTheCeilingBehind) {
  // A word every tenth of a second for eight seconds, never a pause long enough for the debounce.
  std::u16string text;
  std::vector<std::int64_t> wordsAt;  // words typed by each tenth of a second
  const int behind = static_cast<int>(WrenloftStore::kStatisticsCeiling * 10 + 0.5) + 1;
  for (int key = 0; key < 80; ++key) {
    text += u"word ";
    store->editorTextAndSelectionDidChange(text, {std::int64_t(text.size()), 0});
    wordsAt.push_back(key + 1);
    harness.advance(0.1);
    const int now = key + 1;  // in tenths of a second
    if (now >= behind) {
      EXPECT_GE(store->wordCount.peek(), wordsAt[std::size_t(now - behind)]) << "at " << now * 0.1 << " s";
    }
  }
  harness.advance(0.35);
  EXPECT_EQ(store->wordCount.peek(), 80) << "the pause counts the whole text";
}

TEST_F(StoreStatisticsTest, ConstructionCountsAtOnceAndEditsCountLater) {
  store->commitEditorBody(u"one two", false, false);
  EXPECT_EQ(store->wordCount.peek(), 0);
  harness.advance(0.35);
  EXPECT_EQ(store->wordCount.peek(), 2);
}

TEST_F(StoreStatisticsTest, TheSelectionCountIsKeptInsideTheText) {
  store->commitEditorBody(u"one two three", false, false);
  struct Case {
    const char* behaviour;
    platform::Range16 selection;
    std::int64_t words;
  };
  const std::vector<Case> cases = {
      {"no selection", {4, 0}, 0},
      {"a selection of two words", {0, 7}, 2},
      {"a selection past the end", {40, 5}, 0},
      {"a selection running over the end", {8, 50}, 1},
      {"half a word counts as a word", {5, 4}, 2},
  };
  for (const Case& row : cases) {
    store->editorSelection.set(row.selection);
    EXPECT_EQ(store->selectedTextWordCount(), row.words) << row.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft
