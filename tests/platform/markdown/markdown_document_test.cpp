#include <gtest/gtest.h>

#include "platform/markdown/markdown_document.h"

namespace wrenloft::platform {
namespace {

std::u16string textOf(const std::vector<InlineMarkdownSpan>& spans) {
  std::u16string text;
  for (const auto& span : spans) text += span.text;
  return text;
}

TEST(MarkdownDocumentTest, FlattensContainersIntoDepthsAndMarkers) {
  const MarkdownDocument document = parseMarkdownDocument(
      u"# Title\n\n> quoted\n> > deeper\n\n3. third\n4. fourth\n   - nested\n\n- [x] done\n- [ ] open\n\n"
      u"```\ncode\n```\n\n---\n\n| a | b |\n|---|---|\n| 1 | ~~2~~ |\n");
  const auto& b = document.blocks;
  ASSERT_EQ(b.size(), 11u);
  EXPECT_EQ(b[0].kind, MarkdownBlockKind::heading);
  EXPECT_EQ(b[0].headingLevel, 1);
  EXPECT_EQ(b[1].quoteDepth, 1);
  EXPECT_EQ(b[2].quoteDepth, 2);
  EXPECT_EQ(b[3].listMarker, u"3.");
  EXPECT_EQ(b[4].listMarker, u"4.");
  EXPECT_EQ(b[5].listMarker, u"•");
  EXPECT_EQ(b[5].listDepth, 2);
  EXPECT_EQ(b[6].listMarker, u"☑");
  EXPECT_EQ(textOf(b[6].spans), u"done");
  EXPECT_EQ(b[7].listMarker, u"☐");
  EXPECT_EQ(b[8].kind, MarkdownBlockKind::codeBlock);
  EXPECT_EQ(b[8].literal, u"code");
  EXPECT_EQ(b[9].kind, MarkdownBlockKind::thematicBreak);
  ASSERT_EQ(b[10].kind, MarkdownBlockKind::table);
  ASSERT_EQ(b[10].rows.size(), 2u);
  EXPECT_EQ(textOf(b[10].rows[0][1]), u"b");
  EXPECT_TRUE(b[10].rows[1][1].front().strikethrough);
}

TEST(MarkdownDocumentTest, ImagesAndHtmlStayText) {
  const MarkdownDocument document =
      parseMarkdownDocument(u"<b>x</b><img src=\"file:///etc/hostname\">\n\n<div>\n<script>run()</script>\n</div>\n\nSee ![the view](file:///etc/hostname) and <i>this</i>.");
  ASSERT_EQ(document.blocks.size(), 3u);
  EXPECT_EQ(document.blocks[1].kind, MarkdownBlockKind::htmlBlock);
  EXPECT_EQ(document.blocks[1].literal, u"<div>\n<script>run()</script>\n</div>");
  EXPECT_EQ(textOf(document.blocks[0].spans), u"<b>x</b><img src=\"file:///etc/hostname\">");
  EXPECT_EQ(textOf(document.blocks[2].spans), u"See the view and <i>this</i>.");
}

TEST(MarkdownDocumentTest, OnlyWebAndMailLinksOpen) {
  struct Case {
    std::u16string url;
    bool opens;
  };
  const Case cases[] = {{u"https://example.com", true}, {u"HTTP://example.com", true}, {u"mailto:a@b.c", true},
                        {u"file:///etc/passwd", false}, {u"javascript:alert(1)", false}, {u"help://topic", false},
                        {u"relative/page", false}};
  for (const Case& c : cases) EXPECT_EQ(isOpenableMarkdownLink(c.url), c.opens) << std::string(c.url.begin(), c.url.end());
}

}  // namespace
}  // namespace wrenloft::platform
