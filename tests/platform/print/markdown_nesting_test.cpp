#include "platform/print/markdown_nesting.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenloft::platform {
namespace {

std::string repeated(std::string_view piece, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += piece;
  return text;
}

TEST(MarkdownNestingTest, OrdinaryDocumentsAreLeftAsTheyAre) {
  const std::string cases[] = {
      "# Title\n\nProse with *emphasis*, a [link](https://example.com) and `code`.\n",
      "> quoted\n> > twice\n\n- item\n  - nested\n    1. numbered\n",
      // The shown depth itself, of each kind and of both.
      repeated("> ", kMaxMarkdownContainerNesting) + "deep but drawn\n",
      repeated("- ", kMaxMarkdownContainerNesting) + repeated(">", kMaxMarkdownContainerNesting) + " both\n",
      // Markers past the depth inside fenced code are code, and a fence in a quote too.
      "```\n" + repeated(">", 40) + "\n```\n",
      "> ~~~~ text\n> " + repeated("> ", 40) + "\n> ~~~~\n",
      // Four blanks before the first marker make indented code; a tab stops the reading.
      "    " + repeated(">", 40) + "\n",
      "\t" + repeated("- ", 40) + "x\n",
      // A thematic break is no list, and lines of stars are neither.
      "* * *\n***\n" + repeated("*", 60) + "\n",
  };
  for (const std::string& text : cases) {
    EXPECT_EQ(flattenedMarkdownNesting(text), std::nullopt) << text;
  }
}

TEST(MarkdownNestingTest, NestingPastTheShownDepthIsCutBackKeepingTheInnermostMarker) {
  const int depth = 3;
  struct Case {
    const char* name;
    std::string text;
    std::string flattened;
  };
  const Case cases[] = {
      {"quotes without blanks", ">>>>>> deep\n", ">>>> deep\n"},
      {"quotes with blanks", "> > > > > deep\n", "> > > > deep\n"},
      {"bullets", "- - - - - [ ] task\n", "- - - - [ ] task\n"},
      {"the innermost number stays", "1. 2. 3. 4. 5. five\n", "1. 2. 3. 5. five\n"},
      {"each kind keeps its own depth", "> - > - > - > - x\n", "> - > - > - - x\n"},
      {"only the deep lines change", "> shallow\n>>>>>>>> deep\n>> two\n", "> shallow\n>>>> deep\n>> two\n"},
      {"a line after a fence in a quote that ended", "> ```\nout\n>>>>> x\n", "> ```\nout\n>>>> x\n"},
      {"the closing fence ends the code", "```\n>>>>>\n```\n>>>>> x", "```\n>>>>>\n```\n>>>> x"},
      {"CR LF lines", ">>>>> a\r\n>>>>> b\r\n", ">>>> a\r\n>>>> b\r\n"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(flattenedMarkdownNesting(c.text, depth), c.flattened) << c.name;
  }
}

TEST(MarkdownNestingTest, AHundredThousandMarkersBecomeTheShownDepth) {
  const std::string text = repeated(">", 100'000) + " " + repeated("- ", 50'000) + "end\n";
  const auto flattened = flattenedMarkdownNesting(text);
  ASSERT_TRUE(flattened);
  // The blank after the last quote went with it; the first list marker needs none before it.
  EXPECT_EQ(*flattened, repeated(">", kMaxMarkdownContainerNesting) +
                            repeated("- ", kMaxMarkdownContainerNesting + 1) + "end\n");
}

}  // namespace
}  // namespace wrenloft::platform
