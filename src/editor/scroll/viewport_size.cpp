/*
 * Tells a real change of viewport size from jitter and, once the sizes have settled, asks the
 * coordinator's restore handler to put the view back; separately it forwards reading progress to
 * the editor's hook. The last accepted size and the pending work item live on the coordinator, so
 * each accepted change replaces what the one before left. The owner gate is asked when the change
 * is seen and again when the delayed work runs, because ownership can change in between.
 */
#include "editor/scroll/viewport_size.h"

#include <cmath>

#include "editor/diagnostic_text.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;

std::u16string sizeText(platform::Size size) {
  return editor::oneDecimalText(size.width) + u"x" + editor::oneDecimalText(size.height);
}

void runSettledResize(const std::weak_ptr<Coordinator>& weak, EditorTextSurface* surface) {
  const std::shared_ptr<Coordinator> c = weak.lock();
  // The raw surface pointer is only compared with the coordinator's current one, not dereferenced,
  // so a surface replaced during the delay ends the run here.
  if (!c || !surface || c->surface() != surface) return;
  if (!canWriteScroll(*c, ScrollOwner::resize, u"handleViewportSizeChangeIfNeeded(delayed)")) {
    scroll_reports::resizeEvent(*c, [] {
      return std::u16string(u"[launch-owned] delayed resize centering skipped because launch owns scroll");
    });
    return;
  }
  if (c->viewportResizeRestoreHandler) c->viewportResizeRestoreHandler(u"viewportBoundsChange");
}

}  // namespace

void handleViewportSizeChangeIfNeeded(Coordinator& c, const platform::ClipView& clip) {
  const platform::Size size = clip.bounds().size;
  const platform::Size stored = c.lastObservedViewportSize;
  if (stored.width == 0 && stored.height == 0) {
    c.lastObservedViewportSize = size;
    return;
  }
  // Measured from the last accepted size, so slow drift adds up: with 800 stored, 801.5 is ignored
  // and 802.5 then counts.
  if (!(std::fabs(size.width - stored.width) > kViewportSizeChangeThreshold) &&
      !(std::fabs(size.height - stored.height) > kViewportSizeChangeThreshold)) {
    return;
  }
  // Stored before the checks below, so a change skipped during launch is not seen again at the
  // same size.
  c.lastObservedViewportSize = size;
  EditorTextSurface* surface = c.surface();
  if (!surface) return;
  if (!canWriteScroll(c, ScrollOwner::resize, u"handleViewportSizeChangeIfNeeded")) {
    scroll_reports::resizeEvent(c, [&] {
      return u"[launch-owned] viewport size change " + sizeText(stored) + u" -> " + sizeText(size) +
             u" seen while launch owns scroll; resize restore skipped";
    });
    return;
  }
  if (c.viewportResizeWorkItem) c.viewportResizeWorkItem->cancel();
  scroll_reports::resizeEvent(c, [&] {
    return u"[user-resize] viewport changed " + sizeText(stored) + u" -> " + sizeText(size) +
           u"; scheduling centering";
  });
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.viewportResizeWorkItem =
      c.queue().postAfter(kViewportResizeSettleDelay, [weak, surface] { runSettledResize(weak, surface); });
}

void publishLiveViewportProgress(Coordinator& c, std::u16string_view caller, double progress) {
  if (c.launchOwnsScroll(c.now())) return;
  const auto& hook = c.editorValue().onLiveViewportProgressChange;
  if (!hook) return;
  const double clamped = progress > 1 ? 1.0 : progress > 0 ? progress : 0.0;  // NaN reads as the top
  hook(clamped, u"caller=" + std::u16string(caller) + u" preview=" + (c.isPreviewOpen ? u"open" : u"closed"));
}

}  // namespace wrenloft
