/*
 * Takes the selection the store asks for and either hands it to the launch restore or sets it
 * directly. applyPendingSelectionIfNeeded clamps the request, then drops it, defers it or sets it,
 * and both launch routes meet in scheduleLaunchSelectionRestore. That function does nothing once
 * launchRestoreFinalScheduled is set; before that it selects, reveals the window and queues the
 * caret window's styling ahead of the first geometry pass. A consumed request returns true, and
 * its two bindings are cleared by a posted block.
 */
#include "editor/scroll/launch_selection.h"

#include <algorithm>
#include <cstdlib>

#include "editor/scroll/launch_geometry.h"
#include "editor/scroll/launch_restore.h"
#include "editor/scroll/range_reveal.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll/visible_characters.h"
#include "editor/styling/visible_range.h"
#include "store/wrenloft_store.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

// The second number is the end, not the length: {10, 5} prints as 10-15.
std::u16string rangeText(Range16 r) {
  return scroll_reports::decimal(r.location) + u"-" + scroll_reports::decimal(r.location + r.length);
}

void report(const Coordinator& c, std::u16string_view outcome, Range16 r) {
  scroll_reports::launchEvent(c, [&] { return u"pending selection " + std::u16string(outcome) + u" " + rangeText(r); });
}

// The bindings are written on the next turn, outside the view update that read them; both are
// captured now and written whatever the store holds by then.
void clearPendingSelection(Coordinator& c, const WrenloftTextEditor& value) {
  c.queue().post([selection = value.pendingSelection, scroll = value.pendingSelectionShouldScroll] {
    selection.write(std::nullopt);
    scroll.write(false);
  });
}

// Whether a pending selection is the launch selection (or touches it), rather than a stale one.
bool belongsToLaunchSelection(const Coordinator& c, Range16 clamped) {
  // With no launch selection nothing belongs to it, so a scrolling request is dropped for as long
  // as the launch owns the view.
  if (!c.launchRestoreSelection) return false;
  const Range16 launch = *c.launchRestoreSelection;
  // If either range has a length, overlapping or touching at an end is enough: a launch selection
  // {10, 5} ends at 15, so a caret at 15 matches and one at 16 does not.
  if (launch.length != 0 || clamped.length != 0) {
    return launch.location + launch.length >= clamped.location && clamped.location + clamped.length >= launch.location;
  }
  // Two carets match at a distance of 0 or 1: a launch caret at 100 accepts 99 to 101.
  return std::llabs(clamped.location - launch.location) < kLaunchCaretProximity;
}

}  // namespace

// The location is clamped first and the length then cut to what is left after it. With a length of
// 100, {95, 20} becomes {95, 5}, {120, 4} becomes the caret {100, 0}, and {-3, 5} becomes {0, 5},
// its length kept.
Range16 clampSelection(Range16 selection, int64_t length) {
  const int64_t location = std::min(std::max<int64_t>(selection.location, 0), length);
  const int64_t span = std::min(std::max<int64_t>(selection.length, 0), std::max<int64_t>(length - location, 0));
  return {location, span};
}

