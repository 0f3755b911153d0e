#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "review/rules/clarity/clarity_metrics.h"

// Clarity signals: review-only notes that a passage may be hard to picture or follow. Every
// signal covers the whole passage it was measured on; the engine never edits text.
namespace wrenloft::ClaritySignalEngine {

using ClaritySignalKindSet = std::unordered_set<ClaritySignalKind>;

// The signal row's heading for a kind ("This beat stacks several actions close together.").
// The display title of the kind itself is `title(kind)` of the model.
std::u16string_view signalTitle(ClaritySignalKind kind);
// The signal's explanation ("Worth checking if ...").
std::u16string_view signalExplanation(ClaritySignalKind kind);

// How strongly a kind is flagged for a passage with these metrics in this review mode. `strong`
// occurs only in strict mode, `rhythm` never in strict mode.
ClaritySignalSeverity severity(ClaritySignalKind kind, const Metrics& metrics, WritingReviewMode mode);

// The lower-case cue phrases of a kind, searched in this order; empty for kinds without a list.
std::span<const std::u16string_view> seenNearCues(ClaritySignalKind kind);
// A snippet around the first cue of the kind found in the text (quotes and case ignored), or none.
std::optional<std::u16string> seenNear(ClaritySignalKind kind, std::u16string_view text);
// About 34 units either side of the range, cut at word boundaries, on one line, with "..." where
// the text goes on.
std::u16string seenNearSnippet(std::int64_t location, std::int64_t length, std::u16string_view text);

ClaritySignalKindSet claritySignalKindSetFromLiteral(std::initializer_list<ClaritySignalKind> kinds);

// The signal of a kind for the whole passage `text`, which begins at document offset `base`.
ClaritySignal makeSignal(ClaritySignalKind kind, std::u16string_view text, std::int64_t base,
                         const Metrics& metrics, WritingReviewMode mode);

// The passage lower-cased after curly quotes and apostrophes became straight ones: what the
// phrase tests of the scene detectors read.
std::u16string normalizedPhraseText(std::u16string_view text);
// How many of the phrases occur (each at most once) in the normalised text.
int countContainedPhrases(std::span<const std::u16string_view> phrases, std::u16string_view text);
bool containsAnyPhrase(std::span<const std::u16string_view> phrases, std::u16string_view text);

// The nine scene-level detectors, in order; each appends at most one signal.
void sceneSignals(const Metrics& metrics, std::u16string_view text, std::int64_t base,
                  WritingReviewMode mode, std::vector<ClaritySignal>& signals);
void realityAnchorShiftSignal(const Metrics& metrics, std::u16string_view text, std::int64_t base,
                              WritingReviewMode mode, std::vector<ClaritySignal>& signals);
// The kinds the scene detectors produce, and the sentence kinds a scene signal suppresses.
const ClaritySignalKindSet& sceneLevelKinds();
const ClaritySignalKindSet& sceneDroppedKinds();
// Removes object-load and focus-shift signals once any scene-level signal is present.
void dropSentenceKindsUnderSceneKinds(std::vector<ClaritySignal>& signals);

// True when the sequence is empty or its words occur in `words` in order (others in between).
bool containsInOrder(const std::vector<std::u16string>& words,
                     std::span<const std::u16string_view> sequence);

// The clarity signals of one passage at document offset `base`: at most one per kind, strongest
// first. `scope` only raises the word minimum in voice-preservation mode.
std::vector<ClaritySignal> signals(std::u16string_view text, std::int64_t base,
                                   WritingReviewMode mode, LineEditScope scope);

}  // namespace wrenloft::ClaritySignalEngine
