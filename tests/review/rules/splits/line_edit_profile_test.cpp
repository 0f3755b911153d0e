/*
 * Tests how an edit is measured against its original and how those measures decide whether it is
 * worth showing. diffProfile counts lines, words and sentences and compares the texts with case,
 * spacing and quote style evened out. isMechanicalRepair recognises small corrections, and
 * rejectsByChangeProfile draws on such findings to turn away edits that change too little or lose
 * too much. Inputs are mostly built to sit right at a limit. The last test compares the blank
 * handling of comparisonText with a regular expression.
 */
#include "review/rules/splits/line_edit_profile.h"

#include "platform/unicode/builtin_regex.h"
#include "platform/unicode/case_map.h"
#include "review/rules/text/rule_patterns.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace wrenloft::LineEditEngine {
namespace {

// `count` distinct content words ("w0a w0b ..."), joined by blanks, without a full stop.
std::u16string wordsText(int count, std::u16string_view prefix = u"word") {
  std::u16string text;
  for (int i = 0; i < count; ++i) {
    if (i > 0) text += u' ';
    // The prefix lets a passage use different words on each line, so no line shares vocabulary
    // with another.
    text += prefix;
    text += static_cast<char16_t>(u'a' + i % 26);
    text += static_cast<char16_t>(u'a' + i / 26);
  }
  return text;
}

// Three limits apply: 9,000 units, 1,500 words, and 300 words when the text opens with "# ". Each
// limit is itself still allowed.
TEST(LineEditProfile, SizeFlags) {
  struct Case {
    const char* name;
    std::u16string text;
    bool tooLarge;
  };
  // A run without blanks is a single word, so only the unit limit can decide these two cases.
  std::u16string units9000(9000, u'x');
  std::u16string units9001(9001, u'x');
  const std::vector<Case> cases{
      {"9,000 units", units9000, false},
      {"9,001 units", units9001, true},
      {"1,500 words", wordsText(1500, u"w"), false},
      {"1,501 words", wordsText(1501, u"w"), true},
      {"300 words after #", u"# " + wordsText(300, u"w"), false},
      {"301 words after #", u"# " + wordsText(301, u"w"), true},
      {"301 words without #", wordsText(301, u"w"), false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diffProfile(c.text, c.text).isTooLargeForSplits, c.tooLarge) << c.name;
    // The standalone check must agree with the profile's flag, or the same text could be judged
    // differently depending on who asks.
    EXPECT_EQ(isTooLargeForSplits(c.text), c.tooLarge) << c.name;
  }
  EXPECT_FALSE(diffProfile(u"short", u"short").isLongOrMultiline);
  // Here, and in the 451-unit case, the original is the long or multiline side while the edit is a
  // single letter, so the original is enough to set the flag.
  EXPECT_TRUE(diffProfile(u"a\nb\n\nc", u"x").isLongOrMultiline);
  EXPECT_TRUE(diffProfile(std::u16string(451, u'x'), u"x").isLongOrMultiline);
}

TEST(LineEditProfile, MeasuresLinesWordsAndSentences) {
  // The line break at the end of the original does not open a third line, which is why two lines
  // are counted.
  const DiffProfile profile = diffProfile(u"One two three.\nFour five six seven.\n", u"One two three.\nFour five. Six seven eight.\nNine.");
  EXPECT_EQ(profile.originalWordCount, 7);
  EXPECT_EQ(profile.originalLineCount, 2);
  EXPECT_EQ(profile.changedLineCount, 2);  // one differing line, one line more
  // The second line has four words before the edit and five after it, so this measure is taken
  // from the original side.
  EXPECT_EQ(profile.largestChangedLineWordCount, 4);
  EXPECT_EQ(profile.wordDifference, 2);  // eight and nine added
  EXPECT_EQ(profile.sentenceCountChange, 1);  // a final mark without white space after it counts for nothing
  // Lost words count as positive, so growth turns the ratio negative: (7 - 9) / 7.
  EXPECT_DOUBLE_EQ(profile.wordLossRatio, -2.0 / 7.0);
  EXPECT_FALSE(profile.hasSameWords);
  // Case, curly quotes, the ellipsis character and double blanks are all evened out before the
  // texts are compared.
  EXPECT_TRUE(diffProfile(u"It\u2019s \u201Cfine\u201D\u2026", u"it's  \"FINE\"...").isSameAfterNormalizing);
  // Either side may be the one without curly marks (its plain-quote form is itself).
  struct Case {
    std::u16string original;
    std::u16string edited;
    bool same;
  };
  const std::vector<Case> cases{
      {u"It's \"fine\"...", u"It\u2019s \u201Cfine\u201D\u2026", true},
      {u"\u2018Tis fine", u"'tis  FINE", true},
      {u"Plain\ttext here.", u"plain text  here.", true},
      {u"Plain text here.", u"Plain texts here.", false},
      {u"It\u2019s fine.", u"Its fine.", false},
      {u"Wait\u2026", u"Wait..", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(diffProfile(c.original, c.edited).isSameAfterNormalizing, c.same) << c.edited.size();
  }
}

TEST(LineEditProfile, ContentRetentionAndQuoteSignature) {
  // Length can't be the whole rule: "the" and "and" are dropped, while "big" and "ran", also three
  // letters long, stay.
  EXPECT_EQ(contentWords(u"The cat and the big dog ran to it"), (std::vector<std::u16string>{u"cat", u"big", u"dog", u"ran"}));
  // Repeats are matched one for one. The single "cat" in the edit covers just one of the two in
  // the original, giving 2 of 3.
  EXPECT_DOUBLE_EQ(contentRetention({u"cat", u"cat", u"dog"}, {u"cat", u"dog"}), 2.0 / 3.0);
  // An original without content words yields 0 instead of a division by zero.
  EXPECT_DOUBLE_EQ(contentRetention({}, {u"cat"}), 0.0);
  // The text has three straight quotes but the entry is 1, so straight quotes are recorded as odd
  // or even, not as a count.
  EXPECT_EQ(quoteSignature(u"\"a\" \"b \u201Cc\u201D"), (std::array<std::int64_t, 3>{1, 1, 1}));
}

TEST(LineEditProfile, MechanicalRepairs) {
  struct Case {
    const char* name;
    std::u16string original;
    std::u16string edited;
    bool mechanical;
  };
  // One sign of a mechanical fix is enough, even beside another change: the double blank row also
  // gains the word "now" and still counts.
  const std::vector<Case> cases{
      {"ellipsis comma", u"Wait..., no.", u"Wait... no.", true},
      {"double space removed", u"She left  early today.", u"She left early today now.", true},
      {"quote signature changed", u"He said \"go.", u"He said go.", true},
      {"doubled word removed", u"She went to the the store.", u"She went to the store.", true},
      {"missing to after trying", u"She was trying find the key.", u"She was trying to find the key.", true},
      {"missing to after about", u"He was about leave the room.", u"He was about to leave the room.", true},
      {"contractions", u"I dont know and I cant stay.", u"I don't know and I can't stay.", true},
      {"tag after comma", u"\u201CStop.\u201D Mara said quietly.", u"\u201CStop,\u201D Mara said quietly.", true},
      {"beat after full stop", u"\u201CStop,\u201D she turned away.", u"\u201CStop.\u201D She turned away.", true},
      {"reported question", u"\"Are you coming.\" she asked.", u"\"Are you coming?\" she asked.", true},
      {"a real rewrite", u"She went to the store.", u"She drove to the market.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(isMechanicalRepair(c.original, c.edited), c.mechanical) << c.name;
  // Slipping "already" into a dialogue beat has a check of its own; the rest of the line is the
  // same in both texts.
  EXPECT_TRUE(addsAlreadyToDialogueBeat(u"\u201CDon't move,\u201D Mara said, dragging the chair.",
                                        u"\u201CDon't move,\u201D Mara said, already dragging the chair."));
}

TEST(LineEditProfile, RejectionByChangeProfile) {
  const std::u16string twenty = wordsText(19) + u" trying find.";  // 20 words, one line
  const std::u16string forty = wordsText(39) + u" trying find.";  // 40 words, one line
  struct Case {
    const char* name;
    LineEditAction action;
    std::u16string original;
    std::u16string edited;
    bool rejected;
  };
  // In the row that drops a fifth, 20 words become 16 and 15 of them are original, so retention is
  // 75 percent; the loss has to be caught here, since the sanity guards accept 72 for line
  // editing. The last two rows keep every word. Reordering leaves the sentence count as it was and
  // is rejected, while splitting after the tenth word changes it and passes.
  const std::vector<Case> cases{
      {"repair always passes", LineEditAction::repair, u"Same.", u"Same.", false},
      {"same after normalizing", LineEditAction::lineEdit, u"It\u2019s \u201Cfine\u201D.", u"it's \"fine\".", true},
      {"too large for Splits", LineEditAction::lineEdit, std::u16string(9001, u'a'), u"b", true},
      {"a fifth dropped, 75% retained", LineEditAction::lineEdit,
       u"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa quebec romeo "
       u"sierra tango.",
       u"alpha bravo charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar zulu.", true},
      {"twenty words, missing to", LineEditAction::lineEdit, twenty, wordsText(19) + u" trying to find.", true},
      {"forty words, one added word", LineEditAction::lineEdit, forty, wordsText(39) + u" trying to find.", true},
      {"twenty words, one word changed", LineEditAction::lineEdit, wordsText(20) + u".",
       wordsText(19) + u" changed.", false},
      {"twenty words, only reordered", LineEditAction::lineEdit, u"alpha bravo charlie delta echo foxtrot golf "
       u"hotel india juliet kilo lima mike november oscar papa quebec romeo sierra tango.",
       u"bravo alpha charlie delta echo foxtrot golf hotel india juliet kilo lima mike november oscar papa quebec "
       u"romeo sierra tango.", true},
      {"one sentence split in two", LineEditAction::lineEdit, wordsText(20) + u".",
       wordsText(10) + u". " + wordsText(20).substr(wordsText(10).size() + 1) + u".", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(rejectsByChangeProfile(c.action, c.original, c.edited), c.rejected) << c.name;
  }
}

TEST(LineEditProfile, ShortLineChangeInLongPassage) {
  // Four lines; the changed line holds 34 words: a split there is still too small a change.
  auto passage = [](int changedLineWords) {
    return wordsText(6) + u".\n" + wordsText(changedLineWords, u"mid") + u".\n" + wordsText(6, u"third") + u".\n" +
           wordsText(6, u"fourth") + u".";
  };
  for (const auto& [words, rejected] : std::vector<std::pair<int, bool>>{{34, true}, {35, false}}) {
    const std::u16string original = passage(words);
    std::u16string edited = original;
    // Steps past the first line break to the start of the second line.
    const size_t lineStart = edited.find(u'\n') + 1;
    // Each "mid" word takes six units with its blank, so offset 30 is the start of the sixth word
    // and the blank found is the one after it. The sentence is cut into 6 words and the rest.
    const size_t middle = edited.find(u' ', lineStart + 30);
    edited.replace(middle, 1, u". ");
    // This check and the next confirm the setup: one line differs and no word was added or lost.
    // Otherwise a rejection could come from another rule.
    EXPECT_EQ(diffProfile(original, edited).changedLineCount, 1);
    EXPECT_EQ(diffProfile(original, edited).wordDifference, 0);
    EXPECT_EQ(rejectsByChangeProfile(LineEditAction::lineEdit, original, edited), rejected) << words;
  }
}

}  // namespace
}  // namespace wrenloft::LineEditEngine

namespace wrenloft::LineEditEngine {
namespace {

// The plain pattern for a run of blanks, used below to work out the expected text independently of
// comparisonText.
const platform::BuiltinRegex kBlankRuns{u"\\s+"};

TEST(LineEditProfile, ComparisonTextCollapsesEveryBlankTheWayThePatternWould) {
  // The samples mix ordinary blanks with less common ones, such as the no-break space, the line
  // separator, the next-line control and the ideographic space. A check for ASCII blanks alone
  // would leave these in place and fail.
  for (const std::u16string& text : {std::u16string(u"  Two\u00A0\u00A0Words\r\n\tand\u2028MORE\u0085end \u3000"),
                                    std::u16string(u"x\u000By\u000Cz\u202Fw\u205Fv\u1680u")}) {
    // If comparisonText and the pattern disagreed on what a blank is, two texts could count as
    // equal in one place and as different in another.
    EXPECT_EQ(comparisonText(text), platform::lowercased(trimmedReplacingMatches(text, *kBlankRuns, u" ")));
  }
}

}  // namespace
}  // namespace wrenloft::LineEditEngine
