/*
 * Records which character sits at which height of the viewport and later scrolls it back there.
 * captureScrollAnchor turns the caret or the first visible character into a location and a
 * viewport ratio; restoreScrollAnchor computes a scroll position from them with fresh layout,
 * checks the landing and returns to the old position if the check fails. The two scheduled
 * restores share runAnchorRestoreStep, which skips outdated generations, holds scroll ownership
 * and refreshes the coordinator's last known anchors. scrollCharacterToViewportRatio is a plain
 * scroll that neither claims ownership nor checks its landing.
 */
#include "editor/scroll/scroll_anchors.h"

#include <algorithm>
#include <cmath>

#include "editor/diagnostic_text.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll_geometry.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using Outcome = AnchorRestoreOutcome;
using platform::Range16;
using platform::Rect;

std::optional<ReliableScrollGeometry> reliableGeometry(EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return std::nullopt;
  return makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
}

// The glyph rectangle of the character at `location`, in text-container coordinates, after
// laying out that character's paragraph only.
std::optional<Rect> characterGlyphRect(EditorTextSurface& surface, int64_t location) {
  platform::LayoutManager& layout = surface.layoutManager();
  layout.ensureLayout(Range16{location, 1});
  const Rect rect = layout.boundingRectForGlyphRange(Range16{location, 1});
  // Callers get no rectangle rather than one with a non-finite edge or no height, which would
  // spoil the target computed from it.
  if (!isMeasurableRect(rect)) return std::nullopt;
  return rect;
}

std::optional<std::u16string> visibleDescription(Coordinator& c, EditorTextSurface& surface) {
  SurfaceVisibleTextView view(surface);
  return visibleCharacterRange(c, view, false).rangeDescription;
}

bool isAnchorVisible(Coordinator& c, EditorTextSurface& surface, int64_t location) {
  return isLocationWithinDescribedRange(visibleDescription(c, surface), location);
}

AnchorRestoreResult result(bool restored, Outcome outcome, std::u16string detail = {}) {
  return {restored, outcome, std::move(detail)};
}

// NaN means the landing was not measured, and the actual value is then left out of the text.
std::u16string numbers(double target, double current, double actual = std::nan("")) {
  std::u16string text = u"target=" + editor::oneDecimalText(target) + u" current=" + editor::oneDecimalText(current);
  if (!std::isnan(actual)) text += u" actual=" + editor::oneDecimalText(actual);
  return text;
}

// The steps both scheduled restores share; `layoutStep` picks how the anchors are refreshed.
void runAnchorRestoreStep(Coordinator& c, EditorTextSurface& surface, int64_t generation, const ScrollAnchor& anchor,
                          std::u16string_view reason, platform::Seconds delay, bool layoutStep, bool preferCaret) {
  // A pass for another surface or an older generation ends before it touches anything or writes a
  // report.
  if (c.surface() != &surface || c.resizeRestoreGeneration != generation) return;
  const std::u16string_view label = layoutStep ? u"performLayoutResizeAnchorRestore" : u"performResizeAnchorRestore";
  const std::u16string g = editor::decimalText(generation);
  // When the launch owns the view the anchors stay as they were; only the report tells that the
  // pass came up.
  if (!canWriteScroll(c, ScrollOwner::resize, label)) {
    scroll_reports::resizeEvent(c, [&] {
      return u"[launch-owned] " + std::u16string(label) + u" skipped because launch owns scroll generation=" + g +
             u" delay=" + scroll_reports::seconds(delay);
    });
    return;
  }
  beginScrollOwnership(c, ScrollOwner::resize, label);
  // Read before the restore, which may change what is visible; the report sets it beside the range
  // seen afterwards.
  const std::optional<std::u16string> before = visibleDescription(c, surface);
  const AnchorRestoreResult restore = restoreScrollAnchor(c, surface, anchor);
  // Being at the target already counts as restored, so the stored scroll fraction is held off in
  // that case as well.
  if (restore.restored) {
    c.suppressStoredScrollRestoreUntil = c.now() + kStoredScrollHoldAfterResize;
    c.hasRestoredScrollPosition = true;
  }
  // The layout step refreshes both anchors even if the restore failed. The caret anchor is the one
  // just asked for when preferCaret is set, otherwise a new capture.
  if (layoutStep) {
    c.lastKnownCaretAnchor = preferCaret ? std::optional<ScrollAnchor>(anchor)
                                         : captureScrollAnchor(c, surface, true, true);
    c.lastKnownScrollAnchor = captureScrollAnchor(c, surface, false, true);
  } else if (restore.restored) {
    // The requested anchor is kept instead of a new capture. Near the document's ends the view may
    // not reach the requested ratio, and a capture would store the ratio reached. After a failed
    // restore both anchors keep their former values.
    c.lastKnownCaretAnchor = anchor;
    c.lastKnownScrollAnchor = captureScrollAnchor(c, surface, false, true);
  }
  scroll_reports::resizeEvent(c, [&] {
    return u"[user-resize] " + std::u16string(label) + (restore.restored ? u" restored" : u" skipped") +
           u" reason=" + std::u16string(reason) + u" generation=" + g + u" delay=" + scroll_reports::seconds(delay) +
           u" anchor=" + editor::decimalText(anchor.characterLocation) + u" ratio=" +
           scroll_reports::seconds(anchor.viewportRatio) + u" before=" + before.value_or(u"nil") + u" after=" +
           visibleDescription(c, surface).value_or(u"nil") + u" outcome=" +
           std::u16string(anchorRestoreOutcomeRaw(restore.outcome)) + u" " + restore.detail;
  });
  endScrollOwnership(c, ScrollOwner::resize, label);
}

}  // namespace

