/*
 * Checks how UTF-16 text changes case: lower, upper, folded, first character only, and within
 * ASCII alone. Expected results stand in tables, except for ASCII texts, where ICU is called
 * directly and supplies them. Two tests switch ICU's default locale to Turkish; that locale
 * belongs to the whole process, so each puts the former one back before it ends.
 */
#include "platform/unicode/case_map.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>
#include <unicode/ustring.h>

#include <string>
#include <vector>

namespace wrenloft::platform {
namespace {

TEST(CaseMap, FullMappingsInTheRootLocale) {
  struct Case {
    std::u16string text, lower, upper;
  };
  const Case cases[] = {
      {u"", u"", u""},
      {u"Straße", u"straße", u"STRASSE"},      // upper case grows
      {u"İstanbul", u"i̇stanbul", u"İSTANBUL"},  // dotted capital I keeps its dot as a mark
      {u"ΌΣΟΣ", u"όσος", u"ΌΣΟΣ"},              // final sigma
      {u"ﬁne", u"ﬁne", u"FINE"},                // ligature expands
      {u"\U00010400", u"\U00010428", u"\U00010400"},
      {std::u16string{u'a', char16_t(0xD800)}, std::u16string{u'a', char16_t(0xD800)},
       std::u16string{u'A', char16_t(0xD800)}},  // lone surrogate survives
  };
  // Both mappings start from the original text, as one does not undo the other: "STRASSE" lowers
  // to "strasse", not back to "straße".
  for (const Case& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower);
    EXPECT_EQ(uppercased(c.text), c.upper);
  }
}

// ASCII texts are mapped without the engine: every ASCII unit, alone and among others, must come
// out as the engine maps it.
TEST(CaseMap, AsciiTextsMapAsTheEngineDoes) {
  const auto engine = [](std::u16string_view text, bool lower) {
    // ASCII maps one unit to one, so eight spare units are more than enough; ICU returns the
    // length it wrote and the resize below cuts off the rest.
    std::u16string out(text.size() + 8, u'\0');
    UErrorCode status = U_ZERO_ERROR;
    const auto map = lower ? u_strToLower : u_strToUpper;
    const int32_t length = map(out.data(), static_cast<int32_t>(out.size()), text.data(),
                               static_cast<int32_t>(text.size()), "", &status);
    EXPECT_TRUE(U_SUCCESS(status));
    out.resize(static_cast<size_t>(length));
    return out;
  };
  // Begins with U+0000, so the text must be passed by its length and not by a terminator.
  std::u16string every;
  for (char16_t c = 0; c < 0x80; ++c) every += c;
  std::vector<std::u16string> texts = {every, u"Mara's SIGN read \"EXIT\" at 9:30 -- OK?", u"I", u"i"};
  for (char16_t c = 0; c < 0x80; ++c) texts.push_back(std::u16string(1, c));
  for (const std::u16string& text : texts) {
    EXPECT_EQ(lowercased(text), engine(text, true));
    EXPECT_EQ(uppercased(text), engine(text, false));
  }
}

TEST(CaseMap, ProcessLocaleNeverChangesTheResult) {
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  // Turkish rules would give a dotless ı here and a dotted İ in the next check.
  EXPECT_EQ(lowercased(u"TITLE"), u"title");
  EXPECT_EQ(uppercased(u"title"), u"TITLE");
  // The checks above are EXPECT, which carry on after a failure, so the locale is put back either
  // way.
  icu::Locale::setDefault(previous, status);
}

TEST(CaseMap, FullCaseFoldingKeepsAccentsAndIgnoresTheLocale) {
  struct Case {
    std::u16string text, folded;
  };
  const Case cases[] = {
      {u"README", u"readme"},
      {u"Straße", u"strasse"},       // full folding expands
      {u"ΌΣΟΣ", u"όσοσ"},            // every sigma folds alike
      {u"Éclair", u"éclair"},        // accents stay: only case is folded
      {u"e\u0301", u"e\u0301"},      // no normalisation either
      {u"İ", u"i\u0307"},            // default folding, not the Turkic one
      {u"\U00010400", u"\U00010428"},
      {u"", u""},
  };
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  for (const Case& c : cases) EXPECT_EQ(caseFolded(c.text), c.folded);
  icu::Locale::setDefault(previous, status);
}

// The rest of the text is not lowered: "already Up" keeps its U. The ß grows to two letters, and a
// leading emoji has no case, so the x behind it stays small.
TEST(CaseMap, CapitalisingTheFirstCharacterOnly) {
  EXPECT_EQ(capitalizingFirstCharacter(u"élan vital"), u"Élan vital");
  EXPECT_EQ(capitalizingFirstCharacter(u"e\u0301lan"), u"E\u0301lan");
  EXPECT_EQ(capitalizingFirstCharacter(u"ßig"), u"SSig");
  EXPECT_EQ(capitalizingFirstCharacter(u"already Up"), u"Already Up");
  EXPECT_EQ(capitalizingFirstCharacter(u"\U0001F600x"), u"\U0001F600x");
  EXPECT_EQ(capitalizingFirstCharacter(u""), u"");
}

// Letters beyond ASCII must match exactly, so É and é differ, and "ÄB" lowers only its B.
TEST(CaseMap, AsciiOnlyComparisons) {
  EXPECT_TRUE(equalsIgnoringAsciiCase(std::string_view("MD"), std::string_view("md")));
  EXPECT_TRUE(equalsIgnoringAsciiCase(u"HTTPS", u"https"));
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"É", u"é"));
  EXPECT_FALSE(equalsIgnoringAsciiCase(u"ab", u"abc"));
  EXPECT_EQ(asciiLowercased(std::string_view("ReadMe.MD")), "readme.md");
  EXPECT_EQ(asciiLowercased(u"ÄB"), u"Äb");
}

}  // namespace
}  // namespace wrenloft::platform