bool applyPendingSelectionIfNeeded(Coordinator& c, EditorTextSurface& surface, const WrenloftTextEditor& value) {
  const std::optional<Range16> pending = value.pendingSelection();
  if (!pending) return false;
  const int64_t length = surface.length();
  const Range16 clamped = clampSelection(*pending, length);
  // Done before the ownership test below, so that a completed launch whose geometry is now sane no
  // longer causes this request to be dropped.
  if (platform::ClipView* clip = surface.clipView()) {
    const ClipViewScrollGeometry geometry(*clip);
    releaseLaunchScrollOwnershipOnSaneGeometry(c, &geometry, u"applyPendingSelectionIfNeeded");
  }
  const bool shouldScroll = value.pendingSelectionShouldScroll();
  // Called for dropped requests too, since it comes before the branches that decide.
  if (const auto& hook = value.markLatencySelectionScrollRequested) hook(shouldScroll);
  const platform::Seconds now = c.now();
  const bool fromSelection = c.launchRestoreSource == kLaunchRestoreFromSelection;

  // This branch and the next two concern scrolling requests only. A request that does not ask for
  // a scroll passes them and is set at once, even while the launch owns the view.
  if (shouldScroll && c.launchOwnsScroll(now) && !belongsToLaunchSelection(c, clamped)) {
    clearPendingSelection(c, value);
    report(c, u"dropped: not the launch selection", clamped);
    return true;
  }
  // The scheduled restore already holds its selection, so a later scrolling request is consumed
  // without changing it.
  if (shouldScroll && fromSelection && c.launchRestoreFinalScheduled && !c.launchRestoreCompleted) {
    clearPendingSelection(c, value);
    report(c, u"dropped: launch restore already scheduled", clamped);
    return true;
  }
  // Asking whether the restore is active can itself complete an expired one, so the completion
  // flag is read after that call. From 100,000 units the selection is left to the scheduling; a
  // text of 99,999 goes on to the direct set below.
  if (shouldScroll && isLaunchRestoreActive(c, now) && fromSelection && c.launchRestoreSelection &&
      !c.didRevealApproximateLaunchRestore && !c.launchRestoreCompleted && length >= kLaunchDeferredSetLength) {
    c.suppressStoredScrollRestoreUntil = now + kLaunchStoredScrollSuppression;
    c.hasRestoredScrollPosition = true;
    scheduleLaunchSelectionRestore(c, surface, clamped);
    clearPendingSelection(c, value);
    report(c, u"deferred to the launch restore", clamped);
    return true;
  }

  // Set here because the scheduling below can return early without selecting anything.
  surface.setSelectedRange(clamped);
  report(c, u"set", clamped);
  if (shouldScroll && isLaunchRestoreActive(c, c.now())) {
    // Both fields are written ahead of the scheduling, whose early return would leave them
    // untouched.
    c.suppressStoredScrollRestoreUntil = c.now() + kLaunchStoredScrollSuppression;
    c.hasRestoredScrollPosition = true;
    scheduleLaunchSelectionRestore(c, surface, clamped);
    styleLaunchCaretParagraph(c, surface, clamped.location, clamped.length);
    clearPendingSelection(c, value);
    return true;
  }
  if (shouldScroll) {
    platform::ClipView* clip = surface.clipView();
    // The optional keeps the geometry alive during the visibility test; without a clip view the
    // test gets a null pointer.
    std::optional<ClipViewScrollGeometry> geometry;
    if (clip) geometry.emplace(*clip);
    if (!isCharacterLocationVisible(clamped.location, surface, geometry ? &*geometry : nullptr,
                                    kPendingSelectionVisibilityMargin)) {
      // The scroll runs under the search owner and may be refused by the scroll gate; the
      // selection set above stays in either case.
      scrollPreciseRangeToVisible(c, surface, clamped.location, clamped.length, WrenloftTextEditor::ScrollOwner::search);
    }
    styleLaunchCaretParagraph(c, surface, clamped.location, clamped.length);
  }
  // Reached also when no scroll was asked for or none was needed.
  c.hasRestoredScrollPosition = true;
  clearPendingSelection(c, value);
  return true;
}