std::u16string_view anchorRestoreOutcomeRaw(Outcome outcome) {
  switch (outcome) {
    case Outcome::acceptedScroll: return u"acceptedScroll";
    case Outcome::scrollOwnershipDenied: return u"scrollOwnershipDenied";
    case Outcome::missingAnchorOrLayout: return u"missingAnchorOrLayout";
    case Outcome::invalidRect: return u"invalidRect";
    case Outcome::invalidScrollAuthority: return u"invalidScrollAuthority";
    case Outcome::alreadyAtTarget: return u"alreadyAtTarget";
    case Outcome::alreadyAtTargetRejected: return u"alreadyAtTargetRejected";
    case Outcome::postScrollRejected: return u"postScrollRejected";
    case Outcome::alreadyAtDocumentTarget: return u"alreadyAtDocumentTarget";
    case Outcome::alreadyAtDocumentTargetRejected: return u"alreadyAtDocumentTargetRejected";
    case Outcome::poisonedClipDocumentScroll: return u"poisonedClipDocumentScroll";
    case Outcome::poisonedClipDocumentScrollRejected: return u"poisonedClipDocumentScrollRejected";
  }
  // Reached only by a value outside the enumerators; with no default case, compilers can warn when
  // a new outcome is not handled above.
  return u"unknown";
}

// NaN and infinity fail, as does a height of zero, while a width of zero passes.
bool isMeasurableRect(const Rect& rect) {
  // A line break's glyph has no width but still says where its line is.
  return std::isfinite(rect.minX()) && std::isfinite(rect.minY()) && std::isfinite(rect.width()) &&
         std::isfinite(rect.height()) && rect.height() > 0 && rect.width() >= 0;
}

std::optional<ScrollAnchor> captureScrollAnchor(Coordinator&, EditorTextSurface& surface, bool atSelection,
                                                bool allowEstimate) {
  const int64_t length = surface.length();
  if (length <= 0) return std::nullopt;
  // Long texts get an estimated top character with offset 0 and a fixed ratio, so no glyph range
  // is looked up. A caret anchor is never estimated, whatever allowEstimate says.
  if (allowEstimate && !atSelection && length >= kScrollAnchorEstimateLength) {
    SurfaceVisibleTextView view(surface);
    return ScrollAnchor{estimatedLocationAtScrollOffset(view, 0, length), 0, kEstimatedAnchorViewportRatio};
  }
  platform::ClipView* clip = surface.clipView();
  if (!clip) return std::nullopt;
  const std::optional<ReliableScrollGeometry> geometry = reliableGeometry(surface);
  // Without reliable geometry the clip view's own rectangle serves.
  const Rect visible = geometry ? geometry->visibleRect : clip->documentVisibleRect();
  // The top edge in text-container coordinates, the system in which the glyph rectangles are
  // measured.
  const double containerTop = visible.minY() - surface.textContainerOrigin().y;
  int64_t location = 0;
  if (atSelection) {
    // A caret at the end of the text has no character of its own, so the last one stands in for
    // it.
    location = std::clamp<int64_t>(surface.selectedRange().location, 0, length - 1);
  } else {
    Rect shifted = visible;
    shifted.origin.y = containerTop;
    const Range16 glyphs = surface.layoutManager().glyphRangeForBoundingRect(shifted);
    // No glyph in the visible area means there is no character to hold on to.
    if (glyphs.empty()) return std::nullopt;
    location = std::clamp<int64_t>(glyphs.location, 0, length - 1);
  }
  const std::optional<Rect> glyph = characterGlyphRect(surface, location);
  if (!glyph) return std::nullopt;
  // Negative when the character lies above the visible top; the anchor keeps this offset
  // unclamped.
  const double offset = glyph->minY() - containerTop;
  const double height = geometry ? geometry->visibleRect.height() : clip->bounds().height();
  // An offset of 200 in a viewport 800 high gives 0.25. At a height of 1 or less there is no
  // division and the offset itself is used; the clamp below bounds either result.
  const double ratio = height > 1 ? offset / height : offset;
  return ScrollAnchor{location, offset,
                      std::clamp(ratio, kAnchorMinimumViewportRatio, kAnchorMaximumViewportRatio)};
}

