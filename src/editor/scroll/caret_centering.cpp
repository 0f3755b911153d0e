/*
 * Brings the captured selection of a resize back to a fixed height in the viewport and reports how
 * that went. performResizeSelectionCentering claims scroll ownership, then either scrolls to the
 * glyph and checks the result against the visible characters, or hands a long text to
 * centerSelectionUsingTelemetry. That function measures, finishes when the caret sits well or its
 * rectangle allows a direct correction, and otherwise nudges the scroll and posts itself with the
 * next pass number. Passes run only while resizeRestoreGeneration still equals the generation they
 * were given. The shared decision carries the selection, and what was last set, from pass to pass.
 */
#include "editor/scroll/caret_centering.h"

#include <algorithm>
#include <cmath>

#include "editor/diagnostic_text.h"
#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_anchors.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll_geometry.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using Decision = std::shared_ptr<ResizeCenteringDecision>;
using platform::Range16;
using platform::Rect;

constexpr std::u16string_view kCenteringLabel = u"performResizeSelectionCentering";
constexpr std::u16string_view kTelemetryLabel = u"centerSelectionUsingTelemetry";

// A description that doesn't parse and an empty range both become nullopt, so a caller holding a
// range may divide by its length. The false rules out the active-scroll estimate, which the scroll
// handler does allow.
std::optional<Range16> visibleRange(Coordinator& c, EditorTextSurface& surface) {
  SurfaceVisibleTextView view(surface);
  const std::optional<Range16> range = rangeFromDescription(visibleCharacterRange(c, view, false).rangeDescription);
  if (!range || range->length <= 0) return std::nullopt;
  return range;
}

std::u16string rangeOrNil(const std::optional<Range16>& range) {
  return range ? editor::rangeText(*range) : u"nil";
}

// The event text is put together inside the lambda. It captures the arguments by reference, so it
// is valid only until this call returns.
void report(Coordinator& c, int64_t generation, int pass, std::u16string_view reason, std::u16string_view outcome,
            const Decision& decision, const std::u16string& detail = {}) {
  scroll_reports::resizeEvent(c, [&] {
    return u"[user-resize] centering " + std::u16string(outcome) + u" generation=" + editor::decimalText(generation) +
           u" pass=" + editor::decimalText(pass) + u" reason=" + std::u16string(reason) + u" selection=" +
           editor::rangeText(decision->captured) + (detail.empty() ? u"" : u" " + detail);
  });
}

// Keeps a stored position from replacing the one just reached until the hold runs out. Setting
// hasRestoredScrollPosition also lets scrollViewBoundsDidChange treat later bounds changes as
// scrolls to handle.
void holdStoredScroll(Coordinator& c) {
  c.suppressStoredScrollRestoreUntil = c.now() + kStoredScrollHoldAfterResize;
  c.hasRestoredScrollPosition = true;
}

void refreshAnchors(Coordinator& c, EditorTextSurface& surface) {
  c.lastKnownCaretAnchor = captureScrollAnchor(c, surface, true, true);
  c.lastKnownScrollAnchor = captureScrollAnchor(c, surface, false, true);
}

// Puts the decision's selection back (within the text) unless the writer has chosen another.
bool reapplySelection(EditorTextSurface& surface, ResizeCenteringDecision& decision) {
  const Range16 current = surface.selectedRange();
  if (current != decision.captured && current != decision.lastSet) return false;
  const Range16 target = clampSelection(decision.captured, surface.length());
  // Recorded even when nothing needs writing. If the text has shrunk below the captured range, the
  // clamped range differs from it, and only lastSet lets the next pass tell its own selection from
  // one the writer made.
  decision.lastSet = target;
  if (current != target) surface.setSelectedRange(target);
  return true;
}

