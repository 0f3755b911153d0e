/*
 * Brings the caret's line to its launch position once the geometry has held steady, and then ends
 * the restore. Each pass runs from the main queue, checks that the restore is still current, keeps
 * the restored selection in place and measures the geometry. It then scrolls and completes, queues
 * another pass, or starts a delayed series, with its counters handed on by value in
 * LaunchPassState. Completion sets flags and deadlines on the coordinator, and a later turn
 * verifies the result. Queued work holds the coordinator weakly and compares the surface pointer
 * before using it, because either may have gone by then.
 */
#include "editor/scroll/launch_geometry.h"

#include <algorithm>
#include <cmath>

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/launch_selection.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/visible_characters.h"
#include "editor/styling/styled_range_records.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;
using platform::Rect;

// Zero-sized and non-finite rectangles both fail, which sends the caret lookup to its next way of
// measuring.
bool isUsableRect(const Rect& r) {
  return std::isfinite(r.minX()) && std::isfinite(r.minY()) && std::isfinite(r.width()) && std::isfinite(r.height()) &&
         r.width() > 0 && r.height() > 0;
}

// The flag that keeps the bounds handler from publishing a restoring scroll back; it falls on
// the next turn, after the notifications of the scroll itself.
void markApplyingStoredScroll(Coordinator& c) {
  c.isApplyingStoredScrollPosition = true;
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.queue().post([weak] {
    if (const auto self = weak.lock()) self->isApplyingStoredScrollPosition = false;
  });
}

// Starts a new series: the sane streak returns to 0 and the budget to 4, while the retry count
// rises by one. The last applied selection travels along, so the new series can still tell the
// restored selection from one the writer made.
void retryLaunchGeometryPasses(Coordinator& c, EditorTextSurface* surface, const LaunchPassState& state) {
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  (void)c.queue().postAfter(kLaunchRetryDelay, [weak, surface, state] {
    const std::shared_ptr<Coordinator> self = weak.lock();
    // The captured surface is a raw pointer that may be stale, so it is only compared until it
    // proves to be the current one.
    if (!self || self->surface() != surface) return;
    scheduleLaunchGeometryPass(*self, LaunchPassState{state.generation, 0, kLaunchRetryPassBudget,
                                                      state.fallbackPasses + 1, state.lastApplied});
  });
}

void completeLaunchRestoreVerification(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface,
                                       int64_t generation) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  // A changed generation means this completion belongs to an older restore, and its verification
  // is dropped.
  if (!c || c->surface() != surface || generation != c->launchRestoreFinalGeneration) return;
  VisibleRangeReading reading;
  if (platform::ClipView* clip = surface->clipView()) {
    const ClipViewScrollGeometry geometry(*clip);
    // The release comes before the reading, so on sane geometry the post-launch flag is already
    // cleared when the visible range is worked out.
    releaseLaunchScrollOwnershipOnSaneGeometry(*c, &geometry, u"completeLaunchRestoreVerification");
    reading = c->scroll().visibleCharacterRange(*c, *surface, true);
    // Feedback is requested from 200,000 characters upward, or at any length when the debug switch
    // is on. Without a readable range the request carries an empty one.
    if (c->isDebugDisableFullStylePassWhileTyping || surface->length() >= kLaunchVisibleFeedbackLength) {
      const std::optional<Range16> visible = rangeFromDescription(reading.rangeDescription);
      c->styling().scheduleTemporaryMarkdownFeedback(*c, *surface, visible.value_or(Range16{0, 0}),
                                                     u"launchVisible");
    }
  }
  scroll_reports::launchEvent(*c, [&] {
    return u"launch restore verified visible=" + reading.rangeDescription.value_or(u"nil");
  });
}

}  // namespace

