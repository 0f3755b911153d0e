/*
 * Checks the guards that decide whether an edited text may stand in for its original.
 * passesSanityGuards takes both texts and the action and answers yes or no, so each case is a pair
 * of texts with the expected verdict. The first test covers facts, names, quotes and punctuation;
 * the second finds how many content words each action must keep. As the verdict gives no reason,
 * most edits change one risky thing and are otherwise ordinary splits.
 */
#include "review/rules/splits/line_edit_guards.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::LineEditEngine {
namespace {

TEST(LineEditGuards, StoryFactsAndPunctuationSurvive) {
  // The shared starting point: two clauses joined by ", and". Splitting there and dropping "and"
  // is accepted in the first row, so a similar split that fails does so because of its extra
  // change.
  const std::u16string base = u"Mara left the station early, and the train was late again.";
  struct Case {
    const char* name;
    std::u16string original;
    std::u16string edited;
    // The same pair can pass for one action and fail for another. A bare semicolon is refused for
    // line editing and accepted for repair.
    LineEditAction action;
    bool passes;
  };
  const std::vector<Case> cases{
      {"a clean split", base, u"Mara left the station early. The train was late again.", LineEditAction::lineEdit, true},
      {"blank edit", base, u" \n ", LineEditAction::lineEdit, false},
      {"same up to spacing and case", base, u"mara left the station  early, and the train was late again.",
       LineEditAction::lineEdit, false},
      {"question then full stop", u"Where did Mara go, and why was the train late?",
       u"Where did Mara go?. Why was the train late?", LineEditAction::lineEdit, false},
      {"exclamation then comma", base, u"Mara left the station early!, and the train was late again.",
       LineEditAction::lineEdit, false},
      {"ellipsis then comma", u"Mara left the station early... and the train was late again.",
       u"Mara left the station early..., the train was late again.", LineEditAction::lineEdit, false},
      {"one straight quote dropped", u"\"Mara left the station early,\" and the train was late again.",
       u"Mara left the station early,\" and the train was late again.", LineEditAction::lineEdit, false},
      {"curly pair made straight", u"\u201CMara left the station early,\u201D and the train was late again.",
       u"\"Mara left the station early.\" The train was late again.", LineEditAction::lineEdit, false},
      {"name dropped", base, u"She left the station early. The train was late again.", LineEditAction::lineEdit, false},
      {"name re-cased", base, u"MARA left the station early. The train was late again.", LineEditAction::lineEdit, false},
      {"a capitalised opener is no name", u"Because the train was late again, we left the station early.",
       u"The train was late again. So we left the station early.", LineEditAction::lineEdit, true},
      {"dotted identifier lost", u"Open notes.txt first, and the train was late again.",
       u"Open notes first. The train was late again.", LineEditAction::lineEdit, false},
      {"dotted identifier split at its dot", u"Open notes.txt first, and the train was late again.",
       u"Open notes. Txt first, and the train was late again.", LineEditAction::lineEdit, false},
      {"dotted identifiers kept", u"Open notes.txt and v2.0 first, and the train was late again.",
       u"Open notes.txt and v2.0 first. The train was late again.", LineEditAction::lineEdit, true},
      {"curly and straight apostrophes share a key", u"Mara didn\u2019t leave early, and the train was late again.",
       u"Mara didn't leave early. The train was late again.", LineEditAction::lineEdit, true},
      {"curly negation dropped", u"Mara didn\u2019t leave early, and the train was late again.",
       u"Mara did leave early. The train was late again.", LineEditAction::lineEdit, false},
      {"did not becomes didn't", u"Mara did not leave early, and the train was late again.",
       u"Mara didn't leave early. The train was late again.", LineEditAction::lineEdit, false},
      {"dont and don't share a key", u"Mara dont leave early, and the train was late again.",
       u"Mara don't leave early. The train was late again.", LineEditAction::lineEdit, true},
      {"three becomes 3", u"Mara left three bags, and the train was late again.",
       u"Mara left 3 bags. The train was late again.", LineEditAction::lineEdit, false},
      {"curse dropped", u"Mara left the damn station early, and the train was late again.",
       u"Mara left the station early. The train was late again.", LineEditAction::lineEdit, false},
      // The quote signature stays equal; only the dash-and-quote marker changes.
      {"interruption marker changed", u"\u201CMara left\u2014\" and the train was late \u201Dagain.",
       u"\u201CMara left\u2014\u201D and the train was late. \"Again.", LineEditAction::lineEdit, false},
      {"interruption marker kept", u"\u201CMara left\u2014\" and the train was late \u201Dagain.",
       u"\u201CMara left\u2014\" and the train was late. \u201DAgain.", LineEditAction::lineEdit, true},
      {"two ellipses merged", u"Mara left... the train... was late again, and nobody came.",
       u"Mara left the train... was late again. Nobody came.", LineEditAction::lineEdit, false},
      {"ellipsis before lower case capitalised", u"Mara left... the train was late again, and nobody came.",
       u"Mara left... The train was late again. Nobody came.", LineEditAction::lineEdit, false},
      {"question mark added to a statement", base, u"Mara left the station early, and the train was late again?",
       LineEditAction::repair, false},
      {"reported question repunctuated", u"\"Are you coming.\" she asked Mara at the gate.",
       u"\"Are you coming?\" she asked Mara at the gate.", LineEditAction::repair, true},
      {"bare semicolon for lineEdit", base, u"Mara left the station early; and the train was late again.",
       LineEditAction::lineEdit, false},
      {"bare semicolon for repair", base, u"Mara left the station early; and the train was late again.",
       LineEditAction::repair, true},
      {"But opens the new sentence", u"Mara left the station early, but the train was late again.",
       u"Mara left the station early. But the train was late again.", LineEditAction::untangle, false},
      {"But opens a sentence with a word added", u"Mara left the station early, but the train was late again.",
       u"Mara left the station early. But the train was late again now.", LineEditAction::untangle, true},
      {"But allowed for repair", u"Mara left the station early, but the train was late again.",
       u"Mara left the station early. But the train was late again.", LineEditAction::repair, true},
  };
  // EXPECT lets the loop go on after a mismatch, so one run lists each row that fails, by name.
  for (const Case& c : cases) EXPECT_EQ(passesSanityGuards(c.original, c.edited, c.action), c.passes) << c.name;
}

// Keeping n of 100 distinct words makes the retained share n percent, so neighbouring counts show
// on which side of a limit an edit falls.
TEST(LineEditGuards, ContentRetentionThresholdPerAction) {
  // 100 distinct content words; the edit keeps the first `kept` of them.
  auto words = [](int count) {
    std::u16string text;
    for (int i = 0; i < count; ++i) {
      if (i > 0) text += u' ';
      text += u"word";
      // The two letters make each word distinct: i = 27 gives "b" and "b", so "wordbb". Repeated
      // words would blur the share, since the comparison would no longer be one word in a hundred.
      text += static_cast<char16_t>(u'a' + i % 26);
      text += static_cast<char16_t>(u'a' + i / 26);
    }
    // Both texts end in one full stop and have none inside, so the shortened edit differs in its
    // words and not in its sentences.
    return text + u".";
  };
  const std::u16string original = words(100);
  // Line editing refuses 71 percent and accepts 72, so its limit lies between the two.
  EXPECT_FALSE(passesSanityGuards(original, words(71), LineEditAction::lineEdit));
  EXPECT_TRUE(passesSanityGuards(original, words(72), LineEditAction::lineEdit));
  // Repair is held to a stricter limit, between 93 and 94 percent, as a mechanical fix has little
  // cause to lose words.
  EXPECT_FALSE(passesSanityGuards(original, words(93), LineEditAction::repair));
  EXPECT_TRUE(passesSanityGuards(original, words(94), LineEditAction::repair));
  // Untangle accepts 70 percent, less than the 71 refused for line editing, so the limit has to be
  // looked up by action.
  EXPECT_TRUE(passesSanityGuards(original, words(70), LineEditAction::untangle));
  // Clean refuses 87 percent, which line editing would let through; its limit sits higher than
  // that.
  EXPECT_FALSE(passesSanityGuards(original, words(87), LineEditAction::clean));
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
