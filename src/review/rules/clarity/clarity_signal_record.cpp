/*
 * Builds the finished record for a signal kind: id, severity, range, excerpt, display texts and,
 * where a cue is found, a snippet. Texts come from a table indexed by the kind's enum value, while
 * severity depends on the review mode and then on either the kind, the metrics or both. Both
 * makeSignal overloads end in the one that takes a prepared phrase text, so code raising several
 * signals for one passage should prepare it once and call that one. Nothing here checks whether a
 * signal is justified; that has been decided before the call.
 */
#include <array>
#include <string>

#include "platform/unicode/utf.h"
#include "review/rules/clarity/clarity_phrase_text.h"
#include "review/rules/clarity/clarity_signal_engine.h"
#include "review/rules/text/review_excerpt.h"

namespace wrenloft::ClaritySignalEngine {
namespace {

// The views refer to string literals, so the texts handed out by the two lookups below stay valid
// for the whole run.
struct KindTexts {
  std::u16string_view title;
  std::u16string_view explanation;
};

// Indexed by the kind's position; the two kinds this engine never produces have no texts.
constexpr std::array<KindTexts, 22> kKindTexts{{
    {u"This beat asks the reader to stage several physical movements at once.",
     u"Worth checking if one physical movement needs its own beat."},
    {u"This beat stacks several actions close together.",
     u"Worth checking if one action cluster needs more room."},
    {u"Multiple carried or moving objects compete inside the same action beat.",
     u"Worth checking if one object interaction should land separately."},
    {u"Attention moves between characters inside one beat.",
     u"Worth checking if the attention shift is easy to follow."},
    {u"Several time clues conflict or stack closely, so the reader has to track unstable timing.",
     u"Worth checking if the time clues support the scene goal instead of burying it."},
    {u"The scene\u2019s normal location or rules shift under the reader.",
     u"Worth checking if the anchor shift is intentional and easy to track."},
    {u"The paragraph keeps adding pressure along one continuous line.",
     u"Worth checking if each escalation beat lands before the next one arrives."},
    {u"Several event details arrive at once, creating a crowded scene beat.",
     u"Worth checking if the main event thread stays visible through the pileup."},
    {u"Numbers, groups, or identities shift, so the reader has to track who belongs where.",
     u"Worth checking if the count changes are easy to follow."},
    {u"Roles or identities become part of the tracking load.",
     u"Worth checking if the reader can track who belongs in the scene."},
    {u"A list or inventory is carrying several story clues in a tight space.",
     u"Worth checking if the list's clues land in the intended order."},
    {u"The dialogue refers to an object the physical staging does not clearly support.",
     u"Worth checking if the prop gag is easy to follow."},
    {u"The viewpoint folds back on itself or shows the character from an impossible angle.",
     u"Worth checking if the recursive perspective feels intentional."},
    {u"Several pronouns ask the reader to track reference closely.",
     u"Worth checking if one actor name would steady the reference."},
    {u"A later phrase may be doing more attachment work than the reader expects.",
     u"Worth checking if the drifting phrase needs its own small beat."},
    {u"This beat carries several emotional or physical pressures at once.",
     u"Worth checking if one reaction or cause needs its own sentence."},
    {u"The sentence starts doing different work near the end.",
     u"Worth checking if the late turn needs a cleaner handoff."},
    {u"Several modifiers shape the same action.",
     u"Worth checking if one or two modifiers already carry the tone."},
    {u"Several softeners shape the same beat.",
     u"Worth checking if one softener is blurring the beat."},
    {u"The sentence circles the same idea more than once.",
     u"Worth checking if the repetition is rhythm or accidental echo."},
    {u"", u""},
    {u"", u""},
}};

}  // namespace

// The table rows must stay in the enum's order: a kind inserted in the middle without a matching
// row would shift the texts of those after it. The kind's value has to be below 22, as the index
// is not checked; the last two rows give empty text.
std::u16string_view signalTitle(ClaritySignalKind kind) {
  return kKindTexts[static_cast<size_t>(kind)].title;
}

std::u16string_view signalExplanation(ClaritySignalKind kind) {
  return kKindTexts[static_cast<size_t>(kind)].explanation;
}

// What counts differs by mode: voice preservation looks only at the metrics, naturalistic only at
// the kind, and strict at the kind together with the word count.
ClaritySignalSeverity severity(ClaritySignalKind kind, const Metrics& metrics, WritingReviewMode mode) {
  switch (mode) {
    case WritingReviewMode::voicePreservation: {
      // The limits are inclusive and must all hold. A passage of 47 words with 5 actions, 3 of
      // them physical, and 6 pressures is still rhythm; a 48th word makes it worthALook.
      const bool calm = metrics.wordCount <= 47 && metrics.actionCount <= 5 &&
                        metrics.physicalActionCount <= 3 && metrics.pressureCount <= 6;
      return calm ? ClaritySignalSeverity::rhythm : ClaritySignalSeverity::worthALook;
    }
    case WritingReviewMode::naturalistic:
      return kind == ClaritySignalKind::modifierStack || kind == ClaritySignalKind::fillerStack ||
                     kind == ClaritySignalKind::repeatedConcept
                 ? ClaritySignalSeverity::rhythm
                 : ClaritySignalSeverity::worthALook;
    case WritingReviewMode::strict:
      // Leaves the switch for the strict rule below, which is also where a mode value outside the
      // three cases would end up.
      break;
  }
  const bool strongKind = kind == ClaritySignalKind::actionChain ||
                          kind == ClaritySignalKind::physicalBlocking ||
                          kind == ClaritySignalKind::subjectDrift;
  // In strict mode actionChain can fire from 26 words, so between 26 and 33 words it is worthALook
  // and from 34 on strong. Kinds outside the three are worthALook at any length.
  return strongKind && metrics.wordCount >= 34 ? ClaritySignalSeverity::strong
                                               : ClaritySignalSeverity::worthALook;
}

ClaritySignalKindSet claritySignalKindSetFromLiteral(std::initializer_list<ClaritySignalKind> kinds) {
  return ClaritySignalKindSet(kinds.begin(), kinds.end());
}

ClaritySignal makeSignal(ClaritySignalKind kind, std::u16string_view text, std::int64_t base,
                         const Metrics& metrics, WritingReviewMode mode) {
  // Lower-cases the whole text on each call; the temporary lives until the inner call has
  // returned, which is as long as it is needed.
  return makeSignal(kind, ClarityPhraseText(text), base, metrics, mode);
}

ClaritySignal makeSignal(ClaritySignalKind kind, const ClarityPhraseText& passage, std::int64_t base,
                         const Metrics& metrics, WritingReviewMode mode) {
  // Excerpt and length are taken from the original, not the lowered copy, whose length can differ
  // and would make the range miss the document.
  const std::u16string_view text = passage.original();
  const auto length = static_cast<std::int64_t>(text.size());
  ClaritySignal signal;
  const std::string_view raw = toRaw(kind);
  // Built from kind, offset and length, so a passage of 300 units at offset 120 yields the raw
  // kind followed by "-120-300". The same inputs give the same id again, even if the wording
  // changed without altering the length; signals of one passage are told apart by their kind.
  signal.id = platform::asciiToUtf16(std::string(raw) + "-" + std::to_string(base) + "-" + std::to_string(length));
  signal.kind = kind;
  signal.severity = severity(kind, metrics, mode);
  signal.targetRange = {base, length};
  signal.excerpt = reviewExcerpt(text);
  signal.title = signalTitle(kind);
  signal.explanation = signalExplanation(kind);
  // Can be none even for a scene kind that fired, because detector phrases and cue lists differ:
  // "maple street" raises realityAnchorShift but is not among its cues.
  signal.seenNear = passage.seenNear(kind);
  return signal;
}

}  // namespace wrenloft::ClaritySignalEngine
