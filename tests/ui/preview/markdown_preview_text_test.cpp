/*
 * Checks the plain functions behind the preview, with no widget involved. They rewrite the source
 * into the form the preview parses, decide by length between notice, pause and excerpt, and turn
 * layout, font size and spacing into theme values. Most checks are table rows whose description is
 * printed when a row fails.
 */
#include <gtest/gtest.h>

#include "ui/markdown_preview_text.h"

namespace wrenloft {
namespace {

TEST(MarkdownPreviewTextTest, NormalisesTheSourceAsThePreviewReadsIt) {
  struct Case {
    const char* behaviour;
    std::u16string source;
    std::u16string expected;
  };
  // A tab or four spaces are stripped from an indented line, and the run is fenced with an empty
  // line on each side where none stands yet. Two runs split by a blank line thus get two empty
  // lines between them: the one added after the first fence and the one from the source. CR and LF
  // each end a line, hence the extra empty line in the last row.
  const Case cases[] = {
      {"blank text gives the placeholder", u" \n\t\n", u"# Wrenloft\n\nStart writing Markdown on the left."},
      {"a tab run and a four-space run make one fence", u"Intro\n\tone\n    two\nAfter",
       u"Intro\n\n```\none\ntwo\n```\n\nAfter"},
      {"a blank line splits two runs into two fences", u"    one\n\n    two",
       u"```\none\n```\n\n\n```\ntwo\n```\n"},
      {"an indented line inside a fence is pulled out", u"```\ncode\n    indented\n```",
       u"```\ncode\n\n```\nindented\n```\n\n```"},
      {"a heading mark gets its blank", u"#Title", u"# Title"},
      {"seven marks stay as written", u"#######Title", u"#######Title"},
      {"a bare mark stays as written", u"#", u"#"},
      {"a heading with its blank stays", u"## Done", u"## Done"},
      {"CR LF leaves an empty line between its halves", u"a\r\nb", u"a\n\nb"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(normalizedPreviewMarkdown(c.source), c.expected) << c.behaviour;
  }
}

TEST(MarkdownPreviewTextTest, GatesCountUnitsAndTheExcerptCountsCharacters) {
  EXPECT_TRUE(previewNotice(500'000, false).empty());
  EXPECT_EQ(previewNotice(500'001, false), kPreviewLargeNotice);
  // Once the excerpt is chosen, its notice replaces the one for large texts, and the same choice
  // lifts the pause checked below.
  EXPECT_EQ(previewNotice(1'000'001, true), kPreviewExcerptNotice);
  EXPECT_FALSE(isPreviewPaused(1'000'000, false));
  EXPECT_TRUE(isPreviewPaused(1'000'001, false));
  EXPECT_FALSE(isPreviewPaused(1'000'001, true));

  std::u16string emoji;
  while (emoji.size() <= kPreviewPauseLength) emoji += u"\U0001F600";
  const std::u16string excerpt = previewSourceText(emoji, true);
  // Must hold before the subtraction, which is unsigned and would wrap around if the excerpt were
  // shorter than the ending.
  ASSERT_TRUE(excerpt.ends_with(kPreviewExcerptEnding));
  EXPECT_EQ(excerpt.size() - kPreviewExcerptEnding.size(), 2 * kPreviewExcerptLength);
  // A text within the excerpt length comes back unchanged and without the ending, even with the
  // excerpt chosen.
  EXPECT_EQ(previewSourceText(u"short", true), u"short");
}

TEST(MarkdownPreviewTextTest, ThemeValuesFollowTheLayout) {
  // The sizes of the three numbers add up to 18.2, which the editor line takes up to 19.
  const platform::FontMetrics metrics{14.2, -3.6, 0.4};
  struct Case {
    const char* behaviour;
    MarkdownPreviewLayout layout;
    double fontSize;
    double spacing;
    PreviewThemeValues expected;
  };
  // The editor-matched gap is line plus spacing plus 12: 19 + 6 + 12 = 37, and 19 + 0 + 12 = 31 in
  // the last row. The second value there is spacing over size, 6 / 18. The metrics are passed in
  // and stay fixed, so limiting 90 to 72 does not change the line.
  const Case cases[] = {
      {"legacy size 12 keeps base 12, spacing 0 takes the lower limits", MarkdownPreviewLayout::legacy, 12, 0,
       {12, 0.04, 0, 1, 3, 5, 8}},
      {"legacy spacing 20 takes the upper limits", MarkdownPreviewLayout::legacy, 18, 20, {17, 0.22, 0, 4, 8, 10, 14}},
      {"editor-matched keeps the size and gives one editor line plus 12", MarkdownPreviewLayout::editorMatched, 18, 6,
       {18, 6.0 / 18, 37, 0, 0, 0, 0}},
      {"sizes are limited to 12...72", MarkdownPreviewLayout::editorMatched, 90, 0, {72, 0, 31, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(previewThemeValues(c.layout, c.fontSize, c.spacing, metrics), c.expected) << c.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft
