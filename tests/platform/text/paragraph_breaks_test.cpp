#include "platform/text/paragraph_breaks.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text/unit_search.h"

namespace wrenloft::platform {
namespace {

// 400 texts of up to 70 units, mostly 'x' with units of `pool` strewn in (and CRLF, when asked),
// so that what a search looks for falls at every place in an eight-unit stride.
std::vector<std::u16string> generatedTexts(std::u16string_view pool, uint32_t seed, bool withCrLf) {
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  std::vector<std::u16string> texts;
  for (int round = 0; round < 400; ++round) {
    std::u16string text;
    const uint32_t length = rnd(71);
    for (uint32_t i = 0; i < length; ++i) {
      text += rnd(4) == 0 ? pool[rnd(static_cast<uint32_t>(pool.size()))] : u'x';
      if (withCrLf && rnd(40) == 0) text += u"\r\n";
    }
    texts.push_back(std::move(text));
  }
  return texts;
}

// The paragraph end by its definition, one unit at a time.
size_t paragraphEndUnitByUnit(std::u16string_view text, size_t start) {
  for (size_t i = start; i < text.size(); ++i) {
    if (int n = paragraphTerminatorLength(text, i)) return i + static_cast<size_t>(n);
  }
  return text.size();
}

TEST(ParagraphBreaksTest, TheTerminatorSearchFindsWhatAUnitByUnitWalkFinds) {
  // Every terminator, CRLF, units next to them in value (VT, FF, U+0084, U+0086, U+2028, U+202A),
  // letters, a no-break space and both halves of a surrogate pair.
  const std::vector<std::u16string> texts =
      generatedTexts(u"\n\r\u0085\u2029\u000B\u000C\u0084\u0086\u2028\u202A\u00A0ae\U0001F600", 99, true);
  for (size_t round = 0; round < texts.size(); ++round) {
    const std::u16string& text = texts[round];
    for (size_t start = 0; start <= text.size(); ++start) {
      ASSERT_EQ(paragraphEnd(text, start), paragraphEndUnitByUnit(text, start))
          << "round " << round << " start " << start;
    }
  }
}

TEST(UnitSearchTest, TheEitherSearchFindsWhatFindFirstOfFinds) {
  // The two units looked for, letters, and units whose low or high byte alone matches one of them.
  const std::vector<std::u16string> texts = generatedTexts(u"`~_}a\u7E00\u6000\u607E\u0160\u017E\u2029", 7, false);
  for (size_t round = 0; round < texts.size(); ++round) {
    const std::u16string_view view(texts[round]);
    for (size_t from = 0; from <= view.size() + 1; ++from) {
      ASSERT_EQ(nextOfEither(view, from, u'`', u'~'), view.find_first_of(u"`~", from))
          << "round " << round << " from " << from;
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
