/*
 * Checks how one clarity signal is put together: the fixed texts of its kind, its severity and the
 * snippet quoted from the passage. The severity test feeds hand-filled Metrics, so it depends on
 * no text analysis, while the snippet tests pass real text to seenNear and to seenNearSnippet,
 * which does the cutting. makeSignal then joins these pieces with an id and a range in one record.
 * The expected strings show exactly where a cut falls, so a change to the context width or to the
 * order of a cue list fails here.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "review/rules/clarity/clarity_signal_engine.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

// Sets four fields and leaves the others at their defaults, so a case states the whole load it
// tests. The order matters when reading the table: metricsWith(30, 0, 4) means no actions but four
// physical ones.
Metrics metricsWith(int words, int actions = 0, int physical = 0, int pressure = 0) {
  Metrics metrics;
  metrics.wordCount = words;
  metrics.actionCount = actions;
  metrics.physicalActionCount = physical;
  metrics.pressureCount = pressure;
  return metrics;
}

// Each copy is followed by a blank, the last one too, so more text can be appended directly;
// twelve copies of "word" take 60 units.
std::u16string repeated(std::u16string_view word, size_t count) {
  std::u16string text;
  for (size_t i = 0; i < count; ++i) text += std::u16string(word) + u" ";
  return text;
}

TEST(ClaritySignalRecord, KindsCarryTheirRawValuesTitlesAndTexts) {
  EXPECT_EQ(toRaw(ClaritySignalKind::fillerStack), "fillerStack");
  EXPECT_EQ(claritySignalKindFromRaw("dialogueObjectMismatch"), ClaritySignalKind::dialogueObjectMismatch);
  // The short label is not derived from the raw value: fillerStack reads "Softener Stack".
  // Rewording a label must therefore leave the raw value alone.
  EXPECT_EQ(title(ClaritySignalKind::fillerStack), u"Softener Stack");
  EXPECT_EQ(title(ClaritySignalKind::pressureCompression), u"Compressed Beat");
  EXPECT_EQ(title(ClaritySignalKind::pronounBlur), u"Pronoun Load");
  // signalTitle gives a full sentence about the passage, unlike the short label from title().
  EXPECT_EQ(signalTitle(ClaritySignalKind::realityAnchorShift),
            u"The scene\u2019s normal location or rules shift under the reader.");
  EXPECT_EQ(signalExplanation(ClaritySignalKind::inventoryCompression),
            u"Worth checking if the list's clues land in the intended order.");
  // Walks the whole kind list, so a newly listed kind without a sentence and an explanation fails
  // here. tenseShift and chapterEcho are the two that must have neither.
  for (ClaritySignalKind kind : kAllClaritySignalKinds) {
    const bool produced = kind != ClaritySignalKind::tenseShift && kind != ClaritySignalKind::chapterEcho;
    EXPECT_EQ(!signalTitle(kind).empty(), produced) << toRaw(kind);
    EXPECT_EQ(!signalExplanation(kind).empty(), produced) << toRaw(kind);
  }
}

TEST(ClaritySignalRecord, SeverityFollowsModeKindAndPassageLoad) {
  using K = ClaritySignalKind;
  using S = ClaritySignalSeverity;
  using M = WritingReviewMode;
  // In voice preservation the second row sits just below four limits at once: 47 words, 5 actions,
  // 3 physical actions and pressure 6 stay at rhythm. Each of the next four rows reaches a single
  // limit, 48, 6, 4 or 7, and that alone lifts the severity.
  const struct {
    K kind;
    Metrics metrics;
    M mode;
    S expected;
  } cases[] = {
      {K::dialogueObjectMismatch, metricsWith(40), M::voicePreservation, S::rhythm},
      {K::actionChain, metricsWith(47, 5, 3, 6), M::voicePreservation, S::rhythm},
      {K::actionChain, metricsWith(48), M::voicePreservation, S::worthALook},
      {K::actionChain, metricsWith(30, 6), M::voicePreservation, S::worthALook},
      {K::actionChain, metricsWith(30, 0, 4), M::voicePreservation, S::worthALook},
      {K::actionChain, metricsWith(30, 0, 0, 7), M::voicePreservation, S::worthALook},
      {K::modifierStack, metricsWith(90), M::naturalistic, S::rhythm},
      {K::fillerStack, metricsWith(20), M::naturalistic, S::rhythm},
      {K::repeatedConcept, metricsWith(20), M::naturalistic, S::rhythm},
      {K::actionChain, metricsWith(90), M::naturalistic, S::worthALook},
      {K::actionChain, metricsWith(33), M::strict, S::worthALook},
      {K::actionChain, metricsWith(34), M::strict, S::strong},
      {K::physicalBlocking, metricsWith(34), M::strict, S::strong},
      {K::subjectDrift, metricsWith(34), M::strict, S::strong},
      {K::modifierStack, metricsWith(200), M::strict, S::worthALook},
  };
  // The other modes weigh the kind as well. In naturalistic mode 90 words leave modifierStack at
  // rhythm but put actionChain at worthALook. In strict mode actionChain turns strong at 34 words,
  // while modifierStack stays at worthALook even with 200.
  for (const auto& c : cases) {
    EXPECT_EQ(severity(c.kind, c.metrics, c.mode), c.expected)
        << toRaw(c.kind) << " " << toRaw(c.mode) << " words " << c.metrics.wordCount;
  }
}

TEST(ClaritySignalRecord, SeenNearIsNoneForKindsWithoutCues) {
  // The passage is full of things that other kinds look for, such as a box, a dog and a mayor, so
  // an empty result comes from the kind and not from a bare text.
  const std::u16string text = u"The box, the dog and the towel, and the mayor in a vest at the parking lot.";
  for (ClaritySignalKind kind :
       {ClaritySignalKind::physicalBlocking, ClaritySignalKind::actionChain, ClaritySignalKind::subjectDrift,
        ClaritySignalKind::pronounBlur, ClaritySignalKind::fillerStack, ClaritySignalKind::chapterEcho}) {
    EXPECT_EQ(seenNear(kind, text), std::nullopt) << toRaw(kind);
  }
  EXPECT_EQ(seenNear(ClaritySignalKind::countLogic, text), std::nullopt);
}

TEST(ClaritySignalRecord, SeenNearFindsTheFirstListedCueAndShowsTheOriginalText) {
  // "box" comes first in the list, so it wins although "dog" stands earlier in the text.
  EXPECT_EQ(seenNear(ClaritySignalKind::objectOverload, u"A dog ran past the Box."),
            u"A dog ran past the Box.");
  // Curly characters are straightened for the search but shown as written.
  EXPECT_EQ(seenNear(ClaritySignalKind::dialogueObjectMismatch, u"\u201CThat\u2019s sugar,\u201D she said."),
            u"\u201CThat\u2019s sugar,\u201D she said.");
  // The search ignores case, and the result still shows the capitals and the curly marks as typed.
  EXPECT_EQ(seenNear(ClaritySignalKind::identityLoad, u"\u201CI\u2019M NOT MARA.\u201D"),
            u"\u201CI\u2019M NOT MARA.\u201D");
}

// Lower-casing "İ" gives two units; the snippet must still sit on the cue in the original text.
TEST(ClaritySignalRecord, SeenNearMapsPositionsBackThroughLengthChangingCaseMaps) {
  // Each group takes 4 units, so "whale" stands at 48 + 12 = 60. Going back 34 units gives 26,
  // inside the group at 24, so the snippet starts at 28 and shows five groups. In the lower-cased
  // text a group takes 7 units and the cue stands at 96, past the 76 units of the original, so an
  // unmapped position could not work.
  const std::u16string text = repeated(u"\u0130\u0130\u0130", 12) + u"there was a whale at the end";
  const std::optional<std::u16string> snippet = seenNear(ClaritySignalKind::scenePileup, text);
  // ASSERT stops the test here, because dereferencing an empty optional on the next line would be
  // undefined.
  ASSERT_TRUE(snippet.has_value());
  EXPECT_EQ(*snippet, u"...\u0130\u0130\u0130 \u0130\u0130\u0130 \u0130\u0130\u0130 \u0130\u0130\u0130 "
                      u"\u0130\u0130\u0130 there was a whale at the end");
  // A cue inside a run of capitals, each of which the lower-casing changes.
  EXPECT_EQ(seenNear(ClaritySignalKind::scenePileup,
                     repeated(u"word", 12) + u"THE PARADE STOPPED WHEN THE MAYOR WAVED AT EVERYONE IN TOWN TODAY AND MORE"),
            u"...word THE PARADE STOPPED WHEN THE MAYOR WAVED AT EVERYONE IN TOWN TODAY...");
  // The cue at the very end of a lengthened text reads no further than the text: "mayor" sits at
  // 80, the snippet starts at the first word after 46.
  const std::u16string atEnd = repeated(u"\u0130", 40) + u"mayor";
  // Copies start at every even position. The one right at 46 is skipped, and those from 48 to 78
  // are the 16 shown. No dots follow, since the text ends with the cue.
  EXPECT_EQ(seenNear(ClaritySignalKind::scenePileup, atEnd),
            u"...\u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 \u0130 "
            u"\u0130 \u0130 \u0130 mayor");
}

TEST(ClaritySignalRecord, SnippetCutsAtWordsAndMarksWhatGoesOn) {
  // Found at location 14: starts at 0 without dots; the end (55) falls inside "for" and moves back.
  const std::u16string shortText = u"It was at the parking lot where everything went wrong for the band.";
  // The end is 14 + 7 + 34 = 55; the start would be 14 - 34, below zero, and is held at 0.
  EXPECT_EQ(seenNearSnippet(14, 7, shortText), u"It was at the parking lot where everything went wrong...");

  std::u16string longText;
  // One round adds 23 units, so the loop stops at 621.
  for (int i = 0; longText.size() < 600; ++i) longText += u"alpha beta gamma delta ";
  // 207 is 9 * 23, the start of the tenth "alpha". The window from 173 to 246 lies well inside the
  // text, so both ends need dots.
  const std::u16string snippet = seenNearSnippet(207, 5, longText);
  EXPECT_TRUE(snippet.starts_with(u"...")) << std::string(snippet.begin(), snippet.end());
  EXPECT_TRUE(snippet.ends_with(u"..."));
  // Takes off the three dots on each side to look at the quoted words themselves.
  const std::u16string_view inner = std::u16string_view(snippet).substr(3, snippet.size() - 6);
  EXPECT_FALSE(inner.starts_with(u" "));
  EXPECT_FALSE(inner.ends_with(u" "));
  for (std::u16string_view word : {u"alpha", u"beta", u"gamma", u"delta"}) {
    // A start of "lpha" would fail: it is not "alpha", yet it begins with "alpha" less its first
    // letter.
    EXPECT_TRUE(inner.starts_with(word) || !inner.starts_with(word.substr(1))) << "cut inside a word";
  }

  // One long word before the cue: the snippet starts exactly at the cue.
  const std::u16string oneWord = std::u16string(50, u'x') + u"mayor and more";
  EXPECT_EQ(seenNearSnippet(50, 5, oneWord), u"...mayor and more");
  // Line breaks and tabs become single spaces.
  EXPECT_EQ(seenNearSnippet(0, 3, u"box\n\n\tlid"), u"box lid");
  // Empty text is valid input and gives an empty snippet without dots.
  EXPECT_EQ(seenNearSnippet(0, 0, u""), u"");
}

TEST(ClaritySignalRecord, MakeSignalFillsEveryFieldForTheWholePassage) {
  const std::u16string text = u"  The dog chased the towel across the wet floor.  ";
  const Metrics metrics(text);
  const ClaritySignal signal =
      makeSignal(ClaritySignalKind::objectOverload, text, 1200, metrics, WritingReviewMode::naturalistic);
  // The id joins the raw kind, the start of the passage and its length. The length of 50 includes
  // the two blanks on each side, as does the range, whereas the excerpt is trimmed to 46 units.
  EXPECT_EQ(signal.id, u"objectOverload-1200-50");
  EXPECT_EQ(signal.kind, ClaritySignalKind::objectOverload);
  EXPECT_EQ(signal.severity, ClaritySignalSeverity::worthALook);
  EXPECT_EQ(signal.targetRange, (platform::Range16{1200, 50}));
  EXPECT_EQ(signal.excerpt, u"The dog chased the towel across the wet floor.");
  // The title field holds the full sentence, not the short label that title() returns.
  EXPECT_EQ(signal.title, u"Multiple carried or moving objects compete inside the same action beat.");
  EXPECT_EQ(signal.explanation, u"Worth checking if one object interaction should land separately.");
  // "dog" is the first cue found; the snippet ends 34 units after it, at a word boundary.
  EXPECT_EQ(signal.seenNear, u"The dog chased the towel across the wet...");
}

TEST(ClaritySignalRecord, KindSetsHoldTheirLiterals) {
  // actionChain is given twice and kept once, so three entries make a set of two.
  const ClaritySignalKindSet set =
      claritySignalKindSetFromLiteral({ClaritySignalKind::actionChain, ClaritySignalKind::actionChain,
                                       ClaritySignalKind::countLogic});
  EXPECT_EQ(set.size(), 2u);
  EXPECT_TRUE(set.contains(ClaritySignalKind::countLogic));
  EXPECT_EQ(sceneLevelKinds().size(), 9u);
  // These two kinds give way when a scene-level kind is in the same result, so a change to either
  // set alters which signals can appear together.
  EXPECT_EQ(sceneDroppedKinds(), claritySignalKindSetFromLiteral({ClaritySignalKind::objectOverload,
                                                                  ClaritySignalKind::subjectDrift}));
}

}  // namespace
}  // namespace wrenloft::ClaritySignalEngine
