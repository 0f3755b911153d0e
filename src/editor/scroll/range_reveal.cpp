#include "editor/scroll/range_reveal.h"

#include <algorithm>
#include <cmath>

#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll_geometry.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

bool isVisibleWithMargin(EditorTextSurface& surface, int64_t location) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return false;
  const ClipViewScrollGeometry geometry(*clip);
  return isCharacterLocationVisible(location, surface, &geometry, kPreciseRevealVisibilityMargin);
}

void revealLookupRange(EditorTextSurface& surface, Range16 lookup) {
  surface.layoutManager().ensureLayout(lookup);
  surface.revealRange(lookup);
}

void repeatPreciseReveal(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface, int64_t location,
                         int64_t length, ScrollOwner owner) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c || !surface || c->surface() != surface || !surface->clipView()) return;
  if (!canWriteScroll(*c, owner, u"scrollPreciseRangeToVisible.repeat")) return;
  beginScrollOwnership(*c, owner, u"scrollPreciseRangeToVisible.repeat");
  const int64_t count = surface->length();
  const Range16 selection = clampSelection({location, length}, count);
  if (!isVisibleWithMargin(*surface, selection.location)) {
    revealLookupRange(*surface, preciseRevealLookupRange(selection.location, selection.length, count));
  }
  surface->setSelectedRange(selection);
  endScrollOwnership(*c, owner, u"scrollPreciseRangeToVisible.repeat");
}

}  // namespace

int64_t bottomAnchorMargin(int64_t length) { return std::min(length / 2000, kBottomAnchorMarginLimit); }

void scrollToDocumentBottomIfStillEditingNearEnd(Coordinator& c, EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return;
  const int64_t length = surface.length();
  if (length < kBottomAnchorLength) return;
  if (surface.selectedRange().location < length - bottomAnchorMargin(length)) return;
  if (!canWriteScroll(c, ScrollOwner::typing, u"bottomTypingAnchor")) return;
  beginScrollOwnership(c, ScrollOwner::typing, u"bottomTypingAnchor");
  const platform::Rect bounds = clip->bounds();
  const double target = std::max(0.0, clip->documentSize().height - std::max(1.0, bounds.height()));
  const platform::Point p = clip->constrainBoundsRect(platform::Rect({bounds.minX(), target}, bounds.size)).origin;
  if (std::fabs(bounds.minY() - p.y) > kBottomAnchorNoMoveTolerance) clip->setBoundsOrigin(p);
  endScrollOwnership(c, ScrollOwner::typing, u"bottomTypingAnchor");
}

Range16 preciseRevealLookupRange(int64_t location, int64_t length, int64_t textLength) {
  const int64_t start = std::min(std::max<int64_t>(0, textLength - 1), location);
  return {start, std::max<int64_t>(0, std::min(std::max<int64_t>(length, 1), textLength - start))};
}

void scrollPreciseRangeToVisible(Coordinator& c, EditorTextSurface& surface, int64_t location, int64_t length,
                                 ScrollOwner owner) {
  if (!canWriteScroll(c, owner, u"scrollPreciseRangeToVisible")) return;
  const int64_t count = surface.length();
  if (count <= 0) return;
  const Range16 selection = clampSelection({location, length}, count);
  if (isVisibleWithMargin(surface, selection.location)) {
    surface.setSelectedRange(selection);
    return;
  }
  beginScrollOwnership(c, owner, u"scrollPreciseRangeToVisible");
  revealLookupRange(surface, preciseRevealLookupRange(selection.location, selection.length, count));
  surface.setSelectedRange(selection);
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // Kept by nobody: the repeat is judged by what it finds when it runs.
  (void)c.queue().postAfter(kPreciseRevealRepeatDelay, [weak, view = &surface, location, length, owner] {
    repeatPreciseReveal(weak, view, location, length, owner);
  });
  endScrollOwnership(c, owner, u"scrollPreciseRangeToVisible");
}

}  // namespace wrenloft
