/*
 * Dims text by laying a temporary foreground colour over the gaps between the caret's paragraph
 * and the search matches. The coordinator holds the shared state: the recorded overlay range tells
 * a later call what to clear after a scroll or once focus is off. A scroll posts a delayed item,
 * which calls the installed handler, which in turn lays the overlay. The handler works on its own
 * copy of the editor value, so it must be installed again for a changed value to take effect.
 */
#include "editor/styling/ambient_focus.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <string>
#include <vector>

#include "editor/styling/style_pass.h"
#include "editor/styling/visible_range.h"
#include "platform/text/attributes.h"
#include "platform/text/range_ops.h"

namespace wrenloft {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;

namespace {

constexpr platform::Seconds kScrollRefreshInterval = 0.1;

// Rounds to a step of 1/255: 0.58 becomes 148/255 and 0.42 becomes 107/255.
platform::Rgba white(double w) {
  const double v = std::round(w * 255) / 255;
  return {v, v, v, 1};
}

// Stays true after focus is turned off while an overlay is still recorded, so a refresh can get
// through to remove it.
bool overlayWanted(const Coordinator& c) { return c.isAmbientFocusEnabled || c.lastAmbientOverlayRange.has_value(); }

}  // namespace

platform::Color ambientFocusDimColor() { return platform::Color::dynamic(white(0.58), white(0.42)); }

void applyAmbientFocusOverlay(EditorTextSurface& surface, std::optional<Range16> range, Coordinator& c,
                              const WrenloftTextEditor& value, std::u16string_view caller) {
  const std::u16string& text = surface.textStorage().string();
  const auto n = static_cast<int64_t>(text.size());
  if (n < 1) {
    c.lastAmbientOverlayRange.reset();
    c.lastAmbientActiveParagraphRange.reset();
    return;
  }
  if (!value.isAmbientFocusEnabled || value.isPlainEditorMode) {
    if (c.lastAmbientOverlayRange) {
      // The text may have shrunk since the range was recorded, so the range is cut to the present
      // length.
      if (const std::optional<Range16> laid = nonEmptyPartInText(*c.lastAmbientOverlayRange, n)) {
        removeTemporaryMarkdownAttributes(surface, *laid);
      }
    }
    c.lastAmbientOverlayRange.reset();
    c.lastAmbientActiveParagraphRange.reset();
    return;
  }

  Range16 overlay;
  Range16 clearing;
  if (!range) {
    // Returning here leaves both the dimming already laid and its record as they were.
    if (!c.scroll().isVisibleGeometryTrusted(c, caller, &surface)) return;
    SurfaceVisibleTextView view(surface);
    overlay = visibleParagraphRange(view, {0, n});
    // Dimming that scrolled out of view goes too.
    clearing = c.lastAmbientOverlayRange ? platform::unionRange(overlay, *c.lastAmbientOverlayRange) : overlay;
  } else {
    overlay = platform::overlap(*range, {0, n});
    clearing = overlay;
  }
  // Comes before the new dimming, since a paragraph that has just become active may still be grey
  // from the last call.
  if (const std::optional<Range16> k = nonEmptyPartInText(clearing, n)) removeTemporaryMarkdownAttributes(surface, *k);
  if (overlay.empty()) {
    c.lastAmbientOverlayRange.reset();
    c.lastAmbientActiveParagraphRange.reset();
    return;
  }

  const Range16 active = paragraphRangeAtLocation(text, surface.selectedRange().location);
  std::vector<Range16> kept;
  const auto keep = [&](Range16 r) {
    const std::optional<Range16> cut = platform::intersection(r, overlay);
    if (cut && cut->length > 0) kept.push_back(*cut);
  };
  keep(active);
  if (value.activeSearchRange) keep(*value.activeSearchRange);
  // The matches are the find's: sorted by location and never nested, so only the slice that can
  // meet the overlay is visited (a screen among a million units of matches).
  const std::vector<Range16>& matches = value.searchRanges;
  const auto byLocation = [](Range16 r, int64_t at) { return r.location < at; };
  // Finds the first match starting at or after the overlay's start; the loop below it steps back
  // over earlier ones that reach into the overlay.
  auto first = std::lower_bound(matches.begin(), matches.end(), overlay.location, byLocation);
  while (first != matches.begin() && std::prev(first)->end() > overlay.location) --first;
  const auto last = std::lower_bound(first, matches.end(), overlay.end(), byLocation);
  for (auto it = first; it != last; ++it) keep(*it);
  std::sort(kept.begin(), kept.end(), [](Range16 a, Range16 b) { return a.location < b.location; });

  platform::LayoutManager& layout = surface.layoutManager();
  const platform::AttributeValue dim = ambientFocusDimColor();
  // `v` is the end of the part already settled. For an overlay of {0, 100} with {20, 10} and {25,
  // 15} kept, {0, 20} and {40, 60} are dimmed. The max keeps `v` from stepping back when a match
  // lies inside the active paragraph.
  int64_t v = overlay.location;
  for (const Range16& x : kept) {
    if (v < x.location) layout.addTemporaryAttribute(platform::attr::kForegroundColor, dim, {v, x.location - v});
    v = std::max(v, x.end());
  }
  if (v < overlay.end()) layout.addTemporaryAttribute(platform::attr::kForegroundColor, dim, {v, overlay.end() - v});

  // Without a range the old overlay was cleared above, so the record can simply be replaced.
  if (!range || !c.lastAmbientOverlayRange) {
    c.lastAmbientOverlayRange = overlay;
  } else {
    // A ranged call (a selection jump) may grey a span the record does not hold yet; keeping it in
    // the record lets turning focus off clear it before the next scroll.
    c.lastAmbientOverlayRange = platform::unionRange(*c.lastAmbientOverlayRange, overlay);
  }
  c.lastAmbientActiveParagraphRange = active;
}

void installAmbientFocusHandler(Coordinator& coordinator, const WrenloftTextEditor& value, std::u16string_view caller) {
  // The coordinator stores this handler, so an owning pointer in it would keep the coordinator
  // alive through itself.
  std::weak_ptr<Coordinator> weak = coordinator.weak_from_this();
  coordinator.ambientFocusHandler = [weak, value, name = std::u16string(caller)](std::optional<Range16> range) {
    auto self = weak.lock();
    if (!self || !self->surface()) return;
    if (!overlayWanted(*self)) return;
    EditorTextSurface& surface = *self->surface();
    if (!range && !self->scroll().isVisibleGeometryTrusted(*self, name, &surface)) return;
    applyAmbientFocusOverlay(surface, range, *self, value, name);
  };
}

void scheduleAmbientScrollOverlayRefresh(Coordinator& c) {
  if (!overlayWanted(c) || !c.surface()) return;
  if (!c.scroll().isVisibleGeometryTrusted(c, u"scheduleAmbientScrollOverlayRefresh", c.surface())) return;
  if (c.ambientScrollOverlayWorkItem && !c.ambientScrollOverlayWorkItem->isCancelled()) return;
  // With the last refresh at 10.00 and the clock at 10.03 the wait is 0.07; from 10.10 on it is 0.
  const platform::Seconds delay = std::max(c.lastAmbientScrollOverlayRefreshAt - c.now() + kScrollRefreshInterval, 0.0);
  std::weak_ptr<Coordinator> weak = c.weak_from_this();
  c.ambientScrollOverlayWorkItem = c.queue().postAfter(delay, [weak] {
    auto self = weak.lock();
    if (!self) return;
    // Dropped ahead of the early return, since an item left here would make later scrolls return
    // without posting a refresh.
    self->ambientScrollOverlayWorkItem.reset();
    if (!overlayWanted(*self)) return;
    self->lastAmbientScrollOverlayRefreshAt = self->now();
    if (self->ambientFocusHandler) self->ambientFocusHandler(std::nullopt);
  });
}

}  // namespace wrenloft
