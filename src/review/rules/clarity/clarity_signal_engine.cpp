/*
 * Decides which clarity signals one passage gets by comparing its metrics with minimums chosen by
 * review mode. Blank and short passages leave early; for the rest the phrase text is built once
 * and shared by the scene detectors and the sentence-level kinds. Both groups are collected in one
 * list before scene kinds suppress sentence kinds, then the list is sorted and reduced to one
 * signal per kind. That order matters: suppression must see both groups, and the last pass keeps
 * whichever signal of a kind was sorted first.
 */
#include "review/rules/clarity/clarity_signal_engine.h"

#include <algorithm>
#include <array>

#include "review/rules/clarity/clarity_phrase_text.h"
#include "review/rules/text/review_orderings.h"
#include "review/rules/text/review_text_units.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

// Per-mode minimums, indexed by the mode's position (strict, naturalistic, voice preservation).
template <typename T>
using ByMode = std::array<T, 3>;

// The tables below rely on the enum values being 0, 1 and 2 in the order strict, naturalistic,
// voice preservation; reordering the enum would silently swap thresholds.
size_t position(WritingReviewMode mode) { return static_cast<size_t>(mode); }

struct ObjectThreshold {
  int words;
  int objects;
  int objectsWithAnds;
  int ands;
};
struct BodyThreshold {
  int words;
  int body;
  int spatial;
  int physical;
};
struct ActorThreshold {
  int words;
  int actors;
  int switches;
};
struct PronounThreshold {
  int words;
  int pronouns;
  int switches;
  int actors;
};
struct AttachmentThreshold {
  int words;
  int pressure;
  int participles;
};

// Each row reads words, actions, connectors. In naturalistic mode a chain needs at least 32 words,
// 4 actions and 3 connectors.
constexpr ByMode<std::array<int, 3>> kActionChain{{{26, 3, 2}, {32, 4, 3}, {38, 5, 4}}};
constexpr ByMode<ObjectThreshold> kObjectOverload{{{24, 4, 3, 3}, {28, 5, 4, 3}, {34, 6, 5, 4}}};
// The word minimum does not climb steadily here: voice preservation asks for 28 words, fewer than
// naturalistic, but for one more physical action.
constexpr ByMode<BodyThreshold> kPhysicalBlocking{{{26, 2, 1, 2}, {30, 3, 2, 2}, {28, 3, 2, 3}}};
constexpr ByMode<ActorThreshold> kSubjectDrift{{{26, 3, 1}, {30, 3, 2}, {36, 3, 3}}};
constexpr ByMode<PronounThreshold> kPronounBlur{{{26, 4, 1, 2}, {30, 5, 2, 2}, {36, 6, 3, 2}}};
constexpr ByMode<AttachmentThreshold> kAttachmentDrift{{{30, 3, 2}, {34, 4, 3}, {42, 5, 3}}};
constexpr ByMode<std::array<int, 2>> kPressureCompression{{{28, 4}, {34, 5}, {40, 6}}};
constexpr ByMode<int> kDirectionDrift{30, 34, 42};
// Voice preservation names no word minimum for modifiers: the entry's gate is the only one.
constexpr ByMode<std::array<int, 2>> kModifierStack{{{24, 3}, {24, 4}, {0, 5}}};
constexpr ByMode<int> kFillerStack{2, 3, 4};
constexpr ByMode<std::array<int, 2>> kRepeatedConcept{{{24, 2}, {24, 3}, {24, 4}}};

constexpr std::array<std::u16string_view, 3> kWhileLikeCausing{u"while", u"like", u"causing"};
constexpr std::array<std::u16string_view, 4> kStandingEatingWaving{u"standing", u"eating", u"waving",
                                                                    u"like"};
constexpr std::array<std::u16string_view, 4> kEatingPretzelsWaving{u"eating", u"pretzels", u"waving",
                                                                    u"like"};

// The gate for the whole passage, applied before any detector. It matters most to kinds with no
// word minimum of their own, such as fillerStack. In voice preservation each step of the scope's
// numeric value adds two words: 26 for 0, 28 for 1.
int wordGate(WritingReviewMode mode, LineEditScope scope) {
  switch (mode) {
    case WritingReviewMode::strict: return 18;
    case WritingReviewMode::naturalistic: return 22;
    case WritingReviewMode::voicePreservation: break;
  }
  return 26 + 2 * static_cast<int>(scope);
}

// Accepts one of three word sequences in their given order, or "causing" and "like" in either
// order when at least two distinct actors are present.
bool attachmentWordTest(const Metrics& m) {
  if (containsInOrder(m.words, kWhileLikeCausing) || containsInOrder(m.words, kStandingEatingWaving) ||
      containsInOrder(m.words, kEatingPretzelsWaving)) {
    return true;
  }
  const auto holds = [&m](std::u16string_view word) {
    return std::find(m.words.begin(), m.words.end(), word) != m.words.end();
  };
  return holds(u"causing") && holds(u"like") && m.distinctActorCount >= 2;
}

