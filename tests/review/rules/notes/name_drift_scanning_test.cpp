/*
 * Pins the low-level scanning under the name checks: finding the word, sentence, line or quote
 * around a position, and judging whether two spellings are close enough to be one name. Positions
 * and lengths are UTF-16 units, so the expected ranges can be counted off the literals, while
 * spelling lengths count characters. The scanners mark out words, the spelling tests compare them,
 * and the exceptions then drop pairs that are close for a harmless reason. Each call depends on
 * its arguments alone as far as these cases go.
 */
#include <gtest/gtest.h>
#include <unicode/uchar.h>

#include <string>

#include "review/rules/notes/name_drift_scanning.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Cuts each UTF-16 unit down to one char. It serves failure messages only, so a garbled accent
// there cannot change a result.
std::string narrow(std::u16string_view text) { return std::string(text.begin(), text.end()); }

TEST(NameDriftScanning, WordRangeWidensOverLettersAndApostrophes) {
  const std::u16string text = u"Tobin\u2019s coat, x-Ray1 caf\u00E9s";
  // The curly apostrophe at 5 and the "s" at 6 join the five letters, which gives a length of 7.
  EXPECT_EQ(wordRangeWithApostrophes({0, 5}, text), (Range16{0, 7}));
  EXPECT_EQ(wordRangeWithApostrophes({16, 2}, text), (Range16{16, 3}));  // hyphen and digit stop it
  EXPECT_EQ(wordRangeWithApostrophes({21, 3}, text), (Range16{21, 5}));
  // A range reaching past both ends is clamped to the text before it is widened, so callers may
  // pass loose bounds.
  EXPECT_EQ(wordRangeWithApostrophes({-5, 900}, text), (Range16{0, static_cast<std::int64_t>(text.size())}));
}

TEST(NameDriftScanning, WordsAroundWhitespace) {
  // The full stop blocks the step back: only white space may lie between the index and the word,
  // or there is no neighbour.
  EXPECT_EQ(wordBeforeWhitespace(4, u"Dr. Vale"), std::nullopt);
  EXPECT_EQ(wordBeforeWhitespace(3, u"Dr Vale"), u"Dr");
  EXPECT_EQ(wordBeforeWhitespace(5, u"abDr\n\tVale"), u"abDr");  // from inside the whitespace
  EXPECT_EQ(wordBeforeWhitespace(5, u"Dr.\n\tVale"), std::nullopt);
  EXPECT_EQ(wordBeforeWhitespace(6, u"abDr\n\tVale"), u"abDr");
  EXPECT_EQ(wordBeforeWhitespace(2, u"Dr"), u"Dr");  // no whitespace: the letters before count
  EXPECT_EQ(wordBeforeWhitespace(0, u"Dr"), std::nullopt);
  // The neighbour ends at the apostrophe, so "Vale's" is reported as "Vale". This differs from the
  // widening above, which takes the ending in.
  EXPECT_EQ(wordAfterWhitespace({0, 5}, u"Tobin  Vale's"), u"Vale");
  EXPECT_EQ(wordAfterWhitespace({0, 5}, u"Tobin. Vale"), std::nullopt);
  EXPECT_EQ(wordAfterWhitespace({0, 5}, u"Tobin  "), std::nullopt);
}

// A first unit in ASCII is answered without the case tables: as the general test (an upper-case
// scalar, or a cased one that is its own upper case) answers for it, whatever follows.
TEST(NameDriftScanning, AnASCIIFirstUnitIsUpperCaseAsTheCaseTablesSay) {
  // All 128 ASCII units are tried, each alone and before an ASCII and a non-ASCII letter, because
  // the shortcut may look at nothing but the first unit.
  for (char16_t unit = 0; unit < 0x80; ++unit) {
    // For "a" both halves fail, since its upper case is a different unit. For "1" the second half
    // fails because a digit is not cased, even though it maps to itself.
    const bool general = u_isUUppercase(unit) || (u_hasBinaryProperty(unit, UCHAR_CASED) && u_toupper(unit) == unit);
    for (std::u16string_view rest : {u"", u"x", u"\u00E9"}) {
      EXPECT_EQ(startsWithUppercase(std::u16string(1, unit) + std::u16string(rest)), general) << int(unit);
    }
  }
  EXPECT_TRUE(startsWithUppercase(u"\u00C9mile"));
  EXPECT_FALSE(startsWithUppercase(u"\u00E9mile"));
}