void scheduleLaunchSelectionRestore(Coordinator& c, EditorTextSurface& surface, std::optional<Range16> selection) {
  if (!isLaunchRestoreActive(c, c.now()) || c.launchRestoreFinalScheduled) return;
  // A selection passed in replaces the configured one; none keeps it.
  if (selection) c.launchRestoreSelection = selection;
  std::optional<Range16> applied;
  if (c.launchRestoreSelection) {
    // Clamped again, since the configured selection need not fit the text now in the surface.
    applied = clampSelection(*c.launchRestoreSelection, surface.length());
    surface.setSelectedRange(*applied);
  }
  c.launchRestoreFinalScheduled = true;
  // Read after the increment, so the geometry pass queued below carries the generation that starts
  // here.
  const int64_t generation = ++c.launchRestoreFinalGeneration;
  scroll_reports::launchEvent(c, [&] {
    return u"launch selection restore scheduled generation=" + scroll_reports::decimal(generation) +
           u"; the saved scroll fraction is ignored, the selection is authoritative";
  });
  // Both flags are set before the reveal callback runs, so code it calls already finds the
  // position taken care of.
  c.hasRestoredScrollPosition = true;
  c.didRevealApproximateLaunchRestore = true;
  if (const auto& reveal = c.editorValue().markWindowReadyForDisplay) reveal();

  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  // An empty text has no window and queues no styling. Otherwise the styling is due at 0.02 s,
  // before the geometry pass at 0.05 s.
  if (const std::optional<Range16> window = launchCaretStyleWindow(c, surface)) {
    // Never kept or cancelled: the styling decides when it runs whether the pass is allowed.
    (void)c.queue().postAfter(kLaunchCaretWindowStyleDelay, [weak, range = *window] {
      const std::shared_ptr<Coordinator> self = weak.lock();
      if (self && self->styleHandler) self->styleHandler(range, LatencyStylePassScope::visible);
    });
  }
  // The raw pointer is compared with the coordinator's current surface before use; after a change
  // of surface the pass does nothing.
  EditorTextSurface* view = &surface;
  (void)c.queue().postAfter(kLaunchFirstGeometryPassDelay, [weak, view, generation, applied] {
    const std::shared_ptr<Coordinator> self = weak.lock();
    if (!self || self->surface() != view) return;
    scheduleLaunchGeometryPass(*self, LaunchPassState{generation, 0, kLaunchFirstPassBudget, 0, applied});
  });
}

std::optional<Range16> launchCaretStyleWindow(const Coordinator& c, EditorTextSurface& surface) {
  const int64_t length = surface.length();
  if (length <= 0) return std::nullopt;
  const int64_t n = std::min(length, kLaunchCaretWindowLength);
  const Range16 s = c.launchRestoreSelection.value_or(surface.selectedRange());
  // A caret at the very end counts as being on the last unit, so it always names an existing one.
  const int64_t caret = std::min(std::clamp<int64_t>(s.location, 0, length), length - 1);
  // Half the window goes before the caret, then the start is pulled back so the window keeps its
  // full length. In a text of 10,000 with the caret at 9,000, 6,000 is cut to 4,000 and the window
  // is {4000, 6000}.
  const int64_t start = std::min(std::max<int64_t>(caret - n / 2, 0), length - n);
  return Range16{start, n};
}

std::optional<Range16> launchCaretParagraphRange(std::u16string_view text, int64_t location) {
  const auto length = static_cast<int64_t>(text.size());
  if (length <= 0) return std::nullopt;
  const Range16 paragraph = paragraphRangeAtLocation(text, location);
  Range16 range;
  // Up to 5,000 units of text, the caret's paragraph is taken whole, even one of 4,000 units that
  // a longer text would have cut to a slice.
  if (length <= kLaunchCaretParagraphWholeText) {
    const int64_t start = std::clamp<int64_t>(paragraph.location, 0, length);
    range = {start, std::clamp<int64_t>(paragraph.location + paragraph.length, start, length) - start};
  } else if (paragraph.length <= kLaunchCaretParagraphSlice) {
    range = paragraph;
  } else {
    // The slice follows the caret, not the paragraph's bounds, and may begin before the paragraph
    // does. In a text of 10,000 with the caret at 9,500, the lead gives 8,000 and the cap gives
    // 7,000, so the slice is {7000, 3000}.
    const int64_t lead = (location <= 0 ? 0 : std::min(location, length - 1)) - kLaunchCaretParagraphLead;
    const int64_t start = std::min(std::max<int64_t>(lead, 0), length - kLaunchCaretParagraphSlice);
    range = {start, kLaunchCaretParagraphSlice};
  }
  if (range.length <= 0) return std::nullopt;
  return range;
}

// Only the location picks the paragraph; the length just travels on to the style pass as part of
// the selection.
void styleLaunchCaretParagraph(Coordinator& c, EditorTextSurface& surface, int64_t location, int64_t length) {
  const std::optional<Range16> range = launchCaretParagraphRange(surface.string(), location);
  if (!range) return;
  // Through the styling, which repaints the find highlights the pass resets there.
  c.styling().runStylePass(c, surface, Range16{location, length}, *range, LatencyStylePassScope::local, true,
                           kLaunchCaretParagraphSlice);
}

}  // namespace wrenloft
