/*
 * Decides what a viewport resize does to the writer's place and queues the passes that carry it
 * out. handleViewportResizeRestore tries an anchor restore for a focused editor, turns to
 * centering when the caret is near the visible characters, and otherwise only reports. Both plans
 * raise resizeRestoreGeneration and hand the new number to their passes.
 * installResizeRestoreHandlers stores the entry points on the coordinator, bound to one surface
 * and idle once the coordinator has another.
 */
#include "editor/scroll/resize_restore.h"

#include <algorithm>
#include <memory>

#include "editor/diagnostic_text.h"
#include "editor/scroll/caret_centering.h"
#include "editor/scroll/scroll_anchors.h"
#include "editor/scroll/scroll_ownership.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/visible_characters.h"
#include "editor/styling/visible_range.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// Runs `pass` for each delay of the table, the first on the next turn; the blocks are never
// cancelled, the generation alone makes them idle.
template <typename Pass>
void schedulePasses(Coordinator& c, EditorTextSurface& surface, Pass pass) {
  // The delays count from this call, not from one another, so the passes fall due at 0, 0.12, 0.28
  // and 0.65 s. Each block has its own copy of the pass; state the passes must share has to sit
  // behind a pointer.
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  for (const platform::Seconds delay : kResizeRestorePassDelays) {
    auto block = [weak, view = &surface, delay, pass] {
      const std::shared_ptr<Coordinator> self = weak.lock();
      // The surface is held by raw pointer and compared with the current one before it is used.
      if (!self || self->surface() != view) return;
      pass(*self, *view, delay);
    };
    if (delay == 0) {
      c.queue().post(std::move(block));
    } else {
      (void)c.queue().postAfter(delay, std::move(block));
    }
  }
}

}  // namespace

void handleViewportResizeRestore(Coordinator& c, EditorTextSurface& surface, std::u16string_view reason,
                                 std::u16string_view caller) {
  if (!surface.clipView()) return;
  if (!canWriteScroll(c, ScrollOwner::resize, caller)) return;
  const int64_t length = surface.length();
  const Range16 selected = surface.selectedRange();
  const int64_t location = std::clamp<int64_t>(selected.location, 0, length);
  const Range16 selection{location,
                          std::min(std::max<int64_t>(selected.length, 0), std::max<int64_t>(length - location, 0))};
  // An empty text ends here without a report and without a new generation, so passes already
  // queued keep theirs.
  if (length == 0) return;

  SurfaceVisibleTextView view(surface);
  const std::optional<std::u16string> description = visibleCharacterRange(c, view, false).rangeDescription;
  // The visible range arrives as text and is parsed back; if that yields nothing, the caret counts
  // as off screen.
  const std::optional<Range16> visible = rangeFromDescription(description);
  // Only the start of the selection is tested. With characters 100 to 500 visible, a caret from 76
  // to 524 counts as on screen.
  const bool onScreen = visible && visible->length > 0 &&
                        std::max<int64_t>(visible->location - kResizeSelectionOnScreenMargin, 0) <= location &&
                        location <= visible->end() + kResizeSelectionOnScreenMargin;
  // Either one is enough: an editor in the key window counts as focused even when it lacks the
  // keyboard focus.
  const bool focused = surface.hasKeyboardFocus() || surface.isInKeyWindow();
  // Captures by reference, so it may be called only within this function. Both plans call it after
  // raising the generation, and the report then shows the new number.
  const auto decisionReport = [&](std::u16string_view decision, std::optional<int64_t> anchor) {
    scroll_reports::resizeEvent(c, [&] {
      return u"[user-resize] resize restore " + std::u16string(decision) + u" generation=" +
             editor::decimalText(c.resizeRestoreGeneration) + u" reason=" + std::u16string(reason) + u" selection=" +
             editor::rangeText(selection) + u" anchor=" + (anchor ? editor::decimalText(*anchor) : u"nil") +
             u" onScreen=" + (onScreen ? u"true" : u"false") + u" visible=" + description.value_or(u"nil") +
             u" firstLine=" + (visible ? lineSnippetAtLocation(visible->location, surface.string()) : std::nullopt)
                                  .value_or(u"nil");
    });
  };

  if (focused) {
    // When no anchor can be captured, a focused editor goes on to the on-screen test below.
    if (const std::optional<ScrollAnchor> captured = captureScrollAnchor(c, surface, true, true)) {
      const int64_t generation = ++c.resizeRestoreGeneration;
      decisionReport(u"focused selection anchor scheduled", captured->characterLocation);
      // Only the character is kept from the capture. Its offset and ratio are replaced, so the
      // caret goes to the fixed ratio wherever it stood before.
      const ScrollAnchor anchor{captured->characterLocation, 0, kCaretAnchorViewportRatio};
      // The reason is copied into a string, because the view passed in may no longer be valid when
      // the delayed passes run.
      schedulePasses(c, surface, [generation, anchor, reason = std::u16string(reason) + u" focusedSelection"](
                                     Coordinator& self, EditorTextSurface& view, platform::Seconds delay) {
        performResizeAnchorRestore(self, view, generation, anchor, reason, delay);
      });
      return;
    }
  }
  if (onScreen) {
    const int64_t generation = ++c.resizeRestoreGeneration;
    decisionReport(u"centering scheduled", std::nullopt);
    // One decision object is shared by the four passes, so what one pass writes there the later
    // ones can read. It starts with the selection as it is now and an empty second member.
    auto decision = std::make_shared<ResizeCenteringDecision>(ResizeCenteringDecision{selection, std::nullopt});
    schedulePasses(c, surface, [generation, decision, reason = std::u16string(reason)](
                                   Coordinator& self, EditorTextSurface& view, platform::Seconds delay) {
      performResizeSelectionCentering(self, view, generation, reason, delay, decision);
    });
    return;
  }
  // No generation is raised here, so passes queued by an earlier decision can still run.
  decisionReport(u"centering skipped: selection off screen", std::nullopt);
}

void installResizeRestoreHandlers(Coordinator& c, EditorTextSurface& surface, std::u16string_view caller) {
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // The caller's label is copied, as the handler outlives this call.
  c.viewportResizeRestoreHandler = [weak, view = &surface, caller = std::u16string(caller)](std::u16string reason) {
    const std::shared_ptr<Coordinator> self = weak.lock();
    if (!self || self->surface() != view) return;
    handleViewportResizeRestore(*self, *view, reason, caller);
  };
  c.caretAnchorCaptureHandler = [weak, view = &surface]() -> std::optional<ScrollAnchor> {
    const std::shared_ptr<Coordinator> self = weak.lock();
    // Yields no anchor once the coordinator is gone, shows another surface, or the view has no
    // clip view.
    if (!self || self->surface() != view || !view->clipView()) return std::nullopt;
    return captureScrollAnchor(*self, *view, true, true);
  };
}

}  // namespace wrenloft
