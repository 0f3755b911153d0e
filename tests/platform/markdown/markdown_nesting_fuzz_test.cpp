#include <gtest/gtest.h>

#include <random>
#include <string>

#include "platform/markdown/markdown_document.h"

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

}  // namespace
}  // namespace wrenloft::platform
