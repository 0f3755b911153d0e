/*
 * Checks a UTF-16 text whose copies share one buffer. Sharing is observed through the data pointer
 * and the buffer's use count, and equality is tested across separate buffers and against plain
 * strings, views and optionals.
 */
#include "platform/core/shared_text.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace wrenloft::platform {
namespace {

TEST(SharedTextTest, CopiesShareOneBufferThatNoHolderCanChange) {
  // The line separators, the surrogate pair and the lone surrogate must come back unit for unit,
  // with nothing normalized or repaired.
  std::u16string source = u"Chapter one\r\nA line\u2028with \xD83D\xDE00 and a lone \xD800.";
  const std::u16string expected = source;
  SharedText text(std::move(source));
  const char16_t* characters = text.data();

  SharedText copy = text;
  SharedText moved = std::move(copy);
  EXPECT_EQ(moved.data(), characters);
  EXPECT_TRUE(moved.sharesBufferWith(text));
  // The owners are text and moved; copy gave up its share when it was moved from.
  EXPECT_EQ(text.buffer().use_count(), 2);

  text = SharedText(u"replaced");
  EXPECT_EQ(moved.str(), expected);
  EXPECT_EQ(moved.buffer().use_count(), 1);

  const SharedText none;
  EXPECT_TRUE(none.empty());
  EXPECT_EQ(none.str(), std::u16string());
  EXPECT_EQ(none.buffer(), nullptr);
  // A null buffer and an empty text count as sharing, although there is no common allocation.
  EXPECT_TRUE(none.sharesBufferWith(SharedText(u"")));
}

TEST(SharedTextTest, EqualityComparesTheCharactersOfSeparateBuffers) {
  struct Case {
    std::u16string a, b;
    bool equal;
  };
  // U+0161 and U+0061 have the same low byte, 0x61. The rows with a zero unit pass a length of 3,
  // since otherwise both strings would end after "a" and be equal.
  const Case cases[] = {
      {u"", u"", true},
      {u"abc", u"abc", true},
      {u"abc", u"abd", false},
      {u"abc", u"ab", false},
      {u"", u"a", false},
      // A difference in the high byte of a unit only.
      {u"\u0161", u"a", false},
      {std::u16string(u"a\0b", 3), std::u16string(u"a\0c", 3), false},
      {std::u16string(100'000, u'x'), std::u16string(100'000, u'x'), true},
  };
  for (const Case& c : cases) {
    const SharedText a(c.a), b(c.b);
    EXPECT_EQ(a == b, c.equal) << testing::PrintToString(a) << " / " << testing::PrintToString(b);
    EXPECT_EQ(a == c.b, c.equal);
    EXPECT_EQ(c.b == a, c.equal);
    EXPECT_EQ(a == std::u16string_view(c.b), c.equal);
    EXPECT_EQ(std::optional<SharedText>(a) == std::optional<std::u16string>(c.b), c.equal);
    EXPECT_TRUE(a == a);
  }
  EXPECT_TRUE(SharedText(u"abc") == u"abc");
  EXPECT_FALSE(SharedText(u"abc") == u"ab");
}

}  // namespace
}  // namespace wrenloft::platform
