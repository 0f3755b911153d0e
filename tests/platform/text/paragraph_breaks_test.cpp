#include "platform/text/paragraph_breaks.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenloft::platform {
namespace {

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
  const std::u16string pool = u"\n\r\u0085\u2029\u000B\u000C\u0084\u0086\u2028\u202A\u00A0ae\U0001F600";
  uint32_t seed = 99;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 400; ++round) {
    // Texts up to 70 units, mostly letters, so terminators fall at every place in an eight-unit stride.
    std::u16string text;
    const uint32_t length = rnd(71);
    for (uint32_t i = 0; i < length; ++i) {
      text += rnd(4) == 0 ? pool[rnd(static_cast<uint32_t>(pool.size()))] : u'x';
      if (rnd(40) == 0) text += u"\r\n";
    }
    for (size_t start = 0; start <= text.size(); ++start) {
      ASSERT_EQ(paragraphEnd(text, start), paragraphEndUnitByUnit(text, start))
          << "round " << round << " start " << start;
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
