/*
 * Writes the persistent attributes of the text: base attributes, Markdown styles and search
 * highlights, in that order and inside one editing batch. stylePass first settles the range by
 * clipping it to the text, narrowing it to a caret window for local passes in longer texts and
 * widening it to paragraphs when a local pass resets the base. It then takes off temporary
 * overlays if needed, writes the batch and restores the selection. Settings come from the
 * coordinator's current editor value, so that value must be up to date before a pass starts.
 */
#include "editor/styling/style_pass.h"

#include <algorithm>

#include "editor/editor_fonts.h"
#include "editor/styling/visible_range.h"
#include "platform/text/attributes.h"
#include "platform/ui/theme_colors.h"
#include "platform/unicode/lines.h"

namespace wrenloft {
namespace {

using platform::Range16;

// Returns an empty range at the nearest valid location when nothing overlaps: 20-25 in a text of
// 10 units becomes 10-10.
Range16 clipped(Range16 range, int64_t length) {
  const std::optional<Range16> cut = platform::intersection(range, {0, length});
  return cut ? *cut : Range16{std::clamp<int64_t>(range.location, 0, length), 0};
}

std::u16string rangeText(Range16 range) {
  std::string s = std::to_string(range.location) + "-" + std::to_string(range.end());
  return std::u16string(s.begin(), s.end());
}

void reportBaseWrite(const WrenloftTextEditor::Coordinator& coordinator, Range16 range, double seconds) {
  const auto& report = coordinator.editorValue().recordStartupTimingDuration;
  if (report) report(u"stylePass.baseReset", seconds * 1000, rangeText(range));
}

void writeBaseAttributes(WrenloftTextEditor::Coordinator& coordinator, platform::TextStorage& storage, Range16 range) {
  // The base write is timed and reported here by itself, because the times in StylePassResult
  // start after it.
  const platform::Seconds start = coordinator.now();
  storage.setAttributes(range, coordinator.baseTypingAttributes());
  reportBaseWrite(coordinator, range, coordinator.now() - start);
}

// A window of `width` units around the caret, kept inside the text.
Range16 caretWindow(int64_t caret, int64_t width, int64_t length) {
  // The width must not exceed the length, or the start would turn negative. With a width of 3,000
  // in a text of 8,000, a caret at 7,000 gives 5,000-8,000 and a caret at 10 gives 0-3,000.
  const int64_t c = caret > 0 ? std::min(length - 1, caret) : 0;
  const int64_t start = std::min(length - width, std::max<int64_t>(0, c - width / 2));
  return {start, width};
}

}  // namespace

MarkdownSourceStyle markdownSourceStyle(const WrenloftTextEditor::Coordinator& coordinator) {
  const WrenloftTextEditor& value = coordinator.editorValue();
  const platform::FontResolver& fonts = editorFontResolver();
  MarkdownSourceStyle style;
  // Has to be set first, since the heading, bold and italic fonts are derived from it.
  style.baseFont = resolveFont(value.fontChoice, value.fontSize);
  style.headingFont = headingFont(style.baseFont);
  style.boldFont = fonts.withBold(style.baseFont);
  style.italicFont = fonts.withItalic(style.baseFont);
  style.codeFont = codeFont(value.fontSize);
  style.textColor = platform::editorTextColor();
  style.quoteParagraphStyle = quoteParagraphStyle(value.editorLineHeight);
  style.codeParagraphStyle = coordinator.indentedCodeParagraphStyle(style.codeFont);
  return style;
}

StylePassResult stylePass(WrenloftTextEditor::Coordinator& coordinator, EditorTextSurface& surface, Range16 selection,
                          std::optional<Range16> requested, LatencyStylePassScope scope, bool baseReset, int64_t limit,
                          const SearchHighlightPainter& highlights) {
  const WrenloftTextEditor& value = coordinator.editorValue();
  platform::TextStorage& storage = surface.textStorage();
  const int64_t length = storage.length();
  if (length == 0) return {};

  // Plain mode writes the base attributes whatever baseReset says and returns before the Markdown
  // rules, highlights and selection handling. Both times in its result stay zero.
  if (value.isPlainEditorMode) {
    Range16 r = requested ? clipped(*requested, length) : [&] {
      SurfaceVisibleTextView view(surface);
      return visibleParagraphRange(view, {0, length});
    }();
    if (!r.empty()) {
      storage.beginEditing();
      writeBaseAttributes(coordinator, storage, r);
      storage.endEditing();
    }
    const Range16 f = clipped(r, length);
    StylePassResult result;
    result.styledRange = f;
    result.rangeText = f.empty() ? u"0-0" : rangeText(f);
    return result;
  }

  Range16 r;
  if (!requested) {
    SurfaceVisibleTextView view(surface);
    r = visibleParagraphRange(view, {0, length});
  } else {
    r = clipped(*requested, length);
    // A request outside the text ends before anything is touched, so overlays and highlights stay
    // as they were.
    if (r.empty()) return {};
    if (scope == LatencyStylePassScope::local && length > kLocalStyleWindowTextLength) {
      const int64_t width = std::min(limit, length);
      // The window is centred on the selection passed in and replaces the request. In a text of
      // 9,000 units with a limit of 3,000, a request for 0-4,000 with the caret at 6,000 becomes
      // 4,500-7,500.
      if (width < r.length) r = caretWindow(selection.location, width, length);
    }
  }

  // A reset cut off inside a paragraph would leave its two parts styled by different passes. The
  // widening comes after the limit, so a long paragraph can make the range larger than the limit.
  if (scope == LatencyStylePassScope::local && baseReset) {
    const std::u16string& text = storage.string();
    const Range16 inside = clipped(r, static_cast<int64_t>(text.size()));
    if (inside.empty()) {
      r = inside;
    } else {
      const Range16 paragraphs = clipped(platform::paragraphRange(text, inside), static_cast<int64_t>(text.size()));
      r = paragraphs.empty() ? inside : paragraphs;
    }
  }

  // With ambient focus on, its dimming is the only temporary overlay and stays.
  if (baseReset && !value.isAmbientFocusEnabled) {
    removeTemporaryMarkdownAttributes(surface, r);
    // Present only when someone is collecting; it receives the final, widened range.
    if (coordinator.keyStylePassClearings) coordinator.keyStylePassClearings->push_back(r);
  }

  storage.beginEditing();
  // The old highlights go before the styles are written and the new ones come last, so the
  // Markdown rules cannot overwrite them.
  if (highlights.clear) highlights.clear(storage, r);
  if (baseReset) writeBaseAttributes(coordinator, storage, r);
  // The clock starts after the clearing and the base write. With t1 at 1.000, t2 at 1.004 and t3
  // at 1.006 the rules took 4 ms and the pass 6 ms, which includes the highlights and the end of
  // the batch.
  const platform::Seconds t1 = coordinator.now();
  applyMarkdownSourceStyles(storage, r, markdownSourceStyle(coordinator), selection.location);
  const platform::Seconds t2 = coordinator.now();
  if (highlights.apply) {
    highlights.apply(storage, value.searchRanges, value.activeSearchRange, r, platform::editorTextColor());
  }
  storage.endEditing();
  const platform::Seconds t3 = coordinator.now();

  StylePassResult result;
  const Range16 f = clipped(r, length);
  result.styledRange = f;
  if (!f.empty()) {
    result.rangeText = rangeText(f);
  } else {
    std::string s = std::to_string(r.location) + "-" + std::to_string(r.length);
    result.rangeText = std::u16string(s.begin(), s.end());
  }

  // The selection is clamped to the text as it is now: 10 units at 95 in a text of 100 become 5.
  // It is set only if it differs, which spares the surface a needless selection change.
  const int64_t now = surface.length();
  const int64_t location = std::min(std::max<int64_t>(selection.location, 0), now);
  const int64_t count = std::min(std::max<int64_t>(selection.length, 0), std::max<int64_t>(now - location, 0));
  if (surface.selectedRange() != Range16{location, count}) surface.setSelectedRange({location, count});

  result.markdownStyleMS = (t2 - t1) * 1000;
  result.passMS = (t3 - t1) * 1000;
  return result;
}

void removeTemporaryMarkdownAttributes(EditorTextSurface& surface, Range16 range) {
  const std::optional<Range16> inside = platform::intersection(range, {0, surface.length()});
  if (!inside || inside->empty()) return;
  platform::LayoutManager& layout = surface.layoutManager();
  // Only text whose look changes is redrawn: most of a style pass's range goes on to be drawn in
  // the colours its feedback showed.
  layout.rewriteTemporaryAttributes(*inside, [&] {
    // Just these three keys are taken off; temporary attributes under other keys stay.
    layout.removeTemporaryAttributes(
        {platform::attr::kForegroundColor, platform::attr::kFont, platform::attr::kStrokeWidth}, *inside);
  });
}

}  // namespace wrenloft
