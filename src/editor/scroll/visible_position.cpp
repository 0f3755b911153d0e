/*
 * Keeps the reader's place by measuring the clip view before a restyle, running it, measuring
 * again and scrolling by the difference. The caret anchor, when it can be measured, takes
 * precedence over the distance from the end, and that over the unchanged top. The style pass
 * wrapper runs through the same steps and hands back the pass's result.
 */
#include "editor/scroll/visible_position.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_text_surface.h"
#include "editor/scroll/scroll_ownership.h"

namespace wrenloft {

std::optional<double> selectionCaretMidY(EditorTextSurface& surface) {
  const int64_t length = surface.length();
  if (length <= 0) return std::nullopt;
  // A caret after the last character has no glyph of its own, so it is measured on the last one:
  // in a text of 10, caret 10 uses 9.
  const int64_t caret = std::clamp<int64_t>(surface.selectedRange().location, 0, length - 1);
  const platform::Rect glyph = surface.layoutManager().boundingRectForGlyphRange({caret, 1});
  if (glyph.isEmpty() || !std::isfinite(glyph.minY()) || !std::isfinite(glyph.height())) return std::nullopt;
  return glyph.minY() + glyph.height() / 2 + surface.textContainerOrigin().y;
}

void preserveVisiblePosition(EditorTextSurface& surface, bool anchorCaret, WrenloftTextEditor::Coordinator* coordinator,
                             WrenloftTextEditor::ScrollOwner owner, std::u16string_view caller,
                             const std::function<void()>& restyle) {
  platform::ClipView* clip = surface.clipView();
  if (!clip) {
    restyle();
    return;
  }
  const platform::Rect before = clip->bounds();
  std::optional<double> ratio;
  if (anchorCaret && before.height() > 0) {
    if (const std::optional<double> caret = selectionCaretMidY(surface)) {
      // With the caret at 500 in a viewport from 400 and 200 tall the ratio is 0.5; if the restyle
      // moves the caret to 620, the target becomes 520.
      ratio = (*caret - before.minY()) / before.height();
    }
  }
  const double documentHeightBefore = clip->documentSize().height;

  restyle();

  const platform::Rect after = clip->bounds();
  const double maxY = std::max(0.0, clip->documentSize().height - after.height());
  double target = before.minY();
  if (ratio) {
    if (const std::optional<double> caret = selectionCaretMidY(surface)) target = *caret - *ratio * after.height();
  } else {
    // In a document of 1000 with a viewport of 200 and the top at 760, this is 40; growing to 1100
    // then gives a target of 900 - 40 = 860.
    const double fromEnd = std::max(0.0, std::max(0.0, documentHeightBefore - before.height()) - before.minY());
    if (fromEnd < kPreserveBottomDistance) target = maxY - fromEnd;
  }
  target = std::min(maxY, std::max(0.0, target));
  // Compared with the position after the restyle, which may itself have moved the view.
  if (!std::isfinite(target) || std::abs(after.minY() - target) <= kPreserveWriteThreshold) return;
  if (coordinator && !canWriteScroll(*coordinator, owner, caller)) return;
  clip->setBoundsOrigin({before.minX(), target});
}

StylePassResult stylePassPreservingVisiblePosition(EditorTextSurface& surface, bool anchorCaret,
                                                   WrenloftTextEditor::Coordinator& coordinator,
                                                   WrenloftTextEditor::ScrollOwner owner, std::u16string_view caller,
                                                   std::optional<platform::Range16> requested,
                                                   LatencyStylePassScope scope, bool baseReset, int64_t limit,
                                                   const SearchHighlightPainter& highlights) {
  StylePassResult result;
  // The callback has run by the time this call returns, so capturing the locals by reference holds
  // and the result is filled.
  preserveVisiblePosition(surface, anchorCaret, &coordinator, owner, caller, [&] {
    result = stylePass(coordinator, surface, surface.selectedRange(), requested, scope, baseReset, limit, highlights);
  });
  return result;
}

}  // namespace wrenloft
