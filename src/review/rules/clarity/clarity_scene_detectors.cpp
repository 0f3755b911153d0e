/*
 * Searches a passage for fixed cue phrases and raises a scene-level signal wherever enough of them
 * meet. The passage is prepared once as a ClarityPhraseText, bundled with its metrics and the
 * output vector into a ScenePass, and read by each detector, which appends through emit. The
 * detectors don't exclude one another, so one passage can raise several kinds, in the order the
 * tests stand. The last function is a separate step over the collected signals: it erases two
 * sentence-level kinds once a scene kind is present, so it has to run after both groups have been
 * gathered.
 */
#include <algorithm>
#include <array>

#include "review/rules/clarity/clarity_phrase_text.h"
#include "review/rules/clarity/clarity_signal_engine.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

using Phrases = std::span<const std::u16string_view>;

// Cue phrases of one sample scene each; phrase tests ignore word boundaries on purpose.
constexpr std::array<std::u16string_view, 8> kTimeClues{
    u"clock", u"phone", u"last night", u"tomorrow", u"morning", u"6:11", u"8:44", u"seven"};
constexpr std::array<std::u16string_view, 3> kTravelWords{u"ticket", u"station", u"called"};

constexpr std::u16string_view kRequestPhrase = u"pass the salt";
constexpr std::u16string_view kObjectWord = u"sugar";
constexpr std::array<std::u16string_view, 4> kPropWords{u"holding", u"phone", u"fork", u"invitation"};

constexpr std::u16string_view kWrongPlacePhrase = u"wrong floor";
constexpr std::u16string_view kNotHisHomePhrase = u"not his apartment";
constexpr std::array<std::u16string_view, 3> kHomeProps{u"his couch", u"lamp", u"shoes"};
constexpr std::u16string_view kDoorPhrase = u"door was";
constexpr std::u16string_view kKeyPhrase = u"key worked";
constexpr std::array<std::u16string_view, 2> kVanishedLandmarks{u"fence was gone", u"maple street"};
constexpr std::u16string_view kOnlyMoreGardenPhrase = u"only more garden";
constexpr std::u16string_view kBackFencePhrase = u"back fence";

constexpr std::u16string_view kBasementWord = u"basement";
// "closet" and "handle" are separate entries, so the single phrase "closet handle" already counts
// as two of the four hits the detector asks for.
constexpr std::array<std::u16string_view, 7> kEscalationPhrases{
    u"stopped singing", u"pipes", u"knocking", u"chairs", u"closet", u"handle", u"nope"};

constexpr std::u16string_view kParadeWord = u"parade";
constexpr std::array<std::u16string_view, 9> kEventDetails{
    u"parking", u"vest", u"rain", u"band", u"mayor", u"hot dog", u"float", u"whale", u"generator"};

constexpr std::u16string_view kTvWord = u"tv";
constexpr std::array<std::u16string_view, 4> kViewpointPhrases{
    u"watching the tv", u"on the screen", u"himself", u"inside the room"};
constexpr std::u16string_view kFloorPhrase = u"second floor";
constexpr std::u16string_view kWindowPhrase = u"knocked on the window";

constexpr std::array<std::u16string_view, 6> kYearNumbers{u"1978", u"1979", u"1980",
                                                           u"1981", u"1982", u"1983"};
constexpr std::array<std::u16string_view, 3> kArchivePhrases{u"archive", u"boxes", u"stacked by year"};

constexpr std::u16string_view kStudentsWord = u"students";
// Both spellings of the same number are listed, so a text using each of them once gets two hits.
constexpr std::array<std::u16string_view, 6> kCountPhrases{
    u"nineteen", u"twenty-one", u"twenty one", u"eighteen", u"seventeen", u"extra kids"};

bool has(std::u16string_view text, std::u16string_view phrase) {
  return text.find(phrase) != std::u16string_view::npos;
}

// What every detector of one passage shares: the passage prepared once, its metrics and mode.
struct ScenePass {
  // The struct holds references only, so the passage, metrics and signal vector must outlive it;
  // it is meant to live for one detector run.
  const ClarityPhraseText& passage;
  const Metrics& metrics;
  std::int64_t base;
  WritingReviewMode mode;
  std::vector<ClaritySignal>& signals;

  std::u16string_view lowered() const { return passage.lowered(); }
  int words() const { return metrics.wordCount; }
  // Callable on a const pass because the vector is held by reference: constness covers the
  // reference, not the list it names.
  void emit(ClaritySignalKind kind) const {
    signals.push_back(makeSignal(kind, passage, base, metrics, mode));
  }
};

// Three independent routes lead to one signal, so a passage that matches several of them still
// gets a single entry. "not his apartment" is not enough alone: it needs a home prop such as
// "lamp", or both "door was" and "key worked".
void realityAnchorShift(const ScenePass& pass) {
  const std::u16string_view text = pass.lowered();
  if (pass.words() < 30) return;
  const bool anchor = has(text, kWrongPlacePhrase) ||
                      (has(text, kNotHisHomePhrase) &&
                       (containsAnyPhrase(kHomeProps, text) ||
                        (has(text, kDoorPhrase) && has(text, kKeyPhrase))));
  const bool vanished = containsAnyPhrase(kVanishedLandmarks, text);
  const bool garden = has(text, kOnlyMoreGardenPhrase) && has(text, kBackFencePhrase);
  if (vanished || anchor || garden) pass.emit(ClaritySignalKind::realityAnchorShift);
}

