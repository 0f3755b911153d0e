/*
 * Gives the editor one object for its scroll work and passes nearly all of it to free functions of
 * the same names in the namespace. The methods adapt their arguments on the way: they wrap a
 * surface's clip view or visible text in short-lived adapters, fill in a fixed owner or flag, or
 * supply a timing callback. State stays on the coordinator and surface handed in with a call, and
 * none is kept here.
 */
#include "editor/scroll/editor_scroll.h"

#include "editor/editor_coordinator.h"
#include "editor/editor_text_surface.h"
#include "editor/scroll/clip_view_events.h"
#include "editor/scroll/geometry_trust.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/launch_selection.h"
#include "editor/scroll/range_reveal.h"
#include "editor/scroll/resize_restore.h"
#include "editor/scroll/scroll_anchors.h"
#include "editor/scroll/scroll_fraction.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_settled.h"
#include "editor/scroll/startup_estimates.h"
#include "editor/editor_fonts.h"
#include "editor/scroll/visible_characters.h"
#include "editor/scroll/visible_position.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;

// Sets up both reactions to a changing viewport: scroll handling through the clip view's bounds,
// and the restore after a resize. The editor value is not needed for either.
void EditorScroll::installHandlers(Coordinator& c, EditorTextSurface& surface, const WrenloftTextEditor&) {
  observeClipViewBounds(c, surface);
  installResizeRestoreHandlers(c, surface, u"viewportResizeRestoreHandler");
}

bool EditorScroll::isLaunchRestoreActive(Coordinator& c, platform::Seconds now) {
  // The namespace must be spelled out here and in the other forwarding methods. The member's name
  // hides the free function, so an unqualified call with these arguments would find this method
  // again and never end.
  return wrenloft::isLaunchRestoreActive(c, now);
}

void EditorScroll::configureLaunchRestore(Coordinator& c, const std::u16string& source,
                                          const std::optional<platform::Range16>& selection, double scrollFraction) {
  wrenloft::configureLaunchRestore(c, source, selection, scrollFraction);
}

// No clip view gives nullopt, the same answer as geometry that could not be made, so callers have
// one case to handle.
std::optional<ReliableScrollGeometry> EditorScroll::reliableScrollGeometry(EditorTextSurface& surface) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) return std::nullopt;
  return makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
}

// Writing is asked for on behalf of an owner, while publishing below is asked for by caller alone.
// A scroll that may be written may therefore still be held back from the store.
bool EditorScroll::canWriteScroll(Coordinator& c, ScrollOwner owner, std::u16string_view caller) {
  return wrenloft::canWriteScroll(c, owner, caller);
}

bool EditorScroll::canPublishScroll(Coordinator& c, std::u16string_view caller) {
  return wrenloft::canPublishScroll(c, caller);
}

// A caller pairs this with endScrollOwnership, using the same owner and reason, on each way out.
// performResizeSelectionCentering follows that pattern with its early return.
void EditorScroll::beginScrollOwnership(Coordinator& c, ScrollOwner owner, std::u16string_view reason) {
  wrenloft::beginScrollOwnership(c, owner, reason);
}

void EditorScroll::endScrollOwnership(Coordinator& c, ScrollOwner owner, std::u16string_view reason) {
  wrenloft::endScrollOwnership(c, owner, reason);
}

bool EditorScroll::isVisibleGeometryTrusted(Coordinator& c, std::u16string_view caller, EditorTextSurface* surface) {
  platform::ClipView* clip = surface ? surface->clipView() : nullptr;
  // Without a surface or a clip view the question is still asked, with null geometry, so the free
  // function decides what that means for trust.
  if (!clip) return wrenloft::isVisibleGeometryTrusted(c, caller, nullptr);
  // Lives only for this call, so the pointer to it must not be kept by the function that receives
  // it.
  const ClipViewScrollGeometry geometry(*clip);
  return wrenloft::isVisibleGeometryTrusted(c, caller, &geometry);
}

// The flag lets a reading taken during active scrolling be an estimate. The scroll handler passes
// true, while the resize centering, which judges a finished scroll, passes false.
VisibleRangeReading EditorScroll::visibleCharacterRange(Coordinator& c, EditorTextSurface& surface,
                                                        bool allowActiveScrollEstimate) {
  // Wraps the surface for this one reading and is gone when the call returns. The result is
  // returned by value.
  SurfaceVisibleTextView view(surface);
  return wrenloft::visibleCharacterRange(c, view, allowActiveScrollEstimate);
}