LaunchGeometryCheck checkLaunchGeometry(const Coordinator& c, const ScrollGeometrySource* geometry) {
  LaunchGeometryCheck check;
  if (!c.hasRootViewAppeared || !geometry || !geometry->hasDocumentView()) return check;
  const Rect clip = geometry->clipBounds();
  const Rect visible = geometry->documentVisibleRect();
  const double docH = geometry->documentHeight();
  const double clipH = clip.height();
  const double maxY = std::max(docH - std::max(1.0, clipH), 0.0);
  check.authority = makeScrollAuthorityGeometry(*geometry);
  check.reliable = makeReliableScrollGeometry(*geometry);
  const bool finite = std::isfinite(docH) && std::isfinite(clip.minY()) && std::isfinite(clipH) &&
                      std::isfinite(visible.minY()) && std::isfinite(visible.height()) && std::isfinite(maxY);
  const bool viewportSane = std::isfinite(clipH) && clipH > 0;
  // A document that fits in the viewport never counts as sane, since there is nothing to scroll;
  // its passes run on into the retries and the fallback completion.
  const bool docTaller = std::isfinite(docH) && docH > clipH;
  // With a document of 1000 and a clip height of 400, maxY is 600, so a clip origin from -1 to 602
  // is accepted. The slack absorbs small overshoots at both ends.
  const bool clipSane = std::isfinite(clip.minY()) && clip.minY() >= -1.0 && clip.minY() <= maxY + 2.0;
  const bool trustedDocumentVisible =
      check.reliable && check.reliable->documentVisibleSane && check.reliable->source != u"invalid";
  // Either rectangle can vouch for the position, but the clip counts only together with authority
  // geometry, which is what the scroll would then work from.
  check.isSane = finite && viewportSane && docTaller && (trustedDocumentVisible || (clipSane && check.authority));
  return check;
}

std::optional<Rect> launchCaretRect(int64_t location, EditorTextSurface& surface) {
  const int64_t length = surface.length();
  if (length <= 0) return std::nullopt;
  platform::LayoutManager& layout = surface.layoutManager();
  // A location beyond the text is pulled to its end, and the paragraph lookup uses length - 1
  // there because no character sits at the end position.
  const int64_t h = std::clamp<int64_t>(location, 0, length);
  layout.ensureLayout(layout.paragraphRangeForIndex(std::min(h, length - 1)));
  std::vector<int64_t> candidates;
  // For a text of length 10, location 4 tries characters 4 and then 3, while location 10 tries
  // only 9.
  if (location < length) {
    candidates.push_back(h);
    if (location >= 1) candidates.push_back(h - 1);
  } else {
    candidates.push_back(length - 1);
  }
  for (const int64_t i : candidates) {
    layout.ensureLayout(Range16{i, 1});
    Rect rect = layout.lineFragmentRectForGlyphAt(i);
    // The line fragment is preferred; the character's bounding rectangle stands in only when the
    // fragment is unusable.
    if (!isUsableRect(rect)) rect = layout.boundingRectForGlyphRange(Range16{i, 1});
    if (!isUsableRect(rect)) continue;
    // Layout rectangles are relative to the text container, so the container's origin is added to
    // get document coordinates.
    const platform::Point origin = surface.textContainerOrigin();
    rect.origin.x += origin.x;
    rect.origin.y += origin.y;
    return rect;
  }
  return std::nullopt;
}

bool applyAuthoritativeLaunchCaretScroll(Coordinator& c, EditorTextSurface& surface, int64_t location,
                                         const std::optional<ScrollAuthorityGeometry>& authority,
                                         const std::optional<ReliableScrollGeometry>& reliable) {
  if (!canWriteScroll(c, ScrollOwner::launch, u"applyAuthoritativeLaunchCaretScroll")) return false;
  platform::ClipView* clip = surface.clipView();
  if (!clip) return false;
  const std::optional<Rect> caret = launchCaretRect(location, surface);
  if (!caret) return false;
  const double caretMid = caret->midY();
  if (authority) {
    // A caret middle of 1000 in a viewport of 400 gives 1000 - 0.45 * 400 = 820 as the new top
    // edge.
    const double target = caretMid - kLaunchCaretViewportRatio * authority->viewportHeight;
    const platform::Point p =
        clip->constrainBoundsRect(Rect({authority->clipBounds.minX(), target}, clip->bounds().size)).origin;
    // Set before the scroll, so that the bounds notifications it causes already find the flag
    // raised.
    markApplyingStoredScroll(c);
    clip->scrollToPoint(p);
    // The landing is compared with the constrained point, not the wished-for target. A caret near
    // the start of the text, where 45 % cannot be reached, therefore still counts as a success.
    const double miss = std::fabs(clip->bounds().minY() - p.y);
    return miss <= kLaunchClipLandingTolerance;  // NaN fails
  }
  if (!reliable || !reliable->documentVisibleSane || reliable->source == u"invalid" ||
      !(reliable->visibleRect.height() > 0)) {
    return false;
  }
  const double target = caretMid - kLaunchCaretViewportRatio * reliable->visibleRect.height();
  // Near the top, a caret middle of 90 with a height of 400 gives -90, which becomes 0; near the
  // end, maxY is the limit.
  const double clamped = std::min(reliable->maxY, std::max(target, 0.0));
  const platform::Point clip0 = clip->bounds().origin;
  // The document-visible rectangle and the clip can have different origins. If they start at 120
  // and 100, the offset is 20, and a wanted visible top of 820 needs a clip origin of 800.
  const double offset = reliable->visibleRect.minY() - clip0.y;
  if (!std::isfinite(offset)) return false;
  const double clipTarget = clamped - offset;
  if (!std::isfinite(clipTarget)) return false;
  markApplyingStoredScroll(c);
  clip->setBoundsOrigin({clip0.x, clipTarget});
  // Measured afresh, because the move counts only if the document-visible rectangle really arrived
  // within 3 points of the wanted top.
  const std::optional<ReliableScrollGeometry> after = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
  if (after && after->documentVisibleSane &&
      std::fabs(after->visibleRect.minY() - clamped) <= kLaunchDocumentVisibleLandingTolerance) {
    return true;
  }
  // A missed landing is undone, so a retry starts from the position the view had before.
  clip->setBoundsOrigin(clip0);
  return false;
}

void scheduleLaunchGeometryPass(Coordinator& c, const LaunchPassState& state) {
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.queue().post([weak, surface = c.surface(), state] { runLaunchGeometryPass(weak, surface, state); });
}

void runLaunchGeometryPass(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface, LaunchPassState state) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c || !surface || c->surface() != surface) return;
  // A pass still in the queue when a time-out completes the restore stops here.
  if (state.generation != c->launchRestoreFinalGeneration || c->launchRestoreSource != kLaunchRestoreFromSelection ||
      c->launchRestoreCompleted || !c->launchRestoreSelection) {
    return;
  }
  // Clamped again on each pass, since the text may have changed length since the selection was
  // stored.
  const Range16 selection = clampSelection(*c->launchRestoreSelection, surface->length());
  // The writer may already be working: a selection other than the one the restore set is theirs.
  if (state.lastApplied && surface->selectedRange() == *state.lastApplied) {
    if (surface->selectedRange() != selection) surface->setSelectedRange(selection);
    // Records the clamped range, which is what the next pass will find on the surface if the
    // writer has not moved.
    state.lastApplied = selection;
  } else if (state.lastApplied) {
    // Once cleared it stays empty through later passes and retries. The scroll still aims at the
    // stored selection's location; only the selecting stops.
    state.lastApplied.reset();
    scroll_reports::launchEvent(*c, [] { return std::u16string(u"launch selection left to the writer"); });
  }
  std::optional<ClipViewScrollGeometry> geometry;
  if (platform::ClipView* clip = surface->clipView()) geometry.emplace(*clip);
  const LaunchGeometryCheck check = checkLaunchGeometry(*c, geometry ? &*geometry : nullptr);
  // The passes must be sane in a row: sane, not sane, sane leaves the streak at 1.
  state.sanePasses = check.isSane ? state.sanePasses + 1 : 0;
  scroll_reports::launchEvent(*c, [&] {
    return u"launch geometry pass sane=" + std::u16string(check.isSane ? u"true" : u"false") + u" streak=" +
           scroll_reports::decimal(state.sanePasses) + u" remaining=" + scroll_reports::decimal(state.remaining) +
           u" retries=" + scroll_reports::decimal(state.fallbackPasses);
  });
  // A failed scroll goes straight to a delayed series instead of using up the remaining passes,
  // because the geometry already looked sane.
  if (state.sanePasses >= kLaunchSanePassesBeforeScroll) {
    if (applyAuthoritativeLaunchCaretScroll(*c, *surface, selection.location, check.authority, check.reliable)) {
      completeLaunchRestore(*c, surface, state.generation, kLaunchCompletedByCaretScroll);
    } else if (state.fallbackPasses < kLaunchRetrySeries) {
      retryLaunchGeometryPasses(*c, surface, state);
    } else {
      completeLaunchRestore(*c, surface, state.generation, kLaunchCompletedByFallback);
    }
    return;
  }
  // A budget of 4 allows five passes, with 4, 3, 2, 1 and 0 remaining. At 0 a delayed series
  // follows while fewer than two have run; after that the restore completes without a scroll.
  if (state.remaining > 0) {
    --state.remaining;
    scheduleLaunchGeometryPass(*c, state);
  } else if (state.fallbackPasses < kLaunchRetrySeries) {
    retryLaunchGeometryPasses(*c, surface, state);
  } else {
    completeLaunchRestore(*c, surface, state.generation, kLaunchCompletedByFallback);
  }
}

void completeLaunchRestore(Coordinator& c, EditorTextSurface* surface, int64_t generation,
                           std::u16string_view reason) {
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // Nothing is marked complete before the root view appears. The delayed call owns a copy of the
  // reason, as the view passed in may not live that long.
  if (!c.hasRootViewAppeared) {
    scroll_reports::launchEvent(c, [] { return std::u16string(u"launch completion waits for the root view"); });
    (void)c.queue().postAfter(kLaunchCompletionRetryDelay, [weak, surface, generation, reason = std::u16string(reason)] {
      const std::shared_ptr<Coordinator> self = weak.lock();
      if (self && self->surface() == surface) completeLaunchRestore(*self, surface, generation, reason);
    });
    return;
  }
  const platform::Seconds now = c.now();
  // Stops passes still queued and makes the display fail-safe a no-op.
  c.launchRestoreCompleted = true;
  c.lastLaunchCompletionAt = now;
  c.launchRestoreLockUntil = now + kLaunchLockAfterCompletion;
  c.postLaunchRequiresSaneGeometryPass = true;
  endScrollOwnership(c, ScrollOwner::launch, reason);
  // Completing at 10.0 s sets the launch lock to 10.7 and blocks the stored-scroll restore until
  // 12.0.
  c.suppressStoredScrollRestoreUntil = now + kLaunchStoredScrollSuppressionAfterCompletion;
  c.hasRestoredScrollPosition = true;
  if (const auto& reveal = c.editorValue().markWindowReadyForDisplay) reveal();
  c.isActivelyScrolling = false;
  // A settle callback left from scrolling before the completion is cancelled so that it cannot
  // fire into the restored view.
  if (c.scrollSettledWorkItem) {
    c.scrollSettledWorkItem->cancel();
    c.scrollSettledWorkItem.reset();
  }
  advanceStyleGeneration(c);
  // Posted after the flags are set, because the release it attempts does nothing unless the
  // restore is complete and still waiting for sane geometry.
  c.queue().post([weak, surface, generation] { completeLaunchRestoreVerification(weak, surface, generation); });
  scroll_reports::launchEvent(c, [&] {
    return u"launch restore completed reason=" + std::u16string(reason) +
           u"; no post-restore style refresh, the restored viewport stays";
  });
}

}  // namespace wrenloft
