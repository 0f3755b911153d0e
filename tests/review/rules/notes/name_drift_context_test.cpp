/*
 * Checks the questions that separate a possible name from a fixed phrase, a sign, a quoted
 * command, a bare list or talk about spelling. The helper turns a word and an occurrence number
 * into a range, which the predicates read together with the whole text, because the answer depends
 * on the surroundings as much as on the word. The last two tests run the tally in which these
 * exclusions meet: what none of them removes is counted under its spelling. The tests share no
 * state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "review/rules/notes/name_drift_context.h"
#include "review/rules/notes/name_drift_text.h"

namespace wrenloft {
namespace {

using platform::Range16;

// The range of the `occurrence`-th (0-based) appearance of `word` in `text`.
Range16 at(std::u16string_view text, std::u16string_view word, int occurrence = 0) {
  size_t found = text.find(word);
  // The search resumes one unit past the last hit, and it matches plain substrings, so "Tobin" is
  // also found inside "Tobin's".
  for (int i = 0; i < occurrence; ++i) found = text.find(word, found + 1);
  EXPECT_NE(found, std::u16string_view::npos) << "missing word";
  return {static_cast<std::int64_t>(found), static_cast<std::int64_t>(word.size())};
}

TEST(NameDriftContext, FixedPhrasesAndNameSuffixes) {
  EXPECT_TRUE(isPartOfFixedPhrase(at(u"a Brain fog day", u"Brain"), u"a Brain fog day"));
  EXPECT_TRUE(isPartOfFixedPhrase(at(u"at Taco Bell.", u"Bell"), u"at Taco Bell."));
  // The capital on the following word decides: "Harbor Logistics" reads as one name, "Harbor
  // logistics" does not.
  EXPECT_TRUE(isPartOfFixedPhrase(at(u"the Harbor Logistics desk", u"Harbor"), u"the Harbor Logistics desk"));
  EXPECT_FALSE(isPartOfFixedPhrase(at(u"the Harbor logistics desk", u"Harbor"), u"the Harbor logistics desk"));
}

TEST(NameDriftContext, RepeatedTwoWordNames) {
  const std::u16string honorific = u"Mr Tobin Vale came. Mr Tobin Vale left.";
  EXPECT_TRUE(isRepeatedMultiWordName(at(honorific, u"Tobin"), honorific));  // via "Tobin Vale"
  EXPECT_TRUE(isRepeatedMultiWordName(at(honorific, u"Vale"), honorific));

  // "Tobin Vale" occurs twice, which would normally clear both words, but "Tobin Valle" makes
  // either surname a possible slip for the other, so neither is cleared.
  const std::u16string drift = u"Tobin Vale came. Tobin Vale left. Tobin Valle stayed.";
  EXPECT_FALSE(isRepeatedMultiWordName(at(drift, u"Vale"), drift));  // "Valle" follows "Tobin" too
  EXPECT_FALSE(isRepeatedMultiWordName(at(drift, u"Valle"), drift));
  EXPECT_TRUE(hasNearMissNeighborName(u"Tobin", std::nullopt, u"Vale", drift));
  // Seen from the other side there is no rival: the word before "Vale" is "Tobin" both times, and
  // a name is not a near miss of itself.
  EXPECT_FALSE(hasNearMissNeighborName(std::nullopt, u"Vale", u"Tobin", drift));

  // A repeated initial is no second name, so "Tobin A." twice does not clear "Tobin".
  const std::u16string initial = u"Tobin A. came. Tobin A. left.";
  EXPECT_FALSE(isRepeatedMultiWordName(at(initial, u"Tobin"), initial));
  // The repeat is counted without regard to case: "tobin vale" and "Tobin Vale" make two.
  const std::u16string caseless = u"tobin vale came. Tobin Vale left.";
  EXPECT_TRUE(isRepeatedMultiWordName(at(caseless, u"Vale"), caseless));
}

TEST(NameDriftContext, SignageAndQuotedCommands) {
  // The two EXITs are spelled alike and get opposite answers, so the "said" in front matters and
  // capitals alone are not enough.
  const std::u16string sign = u"The sign said EXIT. I said OK. A plain EXIT here.";
  EXPECT_TRUE(isAllCapsSignageWord(at(sign, u"EXIT"), sign));
  EXPECT_TRUE(isAllCapsSignageWord(at(sign, u"OK"), sign));
  EXPECT_FALSE(isAllCapsSignageWord(at(sign, u"EXIT", 1), sign));
  EXPECT_FALSE(isAllCapsSignageWord(at(sign, u"A"), sign));

  const std::u16string wait = u"\u201CWait here,\u201D she said. \u201CDo not move,\u201D he said. \u201CPlease Stop.\u201D";
  EXPECT_TRUE(opensQuotedImperative(at(wait, u"Wait"), wait));
  EXPECT_TRUE(opensQuotedImperative(at(wait, u"Do"), wait));
  // "Stop" is capitalised and inside the quotation, but "Please" comes first, so it does not open
  // it.
  EXPECT_FALSE(opensQuotedImperative(at(wait, u"Stop"), wait));
  EXPECT_FALSE(opensQuotedImperative(at(u"Wait here.", u"Wait"), u"Wait here."));
  // A line break between the quote mark and the word cuts the link, even with nothing else between
  // them.
  EXPECT_FALSE(opensQuotedImperative(at(u"\"\nWait\"", u"Wait"), u"\"\nWait\""));
}

TEST(NameDriftContext, QuotedSignText) {
  const std::u16string label = u"The label read \u201CHarbor Supply\u201D in red.";
  EXPECT_TRUE(isInsideQuotedSignText(at(label, u"Harbor"), label));
  EXPECT_TRUE(isInsideQuotedSignText(at(label, u"Supply"), label));
  const std::u16string lower = u"The label read \u201Cthe harbor\u201D in red.";
  EXPECT_FALSE(isInsideQuotedSignText(at(lower, u"harbor"), lower));
  // The quote opens at 211, 197 units after "read" ends at 14. A lead-in that far back no longer
  // introduces the quotation.
  const std::u16string far = u"The label read it all" + std::u16string(190, u' ') + u"\u201CHarbor Supply\u201D";
  EXPECT_FALSE(isInsideQuotedSignText(at(far, u"Harbor"), far));
  // The lead-in is present, but lower-case "team" spoils the title case of the whole quotation, so
  // "BRAVO" is not excused either.
  const std::u16string titled = u"A folder titled \u201CBRAVO team\u201D.";
  EXPECT_FALSE(isInsideQuotedSignText(at(titled, u"BRAVO"), titled));
  EXPECT_TRUE(isTitleCasedPhrase(u"Harbor Supply-Co"));
  EXPECT_FALSE(isTitleCasedPhrase(u"Harbor supply"));
  // With no letter to carry a capital, digits do not pass as title case.
  EXPECT_FALSE(isTitleCasedPhrase(u"12 34"));
}

TEST(NameDriftContext, BareNameListsAndVerbContext) {
  // The first "Ilse" stands among capitalised words and commas alone. The second shares its
  // sentence with a lower-case "and", which makes that sentence ordinary prose.
  const std::u16string list = u"The cast.\nTobin, Ilse, Varn.\nTobin and Ilse.";
  EXPECT_TRUE(isBareNameListSentence(at(list, u"Ilse"), list));
  EXPECT_FALSE(isBareNameListSentence(at(list, u"Ilse", 1), list));
  // Seven names are too many for the bare-list rule, although the sentence has the right shape.
  const std::u16string seven = u"Ab, Cd, Ef, Gh, Ij, Kl, Mn.";
  EXPECT_FALSE(isBareNameListSentence(at(seven, u"Cd"), seven));

  const std::u16string verbs = u"Tobin nodded. \u201CNo,\u201D said Tobin. Tobin's coat.";
  EXPECT_TRUE(isBesideActionOrSpeechVerb(at(verbs, u"Tobin"), verbs));
  EXPECT_TRUE(isBesideActionOrSpeechVerb(at(verbs, u"Tobin", 1), verbs));
  // The range covers the possessive, and what follows it is "coat", not an action, so the owner is
  // not treated as acting.
  EXPECT_FALSE(isBesideActionOrSpeechVerb(at(verbs, u"Tobin's"), verbs));

  EXPECT_TRUE(isSpellingDiscussion(u"PICK ONE of them"));
  EXPECT_FALSE(isSpellingDiscussion(u"pick-one"));

  // Position decides here, not capitals: lower-case "tobin" passes after "He left." and fails
  // after "The".
  const std::u16string subject = u"He left. tobin nodded. The tobin nodded.";
  EXPECT_TRUE(isSentenceStartActionSubject(at(subject, u"tobin"), subject));
  EXPECT_FALSE(isSentenceStartActionSubject(at(subject, u"tobin", 1), subject));
}

TEST(NameDriftContext, NameFormCountsSkipWhatIsNotAName) {
  const std::u16string text =
      u"Tobin ran. Tobin's dog barked. Tobin waited. Don't go. We'll see. They're here. "
      u"O'Brien came. The sign said EXIT. Then it rained. Maybe Varn knows.";
  // "Tobin's" is folded into "Tobin", giving 3, while "O'Brien" keeps its apostrophe. The
  // contractions, the sign word and the ordinary sentence openers leave no entry.
  const NameFormCounts counts = nameFormCounts(text, {}, true, false);
  EXPECT_EQ(counts, (NameFormCounts{{u"Tobin", 3}, {u"O'Brien", 1}, {u"Varn", 1}}));
  // "Maybe Varn." on its own is a bare list of two capitalised words.
  EXPECT_EQ(nameFormCounts(u"Then it rained. Maybe Varn.", {}, true, false), NameFormCounts{});

  // Excluded range and verb context.
  const std::u16string verbs = u"Tobin nodded. Tobin's coat. said Tobin. Tobin smiled.";
  // With the last argument true, a form counts only beside a verb: "nodded", "said" and "smiled"
  // give 3, and "Tobin's coat" adds nothing.
  EXPECT_EQ(nameFormCounts(verbs, {}, true, true), (NameFormCounts{{u"Tobin", 3}}));
  // The range covers "Tobin nodded.", units 0 to 12. With the third argument false that sentence
  // is left out and 2 remain; with it true the range has no effect and the count is 3 again.
  EXPECT_EQ(nameFormCounts(verbs, {0, 13}, false, true), (NameFormCounts{{u"Tobin", 2}}));
  EXPECT_EQ(nameFormCounts(verbs, {0, 13}, true, true), (NameFormCounts{{u"Tobin", 3}}));
}

TEST(NameDriftContext, NameFormCountsSkipMetaTextLinesAndSpecialContexts) {
  const std::u16string text =
      u"Fix the typo in Tobyn here.\n"
      u"Tobin, Ilse, Varn.\n"
      u"\u201CWait,\u201D Tobin said. The label read \u201CHarbor Supply\u201D.\n"
      u"Marlow Quay came. Marlow Quay left. Brain Fog hit.";
  // One "Tobin" survives. The first line talks about a typo, the second is a bare list, "Wait"
  // opens a quoted command, "Harbor Supply" is sign text, "Marlow Quay" is a repeated two-word
  // name and "Brain Fog" a fixed phrase.
  const NameFormCounts counts = nameFormCounts(text, {}, true, false);
  EXPECT_EQ(counts, (NameFormCounts{{u"Tobin", 1}}));
}

}  // namespace
}  // namespace wrenloft