void EditorScroll::preserveVisiblePosition(Coordinator& c, EditorTextSurface& surface, bool anchorCaret,
                                           ScrollOwner owner, std::u16string_view caller,
                                           const std::function<void()>& restyle) {
  // The order differs from this method's: the surface comes first and the coordinator goes in as a
  // pointer. The restyle callback is handed on, not run here.
  wrenloft::preserveVisiblePosition(surface, anchorCaret, &c, owner, caller, restyle);
}

void EditorScroll::scheduleScrollSettled(Coordinator& c, platform::Seconds delay) {
  wrenloft::scheduleScrollSettled(c, delay);
}

void EditorScroll::scrollToDocumentBottomIfStillEditingNearEnd(Coordinator& c, EditorTextSurface& surface) {
  wrenloft::scrollToDocumentBottomIfStillEditingNearEnd(c, surface);
}

// The editor value comes from the caller here, whereas selectedLineRect below reads it from the
// coordinator.
bool EditorScroll::applyPendingSelectionIfNeeded(Coordinator& c, EditorTextSurface& surface,
                                                 const WrenloftTextEditor& value) {
  return wrenloft::applyPendingSelectionIfNeeded(c, surface, value);
}

void EditorScroll::restoreScrollPositionIfNeeded(Coordinator& c, EditorTextSurface& surface, double fraction) {
  wrenloft::restoreScrollPositionIfNeeded(c, surface, fraction);
}

bool EditorScroll::canWriteResizeScroll(Coordinator& c, std::u16string_view caller) {
  // The same check as canWriteScroll with the owner fixed to resize, so that resize code only has
  // to name itself.
  return wrenloft::canWriteScroll(c, ScrollOwner::resize, caller);
}

double EditorScroll::estimatedLineHeight(const WrenloftTextEditor& value, std::u16string_view text, int64_t location,
                                         int64_t length, double width) {
  // Answers 0 before a font is resolved. A caller must take 0 as no estimate and not as a line
  // height to divide by.
  if (text.empty() || length < 1) return 0;
  // The figures come from the resolved font and the configured line height, so the estimate needs
  // no layout.
  const EstimateFigures figures = estimateFigures(resolveFont(value.fontChoice, value.fontSize), value.editorLineHeight);
  return wrenloft::estimatedLineHeight(text, location, length, width, figures);
}

std::optional<double> EditorScroll::selectedLineRect(Coordinator& c, EditorTextSurface& surface, double contentHeight) {
  const WrenloftTextEditor& value = c.editorValue();
  // Taken once, before the work starts. If the callback runs more than once, each report is timed
  // from this same moment and the durations overlap.
  const platform::Seconds start = c.now();
  // The callback captures the start time and the value by reference, so it may only be called
  // while this method is running. Without a timing hook it does nothing.
  return wrenloft::selectedLineRect(surface, contentHeight, [&](std::u16string detail) {
    if (value.recordStartupTimingDuration) {
      value.recordStartupTimingDuration(u"layoutManager ensureLayout calls", start, std::move(detail));
    }
  });
}

std::optional<WrenloftTextEditor::ScrollAnchor> EditorScroll::captureScrollAnchor(Coordinator& c,
                                                                                EditorTextSurface& surface,
                                                                                bool atSelection) {
  // The short form allows estimates. A caller that needs a measured anchor has to use the overload
  // below and pass false.
  return wrenloft::captureScrollAnchor(c, surface, atSelection, true);
}

std::optional<WrenloftTextEditor::ScrollAnchor> EditorScroll::captureScrollAnchor(Coordinator& c,
                                                                                EditorTextSurface& surface,
                                                                                bool atSelection, bool allowEstimate) {
  return wrenloft::captureScrollAnchor(c, surface, atSelection, allowEstimate);
}

// The generation goes through unchanged and is not checked here. Whether this restore still
// belongs to the current resize is left to the function called.
void EditorScroll::performLayoutResizeAnchorRestore(Coordinator& c, EditorTextSurface& surface, int64_t generation,
                                                    const WrenloftTextEditor::ScrollAnchor& anchor,
                                                    std::u16string_view reason, bool isSelectionAnchor,
                                                    platform::Seconds delay) {
  wrenloft::performLayoutResizeAnchorRestore(c, surface, generation, anchor, reason, isSelectionAnchor, delay);
}

}  // namespace wrenloft
