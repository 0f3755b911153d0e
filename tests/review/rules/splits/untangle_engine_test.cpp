/*
 * Tests when a sentence may be untangled, which suggestions come out and which splits are turned
 * down. isEligible is checked by mode, word count and signals, suggestions is run on whole
 * targets, and accepts and the content word checks are called directly with a target and a split
 * or with word lists. Helpers build sentences of an exact length, so that neighbouring counts can
 * show where a limit lies. Most suggestion tests use strict mode with an actionChain signal, so
 * the text is what varies.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "review/rules/splits/clunker_untangle_engine.h"

namespace wrenloft::ClunkerUntangleEngine {
namespace {

using Words = std::vector<std::u16string>;

// Sets the kind alone; other fields keep their defaults, so the tests here tell signals apart by
// kind.
ClaritySignal signalOf(ClaritySignalKind kind) {
  ClaritySignal signal;
  signal.kind = kind;
  return signal;
}

// A sentence of exactly `count` word tokens with "while ... and" in it.
std::u16string sentenceOf(int count) {
  std::u16string text = u"While the rain kept falling she";
  // Must equal the number of words in the opening above. For 26 the loop adds 19 words, which
  // makes 25, and the closing "and" is the 26th. A count below 7 still gives 7 words.
  int words = 6;
  for (; words < count - 1; ++words) text += u" word";
  text += u" and";
  return text + u".";
}

// "Someone" is the first word, so the loop adds count - 1 more. With the default word the sentence
// holds neither "while" nor "and", which leaves length, mode and signals to decide eligibility.
std::u16string plainWords(int count, std::u16string_view word = u"walked") {
  std::u16string text = u"Someone";
  for (int i = 1; i < count; ++i) text += u" " + std::u16string(word);
  return text + u".";
}

TEST(UntangleEngine, EligibilityByModeWordsAndSignals) {
  const std::vector<ClaritySignal> none;
  // Serves as the weak signal: it is enough in strict mode at 26 words but not in naturalistic
  // mode, even at 40.
  const std::vector<ClaritySignal> grammarNote{signalOf(ClaritySignalKind::tenseShift)};
  const std::vector<ClaritySignal> actionChain{signalOf(ClaritySignalKind::actionChain)};
  struct Case {
    const char* name;
    std::u16string text;
    WritingReviewMode mode;
    std::vector<ClaritySignal> signals;
    bool eligible;
  };
  // Pairs of cases sit on both sides of a limit: 25 and 26 words in strict mode, 31 and 32 in
  // naturalistic mode with a strong signal. Strict mode also accepts a text without signals if it
  // has "while" followed by "and". When a limit moves, both cases of its pair need to move.
  const std::vector<Case> cases{
      {"strict: 26 words and any signal", plainWords(26), WritingReviewMode::strict, grammarNote, true},
      {"strict: 25 words never", plainWords(25), WritingReviewMode::strict, actionChain, false},
      {"strict: no signal needs while and", plainWords(26), WritingReviewMode::strict, none, false},
      {"strict: while ... and without signal", sentenceOf(26), WritingReviewMode::strict, none, true},
      {"naturalistic: weak signal only", plainWords(40), WritingReviewMode::naturalistic, grammarNote, false},
      {"naturalistic: strong signal and 32 words", plainWords(32), WritingReviewMode::naturalistic, actionChain, true},
      {"naturalistic: 31 words", plainWords(31), WritingReviewMode::naturalistic, actionChain, false},
      {"voice: 16 words with two ands", u"She ran and ran and kept going until the long road ended near the old farm gate.",
       WritingReviewMode::voicePreservation, none, true},
      {"voice: 15 words never", u"She ran and ran and kept going until the road ended near the farm.",
       WritingReviewMode::voicePreservation, none, false},
      {"voice: 16 words with one and", u"She ran and kept going until the long dusty road ended near the old farm gate.",
       WritingReviewMode::voicePreservation, none, false},
      {"voice: 34 words and a strong signal", plainWords(34), WritingReviewMode::voicePreservation, actionChain, true},
      {"label talk is never eligible",
       u"The title quote and the ui label both use the product name that nobody here could agree on while the "
       u"meeting dragged and everyone waited.",
       WritingReviewMode::strict, actionChain, false},
  };
  for (const Case& c : cases) EXPECT_EQ(isEligible(c.text, c.mode, c.signals), c.eligible) << c.name;
}

TEST(UntangleEngine, SuggestionsOfferEachDistinctAcceptedVariant) {
  const std::u16string text =
      u"The hallway was dark and she kept walking toward the door and he followed her with the lamp while the "
      u"radio kept playing the same old song.";
  const std::vector<ClunkerSuggestion> found =
      suggestions(text, WritingReviewMode::strict, {signalOf(ClaritySignalKind::actionChain)});
  // An assertion that ends the test, since found[1] is read below.
  ASSERT_EQ(found.size(), 2u);  // breathier equals clear and is dropped; no light boundary
  EXPECT_EQ(found[0].title, u"Clear split");
  EXPECT_EQ(found[0].explanation, u"A cleaner split at the main focus changes.");
  // Both places where "and" brings in a new subject become sentence breaks, and "She" and "He" get
  // capitals. The "while" clause stays joined to the last sentence.
  EXPECT_EQ(found[0].replacement,
            u"The hallway was dark. She kept walking toward the door. He followed her with the lamp while the radio "
            u"kept playing the same old song.");
  EXPECT_EQ(found[1].title, u"Breathier split");
  // Tests the prefix alone, so the rest of the id may change without breaking this line.
  EXPECT_TRUE(found[0].id.starts_with(u"untangle-clear-"));
  // Stable within one run.
  EXPECT_EQ(suggestions(text, WritingReviewMode::strict, {signalOf(ClaritySignalKind::actionChain)}), found);
}

TEST(UntangleEngine, TargetsThatAreNeverUntangled) {
  // The same strong signal goes with each target, so an empty result cannot come from a missing
  // signal.
  const std::vector<ClaritySignal> signals{signalOf(ClaritySignalKind::actionChain)};
  const std::vector<std::u16string> targets{
      u"   \n ",
      // Two sentences.
      u"Dr. Hale walked in and she kept walking toward the door and he followed her with the lamp while the radio "
      u"kept playing.",
      // Bare dialogue, with and without a tag.
      u"\u201CThe hallway was dark and she kept walking toward the door and he followed her with the lamp while "
      u"the radio kept playing the old song\u201D she said.",
      u"\"The hallway was dark and she kept walking toward the door and he followed her with the lamp while the "
      u"radio kept playing the old song\"",
      // "and now" splits are rejected because the target joins now with and.
      u"The kettle clicked off and now she could finally sit down with the letter she had carried around all "
      u"week long.",
      // Ends in three full stops: every split has a punctuation fault.
      u"The hallway was dark and she kept walking toward the door and he followed her with the lamp while the "
      u"radio kept playing...",
  };
  for (const std::u16string& text : targets) {
    // The narrowed text is just for the failure message; curly quotes in it come out garbled.
    EXPECT_TRUE(suggestions(text, WritingReviewMode::strict, signals).empty()) << std::string(text.begin(), text.end());
  }
  // Longer than 12,000 units once trimmed.
  const std::u16string longText(12001, u'a');
  EXPECT_TRUE(suggestions(longText, WritingReviewMode::strict, signals).empty());
}

// The counterpart of the bare dialogue targets: a quotation opens the text, but the sentence goes
// on in narration with its own verb. A test for dialogue that looked just at the opening quote
// would wrongly drop it.
TEST(UntangleEngine, QuotationFollowedByNarrationIsStillUntangled) {
  const std::u16string text =
      u"\u201CWait\u201D was all she managed before the hallway went dark and he followed her with the lamp while "
      u"the radio kept playing the same old song.";
  // Asks for at least one suggestion and leaves its wording open.
  EXPECT_FALSE(suggestions(text, WritingReviewMode::strict, {signalOf(ClaritySignalKind::actionChain)}).empty());
}

TEST(UntangleEngine, AcceptanceChecks) {
  // Shared by most cases, so their splits can be read as small changes to the first, accepted one.
  const std::u16string target = u"The hallway was dark and she kept walking toward the door with the lamp.";
  struct Case {
    const char* name;
    std::u16string target;
    std::u16string split;
    bool accepted;
  };
  // The accepted split loses "and" and capitalises "She", which shows that a joining word may go
  // while content words may not: replacing "the lamp" with "it" is refused, and so is adding
  // "burning". In the last case the verb "was holding" stays in the first sentence, so "The chair
  // and the rug" is left without a verb of its own.
  const std::vector<Case> cases{
      {"a clean split", target, u"The hallway was dark. She kept walking toward the door with the lamp.", true},
      {"unbalanced quotes", target, u"The hallway was \"dark. She kept walking toward the door with the lamp.", false},
      {"double space", target, u"The hallway was dark.  She kept walking toward the door with the lamp.", false},
      {"space before a mark", target, u"The hallway was dark . She kept walking toward the door with the lamp.", false},
      {"bad opener Now She", target, u"The hallway was dark. Now She kept walking toward the door with the lamp.", false},
      {"The was", target, u"The hallway was dark. The was walking toward the door with the lamp.", false},
      {"short piece", target, u"The hallway was dark. She kept walking. Toward the door with the lamp.", false},
      {"a content word lost", target, u"The hallway was dark. She kept walking toward the door with it.", false},
      {"a new content word", target, u"The hallway was dark. She kept walking toward the door with the burning lamp.", false},
      {"echo of while also", u"She carried the tray while also he was also watching the road and the gate.",
       u"She carried the tray while also watching. He was also watching the road and the gate.", false},
      {"verbless carry fragment",
       u"She was holding the lamp and the chair and the rug while he opened the door for them.",
       u"She was holding the lamp. The chair and the rug while he opened the door for them.", false},
  };
  for (const Case& c : cases) EXPECT_EQ(accepts(c.target, c.split), c.accepted) << c.name;
}

TEST(UntangleEngine, ContentWordChecksCountExactly) {
  Words before;
  // The two added letters make each word distinct: 0 gives "wordaa", 25 gives "wordza" and 26
  // gives "wordab". Repeated words would blur the count of lost ones.
  for (int i = 0; i < 49; ++i) before.push_back(u"word" + std::u16string(1, static_cast<char16_t>(u'a' + i % 26)) +
                                                std::u16string(1, static_cast<char16_t>(u'a' + i / 26)));
  // Leaves out the first word, "wordaa", and keeps the rest in order, so exactly one word is lost.
  Words after(before.begin() + 1, before.end());
  // 48 of 49 kept is about 97.96 percent, which is too little.
  EXPECT_FALSE(keepsContentWords(before, after)) << "1 of 49 lost";
  // The new word goes into both lists, so still one word is lost, now out of 50. That is exactly
  // 98 percent kept and passes, so the limit must include this value. No generated word equals
  // "wordzz", as their last letter is "a" or "b".
  before.push_back(u"wordzz");
  after.push_back(u"wordzz");
  EXPECT_TRUE(keepsContentWords(before, after)) << "1 of 50 lost";

  EXPECT_TRUE(keepsContentOrder({u"alpha", u"beta"}, {u"alpha", u"beta"}));
  // The same words in another order fail, though nothing was lost or added.
  EXPECT_FALSE(keepsContentOrder({u"alpha", u"beta"}, {u"beta", u"alpha"}));
  EXPECT_FALSE(introducesNewWord({u"lamp", u"door"}, {u"lamp", u"lamp", u"door"}));  // the first word may repeat
  // "door" is known from the first list but occurs once more than before, and a surplus copy
  // counts as new. Looking up words without counting them would miss this.
  EXPECT_TRUE(introducesNewWord({u"lamp", u"door"}, {u"lamp", u"door", u"door"}));
  EXPECT_TRUE(introducesNewWord({u"lamp", u"door"}, {u"lamp", u"door", u"rug"}));
}

}  // namespace
}  // namespace wrenloft::ClunkerUntangleEngine
