/*
 * Checks normalisation to NFC, two orderings and a hash that goes with canonical equality.
 * compareCodePointOrder takes texts as they are, while compareCanonicalOrder treats é and e with a
 * separate accent as equal. The hash must agree with that equality: canonically equal texts must
 * hash alike.
 */
#include "platform/unicode/normalize.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/unicode/run_hash.h"

namespace wrenloft::platform {
namespace {

TEST(Normalize, NfcAndCanonicalEquality) {
  EXPECT_EQ(nfc(u"e\u0301"), u"é");
  EXPECT_EQ(nfc(u"plain prose e\u0301 then more"), u"plain prose é then more");
  EXPECT_EQ(nfc(u"\u1100\u1161"), u"\uAC00");
  EXPECT_EQ(nfc(u"Å"), u"Å");  // the Ångström sign becomes the letter
  EXPECT_EQ(nfc(u""), u"");
  // A low surrogate without its partner is not valid UTF-16; it must come through unchanged.
  const std::u16string lone{u'a', char16_t(0xDC00)};
  EXPECT_EQ(nfc(lone), lone);
  EXPECT_TRUE(isNfc(u"é"));
  EXPECT_FALSE(isNfc(u"e\u0301"));
  EXPECT_TRUE(canonicallyEqual(u"Ame\u0301lie", u"Amélie"));
  EXPECT_FALSE(canonicallyEqual(u"Amelie", u"Amélie"));
}

TEST(Normalize, OrderIsNfcThenCodePoints) {
  // In UTF-16 unit order U+FF5E would sort after the surrogates of U+1F600; by code point it is before.
  EXPECT_LT(compareCodePointOrder(u"\uFF5E", u"\U0001F600"), 0);
  // The emoji starts with unit 0xD83D, below 0xFF5E, although its code point 0x1F600 is above.
  EXPECT_GT(compareCodePointOrder(u"\U0001F600", u"\uFF5E"), 0);
  EXPECT_LT(compareCodePointOrder(u"ab", u"abc"), 0);
  EXPECT_EQ(compareCodePointOrder(u"abc", u"abc"), 0);
  EXPECT_LT(compareCodePointOrder(u"a\U0001F600", u"a\U0001F601"), 0);
  EXPECT_EQ(compareCanonicalOrder(u"e\u0301", u"é"), 0);
  // Normalising first decides: "e" + accent is "é", which sorts after "f".
  EXPECT_LT(compareCodePointOrder(u"e\u0301", u"f"), 0);
  EXPECT_GT(compareCanonicalOrder(u"e\u0301", u"f"), 0);

  std::vector<std::u16string> keys{u"\U0001F600", u"z", u"\uFF5E", u"e\u0301", u"a"};
  // Normalising counts only for the comparison: the accented key keeps its two units, and lands
  // after z because é is U+00E9 and z is U+007A.
  std::sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return compareCanonicalOrder(a, b) < 0; });
  EXPECT_EQ(keys, (std::vector<std::u16string>{u"a", u"z", u"e\u0301", u"\uFF5E", u"\U0001F600"}));
}

TEST(RunHash, EqualForCanonicallyEqualTextsWithinARun) {
  EXPECT_EQ(runHash(u"Ame\u0301lie"), runHash(u"Amélie"));
  EXPECT_EQ(runHash(u"same"), runHash(u"same"));
  EXPECT_NE(runHash(u"Amelie"), runHash(u"Amélie"));
  // Built from a count, as a literal would be read only up to its first U+0000 and so look empty.
  EXPECT_NE(runHash(u""), runHash(std::u16string(1, u'\0')));
  EXPECT_NE(runHash(u"abcd"), runHash(u"abdc"));
}

}  // namespace
}  // namespace wrenloft::platform
