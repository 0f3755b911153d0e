#pragma once

#include <unicode/edits.h>

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "model/proofread_report.h"
#include "model/writing_review_types.h"
#include "platform/unicode/range16.h"
#include "review/rules/clarity/clarity_metrics.h"

namespace wrenloft::ClaritySignalEngine {

// A speaker denying being a sample character, in both apostrophe spellings: a seen-near cue and a
// scene cue of identity load. The curly spelling can never match the normalised text; it is kept
// so that the list reads as the writer's phrase does.
inline constexpr std::array<std::u16string_view, 4> kIdentityPhrases{
    u"no face", u"buddy system", u"i'm not mara", u"i\u2019m not mara"};

// A passage as the phrase tests read it (curly quotes and apostrophes made straight, then
// lower-cased in the root locale), with the way back to the passage's own units. Lower-casing
// can lengthen the text ("İ" becomes two units), so a position found in the lowered copy is
// mapped through the case edits, never used on the original directly.
class ClarityPhraseText {
 public:
  explicit ClarityPhraseText(std::u16string_view text);

  std::u16string_view original() const { return original_; }
  const std::u16string& lowered() const { return lowered_; }
  // The range of the original text that produced lowered units [location, location + length).
  platform::Range16 originalRange(std::int64_t location, std::int64_t length) const;
  // The seen-near snippet of the kind's first cue found in this text, or none.
  std::optional<std::u16string> seenNear(ClaritySignalKind kind) const;

 private:
  std::u16string_view original_;
  std::u16string lowered_;
  icu::Edits edits_;
};

// The scene detectors over a passage already prepared.
void sceneSignals(const ClarityPhraseText& passage, const Metrics& metrics, std::int64_t base,
                  WritingReviewMode mode, std::vector<ClaritySignal>& signals);

// The signal of a kind for the whole passage, reusing the passage's prepared phrase text.
ClaritySignal makeSignal(ClaritySignalKind kind, const ClarityPhraseText& passage, std::int64_t base,
                         const Metrics& metrics, WritingReviewMode mode);

}  // namespace wrenloft::ClaritySignalEngine
