#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/markdown/markdown_document.h"
#include "platform/print/print_inline_markdown.h"

namespace wrenloft::platform {
namespace {

std::u16string textOf(const MarkdownBlock& block) {
  std::u16string text = block.literal;
  for (const auto& span : block.spans) text += span.text;
  return text;
}

// Container openers a writer's file may stack: quotes, bullets, numbers and tasks.
const std::u16string kOpeners[] = {u"> ", u"- ", u"1. ", u"* ", u"- [ ] ", u">"};

TEST(MarkdownNestingFuzz, HundredThousandLevelsParseAndDrawWithinTheShownDepth) {
  std::mt19937 random(20261217);
  std::uniform_int_distribution<std::size_t> opener(0, std::size(kOpeners) - 1);
  struct Case {
    const char* name;
    int levels;
    bool mixed;
  };
  const Case cases[] = {{"quotes", 100'000, false}, {"mixed", 100'000, true}, {"mixed, shallow", 40, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::u16string markdown;
    for (int level = 0; level < c.levels; ++level) markdown += c.mixed ? kOpeners[opener(random)] : kOpeners[0];
    markdown += u"the words *at the bottom*\n\nafter\n";
    const MarkdownDocument document = parseMarkdownDocument(markdown);
    ASSERT_FALSE(document.blocks.empty());
    bool sawBottom = false;
    for (const MarkdownBlock& block : document.blocks) {
      EXPECT_GE(block.quoteDepth, 0);
      EXPECT_LE(block.quoteDepth, kMaxMarkdownNestingShown);
      EXPECT_LE(block.listDepth, kMaxMarkdownNestingShown);
      sawBottom = sawBottom || textOf(block).find(u"the words at the bottom") != std::u16string::npos;
    }
    EXPECT_TRUE(sawBottom);
    EXPECT_EQ(textOf(document.blocks.back()), u"after");
  }
}

TEST(MarkdownNestingFuzz, EmptyItemsKeepTheirMarkersAtEveryDepth) {
  // Items without text nested in a quote, and an item deeper than the shown depth.
  std::u16string markdown = u"> 1.\n> 2. two\n>\n>    -\n\n";
  for (int level = 0; level < kMaxMarkdownNestingShown + 4; ++level) markdown += u"- ";
  markdown += u"- [ ] task\n";
  const MarkdownDocument document = parseMarkdownDocument(markdown);
  ASSERT_EQ(document.blocks.size(), 4u);
  EXPECT_EQ(document.blocks[0].listMarker, u"1.");
  EXPECT_EQ(document.blocks[0].quoteDepth, 1);
  EXPECT_EQ(textOf(document.blocks[1]), u"two");
  EXPECT_EQ(document.blocks[2].listMarker, u"•");
  EXPECT_EQ(document.blocks[2].listDepth, 2);
  EXPECT_FALSE(document.blocks[3].listMarker.empty());
  EXPECT_NE(textOf(document.blocks[3]).find(u"task"), std::u16string::npos);
  EXPECT_EQ(document.blocks[3].listDepth, kMaxMarkdownNestingShown);
}

// The file that took the readers seconds: 50,000 quote markers and 20,000 links nested in each
// other (bench/markdown_readers_bench.cpp prints what each reader takes over it). Links hold no
// links, so the innermost is the link and the brackets around it stay text.
TEST(MarkdownNestingFuzz, DeepQuotesAroundNestedLinksReadAsTheShownDepthAndTheInnermostLink) {
  constexpr std::u16string_view kTarget = u"](https://example.com)";
  std::u16string markdown(50'000, u'>');
  markdown += u" " + std::u16string(20'000, u'[') + u"word";
  for (int i = 0; i < 20'000; ++i) markdown += kTarget;
  markdown += u"\n\nafter\n";
  const std::u16string opening = std::u16string(19'999, u'[') + u"word";
  const std::size_t deepLength = opening.size() + 19'999 * kTarget.size();
  const auto firstLink = [](const std::vector<InlineMarkdownSpan>& spans) {
    for (const auto& span : spans) {
      if (span.link) return span.text;
    }
    return std::u16string();
  };

  const MarkdownDocument document = parseMarkdownDocument(markdown);
  ASSERT_EQ(document.blocks.size(), 2u);
  const MarkdownBlock& deep = document.blocks[0];
  EXPECT_EQ(deep.quoteDepth, kMaxMarkdownNestingShown);
  EXPECT_EQ(firstLink(deep.spans), u"word");
  const std::u16string deepText = textOf(deep);
  EXPECT_EQ(deepText.size(), deepLength);
  EXPECT_TRUE(deepText.starts_with(opening));
  EXPECT_EQ(textOf(document.blocks[1]), u"after");

  const auto spans = parseInlineMarkdown(markdown);
  ASSERT_TRUE(spans);
  EXPECT_EQ(firstLink(*spans), u"word");
  std::u16string inlineText;
  for (const auto& span : *spans) inlineText += span.text;
  EXPECT_TRUE(inlineText.starts_with(opening));
  EXPECT_TRUE(inlineText.ends_with(u"after"));
  EXPECT_EQ(inlineText.size(), deepLength + 5);
}

}  // namespace
}  // namespace wrenloft::platform
