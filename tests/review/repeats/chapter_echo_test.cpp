// Chapter echo: words the chapter leans on that come back in the sentence under review.

#include "review/repeats/chapter_echo.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/unicode/utf.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Finds the first match only, so a target has to be worded so that it does not also occur earlier.
// In "amber amber amber brass brass brass brass. amber amber brass brass." the full stop at the
// end of the target makes it match the second sentence.
Range16 rangeOf(std::u16string_view text, std::u16string_view part) {
  return {static_cast<std::int64_t>(text.find(part)), static_cast<std::int64_t>(part.size())};
}

// The part of an echo that the table compares: the word in its lower-case family form, its uses in
// the chapter, and its uses in the target.
struct Echo {
  std::u16string word;
  std::int64_t chapterCount = 0;
  std::int64_t localCount = 0;
  bool operator==(const Echo&) const = default;
};

// An echo needs five uses in the chapter, those in the target included, and two in the target
// itself. The rows with four uses, or with one here, sit just below these limits.
TEST(ChapterEcho, EchoesWordsTheChapterLeansOnInTheTarget) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::u16string target;
    bool namesShown;
    std::vector<Echo> expected;
  };
  // Brings two uses of lantern, so a row with this target needs three more countable ones in the
  // chapter to give an echo.
  const std::u16string clash = u"Her lantern and his lantern clashed.";
  // Rows that expect nothing hold enough uses to fail if the wrong ones counted. The sign row has
  // three in the quotation, one in prose and two in the target; leaving out the quotation gives 3,
  // while the whispered one counts and gives 6. In the row of three words, brass has the most
  // chapter uses, 6, but only 2 here, so amber with 4 and cedar with 3 take the two places.
  // Chapter uses, then the alphabet, settle ties.
  const std::vector<Case> cases = {
      {"no heading before the target", u"The lantern swung. The lantern glowed. The lantern fell. " + clash,
       clash, false, {}},
      {"five uses in the chapter, two here", u"# Night\nThe lantern swung. The lantern glowed. The lantern fell. " + clash,
       clash, false, {{u"lantern", 5, 2}}},
      {"four uses in the chapter", u"# Night\nThe lantern swung. The lantern fell. " + clash + u"\n# Day\nThe lantern.",
       clash, false, {}},
      {"one use here", u"# Night\nThe lantern swung. The lantern glowed. The lantern fell. The lantern dimmed. Her lantern clashed.",
       u"Her lantern clashed.", false, {}},
      {"a deeper heading stays in the chapter, the next of its rank ends it",
       u"## Night\n" + clash + u"\n### Deeper\nThe lantern dimmed. The lantern glowed. The lantern swung.\n"
                               u"## Day\nThe lantern lantern lantern.",
       clash, false, {{u"lantern", 5, 2}}},
      {"forms of one family count together", u"# Night\nShe smiled. He smiled. They smiled. She smiled and then smiling left.",
       u"She smiled and then smiling left.", false, {{u"smile", 5, 2}}},
      {"a name counts only when names are shown",
       u"# Night\nThen Mara nodded. Then Mara waited. Then Mara left. With Mara and Mara gone.", u"With Mara and Mara gone.",
       false, {}},
      {"a name shown", u"# Night\nThen Mara nodded. Then Mara waited. Then Mara left. With Mara and Mara gone.",
       u"With Mara and Mara gone.", true, {{u"mara", 5, 2}}},
      {"a quotation after a sign cue is no prose",
       u"# Night\nThe sign read \u201Clantern lantern lantern\u201D. The lantern swung. " + clash, clash, false, {}},
      {"a spoken quotation is prose",
       u"# Night\nShe whispered \u201Clantern lantern lantern\u201D. The lantern swung. " + clash, clash, false,
       {{u"lantern", 6, 2}}},
      {"words in capitals, headings and code spans do not count",
       u"# Lantern lantern\nLANTERN LANTERN. `lantern lantern` The lantern swung. " + clash, clash, false, {}},
      {"the two with most uses here",
       u"# Night\namber brass brass brass brass cedar cedar. cedar cedar cedar amber amber amber amber brass brass.",
       u"cedar cedar cedar amber amber amber amber brass brass.", false, {{u"amber", 5, 4}, {u"cedar", 5, 3}}},
      {"equal uses here order by uses in the chapter",
       u"# Night\namber amber amber brass brass brass brass. amber amber brass brass.", u"amber amber brass brass.",
       false, {{u"brass", 6, 2}, {u"amber", 5, 2}}},
      {"equal uses everywhere order alphabetically",
       u"# Night\namber brass amber brass amber brass. amber amber brass brass.", u"amber amber brass brass.", false,
       {{u"amber", 5, 2}, {u"brass", 5, 2}}},
  };
  for (const Case& c : cases) {
    ReviewContext context;
    context.showsNamesInRepeatedLanguage = c.namesShown;
    std::vector<Echo> found;
    for (const ChapterReuseEcho& echo : chapterEchoNotes(context, c.text, rangeOf(c.text, c.target))) {
      found.push_back({echo.word, echo.chapterCount, echo.localCount});
    }
    // The vectors are compared in order, so the ranking of the echoes is checked along with their
    // counts.
    EXPECT_EQ(found, c.expected) << c.behaviour;
  }
}

