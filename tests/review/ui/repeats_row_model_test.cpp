// What a Repeats row shows, from its values alone.

#include <optional>

#include <gtest/gtest.h>

#include "platform/ui/theme_colors.h"
#include "review/ui/repeats_row_model.h"

namespace wrenloft::testing {
namespace {

namespace tc = platform::ThemeColors;

// The index counts from zero, so the shown position is index plus one. A count of 0 or -2 shows as
// 1, while an index past the count is left as it is, so index 3 of 3 shows "4/3".
TEST(RepeatsRowModelTest, PositionCountsFromOneOverTheEntrysCount) {
  struct Case {
    std::int64_t index;
    std::int64_t count;
    const char* shown;
  };
  for (const Case& c : {Case{0, 0, "1/1"}, Case{0, -2, "1/1"}, Case{3, 3, "4/3"}, Case{1, 12, "2/12"}}) {
    EXPECT_EQ(repeatPositionText(c.index, c.count), QString::fromUtf8(c.shown));
  }
}

// Five is the limit for the collapsed list: six entries show five until expanded, then all six.
// Expanding never adds rows that do not exist, so zero stays zero.
TEST(RepeatsRowModelTest, FiveAlternativesShowWholeAndSixCollapseBehindShowMore) {
  EXPECT_EQ(shownAlternativeCount(5, false), 5u);
  EXPECT_FALSE(offersAlternativeExpansion(5));
  EXPECT_EQ(shownAlternativeCount(6, false), 5u);
  EXPECT_EQ(shownAlternativeCount(6, true), 6u);
  EXPECT_TRUE(offersAlternativeExpansion(6));
  EXPECT_EQ(shownAlternativeCount(0, true), 0u);
}

// Pages hold eight ideas and are numbered from zero. In the expected page the values are the page
// count, the page shown, and a half-open range of ideas: 17 ideas make three pages, and page 2
// covers 16 up to 17. Even an empty list counts as one page.
TEST(RepeatsRowModelTest, ThesaurusIdeasPageByEightWrapAroundAndClampPastTheLastPage) {
  struct Case {
    const char* name;
    std::size_t ideas;
    std::size_t requested;
    ThesaurusIdeaPage page;
    bool more;
    std::size_t next;
  };
  const Case cases[] = {
      {"8 ideas: one page, no more button", 8, 0, {1, 0, 0, 8}, false, 0},
      {"9 ideas: first page of 8", 9, 0, {2, 0, 0, 8}, true, 1},
      {"9 ideas: the ninth alone", 9, 1, {2, 1, 8, 9}, true, 0},
      {"17 ideas: the third page holds one", 17, 2, {3, 2, 16, 17}, true, 0},
      {"ideas shrank past the page: the last shows", 9, 5, {2, 1, 8, 9}, true, 0},
      {"no ideas", 0, 3, {1, 0, 0, 0}, false, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(thesaurusIdeaPage(c.ideas, c.requested), c.page) << c.name;
    EXPECT_EQ(offersMoreThesaurusIdeas(c.ideas), c.more) << c.name;
    // The next page is checked just for requests inside the range. Request 5 with two pages is
    // clamped by the page function, so its next value in the table is not compared.
    if (c.more && c.requested < c.page.pages) {
      EXPECT_EQ(nextThesaurusIdeaPage(c.requested, c.ideas), c.next) << c.name;
    }
  }
}

// Unselected rows take slate on even positions and purple on odd ones, whatever the entry is.
// Selection switches to the entry's own tint at 0.045, so a selected word in row 1 is slate
// although that position would otherwise be purple.
TEST(RepeatsRowModelTest, RowFillAlternatesByPositionWhateverTheKindAndTakesTheTintWhenSelected) {
  RepeatedLanguageEntry word{u"word:lantern", u"lantern"};
  RepeatedLanguageEntry group{u"group:filter", u"Filter words"};
  struct Case {
    const char* name;
    const RepeatedLanguageEntry* entry;
    bool selected;
    int row;
    RepeatRowFill fill;
  };
  const Case cases[] = {
      {"first word", &word, false, 0, {tc::reviewSlate(), 0.05}},
      {"first group like the first word", &group, false, 0, {tc::reviewSlate(), 0.05}},
      {"second group", &group, false, 1, {tc::reviewPurple(), 0.055}},
      {"selected word", &word, true, 1, {tc::reviewSlate(), 0.045}},
      {"selected group", &group, true, 0, {tc::reviewPurple(), 0.045}},
  };
  for (const Case& c : cases) EXPECT_EQ(repeatRowFill(*c.entry, c.selected, c.row), c.fill) << c.name;
  EXPECT_EQ(repeatRowTint(group), tc::reviewPurple());
  EXPECT_EQ(repeatRowTint(word), tc::reviewSlate());
}

// Any alternative or idea gives no text at all, even when ideas exist but the thesaurus is not
// offered. With neither, the two remaining flags pick one of four sentences, and Look Up is named
// in a sentence just when its flag is set.
TEST(RepeatsRowModelTest, EmptyTextsNameLookUpOnlyWhereItIsOffered) {
  struct Case {
    const char* name;
    bool alternatives, ideas, offered, lookUp;
    std::optional<QString> text;
  };
  const Case cases[] = {
      {"alternatives", true, false, true, true, std::nullopt},
      {"ideas silence it", false, true, true, false, std::nullopt},
      {"ideas silence it where they do not show", false, true, false, false, std::nullopt},
      {"thesaurus, Look Up", false, false, true, true,
       QStringLiteral("No suggestions shown yet. Use Thesaurus or Look Up for more options.")},
      {"thesaurus, no Look Up", false, false, true, false,
       QStringLiteral("No suggestions shown yet. Use Thesaurus for more options.")},
      {"no thesaurus, Look Up", false, false, false, true,
       QStringLiteral("No suggestions for this context. Try Look Up for dictionary and thesaurus entries.")},
      {"no thesaurus, no Look Up", false, false, false, false, QStringLiteral("No suggestions for this context.")},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(repeatAlternativesEmptyText(c.alternatives, c.ideas, c.offered, c.lookUp), c.text) << c.name;
  }
  EXPECT_EQ(repeatThesaurusCaption(false), QStringLiteral("Online ideas."));
}

}  // namespace
}  // namespace wrenloft::testing
