/*
 * Sets the editor's font and layout estimates and works out how tall the document must be. Sizing
 * first fixes the column width, then either measures the whole layout or lays out the selection
 * and estimates the rest. The result is the largest of the viewport, the text with its room below,
 * and the room the caret's line needs. Font and line height figures come from estimateFigures on
 * both the estimating and the sizing path.
 */
#include "editor/document_sizing.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "editor/command_text.h"
#include "editor/diagnostic_text.h"
#include "editor/edit_style_ranges.h"
#include "editor/editor_fonts.h"

namespace wrenloft::editor {

namespace {

// %g keeps six significant digits, so 812.50001 and 812.5 both give "812.5" and leave a signature
// unchanged.
std::u16string decimal(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return std::u16string(buffer, buffer + std::char_traits<char>::length(buffer));
}

}  // namespace

std::u16string layoutSignature(const EditorScrollView& scrollView, const WrenloftTextEditor& value) {
  return decimal(scrollView.contentSize().width) + u"|" + decimal(value.fontSize) + u"|" + value.fontChoice.text();
}

void applyEditorFont(LatencyTextView& textView, const WrenloftTextEditor& value) {
  textView.setFont(resolveFont(value.fontChoice, value.fontSize));
  applyEstimationParameters(textView, value);
}

void applyEstimationParameters(LatencyTextView& textView, const WrenloftTextEditor& value) {
  const EstimateFigures figures = estimateFigures(resolveFont(value.fontChoice, value.fontSize), value.editorLineHeight);
  // 12 is the paragraph spacing of the base typing attributes.
  textView.layoutManager().setEstimationParameters(figures.lineHeight, figures.averageCharacterWidth, 12);
}

double resizeTextViewDocument(LatencyTextView& textView, EditorScrollView& scrollView, const WrenloftTextEditor& value,
                              const TextHeightEstimate& estimate, const CaretLineHeight& caretLine,
                              ShortTextLayout shortText) {
  const platform::Size content = scrollView.contentSize();
  const double width = std::max(1.0, content.width - 48);
  // Set before any layout is asked for, because the lines below wrap at this width.
  textView.setDocumentFrameWidth(width);
  // A viewport 1,000 high gives 0.55 * 1,000 + 160 = 710; one 100 high would give 215 and gets the
  // minimum of 260.
  const double below = std::max(260.0, std::max(1.0, content.height) * 0.55 + 160);
  const double insets = 2 * textView.textContainerInset().height;
  const std::u16string& text = textView.string();
  const auto n = static_cast<int64_t>(text.size());
  platform::LayoutManager& layout = textView.layoutManager();
  const platform::Range16 selection = clampToText(textView.selectedRange(), n);
  const auto record = [&](std::u16string detail, double start) {
    if (value.recordStartupTimingDuration) {
      value.recordStartupTimingDuration(u"layoutManager ensureLayout calls", start, std::move(detail));
    }
  };
  double height = 0;
  bool whole = n < kLargeTextLength;
  if (whole && shortText == ShortTextLayout::selectionOnly) {
    layout.ensureLayout(selection);
    // With 2 of 2 paragraphs laid out the text is measured as a whole; with 2 of 3 it takes the
    // estimated branch.
    whole = layout.laidOutParagraphCount() == layout.paragraphCount();
  }
  if (whole) {
    layout.ensureLayoutForContainer();
    record(u"resizeTextViewDocument container", 0);
    double contentBottom = layout.usedRect().maxY();
    if (n > 0 && estimate) contentBottom = std::max(contentBottom, estimate(text, 0, n, width));
    height = std::ceil(below + insets + contentBottom);
  } else {
    // Laying out a long text whole would stall the window; the selection's paragraphs suffice.
    layout.ensureLayout(selection);
    record(u"resizeTextViewDocument selection=" + rangeText(selection), 0);
    const EstimateFigures figures =
        estimateFigures(resolveFont(value.fontChoice, value.fontSize), value.editorLineHeight);
    height = std::ceil(below +
                       estimatedDocumentHeight(text, width, figures.averageCharacterWidth, figures.lineHeight).height +
                       insets);
  }
  double caretFloor = 0;
  if (n > 0) {
    // A caret at the end has no glyph of its own, so it uses the last one: location 10 of 10
    // becomes 9. An empty text has none at all, hence the check above.
    const platform::Rect line = layout.lineFragmentRectForGlyphAt(std::min(selection.location, n - 1));
    // With the container origin at 0, a line ending at 900 in a viewport 800 high needs 900 + 440
    // = 1,340.
    caretFloor = std::ceil(textView.textContainerOrigin().y + line.maxY() + 0.55 * content.height);
    if (caretLine) caretFloor = std::max(caretFloor, caretLine(content.height).value_or(0));
  }
  const double documentHeight = std::max({content.height, height, caretFloor});
  textView.setMinimumDocumentHeight(documentHeight);
  return documentHeight;
}

}  // namespace wrenloft::editor