TEST(ChapterEcho, AnEchoBecomesANoteAndASignal) {
  const std::u16string clash = u"Her lantern and his lantern clashed.";
  const std::u16string text = u"# Night Watch\nThe lantern swung. The lantern glowed. The lantern fell. " + clash;
  const auto echoes = chapterEchoNotes({}, text, rangeOf(text, clash));
  // Stops the test when there is no echo, since the next line reads the first element.
  ASSERT_EQ(echoes.size(), 1u);
  const ChapterReuseEcho& echo = echoes[0];
  // The range runs from the first use in the target to the last, {75, 23} here, and not over the
  // whole sentence. The id ends in these two numbers, ":75:23", which keeps echoes of one word in
  // different places apart.
  const Range16 covered = rangeOf(text, u"lantern and his lantern");
  EXPECT_EQ(echo.targetRange, covered);
  EXPECT_EQ(echo.excerpt, clash);
  EXPECT_EQ(echo.headingTitle, u"Night Watch");
  EXPECT_EQ(echo.id, u"chapter-echo:lantern:" + platform::asciiToUtf16(std::to_string(covered.location)) + u":" +
                         platform::asciiToUtf16(std::to_string(covered.length)));

  const ProofreadSelectionNote note = makeChapterEchoNote(echo);
  // The echo's full id is nested behind a prefix of its own for the note and another for the
  // signal, so the two made from one echo have different ids.
  EXPECT_EQ(note.id, u"chapter-echo-note:" + echo.id);
  EXPECT_EQ(note.title, u"Chapter Echo");
  EXPECT_EQ(note.message,
            u"\u201Clantern\u201D appears 5 times in Night Watch and repeats 2 times here. Use Splits if this sentence "
            u"needs more room.");
  EXPECT_EQ(note.targetRange, covered);
  EXPECT_EQ(note.importance, ReviewImportance::worthALook);

  const ClaritySignal signal = makeChapterEchoSignal(echo);
  EXPECT_EQ(signal.id, u"chapter-echo-signal:" + echo.id);
  EXPECT_EQ(signal.kind, ClaritySignalKind::chapterEcho);
  EXPECT_EQ(signal.title, u"\u201Clantern\u201D repeats 2 times here.");
  EXPECT_EQ(signal.explanation, u"It appears 5 times in Night Watch.");
  // The signal quotes the whole sentence, taken from the echo's excerpt, although the echo's range
  // is narrower.
  EXPECT_EQ(signal.seenNear, clash);
}

TEST(ChapterEcho, ChaptersRunToTheNextHeadingOfTheSameOrHigherRank) {
  // The chapter starts at its heading, offset 7, and the next heading of level 2 is at 52, so the
  // range is {7, 45}. The headings of level 3 and 4 in between do not end it.
  const std::u16string text = u"Intro.\n## Two\nText.\n### Three\nMore.\n#### Four\nDeep.\n## Next\nEnd.";
  // Offset 2 is in the text before the first heading, which belongs to no chapter.
  EXPECT_EQ(chapterAroundLocation(text, 2), std::nullopt);
  const auto chapter = chapterAroundLocation(text, rangeOf(text, u"Text").location);
  ASSERT_TRUE(chapter.has_value());
  EXPECT_EQ(chapter->title, u"Two");
  EXPECT_EQ(chapter->level, 2);
  EXPECT_EQ(chapter->range, (Range16{7, rangeOf(text, u"## Next").location - 7}));
  // Two blanks before the hashes do not stop the line from being a heading.
  EXPECT_EQ(markdownHeadingLevel(u"  ### Three"), 3);
  EXPECT_EQ(chapterAroundLocation(u"", 0), std::nullopt);
}

}  // namespace
}  // namespace wrenloft
