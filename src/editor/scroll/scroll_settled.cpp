/*
 * Keeps one delayed refresh alive while the editor is busy and settles the scroll state once it
 * has been quiet. Scheduling replaces the pending work item; when that item runs, it either
 * schedules itself again or clears the scrolling state and then asks for styling suited to the
 * text's length.
 */
#include "editor/scroll/scroll_settled.h"

#include <algorithm>

#include "editor/edit_style_ranges.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

// A refresh that runs at its deadline has had its quiet, though the clock's sums may round below.
constexpr platform::Seconds kClockRounding = 1e-9;

void scheduleScrollSettled(Coordinator& c, platform::Seconds delay) {
  c.isActivelyScrolling = true;
  if (c.scrollSettledWorkItem) c.scrollSettledWorkItem->cancel();
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.scrollSettledWorkItem = c.queue().postAfter(delay, [weak, delay] { scrollSettledStyleRefresh(weak, delay); });
}

void scrollSettledStyleRefresh(const std::weak_ptr<Coordinator>& weak, platform::Seconds delay) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  if (!c) return;
  const platform::Seconds quiet = c->now() - c->lastEditorActivityAt;
  if (quiet + kClockRounding < delay) {
    // With a delay of 0.55 and 0.20 of quiet, the next run comes in 0.35, and 0.35 is then the
    // quiet it tests. With 0.50 of quiet, the remaining 0.05 is raised to 0.12.
    scheduleScrollSettled(*c, std::max(delay - quiet, kScrollSettleMinimumDelay));
    return;
  }
  c->isActivelyScrolling = false;
  c->lastScrollSettledAt = c->now();
  c->scrollSettledWorkItem.reset();
  c->scrollSoftStyledRangeRecords.clear();

  // The view the bounds observer follows, when it is still this editor's.
  EditorTextSurface* surface = c->surface();
  EditorTextSurface* tracked =
      surface && c->trackedClipView && surface->clipView() == c->trackedClipView ? surface : nullptr;
  if (!c->isDebugDisableFullStylePassWhileTyping && c->lastKnownTextLength < editor::kLargeTextLength) {
    // The scroll already counts as settled here, so untrusted geometry skips only the style pass.
    if (!c->scroll().isVisibleGeometryTrusted(*c, u"scrollSettledStyleRefresh", tracked)) return;
    if (c->styleHandler) c->styleHandler(std::nullopt, LatencyStylePassScope::visible);
    return;
  }
  if (tracked) c->styling().scheduleTemporaryMarkdownFeedback(*c, *tracked, platform::Range16{0, 0}, u"scrollSettled");
}

}  // namespace wrenloft