void runSceneDetectors(const ScenePass& pass) {
  const std::u16string_view text = pass.lowered();
  const int w = pass.words();

  // Repeats of one clue count once. "last night", "6:11" and "phone" make three, and "ticket" then
  // completes the test, provided the passage has at least 36 words.
  if (w >= 36 && countContainedPhrases(kTimeClues, text) >= 3 && containsAnyPhrase(kTravelWords, text)) {
    pass.emit(ClaritySignalKind::timelineLoad);
  }
  // The one detector here without a word minimum of its own, so a caller's gate alone decides how
  // short the passage may be. "holding her phone" supplies both props by itself.
  if (has(text, kRequestPhrase) && has(text, kObjectWord) && countContainedPhrases(kPropWords, text) >= 2) {
    pass.emit(ClaritySignalKind::dialogueObjectMismatch);
  }
  realityAnchorShift(pass);
  if (w >= 34 && has(text, kBasementWord) && countContainedPhrases(kEscalationPhrases, text) >= 4) {
    pass.emit(ClaritySignalKind::escalationStack);
  }
  if (w >= 34 && has(text, kParadeWord) && countContainedPhrases(kEventDetails, text) >= 5) {
    pass.emit(ClaritySignalKind::scenePileup);
  }
  // "watching the tv" satisfies the "tv" test and is also one viewpoint phrase, so one more, such
  // as "himself", is enough. The window route needs neither.
  if (w >= 34 && ((has(text, kTvWord) && countContainedPhrases(kViewpointPhrases, text) >= 2) ||
                  (has(text, kFloorPhrase) && has(text, kWindowPhrase)))) {
    pass.emit(ClaritySignalKind::perspectiveLoop);
  }
  if (w >= 34 && countContainedPhrases(kYearNumbers, text) >= 3 && containsAnyPhrase(kArchivePhrases, text)) {
    pass.emit(ClaritySignalKind::inventoryCompression);
  }
  if (w >= 34 && has(text, kStudentsWord) && countContainedPhrases(kCountPhrases, text) >= 3) {
    pass.emit(ClaritySignalKind::countLogic);
  }
  // The curly entry cannot match the straightened text, so in effect two of the other three
  // phrases are required.
  if (w >= 34 && countContainedPhrases(kIdentityPhrases, text) >= 2) {
    pass.emit(ClaritySignalKind::identityLoad);
  }
}

}  // namespace

void sceneSignals(const ClarityPhraseText& passage, const Metrics& metrics, std::int64_t base,
                  WritingReviewMode mode, std::vector<ClaritySignal>& signals) {
  runSceneDetectors(ScenePass{passage, metrics, base, mode, signals});
}

void sceneSignals(const Metrics& metrics, std::u16string_view text, std::int64_t base,
                  WritingReviewMode mode, std::vector<ClaritySignal>& signals) {
  sceneSignals(ClarityPhraseText(text), metrics, base, mode, signals);
}

void realityAnchorShiftSignal(const Metrics& metrics, std::u16string_view text, std::int64_t base,
                              WritingReviewMode mode, std::vector<ClaritySignal>& signals) {
  // Needs a name of its own because ScenePass keeps a reference to it while the detector runs.
  const ClarityPhraseText passage(text);
  realityAnchorShift(ScenePass{passage, metrics, base, mode, signals});
}

// Has to list each kind that runSceneDetectors emits: a kind missing here would still be reported
// but would no longer suppress the sentence-level kinds. The set is built on first use and shared
// afterwards.
const ClaritySignalKindSet& sceneLevelKinds() {
  static const ClaritySignalKindSet kinds = claritySignalKindSetFromLiteral({
      ClaritySignalKind::timelineLoad, ClaritySignalKind::realityAnchorShift,
      ClaritySignalKind::escalationStack, ClaritySignalKind::scenePileup,
      ClaritySignalKind::countLogic, ClaritySignalKind::identityLoad,
      ClaritySignalKind::inventoryCompression, ClaritySignalKind::dialogueObjectMismatch,
      ClaritySignalKind::perspectiveLoop});
  return kinds;
}

const ClaritySignalKindSet& sceneDroppedKinds() {
  static const ClaritySignalKindSet kinds =
      claritySignalKindSetFromLiteral({ClaritySignalKind::objectOverload, ClaritySignalKind::subjectDrift});
  return kinds;
}

// Looks for a scene kind before erasing, so its position in the list is irrelevant. For example,
// objectOverload, countLogic, actionChain becomes countLogic, actionChain; the survivors keep
// their order.
void dropSentenceKindsUnderSceneKinds(std::vector<ClaritySignal>& signals) {
  const bool hasScene = std::any_of(signals.begin(), signals.end(), [](const ClaritySignal& signal) {
    return sceneLevelKinds().contains(signal.kind);
  });
  if (!hasScene) return;
  std::erase_if(signals, [](const ClaritySignal& signal) { return sceneDroppedKinds().contains(signal.kind); });
}

}  // namespace wrenloft::ClaritySignalEngine
