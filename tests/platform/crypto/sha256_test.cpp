/*
 * Checks SHA-256 digests in hex. The byte overload is held to fixed digests, and the UTF-16
 * overload is then compared with the byte overload on the same text in UTF-8, so the fixed digests
 * anchor both.
 */
#include "platform/crypto/sha256.h"

#include <gtest/gtest.h>

#include "platform/unicode/utf.h"

namespace wrenloft::platform {
namespace {

// The 56-byte input leaves no room in its 64-byte block for the padding and length, so a second
// block is needed. The last input passes its length because it starts with a zero byte.
TEST(Sha256, KnownVectors) {
  const std::vector<std::pair<std::string, std::string>> vectors = {
      {"", "e3b0c44298fc1c149afbf4c8996fb92427ae41e4649b934ca495991b7852b855"},
      {"abc", "ba7816bf8f01cfea414140de5dae2223b00361a396177a9cb410ff61f20015ad"},
      {"abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq",
       "248d6a61d20638b8e5c026930c3e6039a33ce45964ff2167f6ecedd419db06c1"},
      {std::string(1000000, 'a'), "cdc76e5c9914fb9281a1c7e284d73e67f1809a48a497200e046d39ccc7112cd0"},
      {std::string("\0\xFF", 2), "06eb7d6a69ee19e5fbdf749018d3d2abfa04bcbd1365db312eb86dc7169389b8"},
  };
  for (const auto& [input, expected] : vectors) {
    EXPECT_EQ(sha256Hex(input), expected) << input.size() << " bytes";
  }
}

TEST(Sha256, TextIsHashedAsItsUtf8Bytes) {
  EXPECT_EQ(sha256Hex(std::u16string(u"abc")), sha256Hex(std::string("abc")));
  EXPECT_EQ(sha256Hex(std::u16string(u"caf\u00E9 \U0001F600")), sha256Hex(std::string("caf\xC3\xA9 \xF0\x9F\x98\x80")));
  // A lone surrogate hashes like the U+FFFD it is written as.
  EXPECT_EQ(sha256Hex(std::u16string(u"a\xD800")), sha256Hex(std::string("a\xEF\xBF\xBD")));
}

TEST(Sha256, ALongTextHashesAsItsWholeUtf8Form) {
  // Long texts are hashed in pieces; what lies across a piece's end must hash as in one piece.
  const std::u16string pieces[] = {u"a", u"\u00E9", u"\u201C", u"\U0001F600", std::u16string(1, u'\xD800'),
                                   std::u16string(1, u'\xDC00'), u"\n"};
  for (std::size_t cut : {std::size_t{65'535}, std::size_t{65'536}, std::size_t{131'071}}) {
    for (const std::u16string& across : pieces) {
      std::u16string text;
      // Starting at cut varies the filler: 65,535, 65,536 and 131,071 leave remainders 1, 2 and 3
      // modulo 7.
      std::size_t k = cut;
      while (text.size() < 200'000) text += pieces[k++ % std::size(pieces)];
      // Replaces as many units as it inserts, so the piece starts exactly at index cut. With
      // 65,535 and the emoji, its two halves fall on either side of index 65,536.
      text.replace(cut - 1, across.size() + 1, u"x" + across);
      EXPECT_EQ(sha256Hex(text), sha256Hex(utf16ToUtf8(text))) << cut << " " << static_cast<int>(across[0]);
    }
  }
}

}  // namespace
}  // namespace wrenloft::platform
