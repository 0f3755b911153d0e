/*
 * Turns the scroll position of a text view into character ranges, either by asking the layout
 * which lines meet the viewport or by scaling the scroll offset to the text length.
 * visibleParagraphRange chooses between the two, and stableVisibleStyleRange builds a wider window
 * around its answer. Both widen to whole paragraphs and then cut to the caller's limit, so a
 * paragraph crossing the limit is split there. SurfaceVisibleTextView supplies the real surface,
 * and the remaining functions find paragraphs and lines in plain text.
 */
#include "editor/styling/visible_range.h"

#include <algorithm>
#include <cmath>

#include "editor/editor_text_surface.h"
#include "platform/unicode/graphemes.h"
#include "platform/unicode/lines.h"
#include "platform/unicode/trim.h"

namespace wrenloft {
namespace {

using platform::Range16;

constexpr int64_t kSnippetCharacters = 72;
// A large text is estimated while the visible top is above the greater of this and 1.5 screens:
// 1800 for a view 900 high, 2400 for one 1600 high.
constexpr double kEstimateTopMinimum = 1800;
constexpr double kEstimateTopScreens = 1.5;

std::optional<ReliableScrollGeometry> geometryOf(VisibleTextView& view) {
  const ScrollGeometrySource* source = view.scrollGeometry();
  if (!source) return std::nullopt;
  return makeReliableScrollGeometry(*source);
}

int64_t truncatedEstimate(int64_t length, double ratio) {
  return static_cast<int64_t>(std::trunc(static_cast<double>(length) * ratio));
}

// The range widened to whole paragraphs of the text, cut to `limit`; `fallback` when that is empty.
Range16 paragraphsWithin(std::u16string_view text, Range16 range, Range16 limit, Range16 fallback) {
  const Range16 paragraphs = platform::paragraphRange(text, range);
  const std::optional<Range16> cut = platform::intersection(paragraphs, limit);
  return cut && !cut->empty() ? *cut : fallback;
}

Range16 estimatedWindow(VisibleTextView& view, Range16 limit) {
  const std::u16string& text = view.string();
  if (text.empty()) return {0, 0};
  const int64_t estimate = std::max(limit.location, estimatedLocationAtScrollOffset(view, limit.location, limit.length));
  // The start stays on or before the limit's last unit, so a scroll to the end still leaves
  // something to cover.
  const int64_t start = std::min(std::max(limit.location, limit.end() - 1), estimate);
  const int64_t end = std::min(limit.end(), start + kEstimatedWindowLength);
  int64_t count = end - start;
  // One unit is the least that can be widened to a paragraph, and it keeps the fallback below from
  // being empty.
  if (count < 2) count = 1;
  return paragraphsWithin(text, {start, count}, limit, {start, count});
}

}  // namespace

SurfaceVisibleTextView::SurfaceVisibleTextView(EditorTextSurface& surface) : surface_(surface) {
  // Without a clip view the geometry stays unset and scrollGeometry answers null, which the
  // estimates treat as having no scroll position.
  if (platform::ClipView* clip = surface.clipView()) geometry_.emplace(*clip);
}

SurfaceVisibleTextView::~SurfaceVisibleTextView() = default;

const ScrollGeometrySource* SurfaceVisibleTextView::scrollGeometry() const {
  return geometry_ ? &*geometry_ : nullptr;
}

const std::u16string& SurfaceVisibleTextView::string() const { return surface_.textStorage().string(); }

Range16 SurfaceVisibleTextView::glyphRangeForBoundingRect(const platform::Rect& rect) {
  // Only laid-out paragraphs answer; right after new text arrives the band about the viewport
  // may not be laid out yet, and a pass would then style just the paragraph at the caret.
  platform::LayoutManager& layout = surface_.layoutManager();
  layout.ensureLayout(rect);
  return layout.glyphRangeForBoundingRect(rect);
}

platform::Point SurfaceVisibleTextView::textContainerOrigin() const { return surface_.textContainerOrigin(); }

double scrollRatio(const ReliableScrollGeometry& geometry) {
  const double top = geometry.visibleRect.minY();
  if (!std::isfinite(top)) return 0;
  // With no scroll distance there is nothing to divide by, so a top below zero or at it counts as
  // the start and one above zero as the end.
  if (geometry.maxY == 0) return top > 0 ? 1 : 0;
  const double ratio = top / geometry.maxY;
  // Overscroll above the top gives 0 and past the bottom gives 1. A top of 1'500 with maxY 6'000
  // gives 0.25.
  if (!std::isfinite(ratio) || ratio <= 0) return 0;
  return std::min(ratio, 1.0);
}

int64_t estimatedLocationAtScrollOffset(VisibleTextView& view, int64_t base, int64_t length) {
  const std::optional<ReliableScrollGeometry> geometry = geometryOf(view);
  if (!geometry) return 0;
  const int64_t estimate = truncatedEstimate(length, scrollRatio(*geometry));
  // The result stops at the last unit of the span: base 0, length 1'000 and ratio 1 give 999, not
  // 1'000.
  return std::min(std::max(base, base + length - 1), std::max(base, estimate));
}

std::optional<int64_t> estimatedTopVisibleLocation(VisibleTextView& view) {
  const std::optional<ReliableScrollGeometry> geometry = geometryOf(view);
  const int64_t count = static_cast<int64_t>(view.string().size());
  if (!geometry || count == 0) return std::nullopt;
  const int64_t estimate = truncatedEstimate(count, scrollRatio(*geometry));
  // A ratio of 1 gives `count`, one past the last unit, so a caller that needs a unit must clamp
  // it, as temporaryMarkdownFeedbackRequest does.
  return estimate <= 0 ? 0 : std::min(estimate, count);
}

Range16 visibleParagraphRange(VisibleTextView& view, Range16 limit) {
  const std::optional<ReliableScrollGeometry> geometry = geometryOf(view);
  // With no way to tell what is on screen, the whole limit is returned, even for a large text.
  if (!geometry || !view.hasLayout()) return limit;
  const platform::Rect visible = geometry->visibleRect;
  const double h = visible.height();
  if (limit.length >= kLargeDocumentLength &&
      visible.minY() < std::max(kEstimateTopMinimum, kEstimateTopScreens * h)) {
    return estimatedWindow(view, limit);
  }
  const platform::Point origin = view.textContainerOrigin();
  // Starts one screen above the viewport and is three screens high. With origin 0, top 5'000 and
  // height 800, it spans 4'200 to 6'600.
  const platform::Rect query{visible.minX(), visible.minY() - h - origin.y, visible.width(), 3 * h};
  const Range16 glyphs = view.glyphRangeForBoundingRect(query);
  // Nothing laid out there: a short limit is cheap enough to take whole, while a large one falls
  // back to the estimate to keep the pass bounded.
  if (glyphs.empty()) return limit.length < kLargeDocumentLength ? limit : estimatedWindow(view, limit);
  return paragraphsWithin(view.string(), glyphs, limit, limit);
}

Range16 stableVisibleStyleRange(VisibleTextView& view, Range16 limit) {
  const Range16 visible = visibleParagraphRange(view, limit);
  if (limit.length < kLargeDocumentLength || visible.empty()) return visible;
  // The longer the text, the smaller the window: 300'000 units get 32'000, 600'000 get 24'000, and
  // a million or more get 18'000.
  const int64_t window = limit.length < 500'000 ? 32'000 : limit.length < 1'000'000 ? 24'000 : 18'000;
  const int64_t centre = visible.location + visible.length / 2;
  // Near an edge the window slides inward and keeps its size. For limit {0, 300'000}, centre
  // 10'000 starts at 0 and centre 295'000 starts at 268'000. It fits because a limit reaching this
  // point has at least 200'000 units.
  const int64_t start =
      std::min(std::max(limit.location, limit.end() - window), std::max(limit.location, centre - window / 2));
  return paragraphsWithin(view.string(), {start, window}, limit, visible);
}

std::optional<Range16> nonEmptyPartInText(Range16 range, int64_t length) {
  const std::optional<Range16> cut = platform::intersection(range, {0, length});
  if (!cut || cut->empty()) return std::nullopt;
  return cut;
}

Range16 paragraphRangeAtLocation(std::u16string_view text, int64_t location) {
  if (text.empty()) return {0, 0};
  // A caret at the end of the text is one past the last unit, so it is moved back and answers with
  // the last unit's paragraph.
  const int64_t at = std::clamp<int64_t>(location, 0, static_cast<int64_t>(text.size()) - 1);
  return platform::paragraphRange(text, {at, 0});
}

std::optional<std::u16string> lineSnippetAtLocation(int64_t location, std::u16string_view text) {
  if (text.empty()) return std::nullopt;
  const Range16 paragraph = paragraphRangeAtLocation(text, location);
  const Range16 line = rangeTrimmingTrailingNewlines(platform::lineRange(text, paragraph), text);
  std::u16string snippet(platform::trimmedWhitespaceAndNewlines(
      text.substr(static_cast<size_t>(line.location), static_cast<size_t>(line.length))));
  std::replace(snippet.begin(), snippet.end(), u'\t', u' ');
  if (snippet.empty()) return std::nullopt;
  int64_t characters = 0;
  size_t end = snippet.size();
  // Counting graphemes rather than units keeps the cut from splitting a surrogate pair or a
  // combined character. The start of the 73rd becomes the new end; a shorter snippet keeps its
  // full size.
  platform::forEachGrapheme(snippet, [&](Range16 g) {
    if (characters == kSnippetCharacters) {
      end = static_cast<size_t>(g.location);
      return false;
    }
    ++characters;
    return true;
  });
  snippet.resize(end);
  return snippet;
}

Range16 rangeTrimmingTrailingNewlines(Range16 range, std::u16string_view text) {
  Range16 r = range;
  // Strips every trailing terminator, including both units of a CRLF: {0, 5} over "abc\r\n"
  // becomes {0, 3}. A range whose last unit lies outside the text is left as it is.
  while (r.length > 0) {
    const int64_t last = r.location + r.length - 1;
    if (last < 0 || last >= static_cast<int64_t>(text.size())) break;
    const char16_t c = text[static_cast<size_t>(last)];
    if (c != u'\n' && c != u'\r') break;
    --r.length;
  }
  return r;
}

}  // namespace wrenloft