// Ends a measuring chain: no further pass is queued from here. The selection goes back first,
// because the caret anchor taken at the end depends on where the selection is.
void finish(Coordinator& c, EditorTextSurface& surface, int64_t generation, int pass, std::u16string_view reason,
            std::u16string_view outcome, const Decision& decision, const std::u16string& detail) {
  const bool kept = reapplySelection(surface, *decision);
  holdStoredScroll(c);
  report(c, generation, pass, reason, outcome, decision, detail + (kept ? u"" : u" selection=moved-by-writer"));
  refreshAnchors(c, surface);
}

// The scroll limit of the character correction; none without a scrollable range.
std::optional<double> scrollLimit(platform::ClipView& clip) {
  const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(ClipViewScrollGeometry(clip));
  // Without reliable geometry the limit comes from the raw sizes: a document 1000 high in a 400
  // high view can scroll to 600. A document that fits its view gives zero or less, and the caller
  // then leaves the scroll alone.
  const double maxY = geometry ? geometry->maxY : clip.documentSize().height - std::max(1.0, clip.bounds().height());
  if (!(maxY > 0)) return std::nullopt;
  return maxY;
}

// Moves the view in one step from the caret's measured rectangle. False means that nothing was
// moved, and the pass goes on to the character path.
bool applyVisualCorrection(Coordinator& c, EditorTextSurface& surface, Range16 selection, const CaretProbe& probe,
                           std::u16string& detail) {
  platform::ClipView* clip = surface.clipView();
  if (!clip || !canWriteScroll(c, ScrollOwner::resize, kTelemetryLabel)) return false;
  const EditorVisualCaretProbe second = probe(selection.location, selection.length, surface, &c);
  if (!second.rect) return false;
  const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
  const Rect visible = geometry ? geometry->visibleRect : clip->bounds();
  const double height = std::max(1.0, visible.height());
  const double maxY = geometry ? geometry->maxY : std::max(0.0, clip->documentSize().height - height);
  const double targetY = second.rect->minY() - kCenteringTargetRatio * height;
  const double clampedY = std::min(maxY, std::max(0.0, targetY));
  clip->setBoundsOrigin({visible.minX(), clampedY});
  detail += u" targetY=" + editor::oneDecimalText(clampedY);
  return true;
}

void scheduleNextTelemetryPass(Coordinator& c, EditorTextSurface& surface, int64_t generation, int pass,
                               std::u16string_view reason, const Decision& decision, const CaretProbe& probe) {
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // Runs on a later turn, so the reason is copied out of its view and the decision is kept alive
  // by its shared pointer. The surface is held only as an address, which is compared with the
  // coordinator's current surface before it is used.
  c.queue().post([weak, view = &surface, generation, pass, reason = std::u16string(reason), decision, probe] {
    const std::shared_ptr<Coordinator> self = weak.lock();
    if (!self || self->surface() != view) return;
    centerSelectionUsingTelemetry(*self, *view, generation, pass + 1, reason, decision, probe);
  });
}

}  // namespace

double currentScrollFraction(EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return 0;
  const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
  double maxY = 0;
  double y = 0;
  if (geometry) {
    maxY = geometry->maxY;
    y = geometry->visibleRect.minY();
  } else {
    maxY = clip->documentSize().height - std::max(1.0, clip->bounds().height());
    y = clip->bounds().minY();
  }
  // With a limit of 1200, a top of 300 reads 0.25, a top of -20 reads 0 and a top of 1300 reads 1.
  // The negated comparisons also turn a NaN into 0.
  if (!(maxY > 0)) return 0;
  const double fraction = y / maxY;
  if (!(fraction > 0)) return 0;
  return std::min(fraction, 1.0);
}

