/*
 * Reports the scroll fraction through a change hook and puts a stored one back. On the way out, a
 * fraction waits in the coordinator's `pendingScrollFraction` behind a delayed work item, and the
 * publish gate is asked both when it is scheduled and when it is sent. On the way in, a restore is
 * queued and checked again when it runs; applying it and giving it up both set
 * `hasRestoredScrollPosition`, which turns later requests away. Queued work holds the coordinator
 * weakly and does nothing once it is gone.
 */
#include "editor/scroll/scroll_fraction.h"

#include <algorithm>
#include <cmath>

#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll_geometry.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;

void publishPendingScrollFraction(const std::weak_ptr<Coordinator>& weak) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c || !c->pendingScrollFraction) return;
  const double value = *c->pendingScrollFraction;
  c->pendingScrollFraction.reset();
  // The pending value is already cleared here, so a refusal drops it; nothing goes out until a
  // later scroll schedules a new one.
  if (!canPublishScroll(*c, u"scrollFractionPublish")) return;
  c->lastPublishedScrollFraction = value;
  if (const auto& hook = c->editorValue().onScrollFractionChange) hook(value);
}

void giveUpStoredScroll(Coordinator& c, platform::Seconds requestedAt) {
  c.hasRestoredScrollPosition = true;
  scroll_reports::launchEvent(c, [] { return std::u16string(u"stored scroll fraction given up: scroll owned"); });
  if (const auto& timing = c.editorValue().recordStartupTimingDuration) {
    timing(u"stored scroll restore", requestedAt, u"denied");
  }
}

void restoreStoredScrollStep(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface, double fraction,
                             platform::Seconds requestedAt) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  // The surface is a bare pointer from an earlier turn, so it is compared with the coordinator's
  // current one before it is used. The flag is read again because two requests can be queued
  // before the first runs.
  if (!c || !surface || c->surface() != surface || c->hasRestoredScrollPosition) return;
  if (!canWriteScroll(*c, ScrollOwner::idle, u"restoreScrollPositionIfNeeded")) {
    giveUpStoredScroll(*c, requestedAt);
    return;
  }
  // A hold still open leaves the restore to a later update pass.
  if (c->now() < c->suppressStoredScrollRestoreUntil) return;
  applyStoredScrollFraction(*c, *surface, ScrollOwner::idle, u"restoreScrollPositionIfNeeded", fraction);
  c->hasRestoredScrollPosition = true;
  if (const auto& timing = c->editorValue().recordStartupTimingDuration) {
    timing(u"stored scroll restore", requestedAt, u"applied");
  }
  if (surface->length() >= 200'000 || c->isDebugDisableFullStylePassWhileTyping) {
    if (c->scroll().isVisibleGeometryTrusted(*c, u"restoreScrollPositionIfNeeded", surface)) {
      if (const auto& hook = c->editorValue().markLatencyStylePass) {
        hook(LatencyStylePassScope::skipped, c->now(), std::nullopt, std::nullopt, std::nullopt);
      }
    }
  }
}

}  // namespace

void scheduleScrollFractionPublish(Coordinator& c, double fraction) {
  if (!canPublishScroll(c, u"scheduleScrollFractionPublish")) return;
  double clamped = fraction;
  if (clamped <= 0) clamped = 0;
  if (clamped > 1) clamped = 1;
  // The distance is taken from the last published value: after 0.50, a move to 0.505 is dropped
  // and one to 0.52 goes on. The ends skip the filter, so 0.995 to 1 is still reported.
  if (!(std::fabs(c.lastPublishedScrollFraction - clamped) >= kScrollFractionChangeFilter || clamped == 0 ||
        clamped == 1)) {
    return;  // NaN ends here too
  }
  c.pendingScrollFraction = clamped;
  if (c.scrollFractionPublishWorkItem) c.scrollFractionPublishWorkItem->cancel();
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.scrollFractionPublishWorkItem =
      c.queue().postAfter(kScrollFractionPublishDelay, [weak] { publishPendingScrollFraction(weak); });
}

void restoreScrollPositionIfNeeded(Coordinator& c, EditorTextSurface& surface, double fraction) {
  const platform::Seconds requestedAt = c.now();
  if (c.hasRestoredScrollPosition) return;
  if (!canWriteScroll(c, ScrollOwner::idle, u"restoreScrollPositionIfNeeded")) {
    giveUpStoredScroll(c, requestedAt);
    return;
  }
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.queue().post([weak, view = &surface, fraction, requestedAt] {
    restoreStoredScrollStep(weak, view, fraction, requestedAt);
  });
}

void applyStoredScrollFraction(Coordinator& c, EditorTextSurface& surface, ScrollOwner owner,
                               std::u16string_view caller, double fraction) {
  platform::ClipView* clip = surface.clipView();
  if (!canWriteScroll(c, owner, caller) || !clip) return;
  const std::optional<ReliableScrollGeometry> reliable = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
  const double maxY =
      reliable ? reliable->maxY : clip->documentSize().height - std::max(1.0, clip->bounds().height());
  if (!(maxY > 0)) return;
  // With a document height of 3000 and a viewport of 800, the fallback range is 2200, so 0.25 asks
  // for an offset of 550 before the clip view constrains it.
  const double f = fraction < kScrollFractionRestoreFloor ? 0 : std::min(fraction, 1.0);
  // Raised before the write and lowered by a posted task, so code that the scroll sets off in this
  // turn still finds it set.
  c.isApplyingStoredScrollPosition = true;
  const platform::Point target =
      clip->constrainBoundsRect(platform::Rect({clip->bounds().minX(), maxY * f}, clip->bounds().size)).origin;
  clip->scrollToPoint(target);
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.queue().post([weak] {
    if (const auto self = weak.lock()) self->isApplyingStoredScrollPosition = false;
  });
}

}  // namespace wrenloft
