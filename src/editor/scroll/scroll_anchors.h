#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "editor/editor_coordinator.h"

// A reading position as one character and its place in the viewport: captured at the caret or
// at the top, put back after a reflow (a new width, font or viewport), with every restoring
// write checked and undone when it misses. Restores lay out the one character they need.
namespace wrenloft {

using ScrollAnchor = WrenloftTextEditor::ScrollAnchor;

// From this length a top anchor that allows it is estimated from the scroll offset.
inline constexpr int64_t kScrollAnchorEstimateLength = 500'000;
inline constexpr double kAnchorMinimumViewportRatio = 0.05;
inline constexpr double kAnchorMaximumViewportRatio = 0.9;
inline constexpr double kEstimatedAnchorViewportRatio = 0.1;
inline constexpr double kCaretAnchorViewportRatio = 0.45;
// A target this close to the current top is not written.
inline constexpr double kAnchorNoWriteTolerance = 0.5;
// A write that lands further than this from its target is undone.
inline constexpr double kAnchorLandingTolerance = 2.0;
// How long the stored fraction stays away after a restore put the view in place.
inline constexpr platform::Seconds kStoredScrollHoldAfterResize = 0.6;

// Every character of the text has a glyph here, so a restore never ends for want of one.
enum class AnchorRestoreOutcome {
  acceptedScroll,
  scrollOwnershipDenied,
  missingAnchorOrLayout,
  invalidRect,
  invalidScrollAuthority,
  alreadyAtTarget,
  alreadyAtTargetRejected,
  postScrollRejected,
  alreadyAtDocumentTarget,
  alreadyAtDocumentTargetRejected,
  poisonedClipDocumentScroll,
  poisonedClipDocumentScrollRejected,
};
std::u16string_view anchorRestoreOutcomeRaw(AnchorRestoreOutcome outcome);

struct AnchorRestoreResult {
  bool restored = false;
  AnchorRestoreOutcome outcome = AnchorRestoreOutcome::missingAnchorOrLayout;
  std::u16string detail;
};

// Finite and not empty.
bool isMeasurableRect(const platform::Rect& rect);

// The anchor at the caret's character (`atSelection`) or at the first visible one, with its
// distance below the visible top; the ratio is kept within 0.05...0.9. A top anchor of a text of
// 500,000 units or more is estimated from the scroll offset when `allowEstimate`.
std::optional<ScrollAnchor> captureScrollAnchor(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                                bool atSelection, bool allowEstimate);

// Scrolls the anchor's character to its ratio of the viewport and keeps the result only when it
// landed and the character is in view. Neither claims nor ends scroll ownership.
AnchorRestoreResult restoreScrollAnchor(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                        const std::optional<ScrollAnchor>& anchor);

// The restore after a width or font change: the anchors are taken afresh whatever the outcome.
void performLayoutResizeAnchorRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface,
                                      int64_t generation, const ScrollAnchor& anchor, std::u16string_view reason,
                                      bool preferCaret, platform::Seconds delay);
// The restore after a viewport resize: the anchors move only when it succeeded.
void performResizeAnchorRestore(WrenloftTextEditor::Coordinator& c, EditorTextSurface& surface, int64_t generation,
                                const ScrollAnchor& anchor, std::u16string_view reason, platform::Seconds delay);

// Puts the character's glyph at `ratio` (kept within 0.05...0.9) of the viewport, as `owner` may
// (without a coordinator the write is not gated). Not checked afterwards.
void scrollCharacterToViewportRatio(int64_t location, EditorTextSurface& surface,
                                    WrenloftTextEditor::Coordinator* c, WrenloftTextEditor::ScrollOwner owner,
                                    double ratio, std::u16string_view caller);

}  // namespace wrenloft
