#include "review/rules/text/label_tests.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::LabelTests {
namespace {

TEST(LabelTests, AllCapsLabelNeedsFourLettersAndNoLowerCase) {
  struct Case {
    std::u16string text;
    bool expected;
  };
  const std::vector<Case> cases = {
      {u"EXIT", true},
      {u"EXI", false},
      {u"EXiT", false},
      {u"AB1CD", true},           // the digit is ignored, four letters remain
      {u"", false},
      {u"NO ENTRY!", true},
      {u"\u0391\u0392\u0393\u0394", true},      // Greek capitals
      {u"\u0391\u0392\u0393\u03B4", false},     // one Greek small letter
      {u"\u51FA\u53E3\u51FA\u53E3", true},      // letters without case never count as lower
      {u"E\u0301E\u0301E\u0301", false},        // three letters with accents are three letters
  };
  for (const Case& c : cases) {
    EXPECT_EQ(isAllCapsLabel(c.text), c.expected);
  }
}

TEST(LabelTests, SentenceStartBeforeDoesNotSkipTheBlankAfterAStop) {
  struct Case {
    const char* behaviour;
    std::u16string text;
    int64_t location;
    int64_t expected;
  };
  const std::vector<Case> cases = {
      {"location 0", u"One. Two", 0, 0},
      {"just after a full stop and a space", u"One. Two", 5, 4},
      {"in the first sentence", u"One two", 5, 0},
      {"past the end counts as the end", u"One. Two", 100, 4},
      {"a line break is a mark", u"One\nTwo", 6, 4},
      {"an empty text", u"", 3, 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(sentenceStartBefore(c.location, c.text), c.expected) << c.behaviour;
  }
}

}  // namespace
}  // namespace wrenloft::LabelTests
