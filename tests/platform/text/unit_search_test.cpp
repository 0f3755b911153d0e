#include "platform/text/unit_search.h"

#include <gtest/gtest.h>

#include <string>

namespace wrenloft::platform {
namespace {

TEST(UnitSearchTest, TheEitherSearchFindsWhatFindFirstOfFinds) {
  // The two units looked for, their neighbours in value in each byte (a backtick's high byte is a
  // tilde's low one's neighbour), letters, and units whose low or high byte alone matches.
  const std::u16string pool = u"`~_}a\u7E00\u6000\u607E\u0160\u017E\u2029";
  uint32_t seed = 7;
  auto rnd = [&](uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  };
  for (int round = 0; round < 400; ++round) {
    // Texts up to 70 units, so matches fall at every place in an eight-unit stride.
    std::u16string text;
    const uint32_t length = rnd(71);
    for (uint32_t i = 0; i < length; ++i) text += rnd(5) == 0 ? pool[rnd(static_cast<uint32_t>(pool.size()))] : u'x';
    const std::u16string_view view(text);
    for (size_t from = 0; from <= text.size() + 1; ++from) {
      ASSERT_EQ(nextOfEither(view, from, u'`', u'~'), view.find_first_of(u"`~", from))
          << "round " << round << " from " << from;
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
