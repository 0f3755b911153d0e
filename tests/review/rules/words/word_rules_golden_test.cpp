// One golden table for the word rules: for each sentence, the cards a rule gives, each pinned by
// title, target (range and text), fix, confidence and importance, or no card at all.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/text/review_excerpt.h"
#include "review/rules/words/apostrophe_rules.h"
#include "review/rules/words/doubled_words.h"
#include "review/rules/words/missing_to_rules.h"
#include "review/rules/words/misspelling_rule.h"
#include "review/rules/words/regex_word_rules.h"

namespace wrenloft {
namespace {

using Rule = std::vector<WritingReviewSuggestion> (*)(std::u16string_view, std::int64_t);
using C = SentenceStructureConfidence;
using I = ReviewImportance;

constexpr std::int64_t kBase = 1000;

// The expected target is written as text, and the test finds it in the sentence to work out the
// range. Fields are filled by position, so a row that needs `from` must also spell out confidence
// and importance, even at their defaults.
struct Card {
  std::u16string title;
  std::u16string target;  // found in the text at or after `from`
  std::u16string replacement;
  // In the table a medium confidence goes together with worthALook, as for "stood up getting up".
  // Rows that leave both out expect a high-confidence, important card.
  C confidence = C::high;
  I importance = I::important;
  // Needed when the target's text also occurs earlier. In "go to to bed" the first " to" is at 2,
  // but the card removes the second; searching from 3 finds that one at 5.
  std::size_t from = 0;
};

struct Golden {
  const char* behaviour;
  Rule rule;
  std::u16string text;
  // The list is complete and in the order the rule returns its cards; an empty list means the rule
  // must stay silent. Overlapping hits are both kept: "going try explain" expects "going try" at 0
  // and then "try explain" at 6.
  std::vector<Card> cards;
};

// The Rule type selects the overload that takes a text and a base. Quotes are judged per pattern:
// "your not" is reported inside them, "could of" is not. Blanks are too: "twenty" and "one" may be
// parted by two blanks or a tab, but not by a line break. A hit can also end without a card, as
// "apart  of" with two blanks does, because no fix exists for it. In the action chain the target
// is ". The" and the fix ", then", which joins the two sentences into one.
const Rule kRegex = WordCleanupRules::suggestions;
// The target depends on the kind of hit. "dogs leash" marks the owner alone, while first names,
// relatives and fixed phrases mark owner and object together. Fixes from the fixed phrases carry a
// typographic apostrophe, the others a straight one. For "parents" the following words decide:
// "coffee cups" gives the plural "parents'", but "coffee" alone or "coffee mugs" gives "parent's".
// Capitals matter as well: "DOGS LEASH" is left alone, "DOGS leash" becomes "DOG'S".
const Rule kApostrophe = ProofreadEngine::apostropheSuggestions;
// The target reaches from the lead word to the verb, so the fix repeats everything between them.
// An adverb ends up behind the new word: "expected the door physically open" becomes "expected the
// door to physically open". For "loud enough stop" the target begins at "enough". Sign text is
// excused only when the hit is in capitals; the same words in small letters after "The sign said"
// still get a card.
const Rule kMissingTo = ProofreadEngine::missingToSuggestions;
// Whole words only, so "tehran" and "untills" give nothing, and neither does a word in capitals
// such as "TEH". The typed apostrophe may be curly, straight or absent, and the fix is "doesn't"
// with a straight one in all three cases.
const Rule kTypo = WordCleanupRules::misspellingSuggestions;
// The card removes the second copy with the blank before it: in "the the cat" the target is " the"
// at 3 and the fix is empty, which leaves "the cat". This pass is silent on three copies in a row
// and on a doubling that opens a quotation.
const Rule kDoubledFunction = WordCleanupRules::doubledFunctionWordSuggestions;
// Shares many sentences with the punctuation-pass rule but differs at the edges. It reports one
// card for a tripled word and flags a doubling that opens a quotation, accepts words such as
// "bye", and skips "to to" as too short.
const Rule kDoubled = WordCleanupRules::doubledWordSuggestions;
// The target covers just the words to drop or replace, often with a neighbouring blank, so the
// sentence joins up again. Replacing "beginning to " with "to " gives "She started to laugh.", and
// replacing ", then started to " with " and " gives "He started to laugh and cry." In the sentence
// with "searching looking for" twice, one card is expected, for the first.
const Rule kCollapse = WordCleanupRules::collapsedRepeatSuggestions;

// Titles used by several rows are kept here and compared exactly, so a changed title in a rule
// needs one edit in this list. Titles used less often are written out in their rows.
const std::u16string kContraction = u"Fix contraction";
const std::u16string kPossessive = u"Fix possessive";
const std::u16string kApostropheTitle = u"Fix apostrophe";
const std::u16string kAddTo = u"Add missing \u201Cto\u201D";
const std::u16string kHomophone = u"Fix homophone";
const std::u16string kTypoTitle = u"Fix typo";
// The title names the word in lower case even when the first copy has a capital, so "The the cat"
// expects this title too.
const std::u16string kDoubledThe = u"Remove doubled \u201Cthe\u201D";

// Widens the digits one by one, which is enough because they are ASCII; the standard library has
// no number conversion to UTF-16 strings.
std::u16string decimal(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return std::u16string(digits.begin(), digits.end());
}

const std::vector<Golden>& goldenTable() {
  // Built on the first call, after the rule pointers and titles above have been set up, and then
  // kept for the rest of the run. A new row needs a sentence in which each target can be found by
  // a plain, case-sensitive search.
  static const std::vector<Golden> table = {
      // Pattern word rules.
      {"your + verb is flagged inside quotes", kRegex, u"He said, \"your not ready.\"",
       {{kContraction, u"your not", u"you\u2019re not"}}},
      {"your + verb is flagged in capitals, keeping the typed verb", kRegex, u"YOUR NOT READY",
       {{kContraction, u"YOUR NOT", u"You\u2019re NOT"}}},
      {"modal + of inside quotes is left alone", kRegex, u"She said \"I could of gone.\"", {}},
      {"modal + of", kRegex, u"I could of gone.", {{kContraction, u"could of", u"could have"}}},
      {"capitalised modal + of", kRegex, u"Should of known.", {{kContraction, u"Should of", u"Should have"}}},
      {"Alot at a sentence start is left alone", kRegex, u"Alot of rain fell.", {}},
      {"alot", kRegex, u"We had alot of rain.", {{u"Split word", u"alot", u"a lot"}}},
      {"everytime", kRegex, u"Everytime I go.", {{u"Split word", u"Everytime", u"Every time"}}},
      {"compound number keeps the capital", kRegex, u"Twenty One candles.",
       {{u"Hyphenate number", u"Twenty One", u"Twenty-one"}}},
      {"compound number in capitals is left alone", kRegex, u"TWENTY ONE candles", {}},
      {"two blanks give one hyphen", kRegex, u"twenty  one", {{u"Hyphenate number", u"twenty  one", u"twenty-one"}}},
      {"a tab gives a hyphen too", kRegex, u"twenty\tone", {{u"Hyphenate number", u"twenty\tone", u"twenty-one"}}},
      {"words on two lines are no compound number", kRegex, u"Chapter twenty\nOne morning", {}},
      {"suppose to", kRegex, u"I was suppose to go.", {{u"Fix phrase", u"suppose to", u"supposed to"}}},
      {"supposed + verb", kRegex, u"It was supposed show the map.",
       {{kAddTo, u"supposed show", u"supposed to show"}}},
      {"way to close the door is the verb", kRegex, u"He found a way to close the door.", {}},
      {"way to close to the edge is a degree", kRegex, u"It came way to close to the edge.",
       {{u"Fix word choice", u"way to close", u"way too close"}}},
      {"there + verb", kRegex, u"I think there going home.", {{kHomophone, u"there going", u"they\u2019re going"}}},
      {"comma, the + verb flags the article alone", kRegex, u"She stood, the walked away.",
       {{kTypoTitle, u"the", u"then", C::high, I::important, 10}}},
      {"action chain joins with a comma and then", kRegex, u"Mara checked the lock. The turned away.",
       {{kTypoTitle, u". The", u", then", C::medium, I::worthALook}}},
      {"quite after a verb", kRegex, u"The room went quite.", {{kHomophone, u"quite", u"quiet"}}},
      {"missing article before app", kRegex, u"Open app again.", {{u"Add missing word", u"Open app", u"Open the app"}}},
      {"can not only is left alone", kRegex, u"I can not only sing.", {}},
      {"Can not", kRegex, u"Can not stop.", {{u"Fix word form", u"Can not", u"Cannot"}}},
      {"fixed phrase", kRegex, u"Send it to the write address.",
       {{u"Fix word choice", u"write address", u"right address"}}},
      {"fixed phrase with the chosen first name", kRegex, u"Maya been handling the calls.",
       {{u"Fix word choice", u"Maya been handling", u"Maya has been handling"}}},
      {"fixed phrase with two blanks is no key", kRegex, u"the  affect on it", {}},
      {"apart of + group noun", kRegex, u"She was apart of the crew.",
       {{kHomophone, u"apart of", u"a part of"}}},
      {"apart of + other noun", kRegex, u"It was apart of the day.", {}},
      {"apart of with two blanks matches but has no fix", kRegex, u"It was apart  of the crew.", {}},
      {"breath keeps the typed apostrophe", kRegex, u"Don\u2019t breath so loud.",
       {{kHomophone, u"Don\u2019t breath", u"Don\u2019t breathe"}}},
      {"loose after a modal", kRegex, u"You could loose it.", {{kHomophone, u"could loose", u"could lose"}}},
      {"Everyday + pronoun", kRegex, u"Everyday she runs.", {{kHomophone, u"Everyday she", u"Every day she"}}},

      // Apostrophes and possessives.
      {"dont", kApostrophe, u"I dont know.", {{kApostropheTitle, u"dont", u"don't"}}},
      {"Dont", kApostrophe, u"Dont go.", {{kApostropheTitle, u"Dont", u"Don't"}}},
      {"DONT in capitals", kApostrophe, u"DONT GO", {}},
      {"ive and Ive", kApostrophe, u"ive seen it. Ive said so.",
       {{kApostropheTitle, u"ive", u"I've"}, {kApostropheTitle, u"Ive", u"I've"}}},
      {"im", kApostrophe, u"Now im here.", {{kApostropheTitle, u"im", u"I'm"}}},
      {"its attached", kApostrophe, u"The tag, its attached.", {{kApostropheTitle, u"its", u"it's"}}},
      {"Its starting", kApostrophe, u"Its starting now.", {{kApostropheTitle, u"Its", u"It's"}}},
      {"its hard to say", kApostrophe, u"Well, its hard to say.", {{kApostropheTitle, u"its", u"it's"}}},
      {"its hard, cold edge", kApostrophe, u"The blade and its hard, cold edge.", {}},
      {"its hardness and its own", kApostrophe, u"its hardness and its own.", {}},
      {"its at the end", kApostrophe, u"The dog wagged its", {}},
      {"sign text", kApostrophe, u"The label said dont touch.", {}},
      {"dogs leash targets the owner", kApostrophe, u"The dogs leash snapped.", {{kPossessive, u"dogs", u"dog's"}}},
      {"dogs leash plus", kApostrophe, u"dogs leash plus collar", {}},
      {"owner and object in capitals", kApostrophe, u"DOGS LEASH", {}},
      {"an owner in capitals keeps its capitals", kApostrophe, u"DOGS leash", {{kPossessive, u"DOGS", u"DOG'S"}}},
      {"a capitalised owner keeps its capital", kApostrophe, u"Dogs leash first.", {{kPossessive, u"Dogs", u"Dog's"}}},
      {"parents anniversary", kApostrophe, u"her parents anniversary", {{kPossessive, u"parents", u"parents'"}}},
      {"parents coffee cups", kApostrophe, u"the parents coffee cups", {{kPossessive, u"parents", u"parents'"}}},
      {"parents coffee", kApostrophe, u"the parents coffee", {{kPossessive, u"parents", u"parent's"}}},
      {"parents coffee mugs", kApostrophe, u"the parents coffee mugs", {{kPossessive, u"parents", u"parent's"}}},
      {"classes projector", kApostrophe, u"the classes projector", {{kPossessive, u"classes", u"class's"}}},
      {"patients chart is only the fixed phrase", kApostrophe, u"the patients chart",
       {{kPossessive, u"patients chart", u"patient\u2019s chart"}}},
      {"product name", kApostrophe, u"the product name Doctors Bag shipped", {}},
      {"first name", kApostrophe, u"on mayas coat", {{kPossessive, u"mayas coat", u"Maya's coat"}}},
      {"relative", kApostrophe, u"in my sister car", {{kPossessive, u"sister car", u"sister's car"}}},
      {"capitalised relative", kApostrophe, u"in my Sister car", {{kPossessive, u"Sister car", u"Sister's car"}}},
      {"borrowed item", kApostrophe, u"She took Captain coat.", {{kPossessive, u"Captain coat", u"Captain's coat"}}},
      {"borrowed item needs a small verb", kApostrophe, u"Took Captain coat.", {}},
      {"borrowed item needs a capitalised name", kApostrophe, u"She took CAPTAIN coat.", {}},
      {"fixed phrase inside a sentence stays small", kApostrophe, u"It was everyones badge.",
       {{kPossessive, u"everyones badge", u"everyone\u2019s badge"}}},
      {"fixed phrase at a sentence start takes a capital", kApostrophe, u"Everyones business.",
       {{kPossessive, u"Everyones business", u"Everyone\u2019s business"}}},
      {"fixed phrase with a typographic apostrophe", kApostrophe, u"the users account",
       {{kPossessive, u"users account", u"user\u2019s account"}}},
      {"code span", kApostrophe, u"Type `dont` here.", {}},
      {"link text", kApostrophe, u"See [dont](x.md).", {}},

      // Missing "to".
      {"trying get", kMissingTo, u"She was trying get the lid off.", {{kAddTo, u"trying get", u"trying to get"}}},
      {"a sentence start keeps its capital", kMissingTo, u"Trying get out.", {{kAddTo, u"Trying get", u"Trying to get"}}},
      {"trying not laugh", kMissingTo, u"trying not laugh", {{kAddTo, u"trying not laugh", u"trying not to laugh"}}},
      {"forced publicly explain", kMissingTo, u"forced publicly explain",
       {{kAddTo, u"forced publicly explain", u"forced to publicly explain"}}},
      {"forced explain", kMissingTo, u"forced explain", {{kAddTo, u"forced explain", u"forced to explain"}}},
      {"expected + object + verb", kMissingTo, u"expected the old bridge collapse",
       {{kAddTo, u"expected the old bridge collapse", u"expected the old bridge to collapse"}}},
      {"expected + adverb moves behind to", kMissingTo, u"expected the door physically open",
       {{kAddTo, u"expected the door physically open", u"expected the door to physically open"}}},
      {"expected to open", kMissingTo, u"expected to open", {}},
      {"causing", kMissingTo, u"causing the old shelf collapse",
       {{kAddTo, u"causing the old shelf collapse", u"causing the old shelf to collapse"}}},
      {"about inside a sentence", kMissingTo, u"She was about answer.", {{kAddTo, u"about answer", u"about to answer"}}},
      {"About at a capital", kMissingTo, u"About answer.", {}},
      {"an opening about series", kMissingTo, u"about ask, about answer",
       {{kAddTo, u"about answer", u"about to answer"}}},
      {"loud enough stop", kMissingTo, u"loud enough stop", {{kAddTo, u"enough stop", u"enough to stop"}}},
      {"overlapping hits by location", kMissingTo, u"going try explain",
       {{kAddTo, u"going try", u"going to try"}, {kAddTo, u"try explain", u"try to explain"}}},
      {"capitals on a sign", kMissingTo, u"The sign said TRYING GET OUT.", {}},
      {"capitals in narration stay capitals", kMissingTo, u"TRYING GET OUT.",
       {{kAddTo, u"TRYING GET", u"TRYING TO GET"}}},
      {"small letters on a sign", kMissingTo, u"The sign said trying get out.",
       {{kAddTo, u"trying get", u"trying to get"}}},
      {"a later rule's early hit comes first", kMissingTo, u"causing the shelf collapse, then trying get",
       {{kAddTo, u"causing the shelf collapse", u"causing the shelf to collapse"},
        {kAddTo, u"trying get", u"trying to get"}}},

      // Misspellings.
      {"teh", kTypo, u"teh cat", {{kTypoTitle, u"teh", u"the"}}},
      {"Teh", kTypo, u"Teh cat", {{kTypoTitle, u"Teh", u"The"}}},
      {"TEH", kTypo, u"TEH CAT", {}},
      {"curly apostrophe", kTypo, u"it dosen\u2019t", {{kTypoTitle, u"dosen\u2019t", u"doesn't"}}},
      {"straight apostrophe", kTypo, u"it dosen't", {{kTypoTitle, u"dosen't", u"doesn't"}}},
      {"no apostrophe", kTypo, u"it dosent", {{kTypoTitle, u"dosent", u"doesn't"}}},
      {"Realtime", kTypo, u"Realtime sync", {{kTypoTitle, u"Realtime", u"Real-time"}}},
      {"accomodation", kTypo, u"the accomodation", {{kTypoTitle, u"accomodation", u"accommodation"}}},
      {"longer words", kTypo, u"tehran untills", {}},
      {"three typos in order", kTypo, u"teh cat adn thier dog",
       {{kTypoTitle, u"teh", u"the"}, {kTypoTitle, u"adn", u"and"}, {kTypoTitle, u"thier", u"their"}}},

      // Doubled words.
      {"the the (punctuation pass)", kDoubledFunction, u"the the cat", {{kDoubledThe, u" the", u""}}},
      {"the the (word pass)", kDoubled, u"the the cat", {{kDoubledThe, u" the", u""}}},
      {"The the", kDoubledFunction, u"The the cat", {{kDoubledThe, u" the", u""}}},
      {"quoted line opening (punctuation pass)", kDoubledFunction, u"\"The the cat\"", {}},
      {"quoted line opening (word pass)", kDoubled, u"\u201CThe the cat\u201D", {{kDoubledThe, u" the", u""}}},
      {"tripled (punctuation pass)", kDoubledFunction, u"the the the", {}},
      {"tripled (word pass)", kDoubled, u"the the the", {{kDoubledThe, u" the", u""}}},
      {"correct doublings", kDoubledFunction, u"that that; is is; had had enough; had had to", {}},
      {"correct doublings (word pass)", kDoubled, u"that that; had had enough; had had to", {}},
      {"had had + other word", kDoubledFunction, u"had had dinner",
       {{u"Remove doubled \u201Chad\u201D", u" had", u""}}},
      {"had had + other word (word pass)", kDoubled, u"had had dinner",
       {{u"Remove doubled \u201Chad\u201D", u" had", u""}}},
      {"to to", kDoubledFunction, u"go to to bed", {{u"Remove doubled \u201Cto\u201D", u" to", u"", C::high, I::important, 3}}},
      {"to to is too short for the word pass", kDoubled, u"go to to bed", {}},
      {"to To + title", kDoubledFunction, u"Welcome to To Kill", {}},
      {"very very and really really", kDoubled, u"very very and really really", {}},
      {"bye bye (word pass)", kDoubled, u"bye bye now", {{u"Remove doubled \u201Cbye\u201D", u" bye", u""}}},
      {"bye bye is no function word", kDoubledFunction, u"bye bye now", {}},
      {"labelled quote", kDoubled, u"The button said \u201Cthe the\u201D in red.", {}},
      {"word mention", kDoubledFunction, u"She used the word the the wrong way.", {}},

      // Collapsed repeats.
      {"started beginning to", kCollapse, u"She started beginning to laugh.",
       {{u"Collapse repeated onset", u"beginning to ", u"to "}}},
      {"started to, then started to", kCollapse, u"He started to laugh, then started to cry.",
       {{u"Collapse repeated \u201Cstarted to\u201D", u", then started to ", u" and ", C::medium, I::worthALook}}},
      {"tried to and tried to", kCollapse, u"She tried to open it and tried to pry it.",
       {{u"Collapse repeated \u201Ctried to\u201D", u" and tried to ", u" and ", C::medium, I::worthALook}}},
      {"searching looking for, twice", kCollapse, u"searching looking for keys, searching looking for hope",
       {{u"Collapse repeated action", u"looking ", u""}}},
      {"stood up getting up", kCollapse, u"He stood up getting up slowly.",
       {{u"Collapse repeated movement", u" getting up", u"", C::medium, I::worthALook}}},
  };
  return table;
}

TEST(WordRulesGolden, EachSentenceGivesExactlyItsCards) {
  for (const Golden& golden : goldenTable()) {
    // Adds the row's description to each failure below, since the line number alone would not tell
    // which sentence failed.
    SCOPED_TRACE(golden.behaviour);
    const std::vector<WritingReviewSuggestion> cards = golden.rule(golden.text, kBase);
    // The loop indexes both lists together, so the counts must agree first. A mismatch ends the
    // whole test, and the rows after it are not run.
    ASSERT_EQ(cards.size(), golden.cards.size());
    for (std::size_t i = 0; i < cards.size(); ++i) {
      const Card& expected = golden.cards[i];
      const WritingReviewSuggestion& card = cards[i];
      const std::size_t found = golden.text.find(expected.target, expected.from);
      // Checks the table itself. A mistyped target would otherwise turn npos into a range that
      // means nothing and blame the rule for it.
      ASSERT_NE(found, std::u16string::npos) << "target missing from the sentence";
      const platform::Range16 range{kBase + static_cast<std::int64_t>(found),
                                    static_cast<std::int64_t>(expected.target.size())};
      EXPECT_EQ(card.title, expected.title);
      EXPECT_EQ(card.targetRange, range);
      EXPECT_EQ(card.originalText, expected.target);
      ASSERT_EQ(card.options.size(), 1u);
      EXPECT_EQ(card.options[0].replacement, expected.replacement);
      EXPECT_EQ(card.options[0].preview, expected.replacement);
      // Only the label tells a removal from a replacement; the fix and the preview are both empty
      // for a removal.
      EXPECT_EQ(card.options[0].label, expected.replacement.empty() ? u"Remove" : u"Apply");
      EXPECT_EQ(card.options[0].confidence, expected.confidence);
      EXPECT_EQ(card.importance, expected.importance);
      EXPECT_EQ(card.category, WritingReviewSuggestionCategory::wordCleanup);
      EXPECT_FALSE(card.isReviewOnly);
      // The excerpt is made from the full sentence, not from the target.
      EXPECT_EQ(card.excerpt, reviewExcerpt(golden.text));
      EXPECT_TRUE(card.id.starts_with(u"word-" + decimal(range.location) + u"-" + decimal(range.length) + u"-"))
          << std::string(card.id.begin(), card.id.end());
      // The option's id has this prefix even when its label is "Remove".
      EXPECT_EQ(card.options[0].id.substr(0, 6), u"apply-");
    }
  }
}

}  // namespace
}  // namespace wrenloft