TEST(NameDriftScanning, SentenceAndLineAroundARange) {
  const std::u16string text = u"She waved. Tobin ran! Then\r\nmore";
  // The span starts just after the previous full stop, so it takes in the blank at 10, and it ends
  // with its own "!" at 20.
  EXPECT_EQ(nameSentenceSpan({11, 5}, text), (Range16{10, 11}));
  // The sentence stops at the line feed at 27 and keeps the carriage return at 26, hence length 6.
  // The line range below stops before the carriage return, so the two are not interchangeable at a
  // line end.
  EXPECT_EQ(nameSentenceSpan({22, 4}, text), (Range16{21, 6}));
  EXPECT_EQ(nameSentenceSpan({28, 4}, text), (Range16{28, 4}));
  EXPECT_EQ(lineRangeAround({11, 5}, text), (Range16{0, 26}));
  EXPECT_EQ(lineRangeAround({28, 2}, text), (Range16{28, 4}));
  // An empty range between the carriage return and the line feed gives an empty line, not the line
  // on either side.
  EXPECT_EQ(lineRangeAround({27, 0}, text), (Range16{27, 0}));
}

TEST(NameDriftScanning, QuotesAndSentenceStarts) {
  EXPECT_EQ(nextQuoteIndexOnLine(0, u"say \u201Chi\u201D"), 4);
  EXPECT_EQ(nextQuoteIndexOnLine(0, u"say\n\"hi\""), std::nullopt);
  // A negative start is treated as 0, and a start at the very end finds nothing.
  EXPECT_EQ(nextQuoteIndexOnLine(-3, u"\"x"), 0);
  EXPECT_EQ(nextQuoteIndexOnLine(3, u"abc"), std::nullopt);

  const std::u16string text = u"Hi. Tobin \u201CWait\u201D and\nThen";
  EXPECT_TRUE(isAtSentenceStart(0, text));
  EXPECT_TRUE(isAtSentenceStart(4, text));
  // Index 10 is the opening quote mark itself, in mid-sentence. Index 11, just behind it, is a
  // start because speech begins there.
  EXPECT_FALSE(isAtSentenceStart(10, text));
  EXPECT_TRUE(isAtSentenceStart(11, text));
  EXPECT_FALSE(isAtSentenceStart(21, text));  // a line break alone starts no sentence
  // Blanks and the line break are skipped backwards until the closing quote mark, which counts as
  // the end of a sentence.
  EXPECT_TRUE(isAtSentenceStart(5, u"\u201D  \n Tobin"));
}

TEST(NameDriftScanning, NearMissSpellings) {
  const struct {
    std::u16string_view a;
    std::u16string_view b;
    bool nearMiss;
  } cases[] = {
      {u"orrin", u"orin", true},          {u"katherine", u"catherine", true},
      {u"jonathan", u"jonathon", true},   {u"corvin", u"corwen", true},
      {u"ann", u"annie", false},          {u"tam", u"tamsin", false},
      {u"corvin", u"darwen", false},      {u"tobin", u"tobin", true},
      {u"tobin", u"tboin", true},         {u"marlowe", u"marlo", true},
      {u"tobias", u"tobin", false},       {u"caf\u00E9", u"cafe\u0301", true},
      {u"elena", u"ilena", true},         {u"rosalind", u"rosalend", true},
  };
  // Edit distance alone does not settle these: "corvin"/"corwen" and "tobias"/"tobin" are both two
  // edits apart, yet only the first pair is close. Equal spellings count as close, so callers that
  // look for a rival must rule out the word itself.
  for (const auto& c : cases) EXPECT_EQ(isNearMissSpelling(c.a, c.b), c.nearMiss) << narrow(c.a) << "/" << narrow(c.b);
  EXPECT_TRUE(isAdjacentTransposition(u"tobin", u"tboin"));
  // Here "o" has moved two places, which takes more than one swap of neighbours.
  EXPECT_FALSE(isAdjacentTransposition(u"tobin", u"tbion"));
  EXPECT_TRUE(isSingleSubstitutionOrSkip(u"tobin", u"tobn"));
  // The skipped letter may be missing from either word, so the order of the arguments does not
  // matter for this test.
  EXPECT_TRUE(isSingleSubstitutionOrSkip(u"tobi", u"tobin"));
  EXPECT_FALSE(isSingleSubstitutionOrSkip(u"tobin", u"tbn"));
  EXPECT_EQ(nameEditDistance(u"corvin", u"corwen"), 2);
  // The last character takes two UTF-16 units, so the text has 5 units but 4 characters.
  EXPECT_EQ(spellingLength(u"Zo\u00EB\U0001F600"), 4);
}