void performResizeSelectionCentering(Coordinator& c, EditorTextSurface& surface, int64_t generation,
                                     std::u16string_view reason, platform::Seconds delay, const Decision& decision,
                                     const CaretProbe& probe) {
  if (c.surface() != &surface || c.resizeRestoreGeneration != generation) return;
  const std::u16string delayText = u"delay=" + scroll_reports::seconds(delay);
  if (!canWriteScroll(c, ScrollOwner::resize, kCenteringLabel)) {
    report(c, generation, 0, reason, u"denied", decision, delayText);
    return;
  }
  // Ownership covers only the synchronous part, and both ways out below end it. Telemetry passes
  // posted for later run outside it, which is why each of them asks canWriteScroll itself.
  beginScrollOwnership(c, ScrollOwner::resize, kCenteringLabel);
  const std::optional<Range16> before = visibleRange(c, surface);
  const int64_t length = surface.length();
  // Kept on a real character for the comparison with the visible range: location 500 in a text of
  // 500 becomes 499, and an empty text gives 0.
  const int64_t caret = std::clamp<int64_t>(decision->captured.location, 0, std::max<int64_t>(length - 1, 0));
  if (length >= kTelemetryCenteringLength) {
    centerSelectionUsingTelemetry(c, surface, generation, 0, reason, decision, probe);
    // Needed for the pass that ends in a correction, which moves the scroll without taking new
    // anchors itself.
    refreshAnchors(c, surface);
    endScrollOwnership(c, ScrollOwner::resize, kCenteringLabel);
    return;
  }
  platform::ClipView* clip = surface.clipView();
  // Read before the scroll, so that a rejected result can be undone.
  const std::optional<platform::Point> origin =
      clip ? std::optional<platform::Point>(clip->bounds().origin) : std::nullopt;
  scrollCharacterToViewportRatio(decision->captured.location, surface, &c, ScrollOwner::resize,
                                 kCenteringTargetRatio, kCenteringLabel);
  const std::optional<Range16> after = visibleRange(c, surface);
  // The margin forgives a caret just outside the range: with 1000 to 1500 visible, carets from 976
  // to 1524 pass. If no range can be read after the scroll, the result counts as not visible.
  const bool visible = after &&
                       (after->location - kCenteringVisibilityMargin <= 0 ||
                        caret >= after->location - kCenteringVisibilityMargin) &&
                       caret <= after->end() + kCenteringVisibilityMargin;
  const std::u16string detail = delayText + u" before=" + rangeOrNil(before) + u" after=" + rangeOrNil(after);
  if (visible) {
    holdStoredScroll(c);
    report(c, generation, 0, reason, u"accepted", decision, detail);
    refreshAnchors(c, surface);
  } else {
    // A rejected scroll leaves the anchors and the stored-scroll hold as they were, since the view
    // is back where it started.
    if (clip && origin) clip->setBoundsOrigin(*origin);
    report(c, generation, 0, reason, u"rejected", decision, detail);
  }
  endScrollOwnership(c, ScrollOwner::resize, kCenteringLabel);
}

