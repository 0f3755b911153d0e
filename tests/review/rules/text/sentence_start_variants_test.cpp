#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "review/rules/text/label_tests.h"
#include "review/rules/text/quote_scanning.h"

// The review foundation has two ways to find where a sentence starts before a location: the
// label tests read back from the unit just before it, while the quote scan never looks at index
// 0 or at that unit and steps past a closing quote after the mark. Both stay; the same inputs
// through both show where they agree and where they part.
namespace wrenloft {
namespace {

TEST(SentenceStartBefore, LabelAndQuoteVariantsSideBySide) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    std::int64_t location;
    std::int64_t labelStart;
    std::int64_t quoteStart;
  };
  const std::vector<Case> cases = {
      {"after a stop and a blank, both start after the stop", u"One. Two", 5, 4, 4},
      {"right after the stop, only the label variant sees it", u"One. Two", 4, 4, 0},
      {"a closing quote after the stop: the quote variant steps past it", u"Go.\u201D Then", 5, 3, 4},
      {"a later mark and closing quote", u"A. B.\u201D C", 7, 5, 6},
      {"a mark at index 0 counts only for the label variant", u".abc", 3, 1, 0},
      {"below location 3 the quote variant gives 0", u"a.b", 2, 2, 0},
      {"a line break is a mark for both", u"One\nTwo", 6, 4, 4},
      {"CRLF: both start after the line feed", u"Wait!\r\nGo on", 9, 7, 7},
      {"past the end reads from the end", u"One. Two", 100, 4, 4},
      {"no mark before the location", u"One two", 5, 0, 0},
      {"location 0", u"One. Two", 0, 0, 0},
      {"an empty text", u"", 3, 0, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(LabelTests::sentenceStartBefore(c.location, c.text), c.labelStart) << c.behaviour;
    EXPECT_EQ(QuoteScanning::sentenceStartBefore(c.location, c.text), c.quoteStart) << c.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft
