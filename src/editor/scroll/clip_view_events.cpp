/*
 * Turns each bounds change of the observed clip view into scroll work. observeClipViewBounds
 * registers an observer that leads to scrollViewBoundsDidChange, which drops the editor's own
 * restoring scrolls, works out a fraction and then passes the launch and publishing gates. Behind
 * the gates, long texts have the fraction scheduled and get feedback, while shorter ones hand it
 * over at once. scheduleVisibleViewportStyleRefresh limits restyling through a timestamp on the
 * coordinator.
 */
#include "editor/scroll/clip_view_events.h"

#include "editor/scroll/launch_restore.h"
#include "editor/scroll/scroll_fraction.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/viewport_size.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll_geometry.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

constexpr std::u16string_view kBoundsHandler = u"scrollViewBoundsDidChange";

// Uses the last known length, not the surface's current one, so the two can disagree for a while
// after an edit. The debug flag makes a text of any length take the long path.
bool isLargeForScrollEvents(const Coordinator& c) {
  return c.isDebugDisableFullStylePassWhileTyping || c.lastKnownTextLength >= kLargeDocumentLength;
}

void scheduleFeedbackOverReading(Coordinator& c, EditorTextSurface& surface, const VisibleRangeReading& reading,
                                 std::u16string_view reason) {
  // A description that can't be parsed becomes an empty range at 0, so the feedback request is
  // still made.
  const Range16 range = rangeFromDescription(reading.rangeDescription).value_or(Range16{0, 0});
  c.styling().scheduleTemporaryMarkdownFeedback(c, surface, range, reason);
}

void reportScroll(Coordinator& c, const VisibleRangeReading& reading, double fraction) {
  // A reading without a location leaves the earlier anchor in place.
  if (reading.characterLocation) {
    c.lastKnownScrollAnchor =
        WrenloftTextEditor::ScrollAnchor{std::max<int64_t>(0, *reading.characterLocation), 0, kScrollTopAnchorRatio};
  }
  if (const auto& hook = c.editorValue().markLatencyScroll) {
    hook(fraction, reading.rangeDescription, reading.characterLocation, reading.anchorText, c.isActivelyScrolling);
  }
}

}  // namespace

void observeClipViewBounds(Coordinator& c, EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip || clip == c.trackedClipView) return;
  // Must come before the new view is stored, because removing the old observer needs the old view
  // and its id.
  stopObservingClipViewBounds(c);
  c.trackedClipView = clip;
  c.lastObservedViewportSize = surface.isScrollViewVisible() ? clip->bounds().size : platform::Size{0, 0};
  // The observer holds the coordinator weakly, so the registration does not keep it alive and a
  // late callback finds nothing to do.
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.trackedClipViewObserverId = clip->addBoundsObserver([weak](const platform::ClipView& changed) {
    if (const std::shared_ptr<Coordinator> self = weak.lock()) scrollViewBoundsDidChange(*self, changed);
  });
}

void stopObservingClipViewBounds(Coordinator& c) {
  if (c.trackedClipView && c.trackedClipViewObserverId != 0) {
    c.trackedClipView->removeBoundsObserver(c.trackedClipViewObserverId);
  }
  // Clearing both fields makes a second call harmless and lets the same clip view be observed
  // again later.
  c.trackedClipView = nullptr;
  c.trackedClipViewObserverId = 0;
}

void scrollViewBoundsDidChange(Coordinator& c, const platform::ClipView& clip) {
  // Until the stored position is restored or given up, and while one is being applied, the
  // scroll is the editor's own and none of it goes back to the store.
  if (!c.hasRestoredScrollPosition || c.isApplyingStoredScrollPosition) return;
  EditorTextSurface* surface = c.surface();
  if (!surface || surface->clipView() != &clip) return;
  handleViewportSizeChangeIfNeeded(c, clip);
  c.noteEditorActivity(u"scroll");

  const ClipViewScrollGeometry source(clip);
  const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(source);
  const double maxY = geometry->maxY;
  if (!(maxY > 0)) {
    // A text that cannot scroll is at its top by definition: it publishes 0 and skips the anchor,
    // feedback and restyling below.
    if (canPublishScroll(c, kBoundsHandler)) {
      if (const auto& hook = c.editorValue().onScrollFractionChange) hook(0.0);
    }
    return;
  }
  if (geometry->source == u"invalid") return;
  // With a limit of 1600, a top of 79 gives the fraction 0 and a top of 80 gives 0.05. Scrolling
  // past the end to 1700 gives more than 1.
  const double y = geometry->visibleRect.minY();
  // Not clamped: the store clamps what it keeps.
  const double fraction = y < kScrollFractionTopDeadZone ? 0 : y / maxY;
  // Comes before the launch and publishing gates, so live progress is handed on even when they
  // hold back the rest.
  publishLiveViewportProgress(c, kBoundsHandler, fraction);

  if (c.postLaunchRequiresSaneGeometryPass) {
    releaseLaunchScrollOwnershipOnSaneGeometry(c, &source, kBoundsHandler);
    // Read again because the call above may have cleared it. If it is still set, this scroll
    // publishes nothing further.
    if (c.postLaunchRequiresSaneGeometryPass) {
      scroll_reports::launchEvent(c, [] {
        return std::u16string(u"scroll publish suppressed: waiting for sane geometry after launch");
      });
      return;
    }
    // The first scroll after the launch publishes nothing; a long text gets its feedback.
    if (isLargeForScrollEvents(c)) {
      scheduleFeedbackOverReading(c, *surface, c.scroll().visibleCharacterRange(c, *surface, true),
                                  u"postLaunchScroll");
    }
    return;
  }
  if (!canPublishScroll(c, kBoundsHandler)) return;

  const VisibleRangeReading reading = c.scroll().visibleCharacterRange(c, *surface, true);
  reportScroll(c, reading, fraction);
  if (isLargeForScrollEvents(c)) {
    scheduleFeedbackOverReading(c, *surface, reading, u"scroll");
    // Long texts go through the scheduler here, where shorter ones call the hook directly at the
    // end of this function.
    scheduleScrollFractionPublish(c, fraction);
    c.styling().scheduleAmbientScrollOverlayRefresh(c);
    // A shorter text gets here through the debug flag or an outdated last known length. With the
    // flag set, the call below only reports a skipped pass.
    if (surface->length() < kLargeDocumentLength) {
      scheduleVisibleViewportStyleRefresh(c, *surface, true, kVisibleViewportStyleRefreshInterval);
    }
    return;
  }
  c.styling().scheduleAmbientScrollOverlayRefresh(c);
  if (const auto& hook = c.editorValue().onScrollFractionChange) hook(fraction);
}

void scheduleVisibleViewportStyleRefresh(Coordinator& c, EditorTextSurface& surface, bool immediate,
                                         platform::Seconds delay) {
  // Long texts, plain mode, the debug flag and untrusted geometry all end here. The latency hook
  // still hears of a skipped pass, so the request is not lost from the timings.
  if (c.isDebugDisableFullStylePassWhileTyping || surface.length() >= kLargeDocumentLength ||
      !c.scroll().isVisibleGeometryTrusted(c, u"scheduleVisibleViewportStyleRefresh", &surface) ||
      c.isPlainEditorMode) {
    if (const auto& hook = c.editorValue().markLatencyStylePass) {
      hook(LatencyStylePassScope::skipped, c.now(), std::nullopt, std::nullopt, std::nullopt);
    }
    return;
  }
  // If the last refresh was at 10.00, a request at 10.05 goes to the scheduler with its delay, and
  // one at 10.20 runs on the next turn.
  if (immediate && c.now() - c.lastVisibleViewportStyleRefreshAt >= kVisibleViewportStyleRefreshInterval) {
    // The waiting style pass and its range are dropped, so it does not run as well as the refresh
    // posted here.
    if (c.fullStyleWorkItem) c.fullStyleWorkItem->cancel();
    c.fullStyleWorkItem.reset();
    c.pendingFullStyleRange.reset();
    // Stamped when the refresh is posted, not when it runs, so requests arriving before it runs do
    // not post another.
    c.lastVisibleViewportStyleRefreshAt = c.now();
    std::weak_ptr<Coordinator> weak = c.weak_from_this();
    c.queue().post([weak] { Coordinator::visibleViewportStyleRefresh(weak); });
    return;
  }
  c.styling().schedulePersistentStylePass(c, std::nullopt, LatencyStylePassScope::visible, false, false, delay);
}

}  // namespace wrenloft
