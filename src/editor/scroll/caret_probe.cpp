/*
 * Measures where the caret's line sits in the viewport by trying sources in order until one gives
 * a usable rectangle. makeVisualCaretProbe lays out the caret's paragraph, asks the layout manager
 * about the caret's character and then the one before it, and falls back to probeThroughInputRect.
 * Each source is converted to document coordinates before measured turns it into a ratio, so
 * results from different paths compare directly. An empty probe means that nothing could be
 * measured.
 */
#include "editor/scroll/caret_probe.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "editor/diagnostic_text.h"
#include "editor/scroll/scroll_anchors.h"
#include "editor/scroll/scroll_reports.h"
#include "editor/scroll_geometry.h"

namespace wrenloft {
namespace {

using Coordinator = WrenloftTextEditor::Coordinator;
using platform::Range16;
using platform::Rect;

// Either the coordinator's clock and hook, or nothing.
struct ProbeTiming {
  // When null, now() gives 0 and report() does nothing, so the probe also works without a
  // coordinator.
  Coordinator* c = nullptr;
  platform::Seconds now() const { return c ? c->now() : 0; }
  void report(std::u16string label, platform::Seconds started, std::u16string detail) const {
    if (!c) return;
    if (const auto& hook = c->editorValue().recordStartupTimingDuration) hook(std::move(label), started, std::move(detail));
  }
};

EditorVisualCaretProbe measured(const Rect& rect, const Rect& visible, std::optional<Range16> glyphs,
                                std::u16string path) {
  // A line at 560 with the visible top at 200 and a height of 800 gives 0.45. A line above the
  // view gives a negative ratio. The floor of 1 keeps a collapsed view from dividing by zero.
  const double ratio = (rect.minY() - visible.minY()) / std::max(1.0, visible.height());
  EditorVisualCaretProbe probe;
  if (std::isfinite(ratio)) probe.ratio = ratio;
  probe.rect = rect;
  probe.glyphRange = glyphs;
  probe.details = u"path=" + path + u" lineY=" + editor::oneDecimalText(rect.minY()) + u" visibleY=" +
                  editor::oneDecimalText(visible.minY()) + u" visibleH=" + editor::oneDecimalText(visible.height());
  return probe;
}

}  // namespace

EditorVisualCaretProbe probeThroughInputRect(int64_t location, EditorTextSurface& surface, const Rect& visible) {
  platform::ClipView* clip = surface.clipView();
  const int64_t length = surface.length();
  if (!clip) return {};
  const int64_t caret = std::clamp<int64_t>(location, 0, length);
  // An empty range at the caret is tried first, then the character before it. At location 0 there
  // is none before it, so the second entry is the same empty range again.
  const Range16 candidates[] = {{caret, 0}, {std::max<int64_t>(caret - 1, 0), location > 0 ? 1 : 0}};
  for (const Range16& range : candidates) {
    if (range.location > length) continue;
    std::optional<Rect> rect = surface.inputRectForCharacterRange(range);
    if (!rect || !isMeasurableRect(*rect)) continue;
    // The input rectangle is relative to the visible area, so the clip view's origin is added to
    // match the layout path.
    rect->origin.x += clip->bounds().minX();
    rect->origin.y += clip->bounds().minY();
    return measured(*rect, visible, std::nullopt, u"inputRect");
  }
  return {};
}

EditorVisualCaretProbe makeVisualCaretProbe(int64_t location, int64_t selectionLength, EditorTextSurface& surface,
                                            Coordinator* c) {
  const ProbeTiming timing{c};
  const platform::Seconds t0 = timing.now();
  const std::u16string selectionText =
      u"selection=" + editor::rangeText(Range16{location, std::max<int64_t>(selectionLength, 0)});
  // Each return goes through here, so a probe that finds nothing is timed and reported too.
  const auto finish = [&](EditorVisualCaretProbe probe) {
    timing.report(u"visual caret probe", t0, selectionText + u" " + probe.details);
    return probe;
  };
  platform::ClipView* clip = surface.clipView();
  const int64_t length = surface.length();
  if (!clip || length <= 0) return finish({});
  const std::optional<ReliableScrollGeometry> geometry = makeReliableScrollGeometry(ClipViewScrollGeometry(*clip));
  const Rect visible = geometry ? geometry->visibleRect : clip->bounds();

  platform::LayoutManager& layout = surface.layoutManager();
  const int64_t caret = std::clamp<int64_t>(location, 0, length);
  // A caret at the end of the text has no character of its own, so the last character's paragraph
  // is used.
  const Range16 paragraph = layout.paragraphRangeForIndex(std::min(caret, length - 1));
  if (!paragraph.empty()) {
    const platform::Seconds started = timing.now();
    layout.ensureLayout(paragraph);
    timing.report(u"visual caret probe layout", started, u"paragraph=" + editor::rangeText(paragraph));
  }
  std::vector<int64_t> candidates;
  if (location < length) candidates.push_back(caret);
  // A caret at the end of the text has only this candidate, and one at 0 has only the character
  // after it.
  if (location > 0) candidates.push_back(caret - 1);
  for (const int64_t index : candidates) {
    const platform::Seconds started = timing.now();
    layout.ensureLayout(Range16{index, 1});
    timing.report(u"visual caret probe layout", started, u"character=" + editor::decimalText(index));
    Rect rect = layout.lineFragmentRectForGlyphAt(index);
    // The glyph's own bounds stand in when the line fragment cannot be measured. If they fail too,
    // the next candidate is tried.
    if (!isMeasurableRect(rect)) rect = layout.boundingRectForGlyphRange(Range16{index, 1});
    if (!isMeasurableRect(rect)) continue;
    const platform::Point origin = surface.textContainerOrigin();
    // Layout rectangles are relative to the text container. Without this shift the ratio would be
    // off by the container's offset.
    rect.origin.x += origin.x;
    rect.origin.y += origin.y;
    return finish(measured(rect, visible, Range16{index, 1}, u"lineFragment"));
  }
  return finish(probeThroughInputRect(location, surface, visible));
}

}  // namespace wrenloft
