/*
 * Works out heights without laying out the whole document. One function is pure arithmetic over
 * the text and average figures; the other lays out just the caret's paragraph and derives from it
 * how tall the content must be to reach past the caret. They share no state, and the second
 * changes only what the surface's layout has ready.
 */
#include "editor/scroll/startup_estimates.h"

#include <algorithm>
#include <cmath>

#include "editor/diagnostic_text.h"
#include "platform/fonts/font_metrics.h"
#include "platform/unicode/lines.h"

namespace wrenloft {
namespace {

constexpr double kParagraphSpacing = 12;
constexpr double kMinimumLineHeight = 22;
constexpr double kCaretLineMargin = 24;
constexpr double kCaretViewportShare = 0.55;

bool isMeasurable(const platform::Rect& rect) { return !rect.isEmpty() && rect.isFinite(); }

}  // namespace

double estimatedLineHeight(std::u16string_view text, int64_t location, int64_t length, double width,
                           const EstimateFigures& figures) {
  if (text.empty() || length < 1) return 0;
  const double usable = std::isfinite(width) && width > 0 ? width : 1;
  const double advance = std::max(1.0, figures.averageCharacterWidth);
  // A width of 700 with an average advance of 8 gives 87.5 × 0.92, cut to 80 characters a row. The
  // floor of 12 also keeps the division below away from zero.
  const auto perLine = std::max<int64_t>(12, static_cast<int64_t>(usable / advance * 0.92));
  const auto n = static_cast<int64_t>(text.size());
  const int64_t loc = std::clamp<int64_t>(location, 0, n);
  const int64_t len = std::min(length, n - loc);
  int64_t lines = 0;
  int64_t visual = 0;
  platform::forEachLine(text.substr(static_cast<size_t>(loc), static_cast<size_t>(len)),
                        [&](const platform::LineBounds& line) {
                          const int64_t characters = std::max<int64_t>(1, line.contentsEnd - line.start);
                          ++lines;
                          // Rounds up: 200 characters at 80 a row take 3 rows. An empty line was
                          // raised to one character above and takes one row.
                          visual += std::max<int64_t>(1, (characters + perLine - 1) / perLine);
                          return true;
                        });
  // A final newline opens one more, empty line, which is counted only when the range reaches the
  // end of the text.
  if (loc + len >= n && text.back() == u'\n') {
    ++lines;
    ++visual;
  }
  // Wrapped rows add line height, but spacing is added once per line: one line of 3 rows at 24
  // comes to 84.
  return static_cast<double>(visual) * figures.lineHeight + static_cast<double>(lines) * kParagraphSpacing;
}

std::optional<double> selectedLineRect(EditorTextSurface& surface, double contentHeight,
                                       const std::function<void(std::u16string)>& reportLayout) {
  const std::u16string& text = surface.textStorage().string();
  const auto count = static_cast<int64_t>(text.size());
  if (count == 0) return std::nullopt;
  const int64_t selected = surface.selectedRange().location;
  const int64_t c = std::clamp<int64_t>(selected, 0, count);
  platform::LayoutManager& layout = surface.layoutManager();
  // The caret's paragraph as the layout keeps it: a very long one is laid out by its pieces, and
  // only the caret's piece is needed here.
  const platform::Range16 paragraph = layout.paragraphRangeForIndex(std::min(c, count - 1));
  if (!paragraph.empty()) {
    layout.ensureLayout(paragraph);
    if (reportLayout) reportLayout(u"selectedLineRect paragraph=" + editor::rangeText(paragraph));
  }
  // A caret at the end of the text has no character of its own, so the last one stands for it.
  const int64_t lookup = selected < count ? c : count - 1;
  // The paragraph range may be empty, in which case this is the only layout done before the line's
  // rectangle is read.
  layout.ensureLayout(platform::Range16{lookup, 1});
  if (reportLayout) reportLayout(u"selectedLineRect character=" + editor::decimalText(lookup));
  platform::Rect line = layout.lineFragmentRectForGlyphAt(lookup);
  if (!isMeasurable(line)) line = layout.boundingRectForGlyphRange({lookup, 1});
  if (!isMeasurable(line)) return std::nullopt;
  const double top = line.minY() + surface.textContainerOrigin().y;
  const std::optional<platform::FontDescriptor> font = surface.viewFont();
  const double fontLineHeight = font ? std::ceil(platform::fontMetrics(*font).lineHeight()) : kMinimumLineHeight;
  const double lineHeight = std::max({kMinimumLineHeight, line.height(), fontLineHeight});
  // For a line top of 1000, a content height of 600 and a line height of 24, this is 1000 + 330 +
  // 24 + 24 = 1378.
  return std::ceil(top + std::max(1.0, contentHeight) * kCaretViewportShare + lineHeight + kCaretLineMargin);
}

}  // namespace wrenloft