TEST(NameDriftScanning, CanonicalFormAndVariantExceptions) {
  EXPECT_TRUE(isPlausibleCanonicalForm(u"Perrins", u"Perrin", false));
  EXPECT_TRUE(isPlausibleCanonicalForm(u"Tobn", u"Tobin", false));
  EXPECT_FALSE(isPlausibleCanonicalForm(u"Brissa", u"Bria", false));
  // "Bria" is two letters shorter than "Brissa" and needs the flag. "Tobin" is three shorter than
  // "Tobinsey" and fails even with it.
  EXPECT_TRUE(isPlausibleCanonicalForm(u"Brissa", u"Bria", true));
  EXPECT_FALSE(isPlausibleCanonicalForm(u"Tobinsey", u"Tobin", true));  // more than two shorter
  EXPECT_FALSE(isPlausibleCanonicalForm(u"Marlowe", u"Marlo", false));  // last letters differ
  EXPECT_TRUE(isPlausibleCanonicalForm(u"Corwinne", u"Corvine", false));

  EXPECT_TRUE(isPluralOrPossessiveVariant(u"Rivers", u"River", false));
  // The last argument switches off the plural reading, but not the common-word exception checked
  // next.
  EXPECT_FALSE(isPluralOrPossessiveVariant(u"Rivers", u"River", true));
  EXPECT_TRUE(isPluralOrPossessiveVariant(u"Maybe", u"Mabey", true));  // a common word
  EXPECT_TRUE(isPluralOrPossessiveVariant(u"Marra", u"Mara", false));  // a listed first name
  EXPECT_FALSE(isPluralOrPossessiveVariant(u"Tobyn", u"Tobin", false));

  EXPECT_TRUE(isKnownDistinctNamePair(u"Helen", u"Ellen"));
  EXPECT_TRUE(isKnownDistinctNamePair(u"mario", u"MARIE"));
  EXPECT_FALSE(isKnownDistinctNamePair(u"Tobin", u"Tobyn"));

  const NameFormCounts counts{{u"Tobin", 4}, {u"Then", 9}, {u"Who", 3}};
  // The possessive ending does not hide the match: "Tobyn's" is still recognised as close to the
  // key "Tobin".
  EXPECT_TRUE(hasNearMissNameKey(u"Tobyn's", counts));
  EXPECT_FALSE(hasNearMissNameKey(u"Tobin", counts));  // only itself
  EXPECT_FALSE(hasNearMissNameKey(u"Whoa", NameFormCounts{{u"Who", 3}}));  // an excluded key
}

TEST(NameDriftScanning, FirstFormLocationAndPairedNames) {
  const std::u16string text = u"the tobin saw Tobin's dog; Tobin ran. Ilse Varne and Ilse & Varne";
  // The search respects case, so it passes "tobin" at 4, and it accepts a possessive, so it stops
  // at "Tobin's" at 14.
  EXPECT_EQ(firstNameFormLocation(u"Tobin", text), 14);
  EXPECT_EQ(firstNameFormLocation(u"tobin", text), 4);
  // "Varn" occurs only as the start of "Varne", and part of a longer word is no hit.
  EXPECT_EQ(firstNameFormLocation(u"Varn", text), std::nullopt);

  const std::u16string varn = u"Ilse Varn waited. Later Ilse Varne came.";
  // Index 5 is where "Varn" stands after "Ilse". The candidate "Varne" also follows "Ilse" later
  // on, which links the two spellings to one person.
  EXPECT_TRUE(isPairedWithPreviousName(5, u"Varne", varn));
  EXPECT_TRUE(isPairedWithPreviousName(5, u"Varne", u"Ilse Varn waited. Ilse & Varne came."));
  EXPECT_FALSE(isPairedWithPreviousName(5, u"Varne", u"ilse Varn waited. ilse Varne came."));
  // At index 0 no name comes before, so there is nothing to pair with.
  EXPECT_FALSE(isPairedWithPreviousName(0, u"Varne", varn));
}

}  // namespace
}  // namespace wrenloft
