/*
 * Pins down how characters are classed, first as single code points, then as whole characters of
 * one or more UTF-16 units, and which of them trimming takes off the ends of a text. Tables of
 * edge cases give the expected answers; the control class is instead checked against ICU over the
 * whole code space. The two levels disagree in places, for example on titlecase letters and on
 * newlines, so a rule for one cannot simply be copied to the other.
 */
#include "platform/unicode/char_class.h"

#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "platform/unicode/trim.h"

namespace wrenloft::platform {
namespace {

TEST(CharClass, CodePointClasses) {
  struct Case {
    char32_t c;
    // In each row the first flag is true exactly when one of the next two is, and those two are
    // never true together.
    bool whitespaceOrNewline, whitespace, newline, letter, digit, punctuation;
  };
  // clang-format off
  const Case cases[] = {
      //  c        ws+nl  ws     nl     letter digit  punct
      {U' ',      true,  true,  false, false, false, false},
      {U'\t',     true,  true,  false, false, false, false},
      {U'\n',     true,  false, true,  false, false, false},
      {U'\v',     true,  false, true,  false, false, false},
      {U'\r',     true,  false, true,  false, false, false},
      {0x85,      true,  false, true,  false, false, false},
      {0xA0,      true,  true,  false, false, false, false},  // NBSP is Zs
      {0x2028,    true,  false, true,  false, false, false},
      {0x2029,    true,  false, true,  false, false, false},
      {0x3000,    true,  true,  false, false, false, false},
      {0x200B,    false, false, false, false, false, false},  // zero-width space is Cf
      {0xFEFF,    false, false, false, false, false, false},
      {U'a',      false, false, false, true,  false, false},
      {0x301,     false, false, false, true,  false, false},  // combining marks count as letters
      {0x5D0,     false, false, false, true,  false, false},
      {U'7',      false, false, false, false, true,  false},
      {0x663,     false, false, false, false, true,  false},  // Arabic-Indic three
      {0x2167,    false, false, false, false, false, false},  // Roman numeral eight is Nl
      {U'\'',     false, false, false, false, false, true},
      {0x2019,    false, false, false, false, false, true},
      {0x2014,    false, false, false, false, false, true},
      {U'$',      false, false, false, false, false, false},  // a symbol, not punctuation
      {0xD800,    false, false, false, false, false, false},  // surrogate halves belong nowhere
      {0xDC00,    false, false, false, false, false, false},
      {0x1D400,   false, false, false, true,  false, false},  // astral letter
  };
  // clang-format on
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<uint32_t>(c.c));
    EXPECT_EQ(isWhitespaceOrNewline(c.c), c.whitespaceOrNewline);
    EXPECT_EQ(isWhitespace(c.c), c.whitespace);
    EXPECT_EQ(isNewline(c.c), c.newline);
    EXPECT_EQ(isLetter(c.c), c.letter);
    EXPECT_EQ(isDecimalDigit(c.c), c.digit);
    EXPECT_EQ(isPunctuation(c.c), c.punctuation);
  }
  EXPECT_TRUE(isSymbol(U'$'));
  // Neither a letter nor a decimal digit in the table, yet alphanumeric: that class is wider than
  // the two together.
  EXPECT_TRUE(isAlphanumeric(0x2167));
  // As a code point a titlecase letter passes as upper case, while characterIsUppercase refuses
  // the same letter in the next table.
  EXPECT_TRUE(isUppercaseLetter(0x1C5));  // titlecase ǅ
  EXPECT_TRUE(isLowercaseLetter(U'ß'));
}

TEST(CharClass, ControlIsExactlyTheCcCategory) {
  // Surrogates are included. ASSERT stops at the first mismatch instead of reporting up to
  // 1,114,112 of them.
  for (char32_t c = 0; c <= 0x10FFFF; ++c) {
    ASSERT_EQ(isControl(c), u_charType(static_cast<UChar32>(c)) == U_CONTROL_CHAR) << std::hex << static_cast<std::uint32_t>(c);
  }
}

TEST(CharClass, CharacterClassesLookAtTheWholeCharacter) {
  struct Case {
    std::u16string character;
    bool letter, uppercase, lowercase, whitespace, newline;
  };
  // Newlines are also white space at this level, although isWhitespace rejects U+2028 as a code
  // point. CR and LF together form one character, and the empty text belongs to no class.
  const Case cases[] = {
      {u"A", true, true, false, false, false},
      {u"a", true, false, true, false, false},
      {u"É", true, true, false, false, false},
      {u"E\u0301", true, true, false, false, false},  // cased and equal to its upper case
      {u"e\u0301", true, false, true, false, false},
      {u"ǅ", true, false, false, false, false},      // titlecase is neither
      {u"ß", true, false, true, false, false},
      {u"1", false, false, false, false, false},
      {u"\r\n", false, false, false, true, true},
      {u"\u2028", false, false, false, true, true},
      {u"\U0001F44D\U0001F3FD", false, false, false, false, false},
      {u"", false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.character.begin(), c.character.end()));
    EXPECT_EQ(characterIsLetter(c.character), c.letter);
    EXPECT_EQ(characterIsUppercase(c.character), c.uppercase);
    EXPECT_EQ(characterIsLowercase(c.character), c.lowercase);
    EXPECT_EQ(characterIsWhitespace(c.character), c.whitespace);
    EXPECT_EQ(characterIsNewline(c.character), c.newline);
  }
  EXPECT_TRUE(characterIsPunctuation(u"…"));
}

TEST(Trim, WhitespaceAndNewlineSetAtBothEnds) {
  struct Case {
    std::u16string text;
    std::u16string trimmed;
    Range16 range;
  };
  // Ranges are location and length. A text of nothing but white space leaves an empty range at its
  // end: seven units give {7, 0}, not {0, 0}.
  const Case cases[] = {
      {u"", u"", {0, 0}},
      {u" \t\r\n\u2028\u00A0\u0085", u"", {7, 0}},
      {u"  two words \n", u"two words", {2, 9}},
      {u"\u200Bx\u200B", u"\u200Bx\u200B", {0, 3}},  // zero-width space is not white space
      {u"\u3000text\u2029", u"text", {1, 4}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(trimmedWhitespaceAndNewlines(c.text), c.trimmed);
    EXPECT_EQ(trimmedWhitespaceAndNewlinesRange(c.text), c.range);
  }
  // Newlines are not in this set, so trimming from the end takes the last blank and stops at the
  // LF.
  EXPECT_EQ(trimmedWhitespace(u" \tline\n "), u"line\n");
  EXPECT_TRUE(isBlank(u" \r\n\t"));
  EXPECT_FALSE(isBlank(u" . "));
}

}  // namespace
}  // namespace wrenloft::platform
