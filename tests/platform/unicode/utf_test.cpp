#include "platform/unicode/utf.h"

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include <iterator>
#include <optional>
#include <random>
#include <string>
#include <string_view>

namespace wrenloft::platform {
namespace {

TEST(Utf, StrictDecodeRefusesEveryInvalidForm) {
  struct Case {
    const char* name;
    std::string bytes;
  };
  const Case cases[] = {
      {"stray continuation byte", "a\x80" "b"},
      {"truncated two-byte sequence at end", "a\xC3"},
      {"truncated three-byte sequence", "\xE2\x82" "x"},
      {"overlong slash", "\xC0\xAF"},
      {"overlong three-byte NUL", "\xE0\x80\x80"},
      {"encoded lead surrogate", "\xED\xA0\x80"},
      {"encoded trail surrogate", "\xED\xBF\xBF"},
      {"above U+10FFFF", "\xF4\x90\x80\x80"},
      {"invalid lead byte", "\xFF"},
      {"binary garbage", std::string("\x00\xFE\xFF\x80", 4)},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(utf8ToUtf16(c.bytes).has_value()) << c.name;
    EXPECT_FALSE(isValidUtf8(c.bytes)) << c.name;
  }
}

TEST(Utf, StrictDecodeKeepsValidTextExactly) {
  struct Case {
    std::string utf8;
    std::u16string utf16;
  };
  const Case cases[] = {
      {"", u""},
      {std::string("a\0b", 3), std::u16string(u"a\0b", 3)},  // NUL is text, not a terminator
      {"caf\xC3\xA9", u"café"},
      {"\xE2\x80\xA8\xC2\x85\r\n", u"\u2028\u0085\r\n"},  // line breaks kept as read
      {"\xF0\x9F\x98\x80", u"\U0001F600"},                 // becomes a surrogate pair
      {"\xEF\xBF\xBE", u"\uFFFE"},                         // noncharacters are valid
  };
  for (const Case& c : cases) {
    EXPECT_EQ(utf8ToUtf16(c.utf8), c.utf16);
    EXPECT_TRUE(isValidUtf8(c.utf8));
    EXPECT_EQ(utf8ToUtf16Lossy(c.utf8), c.utf16);
    EXPECT_EQ(utf16ToUtf8(c.utf16), c.utf8);
  }
}

// The input fed in pieces of `pieceSize` bytes (the last shorter) to a piece decoder.
std::optional<std::u16string> decodedInPieces(std::string_view utf8, size_t pieceSize) {
  Utf8PieceDecoder decoder(utf8.size());
  for (size_t at = 0; at < utf8.size(); at += pieceSize) decoder.append(utf8.substr(at, pieceSize));
  return std::move(decoder).finish();
}

// Decoding in pieces gives exactly the whole input's decoding, or its refusal, wherever the
// pieces cut: generated prose with characters of every length across the piece edges, a byte
// order mark and both line ends, then each invalid form put at every position of a shorter text.
TEST(Utf, DecodingInPiecesMatchesDecodingTheWhole) {
  const std::string parts[] = {"The harbour ", "caf\xC3\xA9 ", "\xE2\x82\xAC" "5", "\xF0\x9F\x98\x80",
                               "\r\n", "\n", "\xE4\xB8\xAD\xE6\x96\x87", "\xC3\xA9\xC3\xA9", "x"};
  std::mt19937 random(56);
  std::string prose = "\xEF\xBB\xBF";
  while (prose.size() < 3000) prose += parts[random() % std::size(parts)];
  const size_t pieceSizes[] = {1, 2, 3, 4, 5, 7, 64, 1000, 1 << 20};

  for (const size_t piece : pieceSizes) {
    SCOPED_TRACE(piece);
    EXPECT_EQ(decodedInPieces("", piece), std::u16string());
    const std::optional<std::u16string> whole = utf8ToUtf16(prose);
    ASSERT_TRUE(whole.has_value());
    EXPECT_EQ(decodedInPieces(prose, piece), whole);
    EXPECT_EQ(decodedInPieces(prose.substr(0, prose.size() - 1), piece), utf8ToUtf16(prose.substr(0, prose.size() - 1)));
  }

  const std::string invalid[] = {"\x80", "\xC3", "\xE2\x82", "\xF0\x9F\x98", "\xC0\xAF", "\xED\xA0\x80",
                                 "\xF4\x90\x80\x80", "\xFF", "\x80\x80\x80\x80\x80", std::string("\x00\xFE", 2)};
  const std::string text = prose.substr(0, 40) + "\xF0\x9F\x98\x80\xE2\x82\xAC" + "\xC3\xA9";
  for (const std::string& bad : invalid) {
    for (size_t at = 0; at <= text.size(); ++at) {
      const std::string bytes = text.substr(0, at) + bad + text.substr(at);
      const std::optional<std::u16string> whole = utf8ToUtf16(bytes);
      for (const size_t piece : pieceSizes) {
        EXPECT_EQ(decodedInPieces(bytes, piece), whole) << "at " << at << ", pieces of " << piece;
      }
    }
  }
}

TEST(Utf, LossyDecodeReplacesEachMaximalInvalidPart) {
  EXPECT_EQ(utf8ToUtf16Lossy("a\x80" "b"), u"a\uFFFDb");
  EXPECT_EQ(utf8ToUtf16Lossy("\xE2\x82" "x"), u"\uFFFDx");  // one replacement for the cut sequence
  EXPECT_EQ(utf8ToUtf16Lossy("\xC0\xAF"), u"\uFFFD\uFFFD");
  EXPECT_EQ(utf8ToUtf16Lossy("ok\xF0\x9F\x98"), u"ok\uFFFD");
}

TEST(Utf, LoneSurrogatesEncodeAsReplacementSoTheResultReadsBack) {
  struct Case {
    std::u16string utf16;
    std::string utf8;
  };
  const Case cases[] = {
      {std::u16string(u"a") + char16_t(0xD800) + u"b", "a\xEF\xBF\xBD" "b"},
      {std::u16string(1, char16_t(0xDC00)), "\xEF\xBF\xBD"},
      {std::u16string(u"x") + char16_t(0xD83D), "x\xEF\xBF\xBD"},                   // lead at end
      {std::u16string{char16_t(0xDE00), char16_t(0xD83D)}, "\xEF\xBF\xBD\xEF\xBF\xBD"},  // reversed pair
  };
  for (const Case& c : cases) {
    const std::string encoded = utf16ToUtf8(c.utf16);
    EXPECT_EQ(encoded, c.utf8);
    EXPECT_TRUE(utf8ToUtf16(encoded).has_value());
  }
}

// ICU's converter with U+FFFD as substitute.
std::string icuUtf8(std::u16string_view text) {
  std::string encoded(text.size() * 3, '\0');
  int32_t written = 0;
  UErrorCode status = U_ZERO_ERROR;
  u_strToUTF8WithSub(encoded.data(), static_cast<int32_t>(encoded.size()), &written, text.data(),
                     static_cast<int32_t>(text.size()), 0xFFFD, nullptr, &status);
  EXPECT_TRUE(U_SUCCESS(status));
  encoded.resize(static_cast<std::size_t>(written));
  return encoded;
}

// The encoder writes UTF-8 by hand; ICU's converter is the reference, over texts mixing every
// length class, pairs, lone and reversed surrogates at every position.
TEST(Utf, Utf16ToUtf8MatchesIcuOnGeneratedTexts) {
  const char16_t pool[] = {u'a', u'\n', 0x7F, 0x80, 0xE9, 0x7FF, 0x800, 0x2019, 0xFFFD, 0xFFFF,
                           0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0xD83D, 0xDE00};
  std::mt19937 random(7);
  for (int round = 0; round < 400; ++round) {
    std::u16string text(random() % 24, u' ');
    for (char16_t& unit : text) unit = pool[random() % std::size(pool)];
    ASSERT_EQ(utf16ToUtf8(text), icuUtf8(text)) << "round " << round;
  }
  // Mostly ASCII, as prose is, so runs of eight ASCII units meet every other unit at every place
  // in and around a run.
  for (int round = 0; round < 2000; ++round) {
    std::u16string text(random() % 80, u' ');
    for (char16_t& unit : text) {
      unit = random() % 8 != 0 ? static_cast<char16_t>(0x20 + random() % 0x60) : pool[random() % std::size(pool)];
    }
    ASSERT_EQ(utf16ToUtf8(text), icuUtf8(text)) << "mostly ASCII, round " << round;
  }
}

TEST(Utf, AsciiConversionNeverGuessesAtHighBytes) {
  EXPECT_EQ(asciiToUtf16("settings.key"), u"settings.key");
  EXPECT_EQ(asciiToUtf16("a\xC3\xA9"), u"a\uFFFD\uFFFD");
}

}  // namespace
}  // namespace wrenloft::platform
