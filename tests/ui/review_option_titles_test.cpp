// The punctuation option's button titles and the segmented control's selection.

#include <gtest/gtest.h>

#include "ui/review_option_titles.h"

namespace wrenloft {
namespace {

TEST(ReviewOptionTitlesTest, PunctuationLabelsNameWhatTheFixDoes) {
  // Each pair is a label and the title expected for it. A label that is exactly one mark gets a
  // phrase, so "," becomes "Add comma", while ", " with its trailing space, "Remove" and the empty
  // label come back unchanged.
  const std::pair<std::u16string, std::u16string> cases[] = {
      {u",", u"Add comma"},   {u";", u"Use semicolon"}, {u".", u"Split sentence"}, {u":", u"Use colon"},
      {u", ", u", "},         {u"Remove", u"Remove"},   {u"", u""},
  };
  for (const auto& [label, title] : cases) {
    WritingReviewSuggestionOption option;
    option.label = label;
    EXPECT_EQ(punctuationFixButtonTitle(option), title);
  }
}

TEST(ReviewOptionTitlesTest, ChoosingASegmentAlwaysWritesItsItem) {
  int selected = 2;
  int writes = 0;
  // The control reads the selection through the first lambda and writes it through the second, so
  // `selected` is the one record of it. It starts at 2, so selecting 2 leaves the value alone and
  // shows up only in `writes`.
  WritingReviewSegmentSelection<int> control{{1, 2, 3}, [&] { return selected; }, [&](int item) {
                                               selected = item;
                                               ++writes;
                                             }};
  control.selectItem(2);
  EXPECT_EQ(writes, 1) << "the segment already chosen is written again";
  control.selectItem(3);
  EXPECT_EQ(selected, 3);
  EXPECT_TRUE(control.isSelected(3));
}

}  // namespace
}  // namespace wrenloft