// Works by one of two routes. If authority geometry can be made, it scrolls the clip view to a
// constrained point; otherwise it works from the document-visible rectangle and shifts the clip's
// origin by the same distance. Either way, success requires that the anchored character is visible
// in the end, not just that the numbers agree.
AnchorRestoreResult restoreScrollAnchor(Coordinator& c, EditorTextSurface& surface,
                                        const std::optional<ScrollAnchor>& anchor) {
  if (!canWriteScroll(c, ScrollOwner::resize, u"restoreScrollAnchor")) {
    return result(false, Outcome::scrollOwnershipDenied);
  }
  platform::ClipView* clip = surface.clipView();
  const int64_t length = surface.length();
  if (!anchor || !clip || length <= 0) return result(false, Outcome::missingAnchorOrLayout);
  // The text may have become shorter since the capture; the last character then takes the anchor's
  // place.
  const int64_t location = std::clamp<int64_t>(anchor->characterLocation, 0, length - 1);
  platform::LayoutManager& layout = surface.layoutManager();
  layout.ensureLayout(Range16{location, 1});
  const Rect glyph = layout.boundingRectForGlyphRange(Range16{location, 1});
  if (!isMeasurableRect(glyph)) return result(false, Outcome::invalidRect);
  const double glyphTop = surface.textContainerOrigin().y + glyph.minY();

  const ClipViewScrollGeometry source(*clip);
  if (const std::optional<ScrollAuthorityGeometry> authority = makeScrollAuthorityGeometry(source)) {
    const double viewport = std::max(1.0, authority->viewportHeight);
    // With the glyph's top at 5,000, a viewport of 800 and a ratio of 0.45, the target is 5,000 -
    // 360 = 4,640.
    const double targetY = glyphTop - viewport * anchor->viewportRatio;
    // The larger of the two limits counts. With a maxY of 4,000 and a document of 6,000 the limit
    // is 5,200, so a target of 4,640 is kept instead of being cut to 4,000.
    const double limit = std::max(authority->maxY, clip->documentSize().height - viewport);
    const double clampedY = std::min(std::max(0.0, limit), std::max(0.0, targetY));
    const double currentY = authority->clipBounds.minY();
    // Close enough means no write, but the character must still be visible for the restore to
    // succeed.
    if (std::fabs(currentY - clampedY) <= kAnchorNoWriteTolerance) {
      return isAnchorVisible(c, surface, location) ? result(true, Outcome::alreadyAtTarget, numbers(clampedY, currentY))
                                                   : result(false, Outcome::alreadyAtTargetRejected,
                                                            numbers(clampedY, currentY));
    }
    const platform::Size size = clip->bounds().size;
    const platform::Point constrained =
        clip->constrainBoundsRect(Rect({authority->clipBounds.minX(), clampedY}, size)).origin;
    clip->scrollToPoint(constrained);
    const double actualY = clip->bounds().minY();
    // The landing is compared with the constrained point, which may differ from the computed
    // target.
    if (std::fabs(actualY - constrained.y) <= kAnchorLandingTolerance && isAnchorVisible(c, surface, location)) {
      return result(true, Outcome::acceptedScroll, numbers(constrained.y, currentY, actualY));
    }
    // The scroll is undone, so a rejected attempt does not leave the view in a third place. The
    // result still reports where the attempt landed.
    clip->scrollToPoint(clip->constrainBoundsRect(Rect({authority->clipBounds.minX(), currentY}, size)).origin);
    return result(false, Outcome::postScrollRejected, numbers(constrained.y, currentY, actualY));
  }

  const std::optional<ReliableScrollGeometry> reliable = makeReliableScrollGeometry(source);
  // This route relies on the document-visible rectangle alone, so it stops when that rectangle is
  // missing or not sane.
  if (!reliable || !reliable->documentVisibleSane) {
    return result(false, Outcome::invalidScrollAuthority,
                  reliable ? scrollGeometryDescription(*reliable) : u"no scroll geometry");
  }
  const double viewport = std::max(1.0, reliable->visibleRect.height());
  const double targetY = glyphTop - viewport * anchor->viewportRatio;
  const double clampedY = std::min(reliable->maxY, std::max(0.0, targetY));
  const double currentY = reliable->visibleRect.minY();
  if (std::fabs(currentY - clampedY) <= kAnchorNoWriteTolerance) {
    return isAnchorVisible(c, surface, location)
               ? result(true, Outcome::alreadyAtDocumentTarget, numbers(clampedY, currentY))
               : result(false, Outcome::alreadyAtDocumentTargetRejected, numbers(clampedY, currentY));
  }
  // The clip's offset from the document-visible rectangle is carried over.
  const platform::Point clipOrigin = clip->bounds().origin;
  // With the clip at 300, the visible top at 1,000 and a target of 1,500, the new origin is 1,500
  // - 700 = 800: the clip moves by the same 500 points as the visible area should.
  clip->setBoundsOrigin({clipOrigin.x, clampedY - (currentY - clipOrigin.y)});
  // Geometry is built again from the same source, since the earlier result describes the view
  // before the write.
  const std::optional<ReliableScrollGeometry> after = makeReliableScrollGeometry(source);
  const double actualY = after ? after->visibleRect.minY() : std::nan("");
  if (after && std::fabs(actualY - clampedY) <= kAnchorLandingTolerance && isAnchorVisible(c, surface, location)) {
    return result(true, Outcome::poisonedClipDocumentScroll, numbers(clampedY, currentY, actualY));
  }
  // Goes back to the exact origin saved before the write, without constraining it.
  clip->setBoundsOrigin(clipOrigin);
  return result(false, Outcome::poisonedClipDocumentScrollRejected, numbers(clampedY, currentY, actualY));
}

