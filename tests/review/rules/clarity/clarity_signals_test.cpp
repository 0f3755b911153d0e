/*
 * Runs signals() from passage text to ordered result and pins when its detectors fire. A passage
 * must first clear the blank and length gates, which depend on mode and scope; then sentence
 * detectors weigh word counts and scene detectors look for cues. Scene findings push out two of
 * the sentence kinds, and the result is ordered by severity. Helpers pad a phrase to an exact word
 * count and reduce the result to its kinds, so many cases are a limit and its neighbour. The last
 * two tests call containsInOrder and dropSentenceKindsUnderSceneKinds directly.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "review/rules/clarity/clarity_signal_engine.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

using K = ClaritySignalKind;
using M = WritingReviewMode;

// `core` padded with a neutral three-letter word (no lexicon, no actor, too short to repeat as a
// concept) until the passage holds `words` words.
std::u16string passage(std::u16string_view core, int words) {
  std::u16string text(core);
  // Counts the core with Metrics itself, so the padding agrees with the engine on what a word is.
  // A core that already has `words` words or more comes back unchanged.
  for (int count = Metrics(core).wordCount; count < words; ++count) text += u" cat";
  return text;
}

std::vector<K> kindsOf(const std::vector<ClaritySignal>& signals) {
  std::vector<K> kinds;
  for (const ClaritySignal& signal : signals) kinds.push_back(signal.kind);
  return kinds;
}

// Keeps the kinds alone and fixes the passage start at 0; tests that look at ids, ranges or
// severities call signals() themselves.
std::vector<K> kinds(std::u16string_view text, M mode, LineEditScope scope = LineEditScope::sentence) {
  return kindsOf(signals(text, 0, mode, scope));
}

bool has(const std::vector<K>& list, K kind) { return std::find(list.begin(), list.end(), kind) != list.end(); }

// Eleven words, so passage() adds six to stay just under the 18-word gate and seven to reach it.
constexpr std::u16string_view kSaltScene = u"Pass the salt, she said, holding her phone; it was sugar.";

TEST(ClaritySignals, BlankAndShortPassagesGiveNothing) {
  // U+2029, the paragraph separator, counts as blank along with the ordinary white space.
  EXPECT_TRUE(signals(u" \n\t\u2029 ", 0, M::strict, LineEditScope::sentence).empty());
  EXPECT_TRUE(signals(u"", 0, M::strict, LineEditScope::sentence).empty());
  // Every cue of a scene detector, but 17 words: turned away before any detector runs.
  EXPECT_TRUE(kinds(passage(kSaltScene, 17), M::strict).empty());
  EXPECT_EQ(kinds(passage(kSaltScene, 18), M::strict), std::vector<K>{K::dialogueObjectMismatch});
}

TEST(ClaritySignals, VoicePreservationGateGrowsWithTheScope) {
  // Four softeners in 27 words are enough for a signal, so the empty results for the wider scopes
  // come from the length gate and not from the detector.
  const std::u16string text = passage(u"just really very maybe", 27);
  EXPECT_EQ(kinds(text, M::voicePreservation, LineEditScope::sentence), std::vector<K>{K::fillerStack});
  EXPECT_TRUE(kinds(text, M::voicePreservation, LineEditScope::paragraph).empty());
  EXPECT_TRUE(kinds(text, M::voicePreservation, LineEditScope::selection).empty());
  // Pads the already padded text with three more words; 30 is enough for a selection, where 27 was
  // not.
  EXPECT_FALSE(kinds(passage(text, 30), M::voicePreservation, LineEditScope::selection).empty());
}

TEST(ClaritySignals, SentenceDetectorsFireAtTheirModeThresholds) {
  // Minimum lengths belong to the detectors and not to the mode as a whole: in strict mode the
  // action chain needs 26 words, yet object load still fires at 25 and softeners at 18.
  const struct {
    const char* name;
    std::u16string text;
    // The mode also moves the limits. The coffee and the umbrella give an object count of 4, which
    // is enough in strict mode without a single "and"; in naturalistic mode the same count fires
    // with three and stays silent with two.
    M mode;
    K kind;
    bool fires;
  } cases[] = {
      {"action chain at 26 words", passage(u"grabbed held ran and but", 26), M::strict, K::actionChain, true},
      {"action chain at 25 words", passage(u"grabbed held ran and but", 25), M::strict, K::actionChain, false},
      {"objects at 25 words still", passage(u"the coffee the umbrella", 25), M::strict, K::objectOverload, true},
      {"three ands with four objects", passage(u"the coffee and the umbrella and and", 28), M::naturalistic,
       K::objectOverload, true},
      {"two ands with four objects", passage(u"the coffee and the umbrella and", 28), M::naturalistic,
       K::objectOverload, false},
      {"blocking from 28 words in voice", passage(u"hand feet arm over into grabbed held ran", 28),
       M::voicePreservation, K::physicalBlocking, true},
      {"softeners at 18 words", passage(u"just really", 18), M::strict, K::fillerStack, true},
      {"one softener", passage(u"just", 18), M::strict, K::fillerStack, false},
      {"modifiers at 24 words", passage(u"slightly somehow weirdly", 24), M::strict, K::modifierStack, true},
      {"modifiers at 23 words", passage(u"slightly somehow weirdly", 23), M::strict, K::modifierStack, false},
      {"repeated concepts", passage(u"door door lamp lamp", 24), M::strict, K::repeatedConcept, true},
      {"pressure", passage(u"while also then now", 28), M::strict, K::pressureCompression, true},
      {"focus shift", passage(u"Marlow and Tobin saw Ilse; he ran, she hid", 26), M::strict, K::subjectDrift, true},
      {"pronoun load", passage(u"Marlow saw he him she her", 26), M::strict, K::pronounBlur, true},
      {"late turn", passage(u"grabbed cat cat cat cat cat cat cat cat cat cat cat cat cat cat cat because", 30),
       M::strict, K::directionDrift, true},
  };
  // Looks up the named kind alone, because a core phrase may set off other detectors too:
  // "slightly" and "somehow" count as softeners as well as modifiers.
  for (const auto& c : cases) EXPECT_EQ(has(kinds(c.text, c.mode), c.kind), c.fires) << c.name;
}

TEST(ClaritySignals, AttachmentDriftNeedsItsWordTest) {
  // No name or pronoun appears here, so the signal has to come from "while", "like" and "causing"
  // standing in that order, with other words allowed between them.
  const std::u16string ordered =
      passage(u"while standing there like a kid causing trouble and also then eating", 30);
  EXPECT_TRUE(has(kinds(ordered, M::strict), K::attachmentDrift));
  // Holds the same words, but "causing" now comes before "like", and that alone silences the
  // signal.
  const std::u16string reversed =
      passage(u"while standing there causing trouble like a kid and also then eating", 30);
  EXPECT_FALSE(has(kinds(reversed, M::strict), K::attachmentDrift));
  // Both words in any order are enough with two actors.
  const std::u16string withActors =
      passage(u"Marlow was standing there causing trouble like Tobin and also then eating", 30);
  EXPECT_TRUE(has(kinds(withActors, M::strict), K::attachmentDrift));
}

TEST(ClaritySignals, SceneDetectorsNeedTheirCuesAndLength) {
  // Cues and length are both required. The timeline passage fires at 36 words and not at 35, the
  // wrong floor at 30 and not at 29, with the cues unchanged.
  const struct {
    const char* name;
    // Cues are matched in the running text and not word by word, which is why "tvstand" counts
    // towards the television cues. Curly apostrophes and quotes must match as straight ones do.
    std::u16string text;
    // Some cues are too weak alone: "not his apartment" stays silent even at 40 words until a
    // lamp, or a door and a key, joins it. Likewise parade, parking, vest and rain are too few for
    // scenePileup, and adding the band and the mayor makes it fire.
    K kind;
    bool fires;
  } cases[] = {
      {"timeline at 36", passage(u"The clock said 6:11, last night, and the ticket.", 36), K::timelineLoad, true},
      {"timeline at 35", passage(u"The clock said 6:11, last night, and the ticket.", 35), K::timelineLoad, false},
      {"wrong floor at 30", passage(u"He was on the wrong floor.", 30), K::realityAnchorShift, true},
      {"wrong floor at 29", passage(u"He was on the wrong floor.", 29), K::realityAnchorShift, false},
      {"not his apartment alone", passage(u"It was not his apartment.", 40), K::realityAnchorShift, false},
      {"not his apartment and a lamp", passage(u"It was not his apartment; a lamp.", 40), K::realityAnchorShift,
       true},
      {"not his apartment, door and key", passage(u"Not his apartment. The door was open, the key worked.", 40),
       K::realityAnchorShift, true},
      {"garden and back fence", passage(u"Only more garden past the back fence.", 40), K::realityAnchorShift, true},
      {"escalation", passage(u"In the basement the pipes were knocking, chairs, the closet.", 34),
       K::escalationStack, true},
      {"pileup", passage(u"The parade: parking, a vest, rain, the band, the mayor.", 34), K::scenePileup,
       true},
      {"pileup with four details", passage(u"The parade: parking, a vest, rain.", 34), K::scenePileup, false},
      {"tv inside a word counts", passage(u"The tvstand, watching the tv, on the screen.", 34), K::perspectiveLoop,
       true},
      {"floor and window", passage(u"On the second floor he knocked on the window.", 34), K::perspectiveLoop, true},
      {"inventory", passage(u"The archive: 1978, 1980, 1983.", 34), K::inventoryCompression, true},
      {"count logic", passage(u"The students: nineteen, twenty one, seventeen.", 34), K::countLogic, true},
      {"identity, curly apostrophe", passage(u"\u201CI\u2019m not Mara,\u201D said the one with no face.", 34),
       K::identityLoad, true},
      {"curly salt scene", passage(u"\u201CPass the salt.\u201D Holding the fork, that\u2019s sugar.", 20),
       K::dialogueObjectMismatch, true},
  };
  for (const auto& c : cases) EXPECT_EQ(has(kinds(c.text, M::strict), c.kind), c.fires) << c.name;
}

TEST(ClaritySignals, SceneSignalsSuppressObjectLoadAndFocusShift) {
  // The students with their three numbers bring in countLogic, a scene-level kind. The rest of the
  // passage is heavy enough for object load and focus shift, as the plain version below proves, so
  // their absence here is due to suppression.
  const std::u16string crowded = passage(
      u"The students, nineteen then twenty one then seventeen, grabbed the coffee, the umbrella, the camera "
      u"and the keys; Marlow and Tobin watched Ilse, he laughed, she ran",
      40);
  const std::vector<K> found = kinds(crowded, M::strict);
  EXPECT_TRUE(has(found, K::countLogic));
  EXPECT_FALSE(has(found, K::objectOverload));
  EXPECT_FALSE(has(found, K::subjectDrift));
  // Suppression covers the kinds in sceneDroppedKinds() and not all sentence kinds, so the action
  // chain survives.
  EXPECT_TRUE(has(found, K::actionChain));

  // Much the same scene without the students and numbers; with no scene-level kind found, both
  // suppressed signals return.
  const std::u16string plain = passage(
      u"They grabbed the coffee, the umbrella, the camera and the keys; Marlow and Tobin watched Ilse, he "
      u"laughed, she ran",
      40);
  const std::vector<K> sentenceOnly = kinds(plain, M::strict);
  EXPECT_TRUE(has(sentenceOnly, K::objectOverload));
  EXPECT_TRUE(has(sentenceOnly, K::subjectDrift));
}

TEST(ClaritySignals, ResultIsOrderedBySeverityThenDetectorOrder) {
  const std::u16string text = passage(u"grabbed held ran and but slightly somehow weirdly", 40);
  // "somehow" and "slightly" are softeners as well as modifiers.
  EXPECT_EQ(kinds(text, M::strict), (std::vector<K>{K::actionChain, K::modifierStack, K::fillerStack}));
  // At 40 words the action chain is past the strict limit of 34 and becomes strong, so it leads.
  // The other two share a lower severity and keep their detector order, modifiers before
  // softeners.
  const std::vector<ClaritySignal> strict = signals(text, 0, M::strict, LineEditScope::sentence);
  EXPECT_EQ(strict.front().severity, ClaritySignalSeverity::strong);
  // Adds one action, one connector and one modifier to the strict passage. No softener signal
  // appears in this mode although "slightly" and "somehow" are still there.
  const std::vector<ClaritySignal> natural =
      signals(passage(u"grabbed held ran looked and but then slightly somehow weirdly quickly", 40), 0,
              M::naturalistic, LineEditScope::sentence);
  // ASSERT guards the indexing below: with fewer than two signals, natural[1] would read past the
  // end.
  ASSERT_EQ(kindsOf(natural), (std::vector<K>{K::actionChain, K::modifierStack}));
  EXPECT_EQ(natural[0].severity, ClaritySignalSeverity::worthALook);
  EXPECT_EQ(natural[1].severity, ClaritySignalSeverity::rhythm);
}

TEST(ClaritySignals, EverySignalCoversThePassageWithADistinctId) {
  // The outer blanks are deliberate input: the range checked below must span them too.
  const std::u16string text = u"  " + passage(kSaltScene, 40) + u" grabbed held ran and but just really  ";
  const std::vector<ClaritySignal> found = signals(text, 500, M::strict, LineEditScope::paragraph);
  // With one signal or none, the check for distinct ids would prove nothing.
  ASSERT_GE(found.size(), 3u);
  std::set<std::u16string> ids;
  for (const ClaritySignal& signal : found) {
    const std::string_view raw = toRaw(signal.kind);
    // The raw kind is a narrow string, so it is widened unit by unit to compare with the UTF-16
    // id.
    EXPECT_TRUE(signal.id.starts_with(std::u16string(raw.begin(), raw.end()) + u"-500-"));
    EXPECT_EQ(signal.targetRange, (platform::Range16{500, static_cast<std::int64_t>(text.size())}));
    ids.insert(signal.id);
  }
  // All signals share the same start and length, so their ids differ by kind alone; a kind
  // reported twice would collide here.
  EXPECT_EQ(ids.size(), found.size());
  // A second call with the same input must give an equal list, so no result may depend on an
  // earlier call.
  EXPECT_EQ(signals(text, 500, M::strict, LineEditScope::paragraph), found);
}

TEST(ClaritySignals, ContainsInOrderWalksOnce) {
  const std::vector<std::u16string> words{u"a", u"while", u"b", u"like", u"c", u"causing"};
  // Its three words stand at 1, 3 and 5, so gaps between matches are allowed.
  constexpr std::array<std::u16string_view, 3> sequence{u"while", u"like", u"causing"};
  // "causing" is the last word, so a single forward walk has nothing left in which to find "like".
  constexpr std::array<std::u16string_view, 2> reversed{u"causing", u"like"};
  EXPECT_TRUE(containsInOrder(words, sequence));
  EXPECT_FALSE(containsInOrder(words, reversed));
  // An empty sequence is contained in anything, whereas a non-empty one is never found in an empty
  // word list.
  EXPECT_TRUE(containsInOrder(words, {}));
  EXPECT_FALSE(containsInOrder({}, sequence));
}

TEST(ClaritySignals, DropRuleLeavesSentenceOnlyListsAlone) {
  // The entries are default-built and given just a kind, so the rule has nothing else to go by.
  std::vector<ClaritySignal> list(2);
  list[0].kind = K::objectOverload;
  list[1].kind = K::subjectDrift;
  dropSentenceKindsUnderSceneKinds(list);
  EXPECT_EQ(list.size(), 2u);
  // One scene-level entry is enough: both earlier entries are erased from the list in place, even
  // though they stand before it, and the new one stays.
  list.push_back({});
  list.back().kind = K::perspectiveLoop;
  dropSentenceKindsUnderSceneKinds(list);
  EXPECT_EQ(kindsOf(list), std::vector<K>{K::perspectiveLoop});
}

}  // namespace
}  // namespace wrenloft::ClaritySignalEngine