void centerSelectionUsingTelemetry(Coordinator& c, EditorTextSurface& surface, int64_t generation, int pass,
                                   std::u16string_view reason, const Decision& decision, const CaretProbe& probe) {
  if (c.surface() != &surface || c.resizeRestoreGeneration != generation) return;
  if (!canWriteScroll(c, ScrollOwner::resize, kTelemetryLabel)) {
    report(c, generation, pass, reason, u"denied", decision);
    return;
  }
  const Range16 selection = decision->captured;
  const int64_t length = surface.length();
  // At least 1, because the fractions below divide by it and an empty text must still give a caret
  // of 0.
  const int64_t lr = std::max<int64_t>(length, 1);
  const int64_t caret = std::clamp<int64_t>(selection.location, 0, lr - 1);
  const std::optional<Range16> visible = visibleRange(c, surface);
  // Only read where `contains` holds, which needs a visible range.
  const double characterRatio = visible ? static_cast<double>(caret - visible->location) / visible->length : 0.0;
  // The end is included, so a caret right behind the last visible character still counts as
  // contained, with a ratio of 1.
  const bool contains = visible && visible->location <= caret && caret <= visible->end();
  const double fraction = currentScrollFraction(surface);
  platform::ClipView* clip = surface.clipView();
  if (clip) {
    const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
    // The document's visible area is usable here but the clip view's own figures are not. The
    // chain stops without writing a scroll or queuing another pass.
    if (geometry && geometry->documentVisibleSane && !geometry->clipSane) {
      report(c, generation, pass, reason, u"poisoned-clip", decision, scrollGeometryDescription(*geometry));
      return;
    }
  }
  std::u16string detail = u"visible=" + rangeOrNil(visible) + u" fraction=" + scroll_reports::seconds(fraction);

  const EditorVisualCaretProbe first = probe(selection.location, selection.length, surface, &c);
  if (first.ratio) {
    detail += u" visualRatio=" + scroll_reports::seconds(*first.ratio);
    // Ratios from 0.39 to 0.51 are left alone, so a caret that is already close causes no visible
    // jump.
    if (std::fabs(*first.ratio - kCenteringTargetRatio) <= kCenteringTolerance) {
      finish(c, surface, generation, pass, reason, u"visually-accepted", decision, detail);
      return;
    }
    if (applyVisualCorrection(c, surface, selection, probe, detail)) {
      finish(c, surface, generation, pass, reason, u"visually-corrected", decision, detail);
      return;
    }
  }

  // Reached when the probe gave no ratio or its correction could not be applied. Characters then
  // stand in for height: with 2000 characters visible from 1000, a caret at 1900 has the ratio
  // 0.45 and is accepted.
  if (contains && std::fabs(characterRatio - kCenteringTargetRatio) <= kCenteringTolerance) {
    finish(c, surface, generation, pass, reason, u"accepted", decision, detail);
    return;
  }
  // Passes count from 0, so passes 0 to 5 may correct and pass 6 settles for what it finds.
  // Without this a caret that never comes within tolerance would queue passes for as long as the
  // generation lasts.
  if (pass >= kCenteringStopPass) {
    finish(c, surface, generation, pass, reason, u"stopped", decision, detail);
    return;
  }

  // Character correction: move the fraction towards the character that should lead the view.
  double target = 0;
  if (visible) {
    // The lead is the character that should be first in view. With 2000 characters visible from
    // 1000 and the caret at 5000, it is 5000 - 900 = 4100, a shift of 3100. In a text of 200000
    // that adds 0.0155 to the fraction, while a shift of 20000 would add 0.1 and is cut to 0.035.
    const int64_t lead = std::max<int64_t>(caret - static_cast<int64_t>(visible->length * kCenteringTargetRatio), 0);
    const int64_t shift = lead - visible->location;
    target = shift != 0 ? fraction + std::clamp(static_cast<double>(shift) / lr, -kCenteringLargestFractionStep,
                                                kCenteringLargestFractionStep)
                        : static_cast<double>(lead) / lr;
  } else {
    // With no visible range there is nothing to step from, so the target is the caret's share of
    // the text: 50000 of 200000 gives 0.25.
    target = static_cast<double>(caret) / lr;
  }
  target = std::clamp(target, 0.0, 1.0);
  detail += u" target=" + scroll_reports::seconds(target);
  // If the write is denied or there is no scrollable range, the pass still reports and queues the
  // next one, which measures afresh.
  if (clip && canWriteScroll(c, ScrollOwner::resize, kTelemetryLabel)) {
    if (const std::optional<double> maxY = scrollLimit(*clip)) {
      // A target this close to the top becomes exactly 0, so the view does not rest a sliver below
      // the start.
      const double applied = target < kCenteringTopFraction ? 0 : std::min(target, 1.0);
      clip->setBoundsOrigin({clip->bounds().minX(), *maxY * applied});
    }
  }
  const bool kept = reapplySelection(surface, *decision);
  holdStoredScroll(c);
  report(c, generation, pass, reason, u"corrected", decision, detail + (kept ? u"" : u" selection=moved-by-writer"));
  scheduleNextTelemetryPass(c, surface, generation, pass, reason, decision, probe);
}

}  // namespace wrenloft
