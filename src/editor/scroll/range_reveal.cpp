/*
 * Moves the view so that a place in the text shows: the end of a long document, or a requested
 * range. Both scrolls ask canWriteScroll first and make their writes between beginScrollOwnership
 * and endScrollOwnership for one owner. A range reveal measures the range's box, scrolls if it is
 * not clear of the bottom band, sets the selection and queues one repeat, which measures again. A
 * range already shown is only selected, with no ownership taken and no repeat queued.
 */
#include "editor/scroll/range_reveal.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll_geometry.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// The line of `lookup` in the clip view's coordinates; none when it has no finite box.
std::optional<platform::Rect> lineBox(EditorTextSurface& surface, Range16 lookup) {
  platform::LayoutManager& layout = surface.layoutManager();
  // Layout has to exist before the box is read, as the range may lie in text not laid out yet.
  layout.ensureLayout(lookup);
  platform::Rect box = layout.boundingRectForGlyphRange(lookup);
  if (!std::isfinite(box.minY()) || !std::isfinite(box.height())) return std::nullopt;
  // The box is measured from the text container, so its origin is added before comparing with the
  // clip view's rectangles.
  const platform::Point origin = surface.textContainerOrigin();
  box.origin.x += origin.x;
  box.origin.y += origin.y;
  return box;
}

// Shown: inside the visible area and above its bottom band, where the find panel floats over
// the editor.
bool isShownClearOfFindPanel(EditorTextSurface& surface, Range16 lookup) {
  platform::ClipView* clip = surface.clipView();
  const std::optional<platform::Rect> box = lineBox(surface, lookup);
  // A box that cannot be measured counts as not shown, which sends the caller on to
  // revealLookupRange and its fallback.
  if (!clip || !box) return false;
  const platform::Rect visible = clip->documentVisibleRect();
  // A visible height of 500 gives a band of 225; at 800 the fraction would give 360, so the limit
  // of 280 applies and the box must end within the upper 520 points.
  const double band = std::min(visible.height() * kRevealFindPanelBandFraction, kRevealFindPanelBandLimit);
  return box->minY() >= visible.minY() && box->maxY() <= visible.maxY() - band;
}

// Scrolls the line a third of the way down the visible area, as far as the text allows.
void revealLookupRange(EditorTextSurface& surface, Range16 lookup) {
  platform::ClipView* clip = surface.clipView();
  const std::optional<platform::Rect> box = lineBox(surface, lookup);
  // Without a clip view or a finite box no target can be computed, so the surface's own reveal is
  // used.
  if (!clip || !box) {
    surface.revealRange(lookup);
    return;
  }
  const platform::Rect bounds = clip->bounds();
  // With the box's top at 3,000 and a clip 600 high, the target is 2,800, which leaves the box 200
  // points below the top edge.
  const double target = box->minY() - bounds.height() / 3;
  clip->setBoundsOrigin(clip->constrainBoundsRect(platform::Rect({bounds.minX(), target}, bounds.size)).origin);
}

void repeatPreciseReveal(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface, int64_t location,
                         int64_t length, ScrollOwner owner) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c || !surface || c->surface() != surface || !surface->clipView()) return;
  // Asked again, because ownership may have changed since the first reveal.
  if (!canWriteScroll(*c, owner, u"scrollPreciseRangeToVisible.repeat")) return;
  beginScrollOwnership(*c, owner, u"scrollPreciseRangeToVisible.repeat");
  const int64_t count = surface->length();
  // The block carries the range as first requested, so it is clamped anew to the text's present
  // length.
  const Range16 selection = clampSelection({location, length}, count);
  const Range16 lookup = preciseRevealLookupRange(selection.location, selection.length, count);
  // The scroll is skipped when the box is still clear of the band; the selection is set either
  // way.
  if (!isShownClearOfFindPanel(*surface, lookup)) revealLookupRange(*surface, lookup);
  surface->setSelectedRange(selection);
  endScrollOwnership(*c, owner, u"scrollPreciseRangeToVisible.repeat");
}

}  // namespace

// Grows with the text up to its limit: 100 units at a length of 200,000, and 240 from 480,000 on.
int64_t bottomAnchorMargin(int64_t length) { return std::min(length / 2000, kBottomAnchorMarginLimit); }

void scrollToDocumentBottomIfStillEditingNearEnd(Coordinator& c, EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return;
  const int64_t length = surface.length();
  if (length < kBottomAnchorLength) return;
  // In a text of 200,000 the caret must be at 199,900 or later; further up, the view is left
  // alone.
  if (surface.selectedRange().location < length - bottomAnchorMargin(length)) return;
  if (!canWriteScroll(c, ScrollOwner::typing, u"bottomTypingAnchor")) return;
  beginScrollOwnership(c, ScrollOwner::typing, u"bottomTypingAnchor");
  const platform::Rect bounds = clip->bounds();
  // A document shorter than the viewport would give a negative target, so the target stops at 0.
  const double target = std::max(0.0, clip->documentSize().height - std::max(1.0, bounds.height()));
  const platform::Point p = clip->constrainBoundsRect(platform::Rect({bounds.minX(), target}, bounds.size)).origin;
  if (std::fabs(bounds.minY() - p.y) > kBottomAnchorNoMoveTolerance) clip->setBoundsOrigin(p);
  endScrollOwnership(c, ScrollOwner::typing, u"bottomTypingAnchor");
}

// Keeps the range's length but makes it at least one unit, so a caret has something to measure: in
// a text of 100, {10, 5} stays as it is and the caret {100, 0} becomes {99, 1}. The location must
// not be negative, as only its upper end is limited here.
Range16 preciseRevealLookupRange(int64_t location, int64_t length, int64_t textLength) {
  const int64_t start = std::min(std::max<int64_t>(0, textLength - 1), location);
  return {start, std::max<int64_t>(0, std::min(std::max<int64_t>(length, 1), textLength - start))};
}

void scrollPreciseRangeToVisible(Coordinator& c, EditorTextSurface& surface, int64_t location, int64_t length,
                                 ScrollOwner owner) {
  // A refused scroll leaves the selection unset too, so a caller that needs it regardless must set
  // it first.
  if (!canWriteScroll(c, owner, u"scrollPreciseRangeToVisible")) return;
  const int64_t count = surface.length();
  if (count <= 0) return;
  const Range16 selection = clampSelection({location, length}, count);
  const Range16 lookup = preciseRevealLookupRange(selection.location, selection.length, count);
  if (isShownClearOfFindPanel(surface, lookup)) {
    surface.setSelectedRange(selection);
    return;
  }
  beginScrollOwnership(c, owner, u"scrollPreciseRangeToVisible");
  revealLookupRange(surface, lookup);
  surface.setSelectedRange(selection);
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // Kept by nobody: the repeat is judged by what it finds when it runs.
  (void)c.queue().postAfter(kPreciseRevealRepeatDelay, [weak, view = &surface, location, length, owner] {
    repeatPreciseReveal(weak, view, location, length, owner);
  });
  // Ownership ends with this reveal and is not held through the delay; the repeat claims it for
  // itself.
  endScrollOwnership(c, owner, u"scrollPreciseRangeToVisible");
}

}  // namespace wrenloft
