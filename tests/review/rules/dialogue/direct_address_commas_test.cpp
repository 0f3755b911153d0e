/*
 * Checks the rules that put commas around the name of the person spoken to, one rule for each
 * sentence shape: commands, interjections, question words, questions, has-clauses and lead words.
 * The tables pair texts that earn a card with near misses that must not, such as names after a
 * preposition, titles and words read from a sign. The last test calls the word tests directly, on
 * the text that would stand before a name.
 */
#include "review/rules/dialogue/direct_address_commas.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/quotes/rule_card_tables.h"

namespace wrenloft {
namespace {

using namespace ProofreadEngine;
using rule_tables::expectRuleCards;

// The address rules share this title, so a table tells them apart by the function it calls, not by
// the card.
constexpr std::u16string_view kTitle = u"Add direct-address comma";

// The card starts at the opening quote and stops after the name, leaving the closing mark
// untouched. Blanks before the name become a comma and one space, but a line break there survives
// behind the comma, so the paragraph layout does not change. A line break earlier, between the
// command words, prevents the match. The rows about reading and signs look outside the quotation:
// narration on either side can show that the words are not speech.
TEST(DirectAddressCommas, AfterAnImperative) {
  expectRuleCards(
      addressCommaAfterImperativeSuggestions, kTitle,
      {
          {"a command ending with a name",
           u"\u201CCome here Petra.\u201D",
           {{.original = u"\u201CCome here Petra", .replacement = u"\u201CCome here, Petra"}}},
          {"blanks before the name become one space",
           u"\u201CCome here   Petra.\u201D",
           {{.original = u"\u201CCome here   Petra", .replacement = u"\u201CCome here, Petra"}}},
          {"a one-word command",
           u"\u201CRun Petra!\u201D",
           {{.original = u"\u201CRun Petra", .replacement = u"\u201CRun, Petra"}}},
          {"a lead-in before the command",
           u"\u201CPlease wait Petra.\u201D",
           {{.original = u"\u201CPlease wait Petra", .replacement = u"\u201CPlease wait, Petra"}}},
          {"the comma is there", u"\u201CCome here, Petra.\u201D", {}},
          {"no command", u"\u201CI saw Petra.\u201D", {}},
          {"the words are read out", u"\u201CCome here Petra.\u201D Oskar read from the card.", {}},
          {"the words are sign text", u"The sign read \u201CCome here Petra.\u201D", {}},
          {"a line break inside the quoted words", u"\u201CCome\nhere Petra.\u201D", {}},
          {"a line break before the name stays",
           u"\u201CCome here\nPetra.\u201D",
           {{.original = u"\u201CCome here\nPetra", .replacement = u"\u201CCome here,\nPetra"}}},
          {"the name is the object of a preposition", u"\u201CTell me about Minerva, how she behaved.\u201D", {}},
          {"an exclamation already ends the phrase", u"\u201CWait! Wait!\u201D", {}},
          {"a question already ends the phrase", u"\u201CRun? Petra!\u201D", {}},
          {"a title before the name", u"\u201CAsk Mr. Gorboduc.\u201D", {}},
      });
}

// A name in mid-sentence needs a comma on both sides. The interjection card therefore takes in the
// blank after the name, turning "Wait Petra " into "Wait, Petra, ", and leaves "you" alone.
// "Kitchen" has the same shape, a capital followed by lower-case words, so shape alone cannot
// decide that a word is a name.
TEST(DirectAddressCommas, AroundANameAfterAnInterjectionOrBeforeAQuestionWord) {
  expectRuleCards(
      addressCommasAfterInterjectionSuggestions, kTitle,
      {
          {"an interjection, a name and more words",
           u"\u201CWait Petra you forgot this.\u201D",
           {{.original = u"\u201CWait Petra ", .replacement = u"\u201CWait, Petra, "}}},
          {"a capitalised word that names no one", u"\u201CWait Kitchen staff first.\u201D", {}},
          {"nothing lower-case follows the name", u"\u201CHey Petra.\u201D", {}},
          {"the words are read out",
           u"\u201CHey Petra you there?\u201D Oskar read from the card.",
           {}},
      });
  expectRuleCards(
      addressCommasBeforeQuestionWordSuggestions, kTitle,
      {
          {"a command, a name and why",
           u"\u201CTell me Oskar why you left.\u201D",
           {{.original = u"\u201CTell me Oskar why", .replacement = u"\u201CTell me, Oskar, why"}}},
          {"no command", u"\u201CI asked Oskar why you left.\u201D", {}},
          {"a title before the name", u"\u201CTell Mr. Gorboduc what you\u2019re doing.\u201D", {}},
      });
  // The count is asserted before the first card is read, and the importance and confidence are
  // then pinned outside the table.
  const auto cards =
      addressCommasAfterInterjectionSuggestions(u"\u201CWait Petra you go.\u201D", 0);
  ASSERT_EQ(cards.size(), 1u);
  EXPECT_EQ(cards[0].importance, ReviewImportance::minor);
  EXPECT_EQ(cards[0].options[0].confidence, SentenceStructureConfidence::medium);
}

// The final word must be a person addressed, not part of the question. "with Petra" makes the name
// an object, "called Annual Report" names a thing, and a run of capitalised words reads as a
// title.
TEST(DirectAddressCommas, QuestionsEndingWithAName) {
  expectRuleCards(addressCommaInWhQuestionSuggestions, kTitle,
                  {
                      {"a wh-question",
                       u"\u201CWhere are you going Petra?\u201D",
                       {{.original = u"\u201CWhere are you going Petra",
                         .replacement = u"\u201CWhere are you going, Petra"}}},
                      {"a title in capitals", u"\u201CWhere Is The Love Song?\u201D", {}},
                      {"the name is the object of a preposition", u"\u201CWhere are you going with Petra?\u201D", {}},
                      {"a naming verb before the word",
                       u"\u201CWhere is the file called Annual Report?\u201D",
                       {}},
                      {"a yes/no question", u"\u201CDid you lock the door Oskar?\u201D", {}},
                  });
  // This rule needs the period: "Did you lock the door Oskar." gets a card and the same words with
  // a question mark do not. The wh-question table above also expects nothing for the question mark
  // form, so neither rule reports it.
  expectRuleCards(
      addressCommaInYesNoQuestionSuggestions, kTitle,
      {
          {"a yes/no question ending with a period",
           u"\u201CDid you lock the door Oskar.\u201D",
           {{.original = u"\u201CDid you lock the door Oskar",
             .replacement = u"\u201CDid you lock the door, Oskar"}}},
          {"the same with a question mark", u"\u201CDid you lock the door Oskar?\u201D", {}},
      });
}

// The has-clause needs "on", "in" or "with" before the name: "mud on the hem Petra" matches and
// "mud Petra" does not. The row starting with "This" shows that the rule also works in text
// without an opening quote.
TEST(DirectAddressCommas, HasClausesAndLeadWords) {
  expectRuleCards(addressCommaAfterHasClauseSuggestions, kTitle,
                  {
                      {"a quoted has-clause",
                       u"\u201CIt has mud on the hem Petra.\u201D",
                       {{.original = u"\u201CIt has mud on the hem Petra",
                         .replacement = u"\u201CIt has mud on the hem, Petra"}}},
                      {"the opening quote is optional",
                       u"This has jam in it Petra!",
                       {{.original = u"This has jam in it Petra",
                         .replacement = u"This has jam in it, Petra"}}},
                      {"no on, in or with", u"\u201CIt has mud Petra.\u201D", {}},
                  });
  // What decides is the word right before the name: "now" lets the comma in, while "here" in the
  // same sentence does not.
  expectRuleCards(addressCommaAfterLeadWordSuggestions, kTitle,
                  {
                      {"a lead word before the name",
                       u"\u201CYou are safe now Petra.\u201D",
                       {{.original = u"\u201CYou are safe now Petra",
                         .replacement = u"\u201CYou are safe now, Petra"}}},
                      {"another word before the name", u"\u201CYou are here Petra.\u201D", {}},
                  });
}

TEST(DirectAddressWordTests, ImperativeTitleAndLeadWords) {
  // Leading blanks, an opening quote and a leading "then" are skipped, and case is ignored.
  // "please" alone is a lead-in with no command behind it, so it fails, as does a quote with
  // nothing after it.
  EXPECT_TRUE(isImperativeOpening(u"  \u201CCome here "));
  EXPECT_TRUE(isImperativeOpening(u"\"then GO now"));
  EXPECT_FALSE(isImperativeOpening(u"\u201Cplease"));
  EXPECT_FALSE(isImperativeOpening(u"\u201CI saw"));
  EXPECT_FALSE(isImperativeOpening(u"\u201C"));

  // Capitals alone do not settle it. "Gone with the Wind" passes with two capitalised words among
  // four, while "Where Is" fails although both of its words are capitalised. The third phrase has
  // no capitals and passes through "called".
  EXPECT_TRUE(isTitleOrNamingPhrase(u"\u201CWhere Is The Love"));
  EXPECT_TRUE(isTitleOrNamingPhrase(u"Gone with the Wind"));
  EXPECT_TRUE(isTitleOrNamingPhrase(u"the file called annual"));
  EXPECT_FALSE(isTitleOrNamingPhrase(u"Where Is"));
  EXPECT_FALSE(isTitleOrNamingPhrase(u"Where are you going"));

  // Trailing blanks and case are ignored, so "SAFE  " still counts. With only a quote and a blank
  // there is no last word to test, and the answer is false.
  EXPECT_TRUE(endsWithAddressLeadWord(u"\u201CYou are SAFE  "));
  EXPECT_TRUE(endsWithAddressLeadWord(u"It's the wrong"));
  EXPECT_FALSE(endsWithAddressLeadWord(u"\u201CYou are here"));
  EXPECT_FALSE(endsWithAddressLeadWord(u"\u201C "));
}

}  // namespace
}  // namespace wrenloft
