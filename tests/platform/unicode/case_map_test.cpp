#include "platform/unicode/case_map.h"

#include <gtest/gtest.h>
#include <unicode/locid.h>

#include <string>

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
  for (const Case& c : cases) {
    EXPECT_EQ(lowercased(c.text), c.lower);
    EXPECT_EQ(uppercased(c.text), c.upper);
  }
}

TEST(CaseMap, ProcessLocaleNeverChangesTheResult) {
  const icu::Locale previous = icu::Locale::getDefault();
  UErrorCode status = U_ZERO_ERROR;
  icu::Locale::setDefault(icu::Locale("tr", "TR"), status);
  EXPECT_EQ(lowercased(u"TITLE"), u"title");
  EXPECT_EQ(uppercased(u"title"), u"TITLE");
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

TEST(CaseMap, CapitalisingTheFirstCharacterOnly) {
  EXPECT_EQ(capitalizingFirstCharacter(u"élan vital"), u"Élan vital");
  EXPECT_EQ(capitalizingFirstCharacter(u"e\u0301lan"), u"E\u0301lan");
  EXPECT_EQ(capitalizingFirstCharacter(u"ßig"), u"SSig");
  EXPECT_EQ(capitalizingFirstCharacter(u"already Up"), u"Already Up");
  EXPECT_EQ(capitalizingFirstCharacter(u"\U0001F600x"), u"\U0001F600x");
  EXPECT_EQ(capitalizingFirstCharacter(u""), u"");
}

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