// The sentence-level kinds that fire for these metrics, in detector order.
std::vector<ClaritySignalKind> sentenceKinds(const Metrics& m, WritingReviewMode mode) {
  const size_t i = position(mode);
  const int w = m.wordCount;
  std::vector<ClaritySignalKind> kinds;
  // Takes an already evaluated condition, so each test runs whatever the earlier ones gave, and
  // several kinds can fire for the same metrics.
  const auto fire = [&kinds](bool condition, ClaritySignalKind kind) {
    if (condition) kinds.push_back(kind);
  };

  const auto& chain = kActionChain[i];
  fire(w >= chain[0] && m.actionCount >= chain[1] && m.connectorCount >= chain[2],
       ClaritySignalKind::actionChain);
  const ObjectThreshold& objects = kObjectOverload[i];
  // Many objects suffice alone, or slightly fewer when joined by enough "and"s. In strict mode
  // with 24 words, 4 objects fire; 3 objects fire only with 3 or more "and"s.
  fire(w >= objects.words && (m.objectCount >= objects.objects ||
                              (m.objectCount >= objects.objectsWithAnds && m.andCount >= objects.ands)),
       ClaritySignalKind::objectOverload);
  const BodyThreshold& body = kPhysicalBlocking[i];
  fire(w >= body.words && m.bodyCount >= body.body && m.spatialCount >= body.spatial &&
           m.physicalActionCount >= body.physical,
       ClaritySignalKind::physicalBlocking);
  const ActorThreshold& drift = kSubjectDrift[i];
  fire(w >= drift.words && m.distinctActorCount >= drift.actors && m.pronounSwitches >= drift.switches,
       ClaritySignalKind::subjectDrift);
  const PronounThreshold& blur = kPronounBlur[i];
  fire(w >= blur.words && m.pronounCount >= blur.pronouns && m.pronounSwitches >= blur.switches &&
           m.distinctActorCount >= blur.actors,
       ClaritySignalKind::pronounBlur);
  const AttachmentThreshold& attachment = kAttachmentDrift[i];
  // The word test comes last, so the word list is searched only once the three counts have passed.
  fire(w >= attachment.words && m.pressureCount >= attachment.pressure &&
           m.participleCount >= attachment.participles && attachmentWordTest(m),
       ClaritySignalKind::attachmentDrift);
  const auto& pressure = kPressureCompression[i];
  fire(w >= pressure[0] && m.pressureCount >= pressure[1], ClaritySignalKind::pressureCompression);
  fire(w >= kDirectionDrift[i] && m.hasLateDirectionTurn, ClaritySignalKind::directionDrift);
  const auto& modifiers = kModifierStack[i];
  fire(w >= modifiers[0] && m.modifierCount >= modifiers[1], ClaritySignalKind::modifierStack);
  fire(m.softenerCount >= kFillerStack[i], ClaritySignalKind::fillerStack);
  const auto& repeated = kRepeatedConcept[i];
  fire(w >= repeated[0] && m.repeatedConceptCount >= repeated[1], ClaritySignalKind::repeatedConcept);
  return kinds;
}

}  // namespace

// Takes the earliest match for each element, which is enough to find the sequence if it exists.
// For while, like, causing, the words "while he fell like rain causing" succeed, whereas "like"
// before "while" is passed over. A text word serves one element at most, so a repeated element
// needs a repeated word.
bool containsInOrder(const std::vector<std::u16string>& words,
                     std::span<const std::u16string_view> sequence) {
  size_t next = 0;
  // Must stand before the loop, which reads sequence[next] without a bounds check.
  if (sequence.empty()) return true;
  for (const std::u16string& word : words) {
    if (word == sequence[next] && ++next == sequence.size()) return true;
  }
  return false;
}

std::vector<ClaritySignal> signals(std::u16string_view text, std::int64_t base,
                                   WritingReviewMode mode, LineEditScope scope) {
  if (review_text::trimmedBlanks(text).empty()) return {};
  const Metrics metrics(text);
  // Stops before the phrase text is built, so short passages never pay for case mapping.
  if (metrics.wordCount < wordGate(mode, scope)) return {};

  const ClarityPhraseText passage(text);
  std::vector<ClaritySignal> result;
  sceneSignals(passage, metrics, base, mode, result);
  for (ClaritySignalKind kind : sentenceKinds(metrics, mode)) {
    result.push_back(makeSignal(kind, passage, base, metrics, mode));
  }
  dropSentenceKindsUnderSceneKinds(result);
  stableSortBy(result, claritySignalEngineOrder);

  std::vector<ClaritySignal> firstOfEachKind;
  ClaritySignalKindSet seen;
  for (ClaritySignal& signal : result) {
    // insert reports true only for a kind not seen before. Moving out of result is fine because
    // the list is not read again after this loop.
    if (seen.insert(signal.kind).second) firstOfEachKind.push_back(std::move(signal));
  }
  return firstOfEachKind;
}

}  // namespace wrenloft::ClaritySignalEngine