// Differs from performResizeAnchorRestore in its label and in refreshing the anchors whether or
// not the restore worked.
void performLayoutResizeAnchorRestore(Coordinator& c, EditorTextSurface& surface, int64_t generation,
                                      const ScrollAnchor& anchor, std::u16string_view reason, bool preferCaret,
                                      platform::Seconds delay) {
  runAnchorRestoreStep(c, surface, generation, anchor, reason, delay, true, preferCaret);
}

// The last argument has no effect here, as preferCaret is read only in the layout step.
void performResizeAnchorRestore(Coordinator& c, EditorTextSurface& surface, int64_t generation,
                                const ScrollAnchor& anchor, std::u16string_view reason, platform::Seconds delay) {
  runAnchorRestoreStep(c, surface, generation, anchor, reason, delay, false, false);
}

void scrollCharacterToViewportRatio(int64_t location, EditorTextSurface& surface, Coordinator* c, ScrollOwner owner,
                                    double ratio, std::u16string_view caller) {
  // A null coordinator skips the scroll gate, so such a caller has to know for itself that it may
  // scroll.
  if (c && !canWriteScroll(*c, owner, caller)) return;
  platform::ClipView* clip = surface.clipView();
  const int64_t length = surface.length();
  if (!clip || length <= 0) return;
  const std::optional<Rect> glyph = characterGlyphRect(surface, std::clamp<int64_t>(location, 0, length - 1));
  if (!glyph) return;
  const double glyphTop = glyph->minY() + surface.textContainerOrigin().y;
  const std::optional<ReliableScrollGeometry> geometry = reliableGeometry(surface);
  // Reliable geometry is preferred for position, height and limit alike; without it all three come
  // from the clip view.
  const double currentY = geometry ? geometry->visibleRect.minY() : clip->bounds().minY();
  const double viewport = std::max(1.0, geometry ? geometry->visibleRect.height() : clip->bounds().height());
  const double maximum =
      geometry ? geometry->maxY : std::max(0.0, clip->documentSize().height - viewport);
  // The ratio is clamped here because it comes straight from the caller; captured anchors had
  // theirs clamped when they were made.
  const double targetY =
      glyphTop - viewport * std::clamp(ratio, kAnchorMinimumViewportRatio, kAnchorMaximumViewportRatio);
  const double clampedY = std::min(maximum, std::max(0.0, targetY));
  // A difference within the tolerance causes no write.
  if (std::fabs(currentY - clampedY) > kAnchorNoWriteTolerance) {
    clip->setBoundsOrigin({clip->bounds().minX(), clampedY});
  }
}

}  // namespace wrenloft
